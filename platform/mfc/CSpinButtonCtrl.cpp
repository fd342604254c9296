/*
 * Registers the common control classes before asking CWnd for an up-down window.
 */
#include "platform/mfc/CSpinButtonCtrl.h"

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
}
