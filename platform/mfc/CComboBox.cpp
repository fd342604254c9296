/*
 * Creates a combo box window and copies an item's text into a CString sized by a length query
 * first.
 */
#include "platform/mfc/CComboBox.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  // CB_ERR is negative, so an index without an item yields an empty text.
  if (length < 0) {
    text.Empty();
    return;
  }
  TCHAR* buffer = text.GetBufferSetLength(length);
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  text.ReleaseBuffer(length);
}
