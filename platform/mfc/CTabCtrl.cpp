/*
 * Registers the common controls before creating the tab window, and wraps plain text in a TCITEM
 * for insertion.
 */
#include "platform/mfc/CTabCtrl.h"

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPTSTR>(text);
  return InsertItem(index, &item);
}
