#pragma once
// Records of the game-record browser (logon-server main command 6), packed
// little-endian; texts are UTF-16 arrays, NUL-terminated within the array.

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_MANUAL = 6;

// Requests.
constexpr WORD SUB_GP_QUERY_OWN_MANUALS = 100;
constexpr WORD SUB_GP_QUERY_USER_MANUALS = 101;
constexpr WORD SUB_GP_QUERY_MATCH_MANUALS = 102;
constexpr WORD SUB_GP_QUERY_MANUAL = 104;
constexpr WORD SUB_GP_QUERY_MATCH_GAME_MANUAL = 105;

// Replies.
constexpr WORD SUB_GP_MANUAL_LIST = 101;
constexpr WORD SUB_GP_MANUAL_CHARGE = 103;
constexpr WORD SUB_GP_MANUAL_RECORD = 104;
constexpr WORD SUB_GP_MANUAL_FAILURE = 106;

constexpr int LEN_MANUAL_NAME = 11;
constexpr int LEN_MANUAL_TIME = 20;
constexpr int LEN_MANUAL_INFO = 128;
constexpr int LEN_MANUAL_MOVES = 512;

#pragma pack(push, 1)

// One row of the record list, as reply 101 gives it.
struct tagManualListItem {
  WORD wManualNumber;
  DWORD dwManualID;
  WCHAR szPlayer1[LEN_MANUAL_NAME];
  WCHAR szPlayer2[LEN_MANUAL_NAME];
  WCHAR szTime[LEN_MANUAL_TIME];
  DWORD dwManualKey;
};

// Reply 104: one record.
struct tagManualRecord {
  BYTE cbUnused[8];
  WCHAR szPlayer1[LEN_MANUAL_NAME];
  WCHAR szPlayer2[LEN_MANUAL_NAME];
  BYTE cbUnused2[15];
  WCHAR szInformation[LEN_MANUAL_INFO];
  WCHAR szMoves[LEN_MANUAL_MOVES];
};

struct tagQueryUserManuals {
  DWORD dwUserID;
  BYTE cbMemberOrder;
  WCHAR szNickName[LEN_MANUAL_NAME];
};

struct tagQueryManual {
  DWORD dwFirst;
  DWORD dwSecond;
};

#pragma pack(pop)

static_assert(sizeof(tagManualListItem) == 94);
static_assert(sizeof(tagManualRecord) == 1347);
static_assert(sizeof(tagQueryUserManuals) == 27);
static_assert(sizeof(tagQueryManual) == 8);
