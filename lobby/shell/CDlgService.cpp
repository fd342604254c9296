#include "lobby/shell/CDlgService.h"

CDlgService::CDlgService(CWnd* parent) : CSkinDialog(IDD_SERVICE, parent) {}

CDlgService::~CDlgService() {
  // The pages are children of this window: they go before the bar.
  if (m_DlgServiceIndividual.m_hWnd != nullptr)
    m_DlgServiceIndividual.DestroyWindow();
  if (m_DlgServicePassword.m_hWnd != nullptr)
    m_DlgServicePassword.DestroyWindow();
}

BOOL CDlgService::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, SERVICE_CX, SERVICE_CY, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"用户服务");
  // No border here: the bar starts at the left edge, below the caption.
  const int left = 0;
  const int top = kCaptionHeight;
  m_DlgServiceBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(left, top, left + BAR_CX, top + PAGE_CY), this,
                         IDC_SERVICE_BAR);
  CRect client;
  GetClientRect(&client);
  m_DlgServiceBar.SetItemRect(CRect(left + BAR_CX, top, client.Width(), top + PAGE_CY));
  m_DlgServiceBar.InsertItem(&m_DlgServiceIndividual);
  m_DlgServiceBar.InsertItem(&m_DlgServicePassword);
  m_DlgServiceBar.SelectItem(&m_DlgServiceIndividual);
  return TRUE;
}
