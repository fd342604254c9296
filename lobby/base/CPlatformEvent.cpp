/*
 * Keeps a list of window handles and delivers event numbers to them, waiting for each receiver
 * with SendMessage or queuing with PostMessage. The shared pointer follows the first instance and
 * is cleared when that one dies.
 */
#include "lobby/base/CPlatformEvent.h"

CPlatformEvent* CPlatformEvent::m_pPlatformEvent = nullptr;

CPlatformEvent::CPlatformEvent() {
  if (m_pPlatformEvent == nullptr)
    m_pPlatformEvent = this;
}

CPlatformEvent::~CPlatformEvent() {
  if (m_pPlatformEvent == this)
    m_pPlatformEvent = nullptr;
}

bool CPlatformEvent::RegisterEventWnd(HWND hwnd) {
  if (!IsWindow(hwnd))
    return false;
  // A second entry would make the window receive every event twice.
  for (int i = 0; i < m_EventWndArray.m_nElementCount; ++i)
    if (m_EventWndArray.GetAt(i) == hwnd)
      return false;
  m_EventWndArray.Add(hwnd);
  return true;
}

void CPlatformEvent::SendPlatformEvent(WORD event) {
  // NOTE: a receiver may register further windows while it runs; the count
  // is read again on every round.
  for (int i = 0; i < m_EventWndArray.m_nElementCount; ++i) {
    HWND hwnd = m_EventWndArray.GetAt(i);
    if (IsWindow(hwnd))
      SendMessage(hwnd, WM_PLATFORM_EVENT, event, 0);
  }
}

void CPlatformEvent::PostPlatformEvent(WORD event, DWORD data) {
  for (int i = 0; i < m_EventWndArray.m_nElementCount; ++i) {
    // Handles are not removed when their windows die, hence the test.
    HWND hwnd = m_EventWndArray.GetAt(i);
    if (IsWindow(hwnd))
      PostMessage(hwnd, WM_PLATFORM_EVENT, event, data);
  }
}
