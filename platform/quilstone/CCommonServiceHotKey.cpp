// The one call of CCommonService that needs the window system, built apart
// so that the rest of the library takes no display.

#include "platform/quilstone/CCommonService.h"

#include "platform/win32/WinUser.h"

bool CCommonService::RegisterHotKey(HWND hwnd, UINT id, WORD hotKey) {
  constexpr BYTE kShift = 0x01;
  constexpr BYTE kControl = 0x02;
  constexpr BYTE kAlt = 0x04;
  const BYTE flags = HIBYTE(hotKey);
  const UINT modifiers =
      ((flags & kShift) ? MOD_SHIFT : 0) | ((flags & kControl) ? MOD_CONTROL : 0) | ((flags & kAlt) ? MOD_ALT : 0);
  return ::RegisterHotKey(hwnd, static_cast<int>(id), modifiers, LOBYTE(hotKey)) != FALSE;
}
