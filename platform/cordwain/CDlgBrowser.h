#pragma once
// A modal window for one web page. Pages cannot be embedded here, so the
// window shows the page's address as a link that opens it in the user's
// browser (only http:// and https:// addresses).

#include <memory>

#include "platform/frameloom/CSkinDialog.h"
#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/mfc/CSize.h"

class CDlgBrowser : public CSkinDialog {
public:
  static constexpr int IDC_PAGE_LINK = 1001;

  CDlgBrowser(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent = nullptr);
  ~CDlgBrowser() override;

  // Runs the window for the page; its modal result.
  static INT_PTR CreateBrowserControl(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

protected:
  void OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) override;

private:
  CString m_strTitle;
  CString m_strUrl;
  CSize m_Size;
  std::unique_ptr<CSkinHyperLink> m_Link;
};
