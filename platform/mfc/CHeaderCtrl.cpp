/*
 * Hands a reflected WM_DRAWITEM to DrawItem, which by default forwards it to the parent; other
 * messages go to CWnd.
 */
#include "platform/mfc/CHeaderCtrl.h"

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
  ForwardToParent(WM_DRAWITEM, WPARAM(draw->CtlID), reinterpret_cast<LPARAM>(draw));
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *result = TRUE;
  return TRUE;
}
