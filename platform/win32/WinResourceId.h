#pragma once
// Resource names that are numbers: an id below 0x10000 passed where a name
// is expected. Included by both WinUser.h and WinResource.h.

#include "platform/win32/WinTypes.h"

constexpr bool IS_INTRESOURCE(const void* value) { return (reinterpret_cast<ULONG_PTR>(value) >> 16) == 0; }
inline LPCWSTR MAKEINTRESOURCEW(UINT id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(WORD(id))); }
inline LPCWSTR MAKEINTRESOURCE(UINT id) { return MAKEINTRESOURCEW(id); }
