#pragma once
// The records the peer's game server reads and writes, packed little-endian.
// They are the peer's own copies, so that a layout slip on the client's side
// shows up against them in the loopback tests.

#include "game/GameRuleInfo.h"
#include "platform/win32/WinTypes.h"

namespace peer {

// Main commands of the room's connection.
constexpr WORD MDM_GR_LOGON = 1;
constexpr WORD MDM_GR_CONFIG = 2;
constexpr WORD MDM_GR_USER = 3;
constexpr WORD MDM_GR_TABLE = 4;
constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;

constexpr WORD INVALID_ID = 0xFFFF;

// User status values.
constexpr BYTE US_GONE = 0;
constexpr BYTE US_FREE = 1;
constexpr BYTE US_SIT = 2;
constexpr BYTE US_READY = 3;
constexpr BYTE US_PLAYING = 4;
constexpr BYTE LOOKON_BEGIN = 6;
constexpr BYTE LOOKON_END = 7;

// Table game states.
constexpr BYTE TABLE_WAITING = 0;
constexpr BYTE TABLE_PLAYING = 1;
constexpr BYTE TABLE_ENDED = 3;
constexpr BYTE TABLE_FREE = 4;

// End reasons of the game end record.
constexpr BYTE END_USER_LEFT = 1;
constexpr BYTE END_FIVE = 3;
constexpr BYTE END_FORBIDDEN = 4;
constexpr BYTE END_RESIGN = 6;

#pragma pack(push, 1)

// (1,1) client to server.
struct tagRoomLogon {
  DWORD dwPlazaVersion;
  DWORD dwFrameVersion;
  DWORD dwModuleVersion;
  BYTE cbLogonKind;
  DWORD dwUserID;
  WCHAR szPasswordDigest[33];
  WCHAR szMachineID[33];
};

// (2,101) server to client.
struct tagRoomConfig {
  WORD wTableCount;
  WORD wChairCount;
  WORD wServerType;
  DWORD dwServerRule;
};

// (3,2) look on and (3,4) sit down.
struct tagSeatRequest {
  WORD wTableID;
  WORD wChairID;
  WCHAR szPassword[33];
  BYTE cbFlag;
};

// (3,5) stand up.
struct tagStandUpRequest {
  WORD wTableID;
  WORD wChairID;
  BYTE cbForce;
};

struct tagUserStatus {
  BYTE cbCarried;
  WORD wTableID;
  WORD wChairID;
  WORD wLookonTable[5];
  WORD wLookonChair[5];
  BYTE cbUserStatus;
  BYTE cbLookonEvent;
  DWORD dwUserFlags;
};

// (3,104) server to client.
struct tagUserStatusRecord {
  DWORD dwUserID;
  tagUserStatus Status;
};

// (3,100) server to client; a nickname item follows.
struct tagUserEnterHead {
  DWORD dwUserID;
  WORD wFaceID;
  DWORD dwCustomFaceID;
  BYTE cbOrders[5];
  DWORD dwSocietyID;
  BYTE cbScoreByte;
  DWORD dwCarried;
  BYTE cbCarried;
  BYTE cbPlatform;
  WORD wTableID;
  WORD wChairID;
  ULONGLONG qwCarried;
  WORD wCarried;
  BYTE cbUserStatus;
  BYTE cbUnused;
  DWORD dwUserFlags;
};

// (4,100) server to client; (4,101) carries several.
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

// (4,150) server to client.
struct tagRoomDefaultRule {
  tagGameRuleInfo Rule;
  BYTE cbMatchRoom;
};

// (200,2) client to server: the ready message.
struct tagUserReady {
  WORD wUnused;
  tagGameRuleInfo Rule;
};

// (200,101) server to client for a free table.
struct tagFreeSceneRecord {
  BYTE cbGameStatus;
  WORD wTableID;
  tagGameRuleInfo Rule;
};

// (100,100) server to client.
struct tagGameStart {
  WORD wTableID;
  WORD wGameScore[2];
  tagGameRuleInfo Rule;
};

// (100,1) client to server.
struct tagPlaceStoneRequest {
  BYTE cbX;
  BYTE cbY;
  BYTE cbKind;
  BYTE cbMoveNumber;
};

// (100,101) server to client.
struct tagPlaceStone {
  WORD wTableID;
  WORD wPlaceUser;
  WORD wNextUser;
  DWORD dwUserClock[2];
  WORD wUserSteps[2];
  BYTE cbX;
  BYTE cbY;
  BYTE cbKind;
  BYTE cbMoveNumber;
};

// (100,118) server to client.
struct tagGameEnd {
  WORD wTableID;
  WORD wWinUser;
  DWORD dwUserClock[2];
  BYTE cbUnused[16];
  LONGLONG lSilverChange[4];
  LONG lHonour[4];
  LONG lReward[4];
  BYTE cbRewardKind;
  BYTE cbEndReason;
  BYTE cbFeeOutcome;
  WORD wGameScore[2];
};

#pragma pack(pop)

static_assert(sizeof(tagRoomLogon) == 149);
static_assert(sizeof(tagRoomConfig) == 10);
static_assert(sizeof(tagSeatRequest) == 71);
static_assert(sizeof(tagStandUpRequest) == 5);
static_assert(sizeof(tagUserStatus) == 31);
static_assert(sizeof(tagUserStatusRecord) == 35);
static_assert(sizeof(tagUserEnterHead) == 46);
static_assert(sizeof(tagTableState) == 16);
static_assert(sizeof(tagRoomDefaultRule) == 114);
static_assert(sizeof(tagUserReady) == 115);
static_assert(sizeof(tagFreeSceneRecord) == 116);
static_assert(sizeof(tagGameStart) == 119);
static_assert(sizeof(tagPlaceStoneRequest) == 4);
static_assert(sizeof(tagPlaceStone) == 22);
static_assert(sizeof(tagGameEnd) == 99);

}  // namespace peer
