#include "lobby/shell/CPlatformFrame.h"

// The frame's skin-colour popup.

void CPlatformFrame::ShowSkinControl() {
  if (m_DlgSkinControl.m_hWnd == nullptr && !m_DlgSkinControl.Create(CDlgSkinControl::IDD_SKIN_CONTROL, this))
    return;
  // Under the skin button, their right edges in line.
  const CRect button = m_Controls.SkinButtonRect();
  CRect popup;
  m_DlgSkinControl.GetWindowRect(&popup);
  m_DlgSkinControl.SetWindowPos(nullptr, button.right - popup.Width(), button.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_DlgSkinControl.ShowWindow(SW_SHOW);
  m_DlgSkinControl.SetActiveWindow();
  m_DlgSkinControl.SetFocus();
}
