/*
 * Converts between dialog controls and plain values. The two combo functions are counterparts: a
 * code with no entry is written as decimal text, which the reader parses when nothing is selected.
 */
#include "game/DialogValues.h"

#include <algorithm>

void SelectComboValue(CComboBox& box, BYTE value) {
  for (int i = 0; i < box.GetCount(); ++i) {
    if (static_cast<BYTE>(box.GetItemData(i)) == value) {
      box.SetCurSel(i);
      return;
    }
  }
  // Clearing the selection also empties the edit field, so it comes before the text is set.
  box.SetCurSel(-1);
  CString text;
  text.Format(u"%d", static_cast<int>(value));
  box.SetWindowText(text);
}

bool ReadComboValue(const CComboBox& box, BYTE& value) {
  const int selected = box.GetCurSel();
  if (selected >= 0) {
    value = static_cast<BYTE>(box.GetItemData(selected));
    return true;
  }
  CString text;
  box.GetWindowText(text);
  if (text.IsEmpty()) return false;
  unsigned number = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const TCHAR c = text[i];
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + static_cast<unsigned>(c - u'0');
  }
  value = static_cast<BYTE>(number);
  return true;
}

long long ReadDecimal(const CWnd& wnd) {
  CString text;
  wnd.GetWindowText(text);
  const int length = std::min(text.GetLength(), 32);
  int i = 0;
  while (i < length && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  // Steps past either sign, but only '-' negates: "-12x" gives -12.
  if (i < length && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long number = 0;
  for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    number = number * 10 + (text[i] - u'0');
    // Stops long input before it can overflow: "99999999999" ends after ten digits as 9999999999.
    if (number > 0xFFFFFFFFLL) break;
  }
  return negative ? -number : number;
}

void ReadText(const CWnd& wnd, WCHAR* text, int size) {
  CString value;
  wnd.GetWindowText(value);
  const int length = std::min(value.GetLength(), size - 1);
  for (int i = 0; i < length; ++i) text[i] = value[i];
  // Fills the whole rest, leaving no old characters behind the terminator; size must be at least
  // 1.
  std::fill(text + length, text + size, u'\0');
}
