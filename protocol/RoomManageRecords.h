#pragma once
// The administration records of main 6 that the room and its dialogs build.

#include "platform/win32/WinTypes.h"

constexpr WORD SUB_GR_SYSTEM_MESSAGE_SEND = 2;
constexpr WORD SUB_GR_KICK_USER = 4;
constexpr WORD SUB_GR_OPTIONS_REQUEST = 7;
constexpr WORD SUB_GR_OPTIONS_SET = 8;
constexpr WORD SUB_GR_OPTIONS_REPLY = 9;
constexpr WORD SUB_GR_SET_USER_RIGHT = 10;
constexpr WORD SUB_GR_KICK_ALL_USERS = 11;
constexpr WORD SUB_GR_PUBLISH_GAME = 20;
constexpr WORD SUB_GR_CANCEL_TABLE_GAME = 30;
constexpr WORD SUB_GR_CANCEL_ALL_GAMES = 31;
constexpr WORD SUB_GR_SETTLE_LEFTOVER_BETS = 35;
constexpr WORD SUB_GR_LOAD_BETS_DONE = 36;
// Main 8: the society matches that restart at the next full hour.
constexpr WORD SUB_GR_ADD_RAPID_MATCH = 304;
constexpr WORD SUB_GR_RESTART_CHALLENGE = 309;
constexpr WORD SUB_GR_RESTART_EXCHANGE = 310;
constexpr int SYSTEM_MESSAGE_CHARS = 63;
constexpr int KICK_MESSAGE_CHARS = 127;
constexpr int ROOM_NAME_CHARS = 32;

// Master rights of an administrator.
constexpr DWORD MASTER_RIGHT_KICK = 0x100;
constexpr DWORD MASTER_RIGHT_ADDRESS = 0x200;
constexpr DWORD MASTER_RIGHT_DISMISS = 0x400;
constexpr DWORD MASTER_RIGHT_USER_RIGHT = 0x800;
constexpr DWORD MASTER_RIGHT_ISSUE_MESSAGE = 0x1000000;
constexpr DWORD MASTER_RIGHT_ROOM_OPTIONS = 0x2000000;

#pragma pack(push, 1)
// (6,4) a user sent off the server.
struct tagKickUser {
  DWORD dwUserID;
  WORD wReserved;
};

struct tagIssueMessageHead {
  BYTE cbGameWindows;
  BYTE cbRoom;
  BYTE cbReserved;
  BYTE cbAllRooms;
  WORD wLength;  // characters with the NUL
};

// (6,10): right 1 hall chat, 2 game chat, 3 whisper, 4 play, 5 look on.
struct tagSetUserRight {
  DWORD dwUserID;
  BYTE cbRight;
  BYTE cbForbid;
};

struct tagPublishGame {
  WCHAR szBlackName[11];
  WCHAR szWhiteName[11];
  BYTE cbBlackNation;
  BYTE cbWhiteNation;
  BYTE cbBlackProvince;
  BYTE cbWhiteProvince;
  WCHAR szDescription[40];
  BYTE cbGameMode;
  BYTE cbRuleType;
  WORD wGameMinutes;  // until the game ends by itself
  WORD wBetMinutes;   // until betting closes
};

struct tagAddRapidMatch {
  DWORD dwUserID;
  WORD wHour;
  WORD wMinute;  // the current minute + 1
  WORD wStartHour;
  WORD wStartMinute;
  WORD wMainMinutes;
  BYTE cbRule;
};

struct tagRoomOptions {
  WORD wAttachType;
  WORD wAttachNode;
  WORD wSortID;
  LONG lMinSitScore;
  LONG lMinEnterScore;
  LONG lMaxEnterScore;
  DWORD dwServerRule;
  WCHAR szServerName[ROOM_NAME_CHARS];
};

struct tagRoomOptionsReply {
  DWORD dwEditableRule;
  tagRoomOptions Options;
};
#pragma pack(pop)
static_assert(sizeof(tagKickUser) == 6);
static_assert(sizeof(tagIssueMessageHead) == 6);
static_assert(sizeof(tagSetUserRight) == 6);
static_assert(sizeof(tagPublishGame) == 134);
static_assert(sizeof(tagAddRapidMatch) == 15);
static_assert(sizeof(tagRoomOptions) == 86);
static_assert(sizeof(tagRoomOptionsReply) == 90);
