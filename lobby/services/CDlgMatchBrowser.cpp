#include "lobby/services/CDlgMatchBrowser.h"

#include "lobby/base/DeploymentSettings.h"
#include "protocol/FixedText.h"

void CDlgMatchBrowser::SetBrowserInfo(LPCTSTR title, LPCTSTR path) {
  CopyFixedText(m_szTitle, 32, CString(title));
  CopyFixedText(m_szPath, 32, CString(path));
}

BOOL CDlgMatchBrowser::OnInitDialog() {
  CDlgMatchItem::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  m_WebPane.Create(this, IDC_MATCH_WEB_PANE);
  m_WebPane.MoveWindow(&client);
  m_WebPane.ShowWindow(SW_SHOW);
  // The path starts with its own '/'.
  if (m_szPath[0] != 0)
    m_WebPane.Navigate(GetSiteLink(m_szPath));
  return TRUE;
}

void CDlgMatchBrowser::OnSize(UINT type, int cx, int cy) {
  CDlgMatchItem::OnSize(type, cx, cy);
  if (m_WebPane.m_hWnd != nullptr)
    m_WebPane.MoveWindow(0, 0, cx, cy);
}
