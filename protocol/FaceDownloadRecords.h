#pragma once
// The download of another user's custom face on the logon server (main 3):
// request 310 with the DWORD user id; reply 310 with the face, 311 with the
// user id when there is none.

#include "platform/win32/WinTypes.h"
#include "protocol/CustomFaceSize.h"

constexpr WORD SUB_GP_DOWNLOAD_FACE = 310;
constexpr WORD SUB_GP_DOWNLOAD_FACE_NONE = 311;

#pragma pack(push, 1)
// Reply 310.
struct tagDownloadFaceReply {
  DWORD dwUserID;
  DWORD dwCustomID;
  DWORD dwCustomFace[LEN_CUSTOM_FACE_PIXELS];
};
#pragma pack(pop)
static_assert(sizeof(tagDownloadFaceReply) == 9224);
