/*
 * Shows one web page in a modal skin dialog. The constructor keeps the title, address and size,
 * turning null texts into empty ones; OnInitDialog then sizes and centres the window, creates the
 * pane inside it and starts the page.
 */
#include "platform/cordwain/CDlgBrowser.h"

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/cordwain/InputDialogLayout.h"

namespace {

constexpr int kEdge = 2;

}  // namespace

CDlgBrowser::CDlgBrowser(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent)
    : CSkinDialog(CordwainResource::IDD_BROWSER, parent),
      m_strTitle(title != nullptr ? title : u""),
      m_strUrl(url != nullptr ? url : u""),
      m_Size(size) {}

CDlgBrowser::~CDlgBrowser() = default;

INT_PTR CDlgBrowser::CreateBrowserControl(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent) {
  // Can live on the stack because DoModal returns only once the dialog has ended.
  CDlgBrowser browser(title, url, size, parent);
  return browser.DoModal();
}

INT_PTR CDlgBrowser::DoModal() { return CordwainDialogRun::DoModal(*this); }

BOOL CDlgBrowser::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  InputDialogLayout::CentreOnOwner(*this, m_Size.cx, m_Size.cy);
  m_PagePane.CreatePane(this, IDC_PAGE_PANE, WS_CHILD | WS_VISIBLE);
  // Leaves kEdge free at the left, right and bottom: a width of 800 gives a pane 796 wide.
  m_PagePane.MoveWindow(kEdge, CSkinDialog::kCaptionHeight, m_Size.cx - 2 * kEdge,
                        m_Size.cy - CSkinDialog::kCaptionHeight - kEdge);
  m_PagePane.Navigate(m_strUrl);
  return TRUE;
}
