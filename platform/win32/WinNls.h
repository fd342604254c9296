#pragma once
// Comparing texts the way a locale would. Every locale compares by code
// point here; NORM_IGNOREWIDTH makes the full-width forms of the ASCII
// characters (and the ideographic space) equal to the plain ones.

#include "platform/win32/WinTypes.h"

using LCID = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// A length of -1 means up to the NUL. 0 (failure) for a null text.
int CompareStringW(LCID locale, DWORD flags, const WCHAR* first, int firstLength, const WCHAR* second,
                   int secondLength);
