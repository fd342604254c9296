#pragma once
// The user rule a room sends its game server (3,1): the own conditions for
// the players at a table, then the packet items (type 1: table password).

#include "platform/win32/WinTypes.h"

constexpr BYTE USER_RULE_OPTION = 0x01;
constexpr BYTE USER_RULE_WIN_RATE = 0x02;
constexpr BYTE USER_RULE_SCORE = 0x04;
constexpr WORD USER_RULE_ITEM_PASSWORD = 1;
// Server rule bit 21: the user rule carries no table password.
constexpr DWORD SERVER_RULE_NO_RULE_PASSWORD = 0x00200000;
constexpr WORD USER_RULE_ITEMS_LIMIT = 16365;

#pragma pack(push, 1)
struct CMD_GR_UserRule {
  BYTE cbRuleFlags;
  WORD wMinWinRate;  // thousandths
  LONG lMaxScore;
  LONG lMinScore;
};
static_assert(sizeof(CMD_GR_UserRule) == 11);
#pragma pack(pop)
