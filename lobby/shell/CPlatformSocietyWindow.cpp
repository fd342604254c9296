#include "lobby/shell/CPlatformSocietyWindow.h"

#include "lobby/services/CDlgMatchTable.h"
#include "lobby/services/CDlgSociety.h"
#include "lobby/services/CSocietyExchange.h"
#include "lobby/services/CSocietyMine.h"

namespace {

constexpr int SOCIETY_WINDOW_TOP = 5;

}  // namespace

void CPlatformSocietyWindow::SocietyDeleter::operator()(CDlgSociety* dialog) const {
  if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
}

CDlgSociety& CPlatformSocietyWindow::Dialog() {
  if (!m_pDialog) m_pDialog.reset(new CDlgSociety);
  return *m_pDialog;
}

void CPlatformSocietyWindow::OnLogon() {
  CDlgSociety& society = Dialog();
  if (!society.m_hWnd) {
    if (!society.Create(IDD_SOCIETY, nullptr)) return;
    society.ShowWindow(SW_HIDE);
  }
  // After switching accounts the window still holds the last account's.
  society.TakeOwnSociety();
  society.QuerySocietyList();
}

void CPlatformSocietyWindow::Show() {
  CDlgSociety& society = Dialog();
  if (!society.m_hWnd) {
    if (!society.Create(IDD_SOCIETY, nullptr)) return;
    CRect window;
    society.GetWindowRect(&window);
    society.SetWindowPos(nullptr, window.left, SOCIETY_WINDOW_TOP, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  // Each opening shows the list as it is now; asked again while open, the
  // page shown asks for its data again: the service tells no open page
  // what changed.
  if (!society.IsWindowVisible()) {
    society.QuerySocietyList();
  } else if (CSocietyItem* page = society.GetSocietyBar().GetActiveItem()) {
    page->QueryItemData();
  }
  society.ShowWindow(SW_SHOW);
}

void CPlatformSocietyWindow::OnCommand() {
  Show();
  if (m_pDialog && m_pDialog->m_hWnd) m_pDialog->QueryMySociety();
}

LRESULT CPlatformSocietyWindow::OnShowSocietyInfo(const DWORD* societyID) {
  Show();
  if (!societyID || !m_pDialog || !m_pDialog->m_hWnd) return 0;
  m_pDialog->m_dwQuerySocietyID = *societyID;
  if (*societyID != 0) m_pDialog->QuerySocietyInfo();
  return 0;
}

void CPlatformSocietyWindow::OnSwitchAccount() {
  if (!m_pDialog || !m_pDialog->m_hWnd) return;
  m_pDialog->GetSocietyList().ResetSocietyInfo();
  CSocietyMine& mine = m_pDialog->GetSocietyMine();
  mine.ResetSocietyInfo();
  // Nothing of the last account's exchange matches stays on the page.
  CSocietyExchange& exchange = m_pDialog->GetSocietyExchange();
  exchange.ResetExchangeInfo();
  exchange.GetExchangeListCtrl().DeleteAllDataItems();
  exchange.UpdateItemView();
}

bool CPlatformSocietyWindow::OnMessage(UINT message, LRESULT& result) {
  if (message != WM_SHOW_SOCIETY_EXCHANGE && message != WM_SHOW_SOCIETY_CHALLENGE) return false;
  Show();
  if (m_pDialog && m_pDialog->m_hWnd) {
    if (message == WM_SHOW_SOCIETY_EXCHANGE) m_pDialog->ShowExchangePage();
    else m_pDialog->ShowChallengePage();
  }
  result = 0;
  return true;
}
