#include "platform/cordwain/CDlgBrowser.h"

#include "platform/cordwain/CordwainDialogRun.h"
#include "platform/cordwain/CordwainResource.h"
#include "platform/cordwain/InputDialogLayout.h"
#include "platform/frameloom/CSkinResourceManager.h"

namespace {

constexpr int kMargin = 20;
constexpr int kPromptTop = CSkinDialog::kCaptionHeight + 20;
constexpr int kLinkTop = kPromptTop + 28;

}  // namespace

CDlgBrowser::CDlgBrowser(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent)
    : CSkinDialog(CordwainResource::IDD_BROWSER, parent),
      m_strTitle(title != nullptr ? title : u""),
      m_strUrl(url != nullptr ? url : u""),
      m_Size(size) {}

CDlgBrowser::~CDlgBrowser() = default;

INT_PTR CDlgBrowser::CreateBrowserControl(LPCTSTR title, LPCTSTR url, CSize size, CWnd* parent) {
  CDlgBrowser browser(title, url, size, parent);
  return browser.DoModal();
}

INT_PTR CDlgBrowser::DoModal() { return CordwainDialogRun::DoModal(*this); }

BOOL CDlgBrowser::OnInitDialog() {
  CordwainDialogRun::RestoreResourceModule();
  CSkinDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  InputDialogLayout::CentreOnOwner(*this, m_Size.cx, m_Size.cy);
  m_Link = std::make_unique<CSkinHyperLink>();
  m_Link->Create(m_strUrl, WS_CHILD | WS_VISIBLE, CRect(kMargin, kLinkTop, m_Size.cx - kMargin, kLinkTop + 20), this,
                 IDC_PAGE_LINK);
  m_Link->SetHyperLinkUrl(m_strUrl);
  m_Link->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResourceManager::GetInstance()->GetDefaultFont()),
                      FALSE);
  return TRUE;
}

void CDlgBrowser::OnDrawClientArea(CDC* pDC, int nWidth, int) {
  CRect line(kMargin, kPromptTop, nWidth - kMargin, kPromptTop + 20);
  pDC->SetTextColor(CSkinResourceManager::GetInstance()->GetTextColor());
  pDC->DrawText(CString(u"网页无法嵌入此窗口，点击在浏览器中打开："), &line,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
