/*
 * Wraps a web pane as a society page, so the bar can treat it like the others. Set the title and
 * path before the dialog is created, because the page is opened during its initialisation.
 */
#pragma once
// The society window's web page: one page of the site by its path.

#include "lobby/base/CPlazaViewItem.h"
#include "lobby/services/CSocietyItem.h"
#include "lobby/services/CSitePagePane.h"

constexpr UINT IDD_SOCIETY_BROWSER = 350;
constexpr UINT IDC_SOCIETY_WEB_PANE = 120;

class CSocietyBrowser : public CSocietyItem {
public:
  CSocietyBrowser() : CSocietyItem(IDD_SOCIETY_BROWSER) {}

  void SetBrowserInfo(LPCTSTR title, LPCTSTR path) { m_WebPage.SetBrowserInfo(title, path); }
  CString GetBrowseAddress() const { return m_WebPage.GetBrowseAddress(); }

  LPCTSTR GetItemTitle() override { return m_WebPage.GetTitle(); }
  // There is no data to request from the server; the pane loads its page itself.
  bool QueryItemData() override { return true; }
  bool UpdateItemView() override { return true; }
  BOOL OnInitDialog() override;

protected:
  void OnSize(UINT type, int cx, int cy) override;

private:
  CSitePagePane m_WebPage;
};
