/*
 * Offers three ways to leave and returns the chosen button's id as the dialog result. OnInitDialog
 * checks the active tab once to decide whether a room can be closed, then lines up the buttons and
 * centres the window. OnCommand ends the dialog with the id, so the ids are also the values the
 * caller has to test.
 */
#include "lobby/shell/CDlgEnquire.h"

#include "lobby/base/CWndViewItemCtrl.h"
#include "platform/mfc/AfxResource.h"

namespace {

constexpr UINT IDB_BT_ENQUIRE = 0;
constexpr int kButtonTop = 60;

}  // namespace

CDlgEnquire::CDlgEnquire(CWnd* parent) : CSkinDialog(IDD_ENQUIRE, parent) {}

void CDlgEnquire::DoDataExchange(CDataExchange* pDX) {
  CSkinDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLOSE_PLAZA, m_btClosePlaza);
  DDX_Control(pDX, IDC_CLOSE_SERVER, m_btCloseServer);
  DDX_Control(pDX, IDC_SWITCH_ACCOUNTS, m_btSwitchAccounts);
}

BOOL CDlgEnquire::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"离别是为了下一次的相逢...");
  SetWindowPos(nullptr, 0, 0, ENQUIRE_CX, ENQUIRE_CY, SWP_NOMOVE | SWP_NOZORDER);

  // If there is no tab control at all, the close-room button is disabled too.
  const CWndViewItemCtrl* tabs = CWndViewItemCtrl::GetInstance();
  // Only a room's or game's tab can be closed from here, never the plaza.
  m_btCloseServer.EnableWindow(tabs != nullptr && tabs->GetActiveItem() != 0 &&
                               tabs->GetActiveItem() != INVALID_VIEW_ITEM);

  const HINSTANCE module = AfxGetResourceHandle();
  m_btClosePlaza.SetButtonImage(IDB_BT_ENQUIRE, u"BT_ENQUIRE_PLAZA", module);
  m_btCloseServer.SetButtonImage(IDB_BT_ENQUIRE, u"BT_ENQUIRE_SERVER", module);
  m_btSwitchAccounts.SetButtonImage(IDB_BT_ENQUIRE, u"BT_ENQUIRE_SWITCH", module);
  CRect exit;
  // One measured width places all three buttons with gaps of 30. A width of 80 gives left edges of
  // 30, 140 and 250, and leaves 30 free at the right of the 360 pixel window.
  m_btClosePlaza.GetWindowRect(&exit);
  const int width = exit.Width();
  m_btSwitchAccounts.SetWindowPos(nullptr, 30, kButtonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btCloseServer.SetWindowPos(nullptr, width + 60, kButtonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btClosePlaza.SetWindowPos(nullptr, 2 * width + 90, kButtonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  // The screen is the fallback when the dialog has no owner. For an owner at left 100 and 1000
  // wide, the dialog's left edge is 100 + (1000 - 360) / 2 = 420.
  CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (CWnd* owner = GetWindow(GW_OWNER))
    owner->GetWindowRect(&area);
  SetWindowPos(nullptr, area.left + (area.Width() - ENQUIRE_CX) / 2, area.top + (area.Height() - ENQUIRE_CY) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  // FALSE keeps the dialog manager from setting the default focus.
  return FALSE;
}

BOOL CDlgEnquire::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_CLOSE_PLAZA || id == IDC_CLOSE_SERVER || id == IDC_SWITCH_ACCOUNTS)) {
    EndDialog(id);
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}
