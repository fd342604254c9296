#include "lobby/shell/CDlgCollocate.h"

#include "platform/sharedrift/CParameterGlobal.h"

namespace {

constexpr int kButtonCX = 74;
constexpr int kButtonCY = 21;
constexpr int kButtonGap = 5;
constexpr int kRightMargin = 8;

}  // namespace

CDlgCollocate::CDlgCollocate(CWnd* parent) : CSkinDialog(IDD_COLLOCATE, parent) {}

CDlgCollocate::~CDlgCollocate() {
  for (int i = 0; i < 3; ++i)
    if (Pages(i)->m_hWnd != nullptr)
      Pages(i)->DestroyWindow();
}

CCollocateItem* CDlgCollocate::Pages(int index) {
  CCollocateItem* pages[] = {&m_CollocateNotify, &m_CollocateSystem, &m_CollocateCustom};
  return pages[index];
}

void CDlgCollocate::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btOK);
  DDX_Control(pDX, IDC_DEFAULT, m_btDefault);
  DDX_Control(pDX, IDCANCEL, m_btCancel);
}

BOOL CDlgCollocate::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, COLLOCATE_CX, COLLOCATE_CY, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"系统设置");
  CRect client;
  GetClientRect(&client);
  const int top = kCaptionHeight;
  m_CollocateBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, top, BAR_CX, top + PAGE_CY), this,
                        IDC_COLLOCATE_BAR);
  m_CollocateBar.SetItemRect(CRect(BAR_CX, top, client.Width(), top + PAGE_CY));

  // One row below the bar and the pages: OK, default, cancel.
  const int buttonTop = top + PAGE_CY + (client.Height() - top - PAGE_CY - kButtonCY) / 2;
  int left = client.Width() - kRightMargin - 3 * kButtonCX - 2 * kButtonGap;
  for (CSkinButton* button : {&m_btOK, &m_btDefault, &m_btCancel}) {
    button->SetWindowPos(nullptr, left, buttonTop, kButtonCX, kButtonCY, SWP_NOZORDER);
    left += kButtonCX + kButtonGap;
  }

  if (const CParameterGlobal* parameters = CParameterGlobal::GetInstance())
    for (int i = 0; i < 3; ++i)
      Pages(i)->LoadParameter(*parameters);
  for (int i = 0; i < 3; ++i)
    m_CollocateBar.InsertItem(Pages(i));
  m_CollocateBar.SelectItem(&m_CollocateNotify);
  return TRUE;
}

BOOL CDlgCollocate::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_DEFAULT && HIWORD(wParam) == BN_CLICKED) {
    OnBnClickedDefault();
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

void CDlgCollocate::OnBnClickedDefault() {
  for (int i = 0; i < 3; ++i) {
    if (Pages(i)->m_hWnd == nullptr)
      continue;
    Pages(i)->DefaultItemValues();
    Pages(i)->ShowItemValues();
  }
}

void CDlgCollocate::OnOK() {
  if (CCollocateItem* shown = m_CollocateBar.GetActiveItem())
    if (!shown->SaveItemValues())
      return;
  // The desktop offers no global hot keys (see the main window): the two
  // keys are only kept in the settings.
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance())
    for (int i = 0; i < 3; ++i)
      Pages(i)->SaveParameter(*parameters);
  EndDialog(IDOK);
}
