#pragma once
// Commands and records of a room's connection to its game server and of the
// channel to its game frames, packed little-endian.

#include "platform/rosterly/UserStateRecords.h"
#include "platform/win32/WinTypes.h"
#include "protocol/CustomFaceSize.h"
#include "protocol/GameRuleInfo.h"

// Main commands of the room's connection.
constexpr WORD MDM_GR_LOGON = 1;
constexpr WORD MDM_GR_CONFIG = 2;
constexpr WORD MDM_GR_USER = 3;
constexpr WORD MDM_GR_STATUS = 4;
constexpr WORD MDM_GR_MANAGE = 6;
constexpr WORD MDM_GR_BET = 7;
constexpr WORD MDM_GR_MATCH = 8;
constexpr WORD MDM_GR_LECTURE = 9;
constexpr WORD MDM_GR_GAME = 100;
constexpr WORD MDM_GR_FRAME = 200;
constexpr WORD MDM_GR_SYSTEM = 1000;

// Main 1.
constexpr WORD SUB_GR_LOGON_USERID = 1;
constexpr WORD SUB_GR_LOGON_SUCCESS = 100;
constexpr WORD SUB_GR_LOGON_FAILURE = 101;
constexpr WORD SUB_GR_LOGON_FINISH = 102;
constexpr WORD SUB_GR_UPDATE_NOTIFY = 200;
constexpr WORD SUB_GR_KEEP_ALIVE = 210;
// Main 2.
constexpr WORD SUB_GR_CONFIG_SERVER = 101;
constexpr WORD SUB_GR_SERVER_TIME = 102;
constexpr WORD SUB_GR_USER_RIGHT = 105;
// Main 3.
constexpr WORD SUB_GR_USER_RULE = 1;
constexpr WORD SUB_GR_USER_LOOKON = 2;
constexpr WORD SUB_GR_USER_LOOKON_STANDUP = 3;
constexpr WORD SUB_GR_USER_SITDOWN = 4;
constexpr WORD SUB_GR_USER_STANDUP = 5;
constexpr WORD SUB_GR_REFUSE_PLAYER = 8;
constexpr WORD SUB_GR_REFUSE_LOOKON = 9;
constexpr WORD SUB_GR_USER_REFUSE = 10;
constexpr WORD SUB_GR_USER_SET_TABLE_PASSWORD = 11;
constexpr WORD SUB_GR_USER_INFO_REQ = 14;
constexpr WORD SUB_GR_USER_COME = 100;
constexpr WORD SUB_GR_USER_INFO = 101;
constexpr WORD SUB_GR_USER_SCORE = 103;
constexpr WORD SUB_GR_USER_STATUS = 104;
constexpr WORD SUB_GR_USER_TITLE = 105;
constexpr WORD SUB_GR_USER_FLAGS = 110;
constexpr WORD SUB_GR_REQUEST_FAILURE = 115;
constexpr WORD SUB_GR_PRESENT_QUERY = 120;
// Main 4.
constexpr WORD SUB_GR_TABLE_INFO = 100;
constexpr WORD SUB_GR_TABLE_STATUS = 101;
constexpr WORD SUB_GR_TABLE_PLAYER = 102;
constexpr WORD SUB_GR_TABLE_PLAYERS = 103;
constexpr WORD SUB_GR_TABLE_TEXT = 104;
constexpr WORD SUB_GR_ROOM_RULE = 150;
// Main 1000.
constexpr WORD SUB_GR_SYSTEM_MESSAGE = 1;
constexpr WORD SUB_GR_SYSTEM_ACTION = 2;

// Flags of a system message.
constexpr WORD SMT_CHAT = 0x0001;
constexpr WORD SMT_BOX = 0x0002;
constexpr WORD SMT_MARQUEE = 0x0010;
constexpr WORD SMT_CLOSE_ROOM = 0x0100;
constexpr WORD SMT_CLOSE_LINK = 0x0400;

// The largest game record a frame is handed.
constexpr WORD MAX_GAME_DATA = 16376;

// Item types of the frame's user record.
constexpr WORD DTP_USER_NICKNAME = 10;
constexpr WORD DTP_USER_SECOND_TEXT = 11;
constexpr WORD DTP_USER_SIGNATURE = 12;
constexpr WORD DTP_USER_CUSTOM_FACE = 21;

#pragma pack(push, 1)

// (1,1) room logon.
struct tagRoomLogonUserID {
  DWORD dwPlazaVersion;
  DWORD dwFrameVersion;
  DWORD dwProcessVersion;
  BYTE cbLogonKind;
  DWORD dwUserID;
  WCHAR szPassword[33];
  WCHAR szMachineID[33];
};

// (1,100) logon success.
struct tagRoomLogonSuccess {
  DWORD dwUserRight;
  DWORD dwMasterRight;
};

// (2,101) room configuration; further bytes are not read.
struct tagServerConfig {
  WORD wTableCount;
  WORD wChairCount;
  WORD wServerType;
  DWORD dwServerRule;
};

// Rooms of server types 2 and 4 pair their players themselves.
inline bool IsAutoPairServer(WORD serverType) { return serverType == 2 || serverType == 4; }

// (2,102) server time.
struct tagServerTime {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// (4,150) the room's default rule.
struct tagRoomDefaultRule {
  tagGameRuleInfo Rule;
  BYTE cbMatchRoom;
};

// (3,3) stop looking on.
struct tagLookonStandUp {
  WORD wTableID;
  WORD wChairID;
};

// (3,5) stand up.
struct tagUserStandUp {
  WORD wTableID;
  WORD wChairID;
  BYTE cbForce;
};

// (3,10) refusal asked for by a game frame.
struct tagUserRefuse {
  DWORD dwUserID;
  WORD wValue;
};

// (3,100) short user record; items follow.
struct tagUserEnterHead {
  DWORD dwUserID;
  WORD wFaceID;
  DWORD dwCustomFaceID;
  BYTE cbOrders[5];
  DWORD dwSocietyID;
  BYTE cbScoreByte;
  DWORD dwCarried;
  BYTE cbStatusCarried;
  BYTE cbPlatform;
  WORD wTableID;
  WORD wChairID;
  ULONGLONG qwCarried;
  WORD wCarried;
  BYTE cbUserStatus;
  BYTE cbUnused;
  DWORD dwUserFlags;
};

// (3,101) full user record; items follow.
struct tagUserInfoHead {
  DWORD dwUserID;
  WORD wFaceID;
  DWORD dwCustomFaceID;
  BYTE cbFaceByte;
  BYTE cbOrders[5];
  DWORD dwSocietyID;
  BYTE cbSocietyRole;
  tagUserInfoScore Score;
  DWORD dwCarried;
  BYTE cbStatusCarried;
  BYTE cbPlatform;
  WORD wTableID;
  WORD wChairID;
  ULONGLONG qwCarried;
  WORD wCarried;
  BYTE cbUserStatus;
  BYTE cbUnused;
  DWORD dwUserFlags;
};

// (3,105) titles and (3,110) user flags of a user.
struct tagUserTitleRecord {
  DWORD dwUserID;
  DWORD dwTitleMask;
  BYTE cbWornTitle;
};
struct tagUserFlagsRecord {
  DWORD dwUserID;
  DWORD dwUserFlags;
};

// (3,8) and (3,9): a player or a looker-on refused at the own table.
struct tagRefuseSeatUser {
  WORD wTableID;
  WORD wChairID;
  DWORD dwMyUserID;
  DWORD dwUserID;
};

// (3,103) score and (3,104) status.
struct tagUserScoreRecord {
  DWORD dwUserID;
  tagUserScore Score;
};
struct tagUserStatusRecord {
  DWORD dwUserID;
  tagUserStatus Status;
};

// (1000,1) system message head; the texts follow.
struct tagSystemMessageHead {
  WORD wMessageFlags;
  WORD wMarqueeFlags;
  WORD wUnused1;
  WORD wMessageLength;
  WORD wUnused2;
  WORD wLinkLength;
};

// Channel (3,102): the room as a frame sees it.
struct tagFrameServerConfig {
  WORD wTableID;
  WORD wChairID;
  DWORD dwUserID;
  DWORD dwUserRight;
  DWORD dwMasterRight;
  WORD wKindID;
  WORD wServerID;
  WORD wServerType;
  WORD wZero1;
  DWORD dwServerRule;
  WCHAR szServerName[32];
  WORD wEnterParam;
  WORD wZero2;
  DWORD dwEnterParam;
};

// Channel (4,100) head; items follow.
struct tagFrameUserEnter {
  BYTE cbCompanion;
  tagUserEnterHead User;
};

struct tagFrameUserScore {
  DWORD dwUserID;
  tagUserScore Score;
  BYTE cbZero[3];
};

struct tagFrameUserStatus {
  DWORD dwUserID;
  tagUserStatus Status;
  BYTE cbZero;
};

struct tagFrameUserAttrib {
  DWORD dwUserID;
  BYTE cbCompanion;
  BYTE cbZero[3];
};

struct tagFrameCustomFace {
  DWORD dwUserID;
  DWORD dwCustomFaceID;
  BYTE cbFaceData[LEN_CUSTOM_FACE_BLOCK];
};

// Frame requests with a user id.
struct tagFrameUserRequest {
  DWORD dwUserID;
  WORD wValue;
  WORD wUnused;
};

#pragma pack(pop)

static_assert(sizeof(tagRoomLogonUserID) == 149);
static_assert(sizeof(tagRoomLogonSuccess) == 8);
static_assert(sizeof(tagServerConfig) == 10);
static_assert(sizeof(tagServerTime) == 16);
static_assert(sizeof(tagRoomDefaultRule) == 114);
static_assert(sizeof(tagLookonStandUp) == 4);
static_assert(sizeof(tagUserStandUp) == 5);
static_assert(sizeof(tagUserRefuse) == 6);
static_assert(sizeof(tagUserEnterHead) == 46);
static_assert(sizeof(tagUserInfoHead) == 112);
static_assert(offsetof(tagUserInfoHead, Score) == 21);
static_assert(offsetof(tagUserInfoHead, dwUserFlags) == 108);
static_assert(sizeof(tagUserTitleRecord) == 9);
static_assert(sizeof(tagUserFlagsRecord) == 8);
static_assert(sizeof(tagRefuseSeatUser) == 12);
static_assert(sizeof(tagUserScoreRecord) == 69);
static_assert(sizeof(tagUserStatusRecord) == 35);
static_assert(sizeof(tagSystemMessageHead) == 12);
static_assert(sizeof(tagFrameServerConfig) == 100);
static_assert(sizeof(tagFrameUserEnter) == 47);
static_assert(sizeof(tagFrameUserScore) == 72);
static_assert(sizeof(tagFrameUserStatus) == 36);
static_assert(sizeof(tagFrameUserAttrib) == 8);
static_assert(sizeof(tagFrameCustomFace) == 9228);
static_assert(sizeof(tagFrameUserRequest) == 8);
