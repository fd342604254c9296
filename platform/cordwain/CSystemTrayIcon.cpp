/*
 * Wraps Shell_NotifyIcon for one icon, with m_bShown deciding whether a call adds, changes or
 * deletes it.
 */
#include "platform/cordwain/CSystemTrayIcon.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/win32/WinUser.h"

CSystemTrayIcon::CSystemTrayIcon() : m_NotifyIconData{} { m_NotifyIconData.cbSize = sizeof(m_NotifyIconData); }

CSystemTrayIcon::~CSystemTrayIcon() { HideTrayIcon(); }

void CSystemTrayIcon::InitTrayIcon(HWND hwnd, UINT id, UINT callbackMessage) {
  // The old icon must go while the data still holds the window and id that identify it to the
  // shell.
  HideTrayIcon();
  m_NotifyIconData.hWnd = hwnd;
  m_NotifyIconData.uID = id;
  m_NotifyIconData.uCallbackMessage = callbackMessage;
}

bool CSystemTrayIcon::ShowTrayIcon(HICON icon, LPCTSTR tip) {
  if (m_NotifyIconData.hWnd == nullptr || !IsWindow(m_NotifyIconData.hWnd))
    return false;
  // The tip goes along each time, so an icon shown again has it too.
  m_NotifyIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_NotifyIconData.hIcon = icon;
  if (tip != nullptr) {
    // A long tip is cut to leave room for the terminating zero.
    const std::size_t length = std::min(std::char_traits<char16_t>::length(tip), std::size(m_NotifyIconData.szTip) - 1);
    std::copy_n(tip, length, m_NotifyIconData.szTip);
    m_NotifyIconData.szTip[length] = 0;
  }
  const BOOL done = Shell_NotifyIcon(m_bShown ? NIM_MODIFY : NIM_ADD, &m_NotifyIconData);
  // A failed change leaves the icon counted as shown, so HideTrayIcon still deletes it.
  m_bShown = m_bShown || done != FALSE;
  return done != FALSE;
}

bool CSystemTrayIcon::HideTrayIcon() {
  if (!m_bShown)
    return false;
  m_bShown = false;
  return Shell_NotifyIcon(NIM_DELETE, &m_NotifyIconData) != FALSE;
}
