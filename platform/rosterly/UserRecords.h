#pragma once
// The user records of a room as the user manager keeps them, packed
// little-endian as they travel.

#include "platform/win32/WinTypes.h"

constexpr std::size_t LEN_USER_NICKNAME = 11;
constexpr std::size_t LEN_USER_SIGNATURE = 32;
constexpr std::size_t LEN_USER_SOCIETY = 11;
constexpr std::size_t MAX_LOOKON_TABLE = 5;
constexpr std::size_t CUSTOM_FACE_SIZE = 9220;

// Look-on events of a status record.
constexpr BYTE LOOKON_EVENT_BEGIN = 6;
constexpr BYTE LOOKON_EVENT_END = 7;

// Companions.
constexpr BYTE COMPANION_NONE = 0;
constexpr BYTE COMPANION_FRIEND = 1;
constexpr BYTE COMPANION_DETEST = 2;

// User flags.
constexpr DWORD USER_FLAG_NO_INVITE = 0x01;
constexpr DWORD USER_FLAG_NO_WHISPER = 0x02;
constexpr DWORD USER_FLAG_BUSY = 0x08;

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

struct tagUserInfo {
  DWORD dwUserID;
  WCHAR szNickName[LEN_USER_NICKNAME];
  WCHAR szSignature[LEN_USER_SIGNATURE];
  WORD wFaceID;
  DWORD dwCustomFaceID;
  BYTE cbFaceByte;
  BYTE cbOrders[5];  // [2] master order, [4] member order
  DWORD dwSocietyID;
  WCHAR szSocietyName[LEN_USER_SOCIETY];
  BYTE cbSocietyRole;
  tagUserInfoScore Score;
  DWORD dwCarried;
  BYTE cbStatusCarried;
  BYTE cbPlatform;
  WORD wTableID;
  WORD wChairID;
  ULONGLONG qwCarried;
  WORD wCarried;
  WORD wLookonTable[MAX_LOOKON_TABLE];
  BYTE cbUserStatus;
  BYTE cbUnused;
  DWORD dwUserFlags;
};

// One title a user can earn; its number is its bit in the user's title mask.
struct tagTitleListItem {
  BYTE cbTitleID;
  BYTE cbPermanent;
  WCHAR szTitleName[16];
  WCHAR szCondition[32];
};

#pragma pack(pop)

// Titles 0 to 30 are described; bit 31 of a mask is never a title.
constexpr BYTE USER_TITLE_COUNT = 31;

static_assert(sizeof(tagTitleListItem) == 98);
static_assert(sizeof(tagUserStatus) == 31);
static_assert(sizeof(tagUserScore) == 65);
static_assert(sizeof(tagUserInfoScore) == 65);
static_assert(sizeof(tagUserInfo) == 230);
static_assert(offsetof(tagUserInfo, Score) == 129);
static_assert(offsetof(tagUserInfo, cbUserStatus) == 224);
static_assert(offsetof(tagUserInfo, dwUserFlags) == 226);
