#pragma once
// The main window's skin colour: the popup that picks it (dialog 387, owned
// by the frame, hanging from the skin button) and the repaint of every shown
// window of the program once the colours changed (platform event 21).

#include "lobby/shell/CDlgSkinControl.h"

class CPlatformSkinColour {
public:
  CDlgSkinControl& Popup() { return m_DlgSkinControl; }
  // Made when missing, then shown with its right edge at the button's right
  // edge and its top at the button's bottom (screen rectangle).
  void ShowPopup(CWnd& owner, const CRect& button);
  // Every shown window, with everything on it, is painted again.
  static void RepaintAll();

private:
  CDlgSkinControl m_DlgSkinControl;
};
