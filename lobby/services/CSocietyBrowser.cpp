/*
 * Opens the web pane once the dialog's window exists and resizes it along with the page.
 */
#include "lobby/services/CSocietyBrowser.h"

BOOL CSocietyBrowser::OnInitDialog() {
  CSocietyItem::OnInitDialog();
  m_WebPage.Open(this, IDC_SOCIETY_WEB_PANE);
  return TRUE;
}

void CSocietyBrowser::OnSize(UINT type, int cx, int cy) {
  CSocietyItem::OnSize(type, cx, cy);
  m_WebPage.Resize(cx, cy);
}
