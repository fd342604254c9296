#pragma once
// A room's private-chat histories, one per peer, kept in the files
// "<work directory>/ChatLog/<own user id>/<peer user id>.cl". History and
// message objects return to two free pools shared by every room, which only
// DeleteFreePools empties (once, at program exit).

#include <unordered_map>

#include "containers/CDArray.h"
#include "lobby/room/CChatHistory.h"
#include "lobby/room/IChatHistory.h"
#include "platform/mfc/CString.h"

class CChatHistoryManager : public IChatHistoryManager {
public:
  CChatHistoryManager();
  // Open histories go back to the pool unsaved.
  ~CChatHistoryManager() override;
  CChatHistoryManager(const CChatHistoryManager&) = delete;
  CChatHistoryManager& operator=(const CChatHistoryManager&) = delete;

  // IUnknownEx: the manager lives and dies with its room.
  void Release() override {}
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IChatHistoryManager
  void SetOwnerUserItem(IClientUserItem* owner) override { m_pOwnerUserItem = owner; }
  IClientUserItem* GetOwnerUserItem() const override { return m_pOwnerUserItem; }
  IChatHistory* OpenChatHistory(DWORD peerUserID) override;
  bool CloseChatHistory(DWORD peerUserID) override;
  bool SaveChatHistory(DWORD peerUserID) override;

  // The history file of a peer; empty without an owner or when the path
  // would pass 260 characters.
  CString GetHistoryPath(DWORD peerUserID) const;

  // The pools. An item taken is reset; null when the pool is empty.
  static CChatMsgItem* TakeFreeChatMsg();
  static void FreeChatMsg(CChatMsgItem* item);
  static void DeleteFreePools();

private:
  // Reset and pooled.
  static void FreeHistory(CChatHistory* history);
  static CChatHistory* TakeFreeHistory();
  // "<work>/ChatLog" and "<work>/ChatLog/<own id>"; false when either is
  // missing afterwards.
  bool CreateHistoryFolders() const;
  // Reads the file into the history: true when it is whole or missing,
  // false when it is damaged or cannot be read.
  static bool LoadHistory(CChatHistory& history, const CString& path);

  IClientUserItem* m_pOwnerUserItem = nullptr;
  CDArray<CChatHistory*> m_OpenHistories;
  std::unordered_map<DWORD, CChatHistory*> m_HistoryMap;

  static CDArray<CChatMsgItem*> m_FreeChatMsgs;
  static CDArray<CChatHistory*> m_FreeHistories;
};
