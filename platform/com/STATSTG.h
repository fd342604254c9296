#pragma once
// The part of a stream's, byte array's or storage's description that this
// layer fills.

#include "platform/win32/WinTypes.h"

constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;

struct STATSTG {
  ULONGLONG cbSize;  // bytes held
  DWORD grfMode;     // STGM_* of a storage
};
