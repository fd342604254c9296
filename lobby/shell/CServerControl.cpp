#include "lobby/shell/CServerControl.h"

#include "platform/mfc/AfxResource.h"

BOOL CServerControl::AttachControl(UINT id, CWnd* parent) {
  if (!SubclassDlgItem(id, parent)) return FALSE;
  LimitText(LIMIT_CHARS);
  SetButtonImage(AfxGetResourceHandle(), IDB_DROP_BUTTON, CSize(22, 18));
  // The height of the items within the list only.
  SetItemHeight(0, ITEM_HEIGHT);
  return TRUE;
}
