/*
 * Gives the logon connection its command numbers and the byte layouts of what travels each way.
 * Packing is set to one byte around the structs, so a record in memory is the record on the wire,
 * and the size assertions at the end stop the build when a field or array length shifts that
 * layout. The three requests open with the same plaza version and device kind.
 */
#pragma once
// Records of the logon (logon-server main command 1), packed little-endian;
// texts are UTF-16 arrays, NUL-terminated within the array.

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_LOGON = 1;

// Requests.
constexpr WORD SUB_GP_LOGON_ACCOUNTS = 2;
constexpr WORD SUB_GP_REGISTER_ACCOUNTS = 3;
constexpr WORD SUB_GP_VERSION_CHECK = 4;

// Replies.
constexpr WORD SUB_GP_LOGON_SUCCESS = 100;
constexpr WORD SUB_GP_LOGON_FAILURE = 101;
constexpr WORD SUB_GP_LOGON_FINISH = 102;
constexpr WORD SUB_GP_VERSION_ACCEPTED = 103;
constexpr WORD SUB_GP_UPDATE_NOTIFY = 200;

constexpr DWORD VERSION_PLAZA = 0x01002500;
constexpr BYTE DEVICE_KIND = 3;

constexpr int LEN_MACHINE_ID = 33;
// The 32 hexadecimal digits of an MD5 digest and the NUL.
constexpr int LEN_MD5 = 33;
constexpr int LEN_ACCOUNTS = 16;
constexpr int LEN_NICKNAME = 16;
constexpr int LEN_SOCIETY = 11;
constexpr int LEN_SERVER_ADDRESS = 32;
// Fields of the registration.
constexpr int LEN_REGISTER_NICKNAME = 11;
constexpr int LEN_EMAIL = 32;
constexpr int LEN_PASSPORT_ID = 19;
constexpr int LEN_COMPELLATION = 16;

// Item types behind the logon-success record.
constexpr WORD DTP_NULL = 0;
constexpr WORD DTP_MEMBER_INFO = 2;
constexpr WORD DTP_UNDER_WRITE = 3;
// Counted in bytes, not characters: 64 bytes hold 32 WCHARs.
constexpr WORD MAX_UNDER_WRITE_BYTES = 64;

#pragma pack(push, 1)

struct tagVersionCheck {
  DWORD dwPlazaVersion;
  BYTE cbDeviceKind;
};

struct tagLogonAccounts {
  DWORD dwPlazaVersion;
  BYTE cbDeviceKind;
  WCHAR szMachineID[LEN_MACHINE_ID];
  WCHAR szPassword[LEN_MD5];  // the digest
  WCHAR szAccounts[LEN_ACCOUNTS];
};

// The first 71 bytes (4 + 1 + 66) match tagLogonAccounts; after them the orders part, since here
// the account comes before the digest and there after it.
struct tagRegisterAccounts {
  DWORD dwPlazaVersion;
  BYTE cbDeviceKind;
  WCHAR szMachineID[LEN_MACHINE_ID];
  WORD wFaceID;
  BYTE cbGender;  // 1 male, 0 female
  BYTE cbCountry;
  BYTE cbProvince;
  WCHAR szAccounts[LEN_ACCOUNTS];
  // Room for 10 characters and the NUL, while tagLogonSuccess returns the nickname in an array of
  // 16.
  WCHAR szNickName[LEN_REGISTER_NICKNAME];
  WCHAR szPassword[LEN_MD5];  // the digest
  WCHAR szEmail[LEN_EMAIL];
  WCHAR szPassPortID[LEN_PASSPORT_ID];
  WCHAR szCompellation[LEN_COMPELLATION];
};

// Without padding many fields sit at odd offsets, dwSocietyID at 77 for one, so read them through
// the packed struct or with memcpy, not through a plain DWORD pointer.
struct tagLogonSuccess {
  DWORD dwUserID;
  WORD wFaceID;
  DWORD dwCustomID;
  WCHAR szAccounts[LEN_ACCOUNTS];
  WCHAR szNickName[LEN_NICKNAME];
  BYTE cbGender;
  BYTE cbCountry;
  BYTE cbProvince;
  DWORD dwSocietyID;
  WCHAR szSocietyName[LEN_SOCIETY];
  BYTE cbSocietyPosition;
  DWORD dwRatingScore;
  DWORD dwMatchPoints;
  BYTE cbStatisticsByte;
  DWORD dwExperience;
  DWORD dwLoveLiness;
  DWORD dwWealth;
  DWORD dwWinCount;
  DWORD dwLostCount;
  DWORD dwDrawCount;
  // Score counters of unknown meaning, copied as they are (tagUserScore).
  DWORD dwUnknownCounterB;
  DWORD dwUnknownCounterC;
  ULONGLONG qwUnknownCounterD;
  DWORD dwIngot;
  DWORD dwUnknownCounterA;
  ULONGLONG qwSilver;
  DWORD dwPropertyFlags;
  BYTE cbUnread;
  BYTE cbShowLoadLabel;
};

struct tagLogonFinish {
  WORD wFinishData[2];
};

struct tagUpdateNotify {
  BYTE cbMustUpdate;
  BYTE cbAdviceUpdate;
  DWORD dwUnread;
};

struct tagMemberInfo {
  BYTE cbMemberOrder;
  WORD wMemberDays;
};

#pragma pack(pop)

// 4 + 1 bytes; default alignment would pad this to 8. The sums of records with texts also need a
// 2-byte WCHAR.
static_assert(sizeof(tagVersionCheck) == 5);
static_assert(sizeof(tagLogonAccounts) == 169);
static_assert(sizeof(tagRegisterAccounts) == 330);
static_assert(sizeof(tagLogonSuccess) == 175);
static_assert(sizeof(tagLogonFinish) == 4);
static_assert(sizeof(tagUpdateNotify) == 6);
static_assert(sizeof(tagMemberInfo) == 3);
