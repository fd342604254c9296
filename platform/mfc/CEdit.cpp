/*
 * Creates the edit control and moves its selection.
 */
#include "platform/mfc/CEdit.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
  // A start of -1 stays -1, which EM_SETSEL takes as removing the selection.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), end);
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
