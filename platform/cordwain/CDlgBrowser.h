#pragma once
// A modal window for one web page: the page fills the window below its
// caption (a web pane; where pages cannot be shown, the pane shows the
// address and opens it in the user's browser when clicked).

#include "platform/frameloom/CSkinDialog.h"
#include "platform/mfc/CSize.h"
#include "platform/webview/CWebPane.h"

class CDlgBrowser : public CSkinDialog {
public:
  static constexpr int IDC_PAGE_PANE = 1001;

  CDlgBrowser(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent = nullptr);
  ~CDlgBrowser() override;

  // Runs the window for the page; its modal result.
  static INT_PTR CreateBrowserControl(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  const CWebPane& GetPagePane() const { return m_PagePane; }

private:
  CString m_strTitle;
  CString m_strUrl;
  CSize m_Size;
  CWebPane m_PagePane;
};
