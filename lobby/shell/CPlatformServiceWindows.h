#pragma once
// The main window's lobby service windows: the rank list window, made at
// the first command that shows it, and the mailbox, made hidden at logon.

#include "lobby/services/CDlgMail.h"
#include "lobby/services/CDlgRankList.h"

class CPlatformServiceWindows {
public:
  CDlgRankList& RankList() { return m_DlgRankList; }
  CDlgMail& Mail() { return m_DlgMail; }
  void ShowRankList();
  // At logon the mailbox reads the mail list, hidden.
  void OnMailLogon();
  // The mailbox, made hidden when missing, refreshed and shown.
  void ShowMailBox();

private:
  CDlgRankList m_DlgRankList;
  CDlgMail m_DlgMail;
};
