#pragma once
// Records of the user service window (logon-server main command 3):
// profile, nickname, security e-mail, logon password and faces; packed
// little-endian, texts in UTF-16 arrays NUL-terminated within the array.

#include "protocol/CustomFaceSize.h"
#include "protocol/UserServiceRecords.h"

// Requests.
constexpr WORD SUB_GP_MODIFY_LOGON_PASS = 101;
constexpr WORD SUB_GP_SYSTEM_FACE_INFO = 201;
constexpr WORD SUB_GP_CUSTOM_FACE_INFO = 202;
constexpr WORD SUB_GP_QUERY_INDIVIDUAL = 302;
constexpr WORD SUB_GP_MODIFY_INDIVIDUAL = 303;
constexpr WORD SUB_GP_MODIFY_NICKNAME = 304;
constexpr WORD SUB_GP_MODIFY_SECURITY_EMAIL = 410;

// Replies.
constexpr WORD SUB_GP_USER_FACE_INFO = 200;
constexpr WORD SUB_GP_USER_INDIVIDUAL = 301;

// Items of the profile records.
constexpr WORD DTP_GP_UI_UNDER_WRITE = 3;
constexpr WORD DTP_GP_UI_SECURITY_EMAIL = 5;

constexpr int LEN_SERVICE_NICKNAME = 11;
constexpr int LEN_SECURITY_EMAIL = 33;
constexpr int LEN_SERVICE_PASSWORD = 33;
// The item area behind the profile change.
constexpr WORD INDIVIDUAL_ITEM_AREA = 16377;

#pragma pack(push, 1)

struct tagModifyNickName {
  DWORD dwUserID;
  BYTE cbMemberOrder;
  WCHAR szNickName[LEN_SERVICE_NICKNAME];
};

struct tagModifyIndividual {
  BYTE cbGender;
  BYTE cbCountry;
  BYTE cbProvince;
  DWORD dwUserID;
};

struct tagModifySecurityEmail {
  DWORD dwUserID;
  WCHAR szSecurityEmail[LEN_SECURITY_EMAIL - 1];
};

struct tagModifyLogonPass {
  DWORD dwUserID;
  WCHAR szDesPassword[LEN_SERVICE_PASSWORD];  // digest of the new password
  WCHAR szScrPassword[LEN_SERVICE_PASSWORD];  // digest of the old password
};

struct tagSystemFaceRequest {
  WORD wFaceID;
  DWORD dwUserID;
};

struct tagCustomFaceRequest {
  DWORD dwUserID;
  BYTE cbMemberOrder;
  DWORD dwCustomFace[LEN_CUSTOM_FACE_PIXELS];
};

struct tagUserFaceInfo {
  WORD wFaceID;
  DWORD dwCustomID;
};

// The head of reply 900; the message follows.
struct tagOperateSuccessHead {
  DWORD dwResultCode;
  SCORE lChargedSilver;
};

#pragma pack(pop)

static_assert(sizeof(tagModifyNickName) == 27);
static_assert(sizeof(tagModifyIndividual) == 7);
static_assert(sizeof(tagModifySecurityEmail) == 68);
static_assert(sizeof(tagModifyLogonPass) == 136);
static_assert(sizeof(tagSystemFaceRequest) == 6);
static_assert(sizeof(tagCustomFaceRequest) == 9221);
static_assert(sizeof(tagUserFaceInfo) == 6);
static_assert(sizeof(tagOperateSuccessHead) == 12);
