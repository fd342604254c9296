#pragma once
// Records of the user services that the account windows and the own-user
// panel send (logon-server main command 3), packed little-endian; texts are
// UTF-16 arrays, NUL-terminated within the array.

#include "protocol/LogonRecords.h"
#include "protocol/UserServiceCommand.h"

// Requests.
constexpr WORD SUB_GP_MODIFY_UNDER_WRITE = 102;
constexpr WORD SUB_GP_APPLY_FIND_PASSWORD = 411;
constexpr WORD SUB_GP_RESET_PASSWORD = 412;

// Replies.
constexpr WORD SUB_GP_FIND_PASSWORD_MAILED = 420;
constexpr WORD SUB_GP_FIND_PASSWORD_BUSY = 421;
constexpr WORD SUB_GP_OPERATE_SUCCESS = 900;
constexpr WORD SUB_GP_OPERATE_FAILURE = 901;

// The signature request: the user id, then the signature and its NUL.
constexpr int LEN_UNDER_WRITE = 32;

#pragma pack(push, 1)

struct tagApplyFindPassword {
  WCHAR szAccounts[LEN_ACCOUNTS];
  WCHAR szMachineID[LEN_MACHINE_ID];
};

struct tagResetPassword {
  WCHAR szAccounts[LEN_ACCOUNTS];
  INT nMailedCode;
  WCHAR szPassword[LEN_MD5];  // the digest of the new password
  WCHAR szMachineID[LEN_MACHINE_ID];
};

struct tagFindPasswordMailed {
  WCHAR szEmail[LEN_EMAIL];
};

#pragma pack(pop)

static_assert(sizeof(tagApplyFindPassword) == 98);
static_assert(sizeof(tagResetPassword) == 168);
static_assert(sizeof(tagFindPasswordMailed) == 64);
