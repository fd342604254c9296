#pragma once
// Icons in the desktop's notification area (the system tray). With an X
// display the icon is docked in the freedesktop system tray whenever one
// runs, also one that starts later; without a tray (or a display) the icon
// is kept but not seen, and no call fails for that. The mouse on the icon
// reaches the window as uCallbackMessage (wParam the icon's id, lParam
// WM_MOUSEMOVE, WM_xBUTTONDOWN, WM_xBUTTONUP or WM_xBUTTONDBLCLK). While a
// window of the program holds the mouse capture (an open menu), the icon's
// clicks go to that window instead: a press ends its capture. An icon goes
// with NIM_DELETE, with its window, and at exit.

#include "platform/win32/WinHandles.h"
#include "platform/win32/WinTypes.h"

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 0x1;
constexpr UINT NIF_ICON = 0x2;
constexpr UINT NIF_TIP = 0x4;

struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
};
using NOTIFYICONDATA = NOTIFYICONDATAW;
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

// The icon's picture is copied: the caller keeps its icon. NIM_ADD fails
// for an icon that exists or a window that does not; NIM_MODIFY and
// NIM_DELETE for an icon that does not exist.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);
inline BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATAW data) { return Shell_NotifyIconW(message, data); }
