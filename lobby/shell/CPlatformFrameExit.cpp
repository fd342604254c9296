/*
 * Decides whether the main window may close. OnClose can be stopped at a room where the own user
 * is playing or by ConfirmExit, and it starts the teardown only after both agree. ConfirmExit also
 * carries out the two exit-dialog choices that keep the window open.
 */
#include "lobby/room/CServerViewItem.h"
#include "lobby/shell/CDlgEnquire.h"
#include "lobby/shell/CMissionLogon.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"

// Closing the main window: the questions while the own user plays, the
// exit dialog after logon, then the rooms, the tray icon and the hot keys go.

INT_PTR CPlatformFrame::AskExit() {
  CDlgEnquire enquire(this);
  return enquire.DoModal();
}

bool CPlatformFrame::ConfirmExit() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  const DWORD userID = info != nullptr ? info->GetGlobalUserData()->dwUserID : 0;
  // With user ID 0 or a logon still running, the window closes without the dialog.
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
    // Posted, so the account switch runs after OnClose has returned, not inside it.
    PostMessage(WM_COMMAND, CMD_SWITCH_ACCOUNT, 0);
    return false;
  default:
    return true;
  }
}

void CPlatformFrame::OnClose() {
  // Asks once for each room with a game running; one refusal ends the closing.
  for (int i = 0; i < m_Rooms.Count(); ++i) {
    IClientUserItem* me = m_Rooms.At(i)->GetMeUserItem();
    if (me != nullptr && me->GetUserStatus() == US_PLAYING &&
        AskQuestion(u"您正在游戏中，确实要强行退出吗？", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
  }
  if (!ConfirmExit())
    return;
  m_Rooms.DeleteAll();
  m_Tray.Hide();
  m_HotKeys.Unregister();
  DestroyWindow();
}
