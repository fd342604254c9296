#pragma once
// Automation strings: UTF-16 with their length in bytes kept before the
// first character and a NUL after the last.

#include "platform/win32/WinTypes.h"

using BSTR = WCHAR*;

// Null for a null text.
BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
