#pragma once
// The room's users as its user manager reports them: the user list, the
// grid, the arrival lines, the chat target bar, the whisper windows, the
// game windows of the own and the watched tables and the own user's
// lobby-wide information; also the user list's clicks and colours, the
// companion marks and the users the game windows refuse.

#include <vector>

#include "lobby/room/RoomPartSink.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"

class CDlgRatedGame;
class CRichEditMessage;
class CRoomSeating;
class CRoomUserMenus;
class CRoomWhispers;
class CServerViewItem;
class CTableViewFrame;
class CUserListControl;
class CWndChatControl;
class IRoomContext;

// The room's views that follow its users.
struct tagRoomUserViews {
  CUserListControl& userList;
  CTableViewFrame& tables;
  CRichEditMessage& hallView;
  CWndChatControl& chatTarget;
  CDlgRatedGame& ratedGame;
};

// The room's user manager reports to this part.
class CRoomUsers : public RoomPartSink<IRosterlySink, IID_IRosterlySink> {
public:
  // The room is named to the main window and opens and closes the game
  // windows; a departed user leaves the menus' users.
  CRoomUsers(IRoomContext& context, CServerViewItem& room, const tagRoomUserViews& views, CRoomSeating& seating,
             CRoomWhispers& whispers, CRoomUserMenus& menus)
      : m_Context(context), m_Room(room), m_Views(views), m_Seating(seating), m_Whispers(whispers), m_Menus(menus) {}

  // IRosterlySink: the user manager's events.
  void OnUserEnter(IClientUserItem* user) override;
  void OnUserLeave(IClientUserItem* user) override;
  void OnUserFaceChanged(IClientUserItem* user) override;
  void OnUserAttribChanged(IClientUserItem* user) override;
  void OnUserStatusChanged(IClientUserItem* user, const tagUserStatus& previous) override;
  void OnUserScoreChanged(IClientUserItem* user, const tagUserScore& previous) override;

  // The user list's colours, set when the room's window is made.
  void InitUserListColor();
  // The user list's double click acts on the row's user; its right click
  // opens the group menu for several selected rows, else the row's menu.
  void OnUserListDblClick(int row);
  void OnUserListRClick(int row);
  // What a double click on a user does, by the lobby's setting.
  void RunDoubleClickAction(IClientUserItem* user);

  // Companion marks: the menus and the whisper windows switch a known
  // user's friend or detested mark (false for an unknown user); a game
  // window sets one, which the user manager passes on.
  bool SwitchFriendMark(IClientUserItem* user);
  bool SwitchDetestMark(IClientUserItem* user);
  void SetCompanion(IClientUserItem* user, BYTE companion);

  // Users a game window asked to refuse.
  void AddRefusedUser(DWORD userID) { m_RefuseUsers.push_back(userID); }
  const std::vector<DWORD>& GetRefuseUsers() const { return m_RefuseUsers; }

private:
  // Rows of the user list: ids from 0x0FFFFFFF and master order 5 up are hidden.
  static bool IsListedUser(const IClientUserItem* user);
  bool ShowsArrivals() const;
  bool IsRefusedUser(const IClientUserItem* user) const;
  // (3,8) or (3,9) for a detested or refused user at the own table.
  void RefuseAtOwnTable(WORD sub, WORD table, WORD chair, const IClientUserItem* user);
  // Empties the chair when the grid shows that user on it.
  void ClearGridChair(WORD table, WORD chair, IClientUserItem* user);
  bool SwitchCompanionMark(IClientUserItem* user, BYTE companion);

  IRoomContext& m_Context;
  CServerViewItem& m_Room;
  tagRoomUserViews m_Views;
  CRoomSeating& m_Seating;
  CRoomWhispers& m_Whispers;
  CRoomUserMenus& m_Menus;
  std::vector<DWORD> m_RefuseUsers;
};
