#pragma once
// The user records of a room as the user manager keeps them, packed
// little-endian.

#include "platform/rosterly/UserStateRecords.h"
#include "platform/win32/WinTypes.h"

constexpr std::size_t LEN_USER_NICKNAME = 11;
constexpr std::size_t LEN_USER_SIGNATURE = 32;
constexpr std::size_t LEN_USER_SOCIETY = 11;
constexpr std::size_t CUSTOM_FACE_SIZE = 9220;

// Companions.
constexpr BYTE COMPANION_NONE = 0;
constexpr BYTE COMPANION_FRIEND = 1;
constexpr BYTE COMPANION_DETEST = 2;

// User flags.
constexpr DWORD USER_FLAG_NO_INVITE = 0x01;
constexpr DWORD USER_FLAG_NO_WHISPER = 0x02;
constexpr DWORD USER_FLAG_BUSY = 0x08;

#pragma pack(push, 1)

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
static_assert(sizeof(tagUserInfo) == 230);
static_assert(offsetof(tagUserInfo, Score) == 129);
static_assert(offsetof(tagUserInfo, cbUserStatus) == 224);
static_assert(offsetof(tagUserInfo, dwUserFlags) == 226);
