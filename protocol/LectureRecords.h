#pragma once
// Records of the room's lectures (main command 9 of the room's connection).
// Packed little-endian, texts NUL-terminated within their arrays.

#include "platform/win32/WinTypes.h"

constexpr WORD SUB_GR_LECTURE_CREATE = 500;
constexpr WORD SUB_GR_LECTURE_MODIFY = 501;
constexpr WORD SUB_GR_LECTURE_CANCEL = 502;
constexpr WORD SUB_GR_LECTURE_LIST = 503;
constexpr WORD SUB_GR_LECTURE_IGNORED = 504;

// Results of the lecture form.
constexpr int LECTURE_FORM_CREATE = 21;
constexpr int LECTURE_FORM_MODIFY = 22;
constexpr int LECTURE_FORM_CANCEL = 23;

#pragma pack(push, 1)

struct tagLectureInfo {
  DWORD dwLectureID;
  BYTE cbLectureType;
  BYTE cbLectureState;
  WORD wMaxListeners;
  DWORD dwFee;
  WCHAR szLecturerName[11];
  WCHAR szLecturerInfo[32];
  WCHAR szStartTime[32];
  WCHAR szDescription[32];
};
static_assert(sizeof(tagLectureInfo) == 226);

struct tagLectureRequest {
  DWORD dwUserID;
  tagLectureInfo LectureInfo;
};
static_assert(sizeof(tagLectureRequest) == 230);

struct tagLectureCancel {
  DWORD dwLectureID;
  DWORD dwUserID;
};
static_assert(sizeof(tagLectureCancel) == 8);

struct tagLectureListRequest {
  DWORD dwUserID;
  WORD wCount;
};
static_assert(sizeof(tagLectureListRequest) == 6);

#pragma pack(pop)
