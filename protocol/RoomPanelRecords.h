#pragma once
// Records of the room's side panels on its game-server connection: the
// online gifts (3,120) to (3,123), the rated-game search (3,12), (3,13)
// and the worn title (3,105), packed little-endian.

#include "platform/win32/WinTypes.h"

constexpr WORD SUB_GR_RATED_SEARCH = 12;
constexpr WORD SUB_GR_RATED_CANCEL = 13;
constexpr WORD SUB_GR_PRESENT_RECEIVE = 121;
constexpr WORD SUB_GR_PRESENT_RECEIVED = 122;
constexpr WORD SUB_GR_PRESENT_REFUSED = 123;
constexpr DWORD PRESENT_STAGE_COUNT = 4;
constexpr BYTE PRESENT_STATE_OPEN = 1;
constexpr BYTE PRESENT_STATE_COLLECTED = 3;
// The day's stages: waiting time in seconds and base silver of each.
constexpr WORD PRESENT_STAGE_TIME[PRESENT_STAGE_COUNT] = {1200, 2400, 3600, 3600};
constexpr LONGLONG PRESENT_STAGE_SILVER[PRESENT_STAGE_COUNT] = {10, 20, 30, 40};
// Flags of a gift given.
constexpr DWORD PRESENT_TRIPLE_DAY = 0x08;
constexpr DWORD PRESENT_DOUBLE_DAY = 0x02;
constexpr DWORD PRESENT_LUCKY_DOUBLE = 0x01;

#pragma pack(push, 1)
struct tagOnlinePresentInfo {
  WORD wStageTime[PRESENT_STAGE_COUNT];
  WORD wRemainTime[PRESENT_STAGE_COUNT];
  BYTE cbStageState[PRESENT_STAGE_COUNT];
  LONGLONG lStageSilver[PRESENT_STAGE_COUNT];
};

struct tagPresentReceived {
  BYTE cbStage;
  LONGLONG lSilver;
  DWORD dwFlags;
};

struct tagPresentRefused {
  DWORD dwReserved;
  WCHAR szMessage[32];
};

// (3,105) to the server: the title the user wears, 0 for none.
struct tagUserTitleChoice {
  DWORD dwUserID;
  BYTE cbTitleID;
};
#pragma pack(pop)
static_assert(sizeof(tagOnlinePresentInfo) == 52);
static_assert(sizeof(tagPresentReceived) == 13);
static_assert(sizeof(tagPresentRefused) == 68);
static_assert(sizeof(tagUserTitleChoice) == 5);

// The silver of a gift of base silver for a user of that game level and
// member order, reckoned in single precision as the panel promises it.
inline LONGLONG PresentSilver(LONGLONG baseSilver, WORD level, BYTE memberOrder) {
  const float base = float(baseSilver);
  const float levelFactor = 1.0f + 0.2f * float(level) < 3.0f ? 1.0f + 0.2f * float(level) : 3.0f;
  const float memberFactor = memberOrder == 1 ? 8.0f : (memberOrder == 2 ? 15.0f : 0.0f);
  return LONGLONG(base * levelFactor) + LONGLONG(base * memberFactor);
}
