#pragma once
// The room's user records (main 3): users entering (3,100), their full
// records (3,101), scores (3,103), statuses (3,104), titles (3,105) and
// flags (3,110), read into the room's user manager.

#include "platform/win32/WinTypes.h"

class CRoomUserMenus;
class CRoomWhispers;
class CUserListControl;
class IRoomContext;
struct tagUserInfo;

class CRoomUserRecords {
public:
  // Titles and flags show in the user list and the whisper windows.
  // A full record the user menu asked for opens it again.
  CRoomUserRecords(IRoomContext& room, CUserListControl& userList, CRoomWhispers& whispers, CRoomUserMenus& menus)
      : m_Room(room), m_UserList(userList), m_Whispers(whispers), m_Menus(menus) {}

  bool OnSubUserEnter(const BYTE* data, WORD size);
  bool OnSubUserInfo(const BYTE* data, WORD size);
  bool OnSubUserScore(const BYTE* data, WORD size);
  bool OnSubUserStatus(const BYTE* data, WORD size);
  bool OnSubUserTitle(const BYTE* data, WORD size);
  bool OnSubUserFlags(const BYTE* data, WORD size);

private:
  bool IsAnonymousRoom() const;
  // Another player of an anonymous room sees this user as "游戏玩家".
  bool IsHiddenUser(DWORD userID, BYTE masterOrder) const;
  // A user the manager does not hold: his face, the online count, the friend
  // line.
  void ActivateNewUser(const tagUserInfo& info, bool hidden);
  void ReportOnlineCount();

  IRoomContext& m_Room;
  CUserListControl& m_UserList;
  CRoomWhispers& m_Whispers;
  CRoomUserMenus& m_Menus;
};
