/*
 * Lays out the settings window and carries values between its three pages and the global
 * parameters. OnInitDialog loads the pages before one is selected; OnOK first has the shown page
 * take over its controls, then renews the hot keys and writes all three pages back. The pages hold
 * the edited values in between, so leaving without OnOK does not touch the parameters.
 */
#include "lobby/shell/CDlgCollocate.h"

#include "lobby/shell/CPlatformFrame.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/CWinApp.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/WinUser.h"

namespace {

constexpr int kButtonCX = 74;
constexpr int kButtonCY = 21;
constexpr int kButtonGap = 5;
constexpr int kRightMargin = 8;

}  // namespace

CDlgCollocate::CDlgCollocate(CWnd* parent) : CSkinDialog(IDD_COLLOCATE, parent) {}

// The pages are members, so their windows are destroyed here while the page objects still exist. A
// page without a window is skipped.
CDlgCollocate::~CDlgCollocate() {
  for (int i = 0; i < 3; ++i)
    if (Pages(i)->m_hWnd != nullptr)
      Pages(i)->DestroyWindow();
}

// The index must be 0 to 2 and is not checked. The same order is the order of the entries in the
// bar.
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
  // The row takes 3 * 74 + 2 * 5 = 232 pixels plus the margin of 8. In a client area 531 wide the
  // buttons start at 291, 370 and 449, and the last one ends at 523.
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
  // A page without a window keeps its loaded values, and OnOK still writes those back.
  for (int i = 0; i < 3; ++i) {
    if (Pages(i)->m_hWnd == nullptr)
      continue;
    Pages(i)->DefaultItemValues();
    Pages(i)->ShowItemValues();
  }
}

void CDlgCollocate::OnOK() {
  // When the shown page refuses its values the dialog stays open, with no hot key or parameter
  // changed.
  if (CCollocateItem* shown = m_CollocateBar.GetActiveItem())
    if (!shown->SaveItemValues())
      return;
  RegisterHotKeysAgain();
  if (CParameterGlobal* parameters = CParameterGlobal::GetInstance())
    for (int i = 0; i < 3; ++i)
      Pages(i)->SaveParameter(*parameters);
  EndDialog(IDOK);
}

void CDlgCollocate::RegisterHotKeysAgain() {
  // Without a main window there is nothing to register the keys on; OnOK still saves the
  // parameters.
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr)
    return;
  struct HotKey {
    int id;
    WORD key;
    LPCTSTR conflict;
  };
  const HotKey keys[] = {
      {IDHK_BOSS, m_CollocateSystem.m_wBossHotKey, u"系统热键冲突，老板热键注册失败！"},
      {IDHK_WHISPER, m_CollocateNotify.m_wWhisperHotKey, u"系统热键冲突，提取消息热键注册失败！"},
  };
  for (const HotKey& key : keys) {
    // The old key goes first, because Windows keeps an earlier key of the same id beside a new
    // one. This also makes a cleared key take effect.
    UnregisterHotKey(main->m_hWnd, key.id);
    // A cleared key, or a desktop without global keys, holds no conflict.
    if (key.key == 0 || !GlobalHotKeysOffered())
      continue;
    // A conflict is only reported: the loop goes on to the next key, and OnOK still saves the
    // chosen key and closes.
    if (!CCommonService::RegisterHotKey(main->m_hWnd, UINT(key.id), key.key)) {
      CInformation information(this);
      information.ShowMessageBox(key.conflict, MB_ICONINFORMATION);
    }
  }
}
