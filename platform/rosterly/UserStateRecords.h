#pragma once
// A user's status and score blocks as the user manager keeps them; the room's
// connection and the game frames' channel carry them as they are, packed
// little-endian.

#include <cstddef>

#include "platform/win32/WinTypes.h"

constexpr std::size_t MAX_LOOKON_TABLE = 5;

// Look-on events of a status record.
constexpr BYTE LOOKON_EVENT_BEGIN = 6;
constexpr BYTE LOOKON_EVENT_END = 7;

#pragma pack(push, 1)

struct tagUserStatus {
  BYTE cbCarried;
  WORD wTableID;
  WORD wChairID;
  WORD wLookonTable[MAX_LOOKON_TABLE];
  WORD wLookonChair[MAX_LOOKON_TABLE];
  BYTE cbUserStatus;
  BYTE cbLookonEvent;
  DWORD dwUserFlags;
};

// Counters A to D are score counters whose meaning is unknown: they are
// carried as they came, and the prop 60 sets them to 0.
struct tagUserScore {
  LONG lRatingScore;
  LONG lMatchScore;
  BYTE cbScoreByte;
  DWORD dwExperience;
  DWORD dwCharm;
  DWORD dwWealth;
  DWORD dwIngot;
  DWORD dwUnknownCounterA;
  LONGLONG lSilver;
  DWORD dwWinCount;
  DWORD dwLostCount;
  DWORD dwDrawCount;
  DWORD dwUnknownCounterB;
  DWORD dwUnknownCounterC;
  LONGLONG lUnknownCounterD;
};

// The score fields in the order the full user record keeps them.
struct tagUserInfoScore {
  LONG lRatingScore;
  LONG lMatchScore;
  BYTE cbScoreByte;
  DWORD dwExperience;
  DWORD dwCharm;
  DWORD dwWealth;
  DWORD dwWinCount;
  DWORD dwLostCount;
  DWORD dwDrawCount;
  DWORD dwUnknownCounterB;
  DWORD dwUnknownCounterC;
  LONGLONG lUnknownCounterD;
  DWORD dwIngot;
  DWORD dwUnknownCounterA;
  LONGLONG lSilver;
};

#pragma pack(pop)

static_assert(sizeof(tagUserStatus) == 31);
static_assert(sizeof(tagUserScore) == 65);
static_assert(sizeof(tagUserInfoScore) == 65);
static_assert(offsetof(tagUserStatus, wLookonTable) == 5);
static_assert(offsetof(tagUserStatus, dwUserFlags) == 27);
