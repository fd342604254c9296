/*
 * Moves small numbers between a form and its combo boxes, matching item data first and falling
 * back to the combo's text. The byte and word functions differ only in the mask they hand to the
 * shared WriteComboValue and ReadComboValue.
 */
#include "lobby/base/ComboItemValue.h"

#include "platform/mfc/CComboBox.h"

namespace {

// Null for a missing dialog, a dialog without a window or an unknown control; both helpers below
// accept that.
HWND ComboOf(CWnd* pDialog, UINT uControlID) {
  return pDialog && pDialog->m_hWnd ? ::GetDlgItem(pDialog->m_hWnd, int(uControlID)) : nullptr;
}

// The value's bits are those of mask (0xFF or 0xFFFF).
void WriteComboValue(HWND combo, DWORD mask, DWORD value) {
  if (!combo) return;
  const int count = int(::SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    if ((DWORD(::SendMessage(combo, CB_GETITEMDATA, WPARAM(i), 0)) & mask) == value) {
      ::SendMessage(combo, CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
  }
  CString text;
  text.Format(TEXT("%d"), int(value));
  ::SetWindowText(combo, text);
}

bool ReadComboValue(HWND combo, DWORD mask, DWORD& value) {
  if (!combo) return false;
  const int selected = int(::SendMessage(combo, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL answers -1 when nothing is selected, and then the typed text is read.
  if (selected >= 0) {
    value = DWORD(::SendMessage(combo, CB_GETITEMDATA, WPARAM(selected), 0)) & mask;
    return true;
  }
  WCHAR text[32] = {};
  ::GetWindowText(combo, text, 32);
  if (text[0] == 0) return false;
  DWORD number = 0;
  for (const WCHAR* p = text; *p; ++p) {
    // Signs and spaces are refused too. Masking at each digit gives the same result as masking at
    // the end: "300" as a byte goes 3, 30, 44.
    if (*p < u'0' || *p > u'9') return false;
    // Kept within the mask as it goes, so long texts cannot overflow.
    number = (number * 10 + DWORD(*p - u'0')) & mask;
  }
  value = number;
  return true;
}

}  // namespace

// True also when the control is missing; nothing is written then.
bool SetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE cbValue) {
  WriteComboValue(ComboOf(pDialog, uControlID), 0xFF, cbValue);
  return true;
}

bool SetComboItemWord(CWnd* pDialog, UINT uControlID, WORD wValue) {
  WriteComboValue(ComboOf(pDialog, uControlID), 0xFFFF, wValue);
  return true;
}

bool GetComboItemValue(CWnd* pDialog, UINT uControlID, BYTE* pcbValue) {
  DWORD value = 0;
  if (!pcbValue || !ReadComboValue(ComboOf(pDialog, uControlID), 0xFF, value)) return false;
  *pcbValue = BYTE(value);
  return true;
}

bool GetComboItemWord(CWnd* pDialog, UINT uControlID, WORD* pwValue) {
  DWORD value = 0;
  if (!pwValue || !ReadComboValue(ComboOf(pDialog, uControlID), 0xFFFF, value)) return false;
  *pwValue = WORD(value);
  return true;
}
