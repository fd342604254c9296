/*
 * A thin page around one CSitePagePane. The tab's title, the path and the address all pass through
 * to that pane, so this class holds no text of its own; it adds the dialog, and it accepts every
 * switch to it.
 */
#pragma once
// The rules page of the match panel: a web page of the site.

#include "lobby/base/CPlazaViewItem.h"
#include "lobby/services/CDlgMatchItem.h"
#include "lobby/services/CSitePagePane.h"

constexpr UINT IDD_MATCH_BROWSER = 350;
constexpr UINT IDC_MATCH_WEB_PANE = 100;

class CDlgMatchBrowser : public CDlgMatchItem {
public:
  CDlgMatchBrowser() : CDlgMatchItem(IDD_MATCH_BROWSER) {}

  void SetBrowserInfo(LPCTSTR title, LPCTSTR path) { m_WebPage.SetBrowserInfo(title, path); }
  CString GetBrowseAddress() const { return m_WebPage.GetBrowseAddress(); }

  LPCTSTR GetItemTitle() override { return m_WebPage.GetTitle(); }
  bool OnShowItem() override { return true; }
  BOOL OnInitDialog() override;

protected:
  void OnSize(UINT type, int cx, int cy) override;

private:
  CSitePagePane m_WebPage;
};
