#include "platform/mfc/CHeaderCtrl.h"

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return InitViewControls() && CWnd::CreateEx(0, WC_HEADER, u"", style | WS_CHILD, rect, parent, id);
}

void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
  ForwardToParent(WM_DRAWITEM, WPARAM(draw->CtlID), reinterpret_cast<LPARAM>(draw));
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *result = TRUE;
  return TRUE;
}
