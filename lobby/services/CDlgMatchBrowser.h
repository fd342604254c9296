#pragma once
// The rules page of the match panel: a web page of the site. Pages cannot
// be embedded, so the pane shows the address and opens it on a click.

#include "lobby/base/CPlazaViewItem.h"
#include "lobby/services/CDlgMatchItem.h"

constexpr UINT IDD_MATCH_BROWSER = 350;
constexpr UINT IDC_MATCH_WEB_PANE = 100;

class CDlgMatchBrowser : public CDlgMatchItem {
public:
  CDlgMatchBrowser() : CDlgMatchItem(IDD_MATCH_BROWSER) {}

  // The title and the site path (each at most 31 characters).
  void SetBrowserInfo(LPCTSTR title, LPCTSTR path);
  CString GetBrowseAddress() const { return m_WebPane.GetBrowseAddress(); }

  LPCTSTR GetItemTitle() override { return m_szTitle; }
  bool OnShowItem() override { return true; }
  BOOL OnInitDialog() override;

protected:
  void OnSize(UINT type, int cx, int cy) override;

private:
  WCHAR m_szTitle[32] = {};
  WCHAR m_szPath[32] = {};
  CPlazaViewItem m_WebPane;
};
