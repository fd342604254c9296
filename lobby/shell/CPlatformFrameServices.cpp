// The main window's part in the lobby services: the current room's store,
// the rank list window and the mailbox.

#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CPlatformFrame.h"

LRESULT CPlatformFrame::OnUseProperty(const WORD* propertyID, const WORD* count) {
  if (propertyID == nullptr || count == nullptr || m_pServerViewItem == nullptr)
    return 0;
  // Only a store window that already exists is updated; this does not create one.
  CDlgStore& store = m_pServerViewItem->GetDlgStore();
  if (store.m_hWnd != nullptr)
    store.DecreaseProperty(*propertyID, *count);
  return 0;
}

void CPlatformFrame::ShowRankList() {
  // The window is made on first use and kept. If Create fails nothing is shown, and the next call
  // tries again.
  if (m_DlgRankList.m_hWnd == nullptr && !m_DlgRankList.Create(IDD_DLG_RANK_LIST, nullptr))
    return;
  m_DlgRankList.ShowWindow(SW_SHOW);
}

// Prepares the mailbox without showing it, so the list is already requested when ShowMailBox opens
// the window.
void CPlatformFrame::OnMailLogon() {
  if (m_DlgMail.m_hWnd == nullptr && !m_DlgMail.Create(IDD_DLG_MAIL, nullptr))
    return;
  // The reset comes before the query, so it cannot clear what the query brings in.
  m_DlgMail.ResetMailView();
  m_DlgMail.QueryMailList();
  m_DlgMail.ShowWindow(SW_HIDE);
}

void CPlatformFrame::ShowMailBox() {
  // Creates the window itself, so it does not depend on OnMailLogon having succeeded.
  if (m_DlgMail.m_hWnd == nullptr && !m_DlgMail.Create(IDD_DLG_MAIL, nullptr))
    return;
  m_DlgMail.RefreshMailBox();
  m_DlgMail.ShowWindow(SW_SHOW);
}

LRESULT CPlatformFrame::OnNewMailNotify() {
  if (AskQuestion(u"您有未读邮件消息,现在就查看吗?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 1;
  // The own-user panel's mail command.
  if (m_WndUserInfoCtrl.m_hWnd != nullptr)
    m_WndUserInfoCtrl.SendMessage(WM_COMMAND, CWndUserInfoCtrl::IDC_USER_INFO_3, 0);
  else
    ShowMailBox();
  return 1;
}
