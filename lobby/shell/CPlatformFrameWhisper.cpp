// The main window's list of hidden whisper windows waiting to be read.

#include "lobby/room/CDlgWhisper.h"
#include "lobby/shell/CPlatformFrame.h"

namespace {

// In milliseconds, so the timer fires about twice a second.
constexpr UINT TIME_FLASH_TRAY = 500;

}  // namespace

bool CPlatformFrame::InsertWhisperItem(CDlgWhisper* window) {
  // Only hidden windows wait.
  if (window == nullptr || window->GetSafeHwnd() == nullptr || window->IsWindowVisible())
    return false;
  // RemoveWhisperItem takes out one entry per call, so a duplicate would leave a pointer behind
  // and keep the tray flashing.
  for (int i = 0; i < m_WhisperItemArray.m_nElementCount; ++i)
    if (m_WhisperItemArray.m_pData[i] == window)
      return false;
  m_WhisperItemArray.Add(window);
  // Only the first waiting window starts the timer; later ones join the flashing already under
  // way.
  if (m_WhisperItemArray.m_nElementCount == 1 && GetSafeHwnd() != nullptr) {
    SetTimer(IDI_FLASH_TRAY, TIME_FLASH_TRAY);
    ChangeTrayIcon(IDI_TRAY_WHISPER, false);
  }
  return true;
}

bool CPlatformFrame::RemoveWhisperItem(CDlgWhisper* window) {
  for (int i = 0; i < m_WhisperItemArray.m_nElementCount; ++i) {
    if (m_WhisperItemArray.m_pData[i] != window)
      continue;
    m_WhisperItemArray.RemoveAt(i);
    // The counterpart of the first insertion: the timer stops only when nobody waits any more. The
    // icon state is reset even without a frame window.
    if (m_WhisperItemArray.m_nElementCount == 0) {
      if (GetSafeHwnd() != nullptr)
        KillTimer(IDI_FLASH_TRAY);
      m_bWhisperIcon = 0;
      ChangeTrayIcon(IDI_TRAY_PLATFORM, false);
    }
    return true;
  }
  return false;
}
