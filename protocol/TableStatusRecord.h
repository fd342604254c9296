#pragma once
// The status record of one table, as the game server sends it, with the
// values of its fields.

#include "platform/win32/WinTypes.h"

constexpr WORD TABLE_CHAIR_COUNT = 4;
// The enter button of a table answers as this chair.
constexpr WORD TABLE_ENTER_CHAIR = 4;
constexpr BYTE TABLE_MODE_NONE = 127;
constexpr BYTE TABLE_MODE_FOUR_CHAIRS = 7;
constexpr BYTE TABLE_STATE_WAITING = 0;
constexpr BYTE TABLE_STATE_PLAYING = 1;
constexpr BYTE TABLE_STATE_REVIEW = 2;
constexpr BYTE TABLE_STATE_ENDED = 3;
constexpr BYTE TABLE_STATE_FREE = 4;
constexpr BYTE TABLE_MARK_NONE = 4;
constexpr BYTE TABLE_CODE_FRESH = 11;
constexpr WORD TABLE_NAME_LENGTH = 11;
constexpr WORD TABLE_INFO_LENGTH = 40;

// NOTE: packed; the texts may lie at odd addresses, so copy them out with
// memcpy rather than reading them in place.
#pragma pack(push, 1)
struct tagTableStatus {
  BYTE cbTableMode;
  BYTE cbGameState;
  BYTE cbTableMark;
  WORD wPeopleCount;
  BYTE cbTableCode;
  DWORD dwTableFlags;
  BYTE cbActivityIcon;
  BYTE cbLockState;
  WORD wTableWord;
  WCHAR szPlayerName[TABLE_CHAIR_COUNT][TABLE_NAME_LENGTH];
  BYTE cbPlayerGrade[TABLE_CHAIR_COUNT];
  WORD wPlayersWord;
  BYTE cbPlayersByte;
  WCHAR szTableInfo[TABLE_INFO_LENGTH];
};
#pragma pack(pop)
static_assert(sizeof(tagTableStatus) == 14 + 88 + 4 + 2 + 1 + 80);
