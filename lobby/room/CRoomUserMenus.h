#pragma once
// The room's user menu and group menu: who they were opened for, the full
// record a menu asked for (which opens it again), and the clicks on names
// and links in the chat views that open them.

#include "containers/CDArray.h"
#include "lobby/room/RoomPartSink.h"
#include "platform/cordwain/IRichEditMessageSink.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/WinUser.h"

class CRichEditMessage;
class CRoomUsers;
class CWnd;
class CWndChatControl;
class IRoomContext;

// The views whose names and links open menus and pages.
struct tagChatViews {
  CRichEditMessage& hall;
  CRichEditMessage& society;
};

class CRoomUserMenus : public RoomPartSink<IRichEditMessageSink, IID_IRichEditMessageSink> {
public:
  // The menus belong to window; the chat target is marked in them; a name's
  // double click acts as the user list's.
  CRoomUserMenus(IRoomContext& room, CWnd& window, CWndChatControl& chatTarget, CRoomUsers& users,
                 const tagChatViews& views)
      : m_Room(room), m_Window(window), m_ChatTarget(chatTarget), m_Users(users), m_Views(views) {}

  // The group menu for at most 16 users and the user menu for one; their
  // commands act on the menu users.
  void ShowGroupMenu(IClientUserItem** users, WORD count);
  void ShowUserMenu(IClientUserItem* user);
  const CDArray<IClientUserItem*>& GetMenuUserItems() const { return m_MenuUserItems; }
  // The menu users become that one user.
  void SetMenuUser(IClientUserItem* user);
  // A departed user leaves the menu users.
  void RemoveMenuUser(const IClientUserItem* user);

  // Asks for a user's full record; its answer opens the user menu again.
  void RequestUserRecord(DWORD userID);
  // A known user's full record was read again: the user menu opens once
  // more when it asked for this record.
  void OnUserRecordRefreshed(IClientUserItem* user);

  // EN_LINK of the chat views: an address opens, a name's click opens its
  // menu; false for other notifications.
  bool OnChatLink(const NMHDR* header, LRESULT* result);
  // IRichEditMessageSink: a name's right click opens that user's menu.
  bool OnUserNameClicked(LPCTSTR nickName, LPARAM reserved) override;

private:
  IRoomContext& m_Room;
  CWnd& m_Window;
  CWndChatControl& m_ChatTarget;
  CRoomUsers& m_Users;
  tagChatViews m_Views;
  CDArray<IClientUserItem*> m_MenuUserItems;
  // The user whose record the menu asked for; only that answer reopens it.
  DWORD m_dwUserInfoAskedID = 0;
};
