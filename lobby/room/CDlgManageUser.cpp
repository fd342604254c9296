/*
 * Runs a modeless window that asks for a message and sends it with the kick command through the
 * panel host. SetMasterRight should come before CreatePanel, because the buttons take their
 * enabled state from the rights once, in OnInitDialog. KickAllUsers tests the right again, so a
 * later change still counts while the window is open.
 */
#include "lobby/room/CDlgManageUser.h"

#include <vector>

#include "lobby/room/CDlgKickUser.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"

CDlgManageUser::CDlgManageUser() : CSkinDialog(IDD_MANAGE_USER) {}

CDlgManageUser::~CDlgManageUser() = default;

void CDlgManageUser::SetMasterRight(DWORD masterRight) { m_dwMasterRight = masterRight; }

BOOL CDlgManageUser::CreatePanel(IRoomPanelHost* host, CWnd* room) {
  m_pHost = host;
  return Create(IDD_MANAGE_USER, room);
}

BOOL CDlgManageUser::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowText(u"用户管理：");
  m_btKickAll.SubclassDlgItem(IDC_KICK_ALL_USERS, this);
  m_btDismiss.SubclassDlgItem(IDC_DISMISS_GAME, this);
  m_btAddress.SubclassDlgItem(IDC_USER_ADDRESS, this);
  m_btKickAll.EnableWindow((m_dwMasterRight & MASTER_RIGHT_KICK) != 0);
  m_btDismiss.EnableWindow((m_dwMasterRight & MASTER_RIGHT_DISMISS) != 0);
  m_btAddress.EnableWindow((m_dwMasterRight & MASTER_RIGHT_ADDRESS) != 0);
  // Only the kick is offered.
  m_btDismiss.ShowWindow(SW_HIDE);
  m_btAddress.ShowWindow(SW_HIDE);
  return TRUE;
}

void CDlgManageUser::KickAllUsers() {
  if ((m_dwMasterRight & MASTER_RIGHT_KICK) == 0 || m_pHost == nullptr)
    return;
  CDlgKickUser kick(this);
  if (kick.DoModal() != IDOK)
    return;
  // The text is cut before the terminator is added, so at most KICK_MESSAGE_CHARS + 1 characters
  // are sent. The size is in bytes: 5 characters give (5 + 1) * 2 = 12.
  const CString message = kick.m_strMessage.Left(KICK_MESSAGE_CHARS);
  std::vector<WCHAR> text(message.GetString(), message.GetString() + message.GetLength());
  text.push_back(0);
  m_pHost->SendPanelData(MDM_GR_MANAGE, SUB_GR_KICK_ALL_USERS, text.data(), WORD(text.size() * sizeof(WCHAR)));
}

BOOL CDlgManageUser::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
  case IDC_KICK_ALL_USERS: KickAllUsers(); return TRUE;
  case IDC_DISMISS_GAME:
  // Commands of the two hidden buttons are consumed without effect.
  case IDC_USER_ADDRESS: return TRUE;
  default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}
