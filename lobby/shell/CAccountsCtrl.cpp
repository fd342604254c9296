/*
 * Attaches the account box to its dialog control and then sets its text limit, button picture and
 * heights.
 */
#include "lobby/shell/CAccountsCtrl.h"

#include "platform/mfc/AfxResource.h"

BOOL CAccountsCtrl::AttachControl(UINT id, CWnd* parent) {
  // The settings below need a bound window.
  if (!SubclassDlgItem(id, parent)) return FALSE;
  LimitText(LIMIT_CHARS);
  SetButtonImage(AfxGetResourceHandle(), IDB_DROP_BUTTON, CSize(22, 18));
  // The edit field and the items alike.
  SetItemHeight(-1, ITEM_HEIGHT);
  SetItemHeight(0, ITEM_HEIGHT);
  return TRUE;
}
