#pragma once
// The room's whisper windows: opening a conversation, finding the window of
// a member set, routing received whispers (3,223) and their expressions
// (3,224) into it, and keeping the windows' members and rights current.

#include "containers/CDArray.h"
#include "lobby/room/CChatHistoryManager.h"
#include "platform/rosterly/IClientUserItem.h"

class IClientUserItem;
class CDlgWhisper;
class CRoomChatSender;
class CRoomUserMenus;
class CWnd;
class IRoomContext;

class CRoomWhispers {
public:
  // At most MAX_WINDOWS are open at once; beyond that no window is made and
  // the hall chat says so.
  static constexpr int MAX_WINDOWS = 10;

  // The windows send through context, tell window of the companion marks
  // and open the menus; received whispers pass the chat filter of chat.
  CRoomWhispers(IRoomContext& context, CWnd& window, CRoomUserMenus& menus, const CRoomChatSender& chat)
      : m_Context(context), m_Window(window), m_Menus(menus), m_Chat(chat) {}
  ~CRoomWhispers();
  CRoomWhispers(const CRoomWhispers&) = delete;
  CRoomWhispers& operator=(const CRoomWhispers&) = delete;

  // A conversation of the own user with users, checked against the own
  // rights and the room's rule.
  void WhisperToUsers(IClientUserItem** users, WORD count);
  // The window of a member set, made when create is set.
  CDlgWhisper* ActiveWhisperWnd(const DWORD* userIDs, WORD count, bool create);
  // The open window of exactly these members; null when there is none.
  CDlgWhisper* FindWhisperWnd(const DWORD* userIDs, WORD count) const;
  const CDArray<CDlgWhisper*>& GetWhisperWindows() const { return m_Windows; }
  // What the windows work with.
  IRoomContext& Context() const { return m_Context; }
  CWnd& Window() const { return m_Window; }
  CRoomUserMenus& Menus() const { return m_Menus; }

  bool OnSubUserWhisper(const BYTE* data, WORD size);
  bool OnSubWhisperExpression(const BYTE* data, WORD size);

  // A member left the room, or changed.
  void RemoveMember(IClientUserItem* user);
  void RefreshMember(IClientUserItem* user);
  // Every window takes the room's current user-right bits.
  void UpdateUserRight();

private:
  // The window a received whisper goes to: null for unknown users and
  // filtered senders.
  CDlgWhisper* GetReceivingWhisperWnd(DWORD senderID, DWORD targetID, IClientUserItem*& sender);

  IRoomContext& m_Context;
  CWnd& m_Window;
  CRoomUserMenus& m_Menus;
  const CRoomChatSender& m_Chat;
  // Private-chat histories of the windows.
  CChatHistoryManager m_ChatHistoryManager;
  // An object outlives its window and is used again.
  CDArray<CDlgWhisper*> m_Windows;
};
