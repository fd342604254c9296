#include "lobby/shell/CPlatformFrame.h"

// The frame's skin-colour popup.

void CPlatformFrame::ShowSkinControl() {
  if (m_DlgSkinControl.m_hWnd == nullptr && !m_DlgSkinControl.Create(CDlgSkinControl::IDD_SKIN_CONTROL, this))
    return;
  // Below the caption's buttons, at the right edge.
  CRect window;
  GetWindowRect(&window);
  m_DlgSkinControl.SetWindowPos(nullptr, window.right - CDlgSkinControl::SKIN_CX - 80, window.top + 30, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER);
  m_DlgSkinControl.ShowWindow(SW_SHOW);
  m_DlgSkinControl.SetActiveWindow();
  m_DlgSkinControl.SetFocus();
}
