#include "lobby/shell/CAccountsCtrl.h"

BOOL CAccountsCtrl::AttachControl(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  LimitText(LIMIT_CHARS);
  // The edit field and the items alike.
  SetItemHeight(-1, ITEM_HEIGHT);
  SetItemHeight(0, ITEM_HEIGHT);
  return TRUE;
}
