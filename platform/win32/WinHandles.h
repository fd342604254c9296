#pragma once
// Opaque handles. What a handle points to is private to the platform layer;
// window handles are looked up in the window table and never dereferenced.

#include "platform/win32/WinTypes.h"

#define KESTRIMO_DECLARE_HANDLE(name) \
  struct name##__;                    \
  using name = name##__*

KESTRIMO_DECLARE_HANDLE(HWND);
KESTRIMO_DECLARE_HANDLE(HDC);
KESTRIMO_DECLARE_HANDLE(HBITMAP);
KESTRIMO_DECLARE_HANDLE(HFONT);
KESTRIMO_DECLARE_HANDLE(HPEN);
KESTRIMO_DECLARE_HANDLE(HBRUSH);
KESTRIMO_DECLARE_HANDLE(HRGN);
KESTRIMO_DECLARE_HANDLE(HICON);
KESTRIMO_DECLARE_HANDLE(HCURSOR);
KESTRIMO_DECLARE_HANDLE(HMENU);
KESTRIMO_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
using HANDLE = void*;
// Any pen, brush, font, bitmap or region handle converts to this, as the
// GDI calls that take one of them (SelectObject, DeleteObject) expect.
using HGDIOBJ = void*;

#undef KESTRIMO_DECLARE_HANDLE

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
