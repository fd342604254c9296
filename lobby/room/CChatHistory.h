#pragma once
// The messages exchanged with one peer, in the order they were stored, while
// a history manager holds them open.

#include "containers/CDArray.h"
#include "lobby/room/CChatMsgItem.h"
#include "lobby/room/IChatHistory.h"
#include "platform/mfc/CObject.h"

class CChatHistoryManager;

class CChatHistory : public CObject, public IChatHistory {
public:
  CChatHistory() = default;
  // Owned messages; pooled ones belong to the pool.
  ~CChatHistory() override;
  CChatHistory(const CChatHistory&) = delete;
  CChatHistory& operator=(const CChatHistory&) = delete;

  // IUnknownEx: closes the history through its manager.
  void Release() override;
  void* QueryInterface(REFGUID guid, DWORD version) override;

  // IChatHistory
  DWORD GetPeerUserID() const override { return m_dwPeerUserID; }
  int GetChatMsgCount() const override { return m_ChatMsgItems.m_nElementCount; }
  IChatMsgItem* GetChatMsgItem(int index) override;
  void ResetHistory() override;
  bool InsertChatMsg(LPCTSTR sendUser, LPCTSTR chatText, COLORREF color, bool mine) override;
  bool ClearChatMsgs() override;
  bool SaveHistory() override;

  void SetPeer(DWORD peerUserID, CChatHistoryManager* owner);

  // The count, then each message's record. Loaded messages are appended;
  // the archive tells whether the file was whole.
  void Serialize(CArchive& archive) override;

private:
  // A reset item appended to the messages: from the free pool, else new.
  CChatMsgItem* NewChatMsgItem();

  DWORD m_dwPeerUserID = 0;
  CDArray<CChatMsgItem*> m_ChatMsgItems;
  CChatHistoryManager* m_pOwner = nullptr;
};
