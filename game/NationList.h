#pragma once
// The country and province lists of the service: an entry's code is its
// position in the list.

#include "platform/win32/WinTypes.h"

inline constexpr BYTE NATION_COUNT = 76;
inline constexpr BYTE NATION_OTHER = 75;
inline constexpr BYTE PROVINCE_COUNT = 34;

// Null for a code past the list.
const TCHAR* NationName(BYTE code);
const TCHAR* ProvinceName(BYTE code);
