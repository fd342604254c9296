/*
 * Passes Enter and Escape to the parent and translates radio groups through parallel id and value
 * arrays.
 */
#include "lobby/shell/CCollocateItem.h"

// CDialog::OnOK is not called, as it would end the page itself.
void CCollocateItem::OnOK() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, IDOK, 0);
}

void CCollocateItem::OnCancel() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

BYTE CCollocateItem::RadioValue(const int* ids, const BYTE* values, int count, BYTE current) const {
  for (int i = 0; i < count; ++i)
    if (IsDlgButtonChecked(ids[i]) == BST_CHECKED)
      return values[i];
  return current;
}

// A value not in the array leaves the whole group unchecked.
void CCollocateItem::ShowRadioValue(const int* ids, const BYTE* values, int count, BYTE value) {
  for (int i = 0; i < count; ++i)
    CheckDlgButton(ids[i], values[i] == value ? BST_CHECKED : BST_UNCHECKED);
}
