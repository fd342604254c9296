// The main window's society window: made hidden after logon, shown by the
// society command and the society messages, emptied on account switching.

#include "lobby/services/CDlgMatchTable.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/CSocietyExchange.h"
#include "lobby/services/CSocietyMine.h"
#include "lobby/shell/CPlatformFrame.h"

namespace {

constexpr int SOCIETY_WINDOW_TOP = 5;

}  // namespace

void CPlatformFrame::SocietyDeleter::operator()(CDlgSociety* dialog) const {
  if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
}

CDlgSociety& CPlatformFrame::GetDlgSociety() {
  if (!m_pDlgSociety) m_pDlgSociety.reset(new CDlgSociety);
  return *m_pDlgSociety;
}

void CPlatformFrame::OnSocietyLogon() {
  CDlgSociety& society = GetDlgSociety();
  if (!society.m_hWnd) {
    if (!society.Create(IDD_SOCIETY, nullptr)) return;
    society.ShowWindow(SW_HIDE);
  }
  // After switching accounts the window still holds the last account's.
  society.TakeOwnSociety();
  society.QuerySocietyList();
}

void CPlatformFrame::ShowSocietyWindow() {
  CDlgSociety& society = GetDlgSociety();
  if (!society.m_hWnd) {
    if (!society.Create(IDD_SOCIETY, nullptr)) return;
    CRect window;
    society.GetWindowRect(&window);
    society.SetWindowPos(nullptr, window.left, SOCIETY_WINDOW_TOP, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  // Each opening shows the list as it is now.
  if (!society.IsWindowVisible()) society.QuerySocietyList();
  society.ShowWindow(SW_SHOW);
}

void CPlatformFrame::OnSocietyCommand() {
  ShowSocietyWindow();
  if (m_pDlgSociety && m_pDlgSociety->m_hWnd) m_pDlgSociety->QueryMySociety();
}

LRESULT CPlatformFrame::OnShowSocietyInfo(const DWORD* societyID) {
  ShowSocietyWindow();
  if (!societyID || !m_pDlgSociety || !m_pDlgSociety->m_hWnd) return 0;
  m_pDlgSociety->m_dwQuerySocietyID = *societyID;
  if (*societyID != 0) m_pDlgSociety->QuerySocietyInfo();
  return 0;
}

void CPlatformFrame::OnSocietySwitchAccount() {
  if (!m_pDlgSociety || !m_pDlgSociety->m_hWnd) return;
  m_pDlgSociety->GetSocietyList().ResetSocietyInfo();
  CSocietyMine& mine = m_pDlgSociety->GetSocietyMine();
  mine.ResetSocietyInfo();
  mine.GetMemberListCtrl().DeleteAllDataItems();
  mine.GetApplyListCtrl().DeleteAllDataItems();
  mine.GetFundListCtrl().DeleteAllDataItems();
  // Nothing of the last account's exchange matches stays on the page.
  CSocietyExchange& exchange = m_pDlgSociety->GetSocietyExchange();
  exchange.ResetExchangeInfo();
  exchange.GetExchangeListCtrl().DeleteAllDataItems();
  exchange.UpdateItemView();
}

bool CPlatformFrame::OnSocietyMessage(UINT message, WPARAM, LRESULT& result) {
  if (message != WM_SHOW_SOCIETY_EXCHANGE && message != WM_SHOW_SOCIETY_CHALLENGE) return false;
  ShowSocietyWindow();
  if (m_pDlgSociety && m_pDlgSociety->m_hWnd) {
    if (message == WM_SHOW_SOCIETY_EXCHANGE) m_pDlgSociety->ShowExchangePage();
    else m_pDlgSociety->ShowChallengePage();
  }
  result = 0;
  return true;
}
