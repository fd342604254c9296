/*
 * Gives both directions of the game protocol their command numbers and byte layouts. The
 * sub-command tells which record describes the bytes that arrive. Server move records begin with
 * one common head, so turn, clocks and step counts sit at the same offsets in each, and the stones
 * come after it. The table rule travels whole inside the scenes, the game start and the ready
 * message. GameMessageSize.cpp derives its expected lengths from these types, so a change to a
 * server record also changes which messages are accepted.
 */
#pragma once
// Game sub-commands between the game window and the game server, and the two
// scene records. Packed little-endian, no alignment; every server record
// starts with the table id.

#include "protocol/GameRuleInfo.h"

// Server to client.
constexpr WORD SUB_S_TABLE_PASSWORD = 11;
constexpr WORD SUB_S_GAME_DESCRIPTION = 24;
constexpr WORD SUB_S_GAME_START = 100;
constexpr WORD SUB_S_PLACE_STONE = 101;
constexpr WORD SUB_S_CONTINUE_2_STONES = 102;
constexpr WORD SUB_S_CONTINUE_3_STONES = 103;
// Has no struct of its own: its size rule takes a tagMoveHead followed by an even number of bytes,
// zero included.
constexpr WORD SUB_S_ALTERNATIVE_STONES = 104;
constexpr WORD SUB_S_CHOOSE_ALTERNATION = 105;
constexpr WORD SUB_S_STONE_AND_ALTERNATION_COUNT = 106;
constexpr WORD SUB_S_SET_BOARD_FLAG = 107;
constexpr WORD SUB_S_ADD_TIME = 111;
constexpr WORD SUB_S_UNDO_REQ = 112;
constexpr WORD SUB_S_UNDO_FAILED = 113;
constexpr WORD SUB_S_UNDO_RESULT = 114;
constexpr WORD SUB_S_DRAW_REQ = 115;
// Its size rule asks only for a leading WORD, so longer messages pass too.
constexpr WORD SUB_S_DRAW_ANSWER = 116;
constexpr WORD SUB_S_SWAP = 117;
constexpr WORD SUB_S_GAME_END = 118;
constexpr WORD SUB_S_CHESS_MANUAL = 119;
constexpr WORD SUB_S_CANCEL_REQ = 120;
constexpr WORD SUB_S_CANCEL_ANSWER = 121;
constexpr WORD SUB_S_GAME_CANCEL = 122;
constexpr WORD SUB_S_RULE_REQUEST = 123;
constexpr WORD SUB_S_GAME_TIME_CHECK = 124;
constexpr WORD SUB_S_BYOYOMI_CHECK = 125;
constexpr WORD SUB_S_REFRESH_CHESS_MANUAL = 130;
// Subs 140 to 144 carry no record beyond a single WORD; their size rules accept exactly two bytes.
constexpr WORD SUB_S_BET_START_1 = 140;
constexpr WORD SUB_S_BET_START_2 = 141;
constexpr WORD SUB_S_BET_PAUSE = 142;
constexpr WORD SUB_S_BET_DISMISS = 143;
constexpr WORD SUB_S_BET_END = 144;
constexpr WORD SUB_S_BET_USER_LIST = 145;
constexpr WORD SUB_S_USER_BET = 146;

// Client to server.
constexpr WORD SUB_C_PLACE_STONE = 1;
constexpr WORD SUB_C_TWO_STONES = 2;
constexpr WORD SUB_C_THREE_STONES = 3;
constexpr WORD SUB_C_ALTERNATIVES = 4;
constexpr WORD SUB_C_CHOOSE_ALTERNATION = 5;
constexpr WORD SUB_C_STONE_AND_COUNT = 6;
constexpr WORD SUB_C_SET_FLAG = 7;
// The value 11 is also SUB_S_TABLE_PASSWORD: the two directions are numbered separately, so a
// sub-command means something only together with its direction.
constexpr WORD SUB_C_ADD_TIME = 11;
constexpr WORD SUB_C_UNDO_REQ = 12;
constexpr WORD SUB_C_UNDO_ANSWER = 13;
constexpr WORD SUB_C_DRAW_REQ = 14;
constexpr WORD SUB_C_DRAW_ANSWER = 15;
constexpr WORD SUB_C_BYOYOMI_ENTERED = 16;
constexpr WORD SUB_C_RESIGN = 17;
constexpr WORD SUB_C_TIME_OUT = 18;
constexpr WORD SUB_C_SWAP = 21;
constexpr WORD SUB_C_CANCEL_REQ = 22;
constexpr WORD SUB_C_CANCEL_ANSWER = 23;
constexpr WORD SUB_C_REQUEST_MANUAL = 30;
constexpr WORD SUB_C_OPEN_MANUAL = 35;
constexpr WORD SUB_C_USER_BET = 40;
constexpr WORD SUB_C_LECTURE_IDLE = 45;

// Requests of the game window to the room (main 4) and, for an operator,
// to the game server (main 6).
constexpr WORD MDM_GR_ROOM = 4;
constexpr WORD SUB_GR_APPLY_RATED_GAME = 109;
constexpr WORD MDM_GR_MANAGER = 6;
// 22 and 23 are also SUB_C_CANCEL_REQ and SUB_C_CANCEL_ANSWER, so the main command has to be
// looked at before the sub-command.
constexpr WORD SUB_GR_STOP_BETTING = 22;
constexpr WORD SUB_GR_GAME_RESULT = 23;
constexpr WORD SUB_GR_GAME_DESCRIPTION = 24;
constexpr WORD SUB_GR_DISMISS_ALL_GAMES = 31;
constexpr WORD SUB_GR_LOAD_BET_RECORD = 36;

#pragma pack(push, 1)

// Free table: the table's rule. Also the rule proposal (sub 123).
struct tagGameFreeScene {
  WORD wTableID;
  tagGameRuleInfo GameRuleInfo;
};
using CMD_S_RuleRequest = tagGameFreeScene;

// A running or reviewed game; n fifth-move alternatives follow.
struct tagGamePlayScene {
  WORD wTableID;
  tagGameRuleInfo GameRuleInfo;
  WORD wBlackUser;
  DWORD dwUserClock[2];
  BYTE cbClockStage[2];
  WORD wUserSteps[2];
  // The bits combine: a draw and a cancel request together read 1 + 4 = 5.
  WORD wRequestFlags[2];  // bit 0 draw, bit 1 undo, bit 2 cancel
  BYTE cbOpeningState[2];
  BYTE cbCanSwap[2];
  BYTE cbAlternativeCount;
  BYTE cbAlternativeAnnounced;
  BYTE cbUndoStep;
  WORD wCurrentUser;
  BYTE cbGameStatus;
  WORD wOpeningStepChair[6];
  WORD wGameScore[2];
  BYTE cbBetStatus;
  // Four names of 11 characters, 88 bytes in all, matched in number by cbUserLevel, while the
  // clocks and steps above have two entries.
  WCHAR szNickName[4][11];
  BYTE cbUserLevel[4];
  BYTE cbPanelKind;
  WCHAR szDescription[40];
};

// The scores come before the rule, which therefore starts at byte 6 here and not at byte 2 as in
// the scenes.
struct CMD_S_GameStart {
  WORD wTableID;
  WORD wGameScore[2];
  tagGameRuleInfo GameRuleInfo;
};

// The head of subs 101 to 106.
struct tagMoveHead {
  // This head must stay the first member of the move records: their stone fields start at byte 18,
  // and any growth here shifts them all.
  WORD wTableID;
  WORD wPlaceUser;
  WORD wNextUser;
  DWORD dwUserClock[2];
  WORD wUserSteps[2];
};

// At 22 bytes it is as long as CMD_S_ChooseAlternation, so the length cannot tell the two apart;
// only the sub-command does.
struct CMD_S_PlaceStone {
  tagMoveHead Head;
  BYTE cbX;
  BYTE cbY;
  BYTE cbKind;  // 1 black, 2 white, 3 black passes, 4 white passes
  BYTE cbMoveNumber;
};

// Grouped by field, not by stone: stone i is cbX[i], cbY[i] and cbKind[i], so the second stone
// lies in bytes 19, 21 and 23.
struct CMD_S_Continue2Stones {
  tagMoveHead Head;
  BYTE cbX[2];
  BYTE cbY[2];
  BYTE cbKind[2];
};

// Unlike the two-stone record it carries no stone kinds; the three coordinate pairs are followed
// directly by the count.
struct CMD_S_Continue3Stones {
  tagMoveHead Head;
  BYTE cbX[3];
  BYTE cbY[3];
  BYTE cbAlternativeCount;
};

struct CMD_S_ChooseAlternation {
  tagMoveHead Head;
  BYTE cbX5;
  BYTE cbY5;
  BYTE cbX6;
  BYTE cbY6;
};

struct CMD_S_StoneAndAlternationCount {
  tagMoveHead Head;
  BYTE cbX;
  BYTE cbY;
  BYTE cbAlternativeCount;
};

struct CMD_S_SetBoardFlag {
  WORD wTableID;
  BYTE cbX;
  BYTE cbY;
  BYTE cbLetter;
};

struct CMD_S_AddTime {
  WORD wTableID;
  DWORD dwUserClock[2];
  WORD wGiveUser;
  WORD wReceiveUser;
  BYTE cbMinutes;
};

// The size rule treats these 5 bytes as a minimum, so a longer request is accepted.
struct CMD_S_UndoReq {
  WORD wTableID;
  WORD wRequestUser;
  BYTE cbUndoStep;
};

struct CMD_S_UndoFailed {
  WORD wTableID;
  BYTE cbReason;  // 1 limit reached, 2 refused
};

struct CMD_S_UndoResult {
  WORD wTableID;
  DWORD dwUserClock[2];
  // Keeps bytes 10 to 13 occupied; without it wRequestUser would move from byte 14 to 10.
  DWORD dwUnused;
  WORD wRequestUser;
  WORD wNextUser;
  WORD wUndoSteps;
};

// Serves both the draw and the cancel request, each with this size as its minimum.
struct CMD_S_RequestChair {
  WORD wTableID;
  WORD wRequestUser;
};

struct CMD_S_Swap {
  WORD wTableID;
  DWORD dwUserClock[2];
  WORD wUserSteps[2];
  WORD wNextUser;
  WORD wBlackUser;
};

struct CMD_S_GameEnd {
  WORD wTableID;
  WORD wWinUser;  // 0xFFFF none
  DWORD dwUserClock[2];
  // Fills bytes 12 to 27, so that lSilverChange starts at byte 28.
  BYTE cbUnused[16];
  LONGLONG lSilverChange[4];
  LONG lHonour[4];
  LONG lReward[4];
  BYTE cbRewardKind;
  BYTE cbEndReason;
  BYTE cbFeeOutcome;
  WORD wGameScore[2];
};

struct CMD_S_GameCancel {
  WORD wTableID;
  WORD wUnused;
};

struct CMD_S_GameTimeCheck {
  WORD wTableID;
  DWORD dwUserClock[2];
};

// Its first 10 bytes are laid out as CMD_S_GameTimeCheck; the step counts and clock stages follow.
struct CMD_S_ByoYomiCheck {
  WORD wTableID;
  DWORD dwUserClock[2];
  WORD wUserSteps[2];
  BYTE cbClockStage[2];
};

struct CMD_S_GameDescription {
  WORD wTableID;
  WCHAR szDescription[40];
};

struct CMD_S_TablePassword {
  WORD wTableID;
  WCHAR szPassword[33];
  // Part of the exact size: 2 + 66 + 1 = 69 bytes, and a message without it is refused.
  BYTE cbUnused;
};

struct CMD_S_UserBet {
  WORD wTableID;
  BYTE cbBet[38];  // read by the betting handlers
};

// Client records.
struct CMD_C_PlaceStone {
  // Client move records carry no table id, clocks or turn. They repeat what follows tagMoveHead in
  // their server counterparts: 4 bytes here against 22 there.
  BYTE cbX;
  BYTE cbY;
  BYTE cbKind;
  BYTE cbMoveNumber;
};

struct CMD_C_TwoStones {
  BYTE cbX[2];
  BYTE cbY[2];
  BYTE cbKind[2];
};

struct CMD_C_ThreeStones {
  BYTE cbX[3];
  BYTE cbY[3];
  BYTE cbAlternativeCount;
};

struct CMD_C_ChooseAlternation {
  BYTE cbX5;
  BYTE cbY5;
  BYTE cbX6;
  BYTE cbY6;
};

struct CMD_C_StoneAndCount {
  BYTE cbX;
  BYTE cbY;
  BYTE cbAlternativeCount;
};

struct CMD_C_SetFlag {
  BYTE cbX;
  BYTE cbY;
  BYTE cbLetter;  // 'A'..'Z', 0 clears the mark
};

struct CMD_C_UndoAnswer {
  BYTE cbMoveNumber;
  BYTE cbAgree;
};

// The ready message with the agreed rule.
struct CMD_C_UserReady {
  // Stands where tagGameFreeScene has its table id, so the rule starts at byte 2 in both records.
  WORD wReserved;  // 0
  tagGameRuleInfo GameRuleInfo;
};

// Same layout as CMD_S_GameDescription, and the same sub-command value, 24, in the other
// direction.
struct CMD_GR_GameDescription {
  WORD wTableID;
  WCHAR szDescription[40];
};

struct CMD_GR_GameResult {
  WORD wTableID;
  BYTE cbGameResult;
};

struct CMD_GR_LoadBetRecord {
  WORD wTableID;
  WORD wRecordTable;
};

#pragma pack(pop)

// These stop the build when a field's width or the packing changes: with natural alignment
// tagMoveHead would take 20 bytes instead of 18. Two fields of equal width that trade places go
// unnoticed, so the order has to be kept by hand.
static_assert(sizeof(tagGameFreeScene) == 115);
static_assert(sizeof(tagGamePlayScene) == 335);
static_assert(sizeof(CMD_S_GameStart) == 119);
static_assert(sizeof(tagMoveHead) == 18);
static_assert(sizeof(CMD_S_PlaceStone) == 22);
static_assert(sizeof(CMD_S_Continue2Stones) == 24);
static_assert(sizeof(CMD_S_Continue3Stones) == 25);
static_assert(sizeof(CMD_S_ChooseAlternation) == 22);
static_assert(sizeof(CMD_S_StoneAndAlternationCount) == 21);
static_assert(sizeof(CMD_S_SetBoardFlag) == 5);
static_assert(sizeof(CMD_S_AddTime) == 15);
static_assert(sizeof(CMD_S_UndoReq) == 5);
static_assert(sizeof(CMD_S_UndoFailed) == 3);
static_assert(sizeof(CMD_S_UndoResult) == 20);
static_assert(sizeof(CMD_S_RequestChair) == 4);
static_assert(sizeof(CMD_S_Swap) == 18);
static_assert(sizeof(CMD_S_GameEnd) == 99);
static_assert(sizeof(CMD_S_GameCancel) == 4);
static_assert(sizeof(CMD_S_GameTimeCheck) == 10);
static_assert(sizeof(CMD_S_ByoYomiCheck) == 16);
static_assert(sizeof(CMD_S_GameDescription) == 82);
static_assert(sizeof(CMD_S_TablePassword) == 69);
static_assert(sizeof(CMD_S_UserBet) == 40);
static_assert(sizeof(CMD_C_PlaceStone) == 4);
static_assert(sizeof(CMD_C_TwoStones) == 6);
static_assert(sizeof(CMD_C_ThreeStones) == 7);
static_assert(sizeof(CMD_C_ChooseAlternation) == 4);
static_assert(sizeof(CMD_C_StoneAndCount) == 3);
static_assert(sizeof(CMD_C_SetFlag) == 3);
static_assert(sizeof(CMD_C_UndoAnswer) == 2);
static_assert(sizeof(CMD_C_UserReady) == 115);
static_assert(sizeof(CMD_GR_GameDescription) == 82);
static_assert(sizeof(CMD_GR_GameResult) == 3);
static_assert(sizeof(CMD_GR_LoadBetRecord) == 4);
