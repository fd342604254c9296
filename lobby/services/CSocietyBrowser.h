#pragma once
// The society window's web page: one page of the site by its path. Pages
// cannot be embedded, so the pane shows the address and opens it on a click.

#include "lobby/base/CPlazaViewItem.h"
#include "lobby/services/CSocietyItem.h"

constexpr UINT IDD_SOCIETY_BROWSER = 350;
constexpr UINT IDC_SOCIETY_WEB_PANE = 120;

class CSocietyBrowser : public CSocietyItem {
public:
  CSocietyBrowser() : CSocietyItem(IDD_SOCIETY_BROWSER) {}

  // The title and the site path (each at most 31 characters).
  void SetBrowserInfo(LPCTSTR title, LPCTSTR path);
  CString GetBrowseAddress() const { return m_WebPane.GetBrowseAddress(); }

  LPCTSTR GetItemTitle() override { return m_szTitle; }
  bool QueryItemData() override { return true; }
  bool UpdateItemView() override { return true; }
  BOOL OnInitDialog() override;

protected:
  void OnSize(UINT type, int cx, int cy) override;

private:
  WCHAR m_szTitle[32] = {};
  WCHAR m_szPath[32] = {};
  CPlazaViewItem m_WebPane;
};
