#include "lobby/shell/CServerControl.h"

BOOL CServerControl::AttachControl(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  LimitText(LIMIT_CHARS);
  // The height of the items within the list only.
  SetItemHeight(0, ITEM_HEIGHT);
  return TRUE;
}
