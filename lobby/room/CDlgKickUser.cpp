/*
 * Shows m_strMessage for editing and stores the text back only on OK, so a cancel leaves the
 * member unchanged; an empty text is accepted.
 */
#include "lobby/room/CDlgKickUser.h"

CDlgKickUser::CDlgKickUser(CWnd* parent) : CSkinDialog(IDD_KICK_USER, parent) {}

CDlgKickUser::~CDlgKickUser() = default;

BOOL CDlgKickUser::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"提示");
  m_btOK.SubclassDlgItem(IDOK, this);
  m_btCancel.SubclassDlgItem(IDCANCEL, this);
  SetDlgItemText(IDC_KICK_MESSAGE, m_strMessage);
  return TRUE;
}

void CDlgKickUser::OnOK() {
  GetDlgItemText(IDC_KICK_MESSAGE, m_strMessage);
  EndDialog(IDOK);
}
