/*
 * Creates the list box, copies item text out and routes reflected owner-draw messages to virtual
 * methods.
 */
#include "platform/mfc/CListBox.h"

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
  const int length = GetTextLen(index);
  // LB_GETTEXTLEN answers -1 for a bad index, which must not become a buffer size.
  if (length < 0) {
    text.Empty();
    return;
  }
  TCHAR* buffer = text.GetBufferSetLength(length);
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}

// Empty defaults; an owner-drawn list overrides them.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Returns FALSE for other messages and leaves result untouched.
BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  else if (message == WM_MEASUREITEM) MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  else return FALSE;
  *result = TRUE;
  return TRUE;
}
