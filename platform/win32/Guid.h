/*
 * Defines the 16-byte identifier and compares it byte by byte, which works because its fields
 * leave no padding.
 */
#pragma once
// A 128-bit identifier in the Windows layout.

#include <cstring>

#include "platform/win32/WinTypes.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
static_assert(sizeof(GUID) == 16);
