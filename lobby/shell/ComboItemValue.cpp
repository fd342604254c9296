/*
 * Moves a byte value into and out of a combo box in a dialog. Both directions work on the items'
 * data, not on their captions. When no item applies they fall back to the box's text, written and
 * read as a decimal number.
 */
#include "lobby/shell/ComboItemValue.h"

#include "platform/mfc/CComboBox.h"

namespace {

HWND ComboOf(CWnd* pDialog, UINT uControlID) {
  return pDialog && pDialog->m_hWnd ? ::GetDlgItem(pDialog->m_hWnd, int(uControlID)) : nullptr;
}

}  // namespace

bool SetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE cbValue) {
  const HWND combo = ComboOf(pDialog, uControlID);
  // A missing control counts as success here, whereas GetComboItemValue returns false for it.
  if (!combo) return true;
  const int count = int(::SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if (BYTE(::SendMessage(combo, CB_GETITEMDATA, WPARAM(i), 0)) == cbValue) {
      ::SendMessage(combo, CB_SETCURSEL, WPARAM(i), 0);
      return true;
    }
  }
  CString text;
  text.Format(TEXT("%d"), int(cbValue));
  ::SetWindowText(combo, text);
  return true;
}

bool GetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE* pcbValue) {
  const HWND combo = ComboOf(pDialog, uControlID);
  if (!combo || !pcbValue) return false;
  const int selected = int(::SendMessage(combo, CB_GETCURSEL, 0, 0));
  if (selected >= 0) {
    *pcbValue = BYTE(::SendMessage(combo, CB_GETITEMDATA, WPARAM(selected), 0));
    return true;
  }
  WCHAR text[32] = {};
  ::GetWindowText(combo, text, 32);
  if (text[0] == 0) return false;
  // The text "300" runs through 3 and 30 to 300 & 0xFF, which is 44.
  unsigned value = 0;
  for (const WCHAR* p = text; *p; ++p) {
    // One character outside 0 to 9, a sign or space included, rejects the whole text and leaves
    // *pcbValue untouched.
    if (*p < u'0' || *p > u'9') return false;
    // Kept modulo 256 as it goes, so long texts cannot overflow.
    value = (value * 10 + unsigned(*p - u'0')) & 0xFF;
  }
  *pcbValue = BYTE(value);
  return true;
}
