/*
 * Hangs the colour popup from a button and has windows repainted after a colour change.
 */
#include "lobby/shell/CPlatformSkinColour.h"

void CPlatformSkinColour::ShowPopup(CWnd& owner, const CRect& button) {
  if (m_DlgSkinControl.m_hWnd == nullptr && !m_DlgSkinControl.Create(CDlgSkinControl::IDD_SKIN_CONTROL, &owner))
    return;
  CRect popup;
  m_DlgSkinControl.GetWindowRect(&popup);
  // Aligned by the right edges: a popup 200 wide under a button ending at x 900 starts at 700.
  m_DlgSkinControl.SetWindowPos(nullptr, button.right - popup.Width(), button.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_DlgSkinControl.ShowWindow(SW_SHOW);
  m_DlgSkinControl.SetActiveWindow();
  m_DlgSkinControl.SetFocus();
}

void CPlatformSkinColour::RepaintAll() {
  ::EnumWindows(
      [](HWND window, LPARAM) -> BOOL {
        if (::IsWindow(window) && ::IsWindowVisible(window))
          ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // FALSE would end the enumeration at this window.
        return TRUE;
      },
      0);
}
