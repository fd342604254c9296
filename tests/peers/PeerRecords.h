#pragma once
// Names that the scripted room servers of the tests use for the game
// server's records: the client's own records, and the values of their
// fields.

#include <cstddef>

#include "protocol/GameServerRecords.h"
#include "protocol/TableStatusRecord.h"

namespace peer {

// User status values.
constexpr BYTE US_GONE = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_PLAYING = 4;
// A player whose link broke during his game.
constexpr BYTE US_OFFLINE = 5;

// Table game states.
constexpr BYTE TABLE_WAITING = TABLE_STATE_WAITING;
constexpr BYTE TABLE_PLAYING = TABLE_STATE_PLAYING;
constexpr BYTE TABLE_ENDED = TABLE_STATE_ENDED;
constexpr BYTE TABLE_FREE = TABLE_STATE_FREE;

using tagRoomLogon = ::tagRoomLogonUserID;
using tagRoomConfig = ::tagServerConfig;
using tagRoomDefaultRule = ::tagRoomDefaultRule;
using tagUserEnterHead = ::tagUserEnterHead;
using tagUserStatus = ::tagUserStatus;
using tagUserStatusRecord = ::tagUserStatusRecord;

#pragma pack(push, 1)
// (4,100): a table's id and the head of its status record, laid out as
// the client reads it.
struct tagTableState {
  WORD wTableID;
  BYTE cbTableMode;
  BYTE cbGameState;
  BYTE cbMark;
  WORD wPeopleCount;
  BYTE cbCode;
  DWORD dwFlags;
  BYTE cbActivityIcon;
  BYTE cbLock;
  WORD wTableWord;
};
#pragma pack(pop)
static_assert(sizeof(tagTableState) == 2 + offsetof(tagTableStatus, szPlayerName));
static_assert(offsetof(tagTableState, cbGameState) == 2 + offsetof(tagTableStatus, cbGameState));
static_assert(offsetof(tagTableState, wPeopleCount) == 2 + offsetof(tagTableStatus, wPeopleCount));

}  // namespace peer
