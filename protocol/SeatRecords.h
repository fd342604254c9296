#pragma once
// The room's seat requests to its game server, packed little-endian.

#include "platform/win32/WinTypes.h"

// The rights to sit down and to look on, the room rule that lets a player
// join a running game, and the look-on tables a user may watch at once.
constexpr DWORD USER_RIGHT_PLAY = 0x01;
constexpr DWORD USER_RIGHT_LOOKON = 0x02;
constexpr DWORD SERVER_RULE_DYNAMIC_JOIN = 0x40;
constexpr WORD LOOKON_TABLE_SLOTS = 5;
// A table password's characters, its NUL included.
constexpr WORD TABLE_PASSWORD_LENGTH = 33;

#pragma pack(push, 1)
// (3,2) look on and (3,4) sit down.
struct tagUserSitDown {
  WORD wTableID;
  WORD wChairID;
  WCHAR szPassword[TABLE_PASSWORD_LENGTH];
  BYTE cbAutomatic;
};
// (3,11) set the table password.
struct tagSetTablePassword {
  WORD wTableID;
  WCHAR szPassword[TABLE_PASSWORD_LENGTH];
  BYTE cbTyped;
};
#pragma pack(pop)
static_assert(sizeof(tagUserSitDown) == 71);
static_assert(sizeof(tagSetTablePassword) == 69);
