#include "lobby/services/CSocietyBrowser.h"

#include "lobby/base/DeploymentSettings.h"
#include "protocol/FixedText.h"

void CSocietyBrowser::SetBrowserInfo(LPCTSTR title, LPCTSTR path) {
  CopyFixedText(m_szTitle, 32, CString(title));
  CopyFixedText(m_szPath, 32, CString(path));
}

BOOL CSocietyBrowser::OnInitDialog() {
  CSocietyItem::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  m_WebPane.Create(this, IDC_SOCIETY_WEB_PANE);
  m_WebPane.MoveWindow(&client);
  m_WebPane.ShowWindow(SW_SHOW);
  // The path starts with its own '/'.
  if (m_szPath[0] != 0) m_WebPane.Navigate(GetSiteLink(m_szPath));
  return TRUE;
}

void CSocietyBrowser::OnSize(UINT type, int cx, int cy) {
  CSocietyItem::OnSize(type, cx, cy);
  if (m_WebPane.m_hWnd != nullptr) m_WebPane.MoveWindow(0, 0, cx, cy);
}
