/*
 * Ties two system-wide key combinations to the frame's window and answers them. Registration reads
 * the keys from the global parameters under two ids, and those ids tell the handler which key was
 * pressed. The whisper key works at any time; the boss key is ignored until logon has finished and
 * then acts by the window's visibility.
 */
#include "lobby/shell/CPlatformHotKeys.h"

#include "lobby/shell/CPlatformTray.h"
#include "lobby/shell/CPlatformWhisperQueue.h"
#include "lobby/shell/CPlatformWindowPlacement.h"
#include "lobby/shell/IPlatformFrameContext.h"
#include "platform/mfc/CWnd.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"

void CPlatformHotKeys::Register() {
  if (const CParameterGlobal* parameters = CParameterGlobal::GetInstance()) {
    CCommonService::RegisterHotKey(m_Frame.GetFrameWindow().GetSafeHwnd(), IDHK_BOSS, parameters->m_wBossHotKey);
    CCommonService::RegisterHotKey(m_Frame.GetFrameWindow().GetSafeHwnd(), IDHK_WHISPER, parameters->m_wWhisperHotKey);
  }
}

void CPlatformHotKeys::Unregister() {
  UnregisterHotKey(m_Frame.GetFrameWindow().GetSafeHwnd(), IDHK_BOSS);
  UnregisterHotKey(m_Frame.GetFrameWindow().GetSafeHwnd(), IDHK_WHISPER);
}

LRESULT CPlatformHotKeys::OnHotKey(int id) {
  if (id == IDHK_WHISPER) {
    m_Whispers.ShowOldest();
    return 0;
  }
  if (id != IDHK_BOSS || !m_Frame.IsLogonFinished())
    return 0;
  CWnd& window = m_Frame.GetFrameWindow();
  if (window.IsWindowVisible()) {
    // Minimised before hiding, so that BringBack() starts from a minimised window, which its
    // SW_RESTORE undoes.
    window.ShowWindow(SW_MINIMIZE);
    window.ShowWindow(SW_HIDE);
    m_Tray.Hide();
  } else {
    m_Placement.BringBack();
    m_Tray.ChangeIcon(IDI_TRAY_PLATFORM, true);
  }
  return 0;
}
