#pragma once
// A window's icon in the desktop's notification area: set up once with the
// window, the icon's id and the message its mouse events arrive as, then
// shown with a picture (and tip) and hidden again. Showing a shown icon
// changes its picture; the tip stays when none is given.

#include "platform/win32/WinNotifyIcon.h"

class CSystemTrayIcon {
public:
  CSystemTrayIcon();
  ~CSystemTrayIcon();
  CSystemTrayIcon(const CSystemTrayIcon&) = delete;
  CSystemTrayIcon& operator=(const CSystemTrayIcon&) = delete;

  void InitTrayIcon(HWND hwnd, UINT id, UINT callbackMessage);
  // The icon is copied. False before InitTrayIcon or for a window gone.
  bool ShowTrayIcon(HICON icon, LPCTSTR tip = nullptr);
  bool HideTrayIcon();
  bool IsTrayIconShown() const { return m_bShown; }

private:
  NOTIFYICONDATAW m_NotifyIconData;
  bool m_bShown = false;
};
