/*
 * Defines the numbers and byte layouts for listing, joining and managing matches over two
 * connections, with two helpers for handling the records. tagMatchInfo is the full description,
 * which room requests embed; MatchListItemOf cuts it down to the shorter row of the match list,
 * and ReadMatchRecord lifts a record out of a raw buffer. Each struct is followed by an assertion
 * of its size, because one byte more or less would misplace everything behind it.
 */
#pragma once
// Records of the match protocol: the logon server's main command 9 and the
// room's main command 8. Packed little-endian, texts NUL-terminated within
// their arrays (copy them with FixedText/CopyFixedText).

#include <cstring>

#include "platform/win32/WinTypes.h"

// Logon-server requests and replies (main 9).
constexpr WORD MDM_GP_MATCH = 9;
// Main 9 means matches only on the logon connection; on the room connection it carries the
// lectures, so a main number alone does not tell which records follow.
constexpr WORD SUB_GP_MATCH_LIST = 311;
constexpr WORD SUB_GP_MATCH_INFO = 312;
constexpr WORD SUB_GP_MATCH_PLAYERS = 313;
constexpr WORD SUB_GP_MATCH_SIGN_UP = 314;
constexpr WORD SUB_GP_MATCH_FAILURE = 315;
constexpr WORD SUB_GP_MATCH_QUIT = 316;
constexpr WORD SUB_GP_MATCH_TABLE = 317;
constexpr WORD SUB_GP_MATCH_FINISH = 320;
constexpr WORD SUB_GP_MATCH_PLAYERS_END = 321;
constexpr WORD SUB_GP_MATCH_REWARD = 340;
constexpr WORD SUB_GP_MATCH_REWARD_GRANTED = 341;
constexpr WORD SUB_GP_MATCH_REWARD_FAILURE = 342;

// Room requests and notices (main 8).
constexpr WORD SUB_GR_MATCH_CREATE = 300;
constexpr WORD SUB_GR_MATCH_MODIFY = 301;
constexpr WORD SUB_GR_MATCH_CANCEL = 302;
constexpr WORD SUB_GR_MATCH_ROOM = 303;
// Main 8 also uses 304, 309 and 310, defined in RoomManageRecords.h; a new number must avoid those
// too.
constexpr WORD SUB_GR_MATCH_FLOWER = 330;
constexpr WORD SUB_GR_MATCH_FLOWER_NOTICE = 331;
constexpr WORD SUB_GR_MATCH_FAILURE = 332;

// Results of the match manager form.
constexpr int MATCH_FORM_CREATE = 11;
// The values 11 to 15 stay clear of the lecture form's 21 to 23.
constexpr int MATCH_FORM_MODIFY = 12;
constexpr int MATCH_FORM_CANCEL = 13;
constexpr int MATCH_FORM_SET_ROOM = 14;
constexpr int MATCH_FORM_CLEAR_ROOM = 15;

// Match types.
constexpr BYTE MATCH_TYPE_RAPID = 1;
constexpr BYTE MATCH_TYPE_CUSTOM = 2;
constexpr BYTE MATCH_TYPE_SOCIETY_CHALLENGE = 4;
constexpr BYTE MATCH_TYPE_SOCIETY_EXCHANGE = 5;

// Match status values that the client acts on.
constexpr BYTE MATCH_STATUS_SIGN_UP = 1;
constexpr BYTE MATCH_STATUS_RUNNING_SIGN_UP = 3;
constexpr BYTE MATCH_STATUS_FINISHED = 98;
constexpr BYTE MATCH_STATUS_CANCELLED = 99;

// Sign-up conditions.
constexpr BYTE MATCH_CONDITION_ANYONE = 0;
constexpr BYTE MATCH_CONDITION_SOCIETIES = 1;
constexpr BYTE MATCH_CONDITION_PLAYERS = 2;

// Match flags.
constexpr DWORD MATCH_FLAG_SOFTWARE_CHECK = 0x01;
// Single bits that combine in one DWORD: no hall chat and no betting together are 0x04 | 0x08 =
// 0x0C. Test them with &, not ==.
constexpr DWORD MATCH_FLAG_NO_HALL_CHAT = 0x04;
constexpr DWORD MATCH_FLAG_NO_BETTING = 0x08;
constexpr DWORD MATCH_FLAG_NO_GUESS = 0x20;
constexpr DWORD MATCH_FLAG_HIDE_MANUALS = 0x40;

constexpr int MATCH_PLACE_COUNT = 32;
// Counts the NUL, so 10 characters. The records below write 11 themselves, so changing this
// constant does not resize them.
constexpr int MATCH_NICKNAME_LENGTH = 11;

#pragma pack(push, 1)

struct tagMatchInfo {
  DWORD dwMatchID;
  BYTE cbMatchType;
  BYTE cbMatchStatus;
  BYTE cbMatchFormat;
  BYTE cbMatchRule;
  WORD wPlayerCount;
  WORD wMaxPlayers;
  WORD wMinPlayers;
  LONG lSignUpFee;
  DWORD dwMatchFlags;
  BYTE cbTimeMode;
  WORD wBaseTime;
  WORD wByoYomiMinutes;
  WORD wByoYomiMoves;
  WORD wAddSeconds;
  BYTE cbCondition;
  WCHAR szSocieties[128];
  WCHAR szMatchName[24];
  WCHAR szRoomName[16];
  // Bytes 368 to 389. They have to keep their place even where nothing reads them, or szStartTime
  // would no longer begin at 390.
  BYTE cbServerData[22];
  WCHAR szStartTime[32];
  WCHAR szDescription[48];
};
static_assert(sizeof(tagMatchInfo) == 550);

struct tagMatchPlayerListItem {
  DWORD dwUserID;
  WCHAR szNickName[11];
  WCHAR szSocietyName[11];
  LONG lRatingScore;
  DWORD dwMatchScore;
  BYTE cbGrade;
  BYTE cbFlowers;
  BYTE cbReserved;
};
static_assert(sizeof(tagMatchPlayerListItem) == 59);

// The two arrays run in parallel: place i has its user in dwUserID[i] and its state in
// cbPlaceState[i]. Place 5 is thus at offsets 4 + 4 × 5 = 24 and 132 + 5 = 137.
struct tagMatchTableInfo {
  DWORD dwReserved;
  DWORD dwUserID[MATCH_PLACE_COUNT];
  BYTE cbPlaceState[MATCH_PLACE_COUNT];
};
static_assert(sizeof(tagMatchTableInfo) == 164);

struct tagMatchListItem {
  DWORD dwMatchID;
  BYTE cbMatchType;
  BYTE cbMatchStatus;
  BYTE cbMatchFormat;
  BYTE cbMatchRule;
  WORD wPlayerCount;
  BYTE cbTimeMode;
  WORD wBaseTime;
  WORD wByoYomiMinutes;
  WORD wByoYomiMoves;
  WORD wAddSeconds;
  WCHAR szMatchName[24];
  WCHAR szRoomName[16];
  WCHAR szStartTime[32];
};
static_assert(sizeof(tagMatchListItem) == 163);

struct tagMatchListRequest {
  DWORD dwUserID;
  WORD wCount;
};
static_assert(sizeof(tagMatchListRequest) == 6);

// Match first, user second. tagMatchCancelRequest has the reverse order at the same size, so the
// assertions cannot catch one used for the other.
struct tagMatchRequest {
  DWORD dwMatchID;
  DWORD dwUserID;
};
static_assert(sizeof(tagMatchRequest) == 8);

struct tagMatchSignUpResult {
  DWORD dwMatchID;
  DWORD dwReserved;
  LONG lFee;
};
static_assert(sizeof(tagMatchSignUpResult) == 12);

struct tagMatchReward {
  // Unsigned despite its prefix; take care when subtracting or comparing it with signed silver
  // amounts such as the one in tagBetResult.
  ULONGLONG lSilver;
  DWORD dwMatchScore;
  BYTE cbPlace;
};
static_assert(sizeof(tagMatchReward) == 13);

struct tagMatchFlower {
  DWORD dwMatchID;
  DWORD dwGiverID;
  DWORD dwReceiverID;
  BYTE cbCount;
  BYTE cbReserved;
};
static_assert(sizeof(tagMatchFlower) == 14);

// Room requests that carry a match record.
struct tagMatchManageRequest {
  DWORD dwUserID;
  tagMatchInfo MatchInfo;
};
static_assert(sizeof(tagMatchManageRequest) == 554);

struct tagMatchCancelRequest {
  DWORD dwUserID;
  DWORD dwMatchID;
};
static_assert(sizeof(tagMatchCancelRequest) == 8);

// Unlike tagMatchManageRequest, which puts a user ID in front and so moves the match to offset 4,
// this starts with the match itself and has the room byte at offset 550.
struct tagMatchRoomRequest {
  tagMatchInfo MatchInfo;
  BYTE cbMatchRoom;
};
static_assert(sizeof(tagMatchRoomRequest) == 551);

#pragma pack(pop)

// The list row of a match, from its record.
inline tagMatchListItem MatchListItemOf(const tagMatchInfo& info) {
  // Zeroed first, so a field added to the row stays 0 until a line here copies it.
  tagMatchListItem item{};
  item.dwMatchID = info.dwMatchID;
  item.cbMatchType = info.cbMatchType;
  item.cbMatchStatus = info.cbMatchStatus;
  item.cbMatchFormat = info.cbMatchFormat;
  item.cbMatchRule = info.cbMatchRule;
  item.wPlayerCount = info.wPlayerCount;
  item.cbTimeMode = info.cbTimeMode;
  item.wBaseTime = info.wBaseTime;
  item.wByoYomiMinutes = info.wByoYomiMinutes;
  item.wByoYomiMoves = info.wByoYomiMoves;
  item.wAddSeconds = info.wAddSeconds;
  // The size is taken from the row, so the source arrays must be at least as long; both are 24, 16
  // and 32 characters now. Whole arrays are copied and no NUL is added: a text unterminated in the
  // record stays so in the row.
  std::memcpy(item.szMatchName, info.szMatchName, sizeof item.szMatchName);
  std::memcpy(item.szRoomName, info.szRoomName, sizeof item.szRoomName);
  std::memcpy(item.szStartTime, info.szStartTime, sizeof item.szStartTime);
  return item;
}

// Reads a record from unaligned bytes.
template <class T>
T ReadMatchRecord(const void* data) {
  // Left uninitialized because the copy fills all of it. T must be trivially copyable, and the
  // caller must already know that sizeof(T) bytes are present: 8 for tagMatchRequest, 163 for
  // tagMatchListItem.
  T record;
  std::memcpy(&record, data, sizeof record);
  return record;
}
