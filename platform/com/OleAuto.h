#pragma once
// Automation strings (UTF-16 with their length in bytes kept before the
// first character and a NUL after the last) and the variants that carry
// values through IDispatch::Invoke: empty, 32-bit integers and strings.

#include "platform/win32/WinError.h"
#include "platform/win32/WinTypes.h"

using BSTR = WCHAR*;

// Null for a null text.
BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

using VARTYPE = WORD;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    BSTR bstrVal;
  };
};

void VariantInit(VARIANT* value);
// Frees what the variant owns and makes it empty.
HRESULT VariantClear(VARIANT* value);
