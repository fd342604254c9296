#pragma once
// Fills a form's combo box with texts and the byte value each stands for.

#include <initializer_list>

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
