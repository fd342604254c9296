/*
 * Drives the notification-area icon and its menu. Create() ties the icon to the frame's window and
 * shows the first picture; mouse messages on the icon are then answered by OnNotify().
 * ChangeIcon() remembers the id even while the icon is hidden, so IconID() stays current.
 */
#include "lobby/shell/CPlatformTray.h"

#include "lobby/shell/CPlatformWhisperQueue.h"
#include "platform/frameloom/CSkinMenu.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinResource.h"

void CPlatformTray::Create() {
  m_Icon.InitTrayIcon(m_Frame.m_hWnd, IDC_SYSTEM_TRAY_ICON, WM_TRAY_NOTIFY);
  ChangeIcon(IDI_TRAY_PLATFORM, true);
}

void CPlatformTray::ChangeIcon(UINT iconId, bool showHidden) {
  m_uIconID = iconId;
  // A caller passing false can change the picture without bringing back an icon that Hide() took
  // away.
  if (!showHidden && !m_Icon.IsTrayIconShown())
    return;
  HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId));
  m_Icon.ShowTrayIcon(icon, u"Kestrimo");
  if (icon != nullptr)
    DestroyIcon(icon);
}

void CPlatformTray::ShowMenu() {
  CSkinMenu menu;
  if (!menu.CreatePopupMenu())
    return;
  menu.AppendMenu(IDM_RESTORE, u"显示界面");
  menu.AppendMenu(IDM_TRAY_WEB_SITE, u"官方网站");
  menu.AppendSeparator();
  menu.AppendMenu(IDM_TRAY_EXIT, u"退出Kestri");
  CPoint cursor;
  GetCursorPos(&cursor);
  menu.TrackPopupMenu(cursor.x, cursor.y, &m_Frame);
}

LRESULT CPlatformTray::OnNotify(LPARAM mouseMessage) {
  switch (mouseMessage) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    m_Whispers.ShowOldest();
    return 1;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
    ShowMenu();
    return 1;
  default:
    return 0;
  }
}
