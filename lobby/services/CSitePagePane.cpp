/*
 * Holds a title and a path until the owner opens the pane. SetBrowserInfo must come before Open,
 * which reads the path once; an empty path leaves the pane without a page.
 */
#include "lobby/services/CSitePagePane.h"

#include "lobby/base/DeploymentSettings.h"
#include "lobby/base/FixedText.h"
#include "platform/cordwain/SiteAddress.h"

void CSitePagePane::SetBrowserInfo(LPCTSTR title, LPCTSTR path) {
  CopyFixedText(m_szTitle, 32, CString(title));
  CopyFixedText(m_szPath, 32, CString(path));
}

void CSitePagePane::Open(CWnd* parent, UINT id) {
  CRect client;
  parent->GetClientRect(&client);
  m_WebPane.Create(parent, id);
  m_WebPane.MoveWindow(&client);
  m_WebPane.ShowWindow(SW_SHOW);
  m_WebPane.HideScroll(false);
  // The path starts with its own '/'.
  if (m_szPath[0] != 0)
    m_WebPane.Navigate(SiteLink(m_szPath));
}

// A size message can arrive before Open has created the pane.
void CSitePagePane::Resize(int cx, int cy) {
  if (m_WebPane.m_hWnd != nullptr)
    m_WebPane.MoveWindow(0, 0, cx, cy);
}
