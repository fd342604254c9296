#pragma once
// The commands of the room's user and group menus: they act on the first
// menu user through requests, seat attempts, whispers, the chat target and
// frame messages to the main window.

#include "containers/CDArray.h"
#include "lobby/room/CRoomUserMenus.h"
#include "platform/rosterly/IClientUserItem.h"

class CRichEditMessage;
class CRoomSeating;
class CRoomWhispers;
class CTableViewFrame;
class CUserListControl;
class CWnd;
class CWndChatControl;
class IRoomContext;

class CRoomUserMenuCommands {
public:
  // window is the room's; the invitations' lines go to hallChat and the
  // nick name is pasted into chatInput.
  CRoomUserMenuCommands(IRoomContext& room, CWnd& window, CRoomUserMenus& menus, CRoomWhispers& whispers, CRoomSeating& seating, CTableViewFrame& tables,
                        CUserListControl& userList, CRichEditMessage& hallChat, CWndChatControl& chatControl,
                        CWnd& chatInput)
      : m_Room(room), m_Window(window), m_Menus(menus), m_MenuUsers(menus.GetMenuUserItems()), m_Whispers(whispers), m_Seating(seating),
        m_Tables(tables), m_UserList(userList), m_HallChat(hallChat), m_ChatControl(chatControl),
        m_ChatInput(chatInput) {}

  // True when the id is a menu user's command, with OnCommand's result.
  bool OnMenuUserCommand(UINT id, BOOL& result);

private:
  // The ten-second rule of invitations; false shows the line.
  bool PassInvitePause();
  void SendSocietyInvite(IClientUserItem* user);
  void InviteToTable(IClientUserItem* user, BYTE kind);
  void SitByUser(IClientUserItem* user);
  void PasteNickName(LPCTSTR nickName);
  void ShowUserPosition(IClientUserItem* user);

  IRoomContext& m_Room;
  CWnd& m_Window;
  CRoomUserMenus& m_Menus;
  const CDArray<IClientUserItem*>& m_MenuUsers;
  CRoomWhispers& m_Whispers;
  CRoomSeating& m_Seating;
  CTableViewFrame& m_Tables;
  CUserListControl& m_UserList;
  CRichEditMessage& m_HallChat;
  CWndChatControl& m_ChatControl;
  CWnd& m_ChatInput;
  // When the last invitation left, in seconds.
  DWORD m_tLastInvite = 0;
};
