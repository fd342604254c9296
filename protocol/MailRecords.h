#pragma once
// The mailbox on the logon server (main 7).

#include "platform/win32/WinTypes.h"

constexpr WORD MDM_GP_MAIL = 7;
constexpr WORD SUB_GP_MAIL_LIST = 110;
constexpr WORD SUB_GP_MAIL_READ = 111;
constexpr WORD SUB_GP_MAIL_SEND = 112;
constexpr WORD SUB_GP_MAIL_DELETE = 113;
constexpr WORD SUB_GP_MAIL_DELETE_ALL = 114;
constexpr WORD SUB_GP_MAIL_FAILURE = 115;

constexpr int MAIL_NAME_LENGTH = 11;
constexpr int MAIL_TIME_LENGTH = 20;
constexpr int MAIL_SUBJECT_LENGTH = 24;
constexpr int MAIL_BODY_LENGTH = 128;

constexpr BYTE MAIL_KIND_PLAYER = 0;
constexpr BYTE MAIL_KIND_SYSTEM = 1;

#pragma pack(push, 1)
// A mail's head: a row of the list, and the head of one mail read.
struct tagMailListItem {
  DWORD dwMailID;
  DWORD dwReserved[2];
  WCHAR szSender[MAIL_NAME_LENGTH];
  WCHAR szReceiver[MAIL_NAME_LENGTH];
  WCHAR szTime[MAIL_TIME_LENGTH];
  BYTE cbMailKind;
  BYTE cbReadFlag;
  WCHAR szSubject[MAIL_SUBJECT_LENGTH];
};
static_assert(sizeof(tagMailListItem) == 146);

struct tagMailSendRequest {
  DWORD dwUserID;
  WCHAR szReceiver[MAIL_NAME_LENGTH];
  WCHAR szSubject[MAIL_SUBJECT_LENGTH];
  WCHAR szBody[MAIL_BODY_LENGTH];
};
static_assert(sizeof(tagMailSendRequest) == 330);
#pragma pack(pop)

// The body of one mail read follows its head.
constexpr WORD MAIL_READ_SIZE = sizeof(tagMailListItem) + 2 * MAIL_BODY_LENGTH;
