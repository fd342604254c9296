#pragma once
// Helpers of the service forms: a combo box filled with texts and the byte
// value each stands for, and the number a field's text starts with.

#include <initializer_list>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/WinControls.h"

struct tagComboItem {
  LPCTSTR pszText;
  BYTE cbValue;
};

inline void FillComboItems(CWnd* dialog, UINT id, std::initializer_list<tagComboItem> items) {
  const HWND combo = ::GetDlgItem(dialog->GetSafeHwnd(), int(id));
  for (const tagComboItem& item : items) {
    const LRESULT index = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.pszText));
    ::SendMessage(combo, CB_SETITEMDATA, WPARAM(index), LPARAM(item.cbValue));
  }
}

// The decimal digits at the start of the text; 0 when it starts otherwise.
inline DWORD ReadLeadingNumber(const CString& text) {
  DWORD value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR c = text.GetString()[i];
    if (c < u'0' || c > u'9')
      break;
    value = value * 10 + DWORD(c - u'0');
  }
  return value;
}
