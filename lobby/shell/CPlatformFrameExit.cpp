#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

// The frame's exit dialog.

INT_PTR CPlatformFrame::AskExit() {
  CDlgEnquire enquire(this);
  return enquire.DoModal();
}

bool CPlatformFrame::ConfirmExit() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const DWORD userID = info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
  if (userID == 0 || m_pMissionLogon->IsMissionActive())
    return true;
  switch (AskExit()) {
  case IDCANCEL:
    return false;
  case CDlgEnquire::IDC_CLOSE_SERVER:
    if (m_WndViewItemCtrl.GetActiveItem() != 0 && m_Rooms.Current() != nullptr)
      m_Rooms.Delete(m_Rooms.Current());
    return false;
  case CDlgEnquire::IDC_SWITCH_ACCOUNTS:
    PostMessage(WM_COMMAND, CMD_SWITCH_ACCOUNT, 0);
    return false;
  default:
    return true;
  }
}
