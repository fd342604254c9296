/*
 * Gives the match pages the skin's background and text colours. A derived page can override either
 * handler and still call it.
 */
#include "lobby/services/CDlgMatchItem.h"

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

BOOL CDlgMatchItem::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  return TRUE;
}

HBRUSH CDlgMatchItem::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // Other controls, such as edits and lists, keep the colours of CDialog.
  if (ctlColor != CTLCOLOR_DLG && ctlColor != CTLCOLOR_STATIC)
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
  CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(skin->GetBackColor());
  dc->SetTextColor(skin->GetTextColor());
  return skin->GetBackBrush();
}
