#pragma once
// The rooms the service runs, one on each port from the room port on: an
// ordinary room, an anonymous room that gives the seats itself, a match
// room that plays its own rule, and a room whose default rule is the first
// of the opening rules, so that its rule dialog offers that family. Each has
// its server id, name, type and rule bits, as the game list and the room
// configuration carry them, and the opening rule of its default rule.

#include <array>

#include "platform/win32/WinTypes.h"

struct tagRoomKind {
  WORD serverId;
  const char16_t* name;
  WORD serverType;
  DWORD serverRule;
  // 1: the room's default rule is played (match mode).
  BYTE matchRoom;
  BYTE defaultRuleType;
};

namespace RoomKinds {

// Users are shown anonymously and seated by the server.
constexpr DWORD RULE_ANONYMOUS = 0x80;
// Users may not lock tables; the user rule carries no table password.
constexpr DWORD RULE_NO_TABLE_LOCK = 0x200000;
// Users other than administrators may not enter the room, sit down, or
// look on.
constexpr DWORD RULE_NO_ENTRY = 0x1000;
constexpr DWORD RULE_NO_PLAY = 0x2000;
constexpr DWORD RULE_NO_LOOKON = 0x4000;

constexpr std::array<tagRoomKind, 4> ALL = {{
    {1, u"Kestrimo 本机房间", 0, 0, 0, 6},
    {2, u"Kestrimo 防作弊房间", 0, RULE_ANONYMOUS | RULE_NO_TABLE_LOCK, 0, 6},
    {3, u"Kestrimo 比赛房间", 0, RULE_NO_TABLE_LOCK, 1, 6},
    {4, u"Kestrimo 开局规则房间", 0, 0, 0, 0},
}};

}  // namespace RoomKinds
