#pragma once
// Records of the remote user search on the logon server (main 20).
// Packed little-endian, texts NUL-terminated within their arrays.

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_REMOTE_SEARCH = 20;
constexpr WORD SUB_GP_C_SEARCH_USER = 101;
constexpr WORD SUB_GP_S_SEARCH_USER = 201;
// The most records one reply carries.
constexpr WORD MAX_REMOTE_SEARCH_RECORDS = 16;

#pragma pack(push, 1)
struct CMD_GP_C_SearchUser {
  DWORD dwGameID;
  WCHAR szNickName[11];
};
static_assert(sizeof(CMD_GP_C_SearchUser) == 26);

struct tagRemoteSearchRecord {
  DWORD dwGameID;
  WCHAR szNickName[11];
  BYTE cbFlag;
  BYTE cbNotRead1[2];
  BYTE cbMasterOrder;
  BYTE cbNotRead2;
  BYTE cbMemberOrder;
  WORD wKindID;
  WORD wServerID;
  WCHAR szServerName[32];
};
static_assert(sizeof(tagRemoteSearchRecord) == 100);
#pragma pack(pop)
