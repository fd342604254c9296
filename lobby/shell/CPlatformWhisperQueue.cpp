/*
 * Keeps the hidden whisper windows in order of arrival and runs the tray blink with them. The
 * first window in starts the timer, the last one out stops it and puts the program's picture back.
 * The list holds plain pointers and deletes no window, so a window must be removed before it is
 * freed.
 */
#include "lobby/shell/CPlatformWhisperQueue.h"

#include "lobby/room/CDlgWhisper.h"
#include "lobby/shell/CPlatformTray.h"

namespace {

constexpr UINT TIME_FLASH_TRAY = 500;

}  // namespace

bool CPlatformWhisperQueue::InsertWhisperItem(CDlgWhisper* window) {
  // Only hidden windows wait.
  if (window == nullptr || window->GetSafeHwnd() == nullptr || window->IsWindowVisible())
    return false;
  for (int i = 0; i < m_Windows.m_nElementCount; ++i)
    if (m_Windows.m_pData[i] == window)
      return false;
  m_Windows.Add(window);
  if (m_Windows.m_nElementCount == 1 && m_Frame.GetSafeHwnd() != nullptr) {
    m_Frame.SetTimer(IDI_FLASH_TRAY, TIME_FLASH_TRAY);
    m_SetTrayIcon(IDI_TRAY_WHISPER);
  }
  return true;
}

bool CPlatformWhisperQueue::RemoveWhisperItem(CDlgWhisper* window) {
  for (int i = 0; i < m_Windows.m_nElementCount; ++i) {
    if (m_Windows.m_pData[i] != window)
      continue;
    m_Windows.RemoveAt(i);
    if (m_Windows.m_nElementCount == 0) {
      if (m_Frame.GetSafeHwnd() != nullptr)
        m_Frame.KillTimer(IDI_FLASH_TRAY);
      // The next blink starts afresh, its first turn showing IDI_TRAY_WHISPER.
      m_bBlinkOn = false;
      m_SetTrayIcon(IDI_TRAY_PLATFORM);
    }
    return true;
  }
  return false;
}

bool CPlatformWhisperQueue::ShowOldest() {
  if (m_Windows.m_nElementCount == 0)
    return false;
  CDlgWhisper* whisper = m_Windows.GetAt(0);
  whisper->ShowWindow(SW_RESTORE);
  whisper->SetActiveWindow();
  whisper->BringWindowToTop();
  whisper->SetForegroundWindow();
  // Searched for by pointer, so nothing more is removed if showing the window already took it out.
  RemoveWhisperItem(whisper);
  return true;
}

void CPlatformWhisperQueue::Blink() {
  m_bBlinkOn = !m_bBlinkOn;
  m_SetTrayIcon(m_bBlinkOn ? IDI_TRAY_WHISPER : IDI_TRAY_WHISPER_BLINK);
}
