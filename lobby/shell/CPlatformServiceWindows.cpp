/*
 * Makes the rank list and the mailbox on demand. A window is created only while its handle is
 * null, so a failed Create shows nothing and is tried again at the next call.
 */
#include "lobby/shell/CPlatformServiceWindows.h"

void CPlatformServiceWindows::ShowRankList() {
  if (m_DlgRankList.m_hWnd == nullptr && !m_DlgRankList.Create(IDD_DLG_RANK_LIST, nullptr))
    return;
  m_DlgRankList.ShowWindow(SW_SHOW);
}

void CPlatformServiceWindows::OnMailLogon() {
  if (m_DlgMail.m_hWnd == nullptr && !m_DlgMail.Create(IDD_DLG_MAIL, nullptr))
    return;
  m_DlgMail.ResetMailView();
  m_DlgMail.QueryMailList();
  m_DlgMail.ShowWindow(SW_HIDE);
}

void CPlatformServiceWindows::ShowMailBox() {
  if (m_DlgMail.m_hWnd == nullptr && !m_DlgMail.Create(IDD_DLG_MAIL, nullptr))
    return;
  m_DlgMail.RefreshMailBox();
  m_DlgMail.ShowWindow(SW_SHOW);
}
