#pragma once
// The room's seat requests to its game server, packed little-endian.

#include "lobby/room/IRoomSeatingHost.h"
#include "platform/win32/WinTypes.h"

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
