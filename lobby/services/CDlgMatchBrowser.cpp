/*
 * Opens the site page in its pane with the dialog and fits it on resize.
 */
#include "lobby/services/CDlgMatchBrowser.h"

BOOL CDlgMatchBrowser::OnInitDialog() {
  CDlgMatchItem::OnInitDialog();
  m_WebPage.Open(this, IDC_MATCH_WEB_PANE);
  return TRUE;
}

void CDlgMatchBrowser::OnSize(UINT type, int cx, int cy) {
  CDlgMatchItem::OnSize(type, cx, cy);
  m_WebPage.Resize(cx, cy);
}
