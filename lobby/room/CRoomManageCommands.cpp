// The administration commands the room sends.

#include "lobby/room/CRoomManageCommands.h"

#include <cstring>

#include "game/CChessBoard.h"
#include "game/CDlgPublishGame.h"
#include "lobby/room/CDlgIssueMessage.h"
#include "lobby/room/CDlgManageUser.h"
#include "lobby/room/CRoomManageAnswers.h"
#include "lobby/room/CRoomUserMenu.h"
#include "lobby/room/CTableViewFrame.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/win32/WinTime.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"

// Tries the commands with an action of their own first, then the table of right toggles. False
// tells the caller that the id belongs to neither group.
bool CRoomManageCommands::OnManageCommand(UINT id) {
  switch (id) {
  case IDM_SYSTEM_MESSAGE_MANAGE: OnIssueMessage(); return true;
  case IDM_ROOM_MANAGE: OnRoomOptions(); return true;
  case IDM_PLAYER_MANAGE: OnManageUsers(); return true;
  case IDM_CANCEL_TABLE_GAME: OnCancelTable(); return true;
  case IDM_CANCEL_ALL_GAMES: OnCancelAllGames(); return true;
  case IDM_LEFTOVER_BETS: OnSettleLeftoverBets(); return true;
  case IDM_PUBLISH_MANAGE: OnPublishGame(); return true;
  case IDM_ADD_QUICK_MATCH: OnAddRapidMatch(); return true;
  // Both restarts share one method and differ only in the sub code they send.
  case IDM_RESTART_CHALLENGE: OnRestartSocietyMatch(SUB_GR_RESTART_CHALLENGE); return true;
  case IDM_RESTART_EXCHANGE: OnRestartSocietyMatch(SUB_GR_RESTART_EXCHANGE); return true;
  default: break;
  }
  struct tagRightToggle {
    UINT id;
    BYTE right;
    bool forbid;
  };
  // Each right has one id that forbids it and one that allows it. IDM_FORBID_WHISPER, for example,
  // finds right 3 with forbid true, and the record then carries 3 and 1; IDM_ALLOW_WHISPER sends 3
  // and 0.
  static constexpr tagRightToggle kToggles[] = {
      {IDM_FORBID_HALL_CHAT, 1, true}, {IDM_ALLOW_HALL_CHAT, 1, false}, {IDM_FORBID_GAME_CHAT, 2, true},
      {IDM_ALLOW_GAME_CHAT, 2, false}, {IDM_FORBID_WHISPER, 3, true},   {IDM_ALLOW_WHISPER, 3, false},
      {IDM_FORBID_PLAY, 4, true},      {IDM_ALLOW_PLAY, 4, false},      {IDM_FORBID_LOOKON, 5, true},
      {IDM_ALLOW_LOOKON, 5, false}};
  for (const tagRightToggle& toggle : kToggles) {
    if (toggle.id == id) {
      SetMenuUserRight(toggle.right, toggle.forbid);
      return true;
    }
  }
  return false;
}

void CRoomManageCommands::SetMenuUserRight(BYTE right, bool forbid) {
  // The list can be empty when the command arrives, and GetAt(0) needs at least one user.
  if (m_MenuUsers.m_nElementCount == 0)
    return;
  const tagSetUserRight record{m_MenuUsers.GetAt(0)->GetUserID(), right, BYTE(forbid ? 1 : 0)};
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_SET_USER_RIGHT, &record, sizeof record);
}

void CRoomManageCommands::OnPublishGame() {
  // The current resource handle is kept here and put back straight after the dialog, ahead of the
  // test for cancelling, so both outcomes leave it as it was.
  const HINSTANCE own = AfxGetResourceHandle();
  UseStonewickResources();
  CDlgPublishGame dialog;
  const INT_PTR result = dialog.DoModal();
  AfxSetResourceHandle(own);
  if (result != IDOK)
    return;
  tagPublishGame record{};
  std::memcpy(record.szBlackName, dialog.m_szBlackName, sizeof record.szBlackName);
  std::memcpy(record.szWhiteName, dialog.m_szWhiteName, sizeof record.szWhiteName);
  record.cbBlackNation = dialog.m_cbBlackNation;
  record.cbWhiteNation = dialog.m_cbWhiteNation;
  record.cbBlackProvince = dialog.m_cbBlackProvince;
  record.cbWhiteProvince = dialog.m_cbWhiteProvince;
  std::memcpy(record.szDescription, dialog.m_szDescription, sizeof record.szDescription);
  record.cbGameMode = dialog.m_cbGameMode;
  record.cbRuleType = dialog.m_cbRuleType;
  // Hours and minutes are joined into minutes: 1 hour and 30 minutes are sent as 90. The betting
  // time is built the same way.
  record.wGameMinutes = WORD(dialog.m_wGameHours * 60 + dialog.m_wGameMinutes);
  record.wBetMinutes = WORD(dialog.m_wBetHours * 60 + dialog.m_wBetMinutes);
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, &record, sizeof record);
}

namespace {

// New matches cannot be added in minutes 57 to 59 of an hour.
bool RefusedLateInTheHour(const SYSTEMTIME& now) {
  if (now.wMinute < 57)
    return false;
  CInformation information;
  information.ShowMessageBox(u"57-59分不能添加新比赛!", MB_ICONINFORMATION, 60);
  return true;
}

// A number from the number dialog; false when cancelled.
bool AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT initial, WORD& value) {
  CDlgNumberEdit number;
  number.InitInfo(prompt, minimum, maximum, initial, false);
  const INT_PTR result = number.DoModal();
  // The dialog's result is the number itself, and one below the minimum counts as cancelled. With
  // a minimum of 0, zero is a valid answer and only a negative result cancels.
  if (result < INT_PTR(minimum))
    return false;
  value = WORD(result);
  return true;
}

}  // namespace

void CRoomManageCommands::OnAddRapidMatch() {
  SYSTEMTIME now{};
  // The clock is read once, before the questions, so the hour and minute in the record are those
  // at which the command was started, not those of the last answer.
  GetLocalTime(&now);
  if (RefusedLateInTheHour(now))
    return;
  WORD mainMinutes = 0, rule = 0, startHour = 0, startMinute = 0;
  // The questions stop at the first one cancelled, and then nothing is sent. The start hour is
  // offered as the current hour and the start minute as 30.
  if (!AskNumber(u"比赛主时限(分钟)", 1, 30, 10, mainMinutes) || !AskNumber(u"规则", 0, 9, 0, rule) ||
      !AskNumber(u"开始时刻0-23时", 0, 23, now.wHour, startHour) ||
      !AskNumber(u"开始时刻0-59分", 0, 59, 30, startMinute))
    return;
  tagAddRapidMatch record{};
  // The user ID is 0 while the own user has not entered the room.
  record.dwUserID = m_Room.GetMeUserItem() != nullptr ? m_Room.GetMeUserItem()->GetUserID() : 0;
  record.wHour = now.wHour;
  // RefusedLateInTheHour lets minutes 0 to 56 through, so the sum is at most 57 and never runs
  // over into the next hour.
  record.wMinute = WORD(now.wMinute + 1);
  record.wStartHour = startHour;
  record.wStartMinute = startMinute;
  record.wMainMinutes = mainMinutes;
  record.cbRule = BYTE(rule);
  m_Room.SendSocketData(MDM_GR_MATCH, SUB_GR_ADD_RAPID_MATCH, &record, sizeof record);
}

void CRoomManageCommands::OnRestartSocietyMatch(WORD sub) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (RefusedLateInTheHour(now))
    return;
  m_Room.SendSocketData(MDM_GR_MATCH, sub, nullptr, 0);
}

void CRoomManageCommands::OnIssueMessage() {
  // The master right is tested before the dialog opens, so a user without it sees nothing happen.
  if ((m_Room.GetMasterRight() & MASTER_RIGHT_ISSUE_MESSAGE) == 0)
    return;
  CDlgIssueMessage dialog(&m_Window);
  if (dialog.DoModal() != IDOK)
    return;
  // Kept in a local so that the bytes stay alive until the send has returned.
  const std::vector<BYTE> record = dialog.BuildMessageRecord();
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_SYSTEM_MESSAGE_SEND, record.data(), WORD(record.size()));
}

void CRoomManageCommands::OnRoomOptions() {
  if ((m_Room.GetMasterRight() & MASTER_RIGHT_ROOM_OPTIONS) == 0)
    return;
  m_Answers.RunRoomOptions(&m_Host, &m_Window);
}

void CRoomManageCommands::OnManageUsers() {
  if ((m_Room.GetMasterRight() & MASTER_RIGHT_KICK) == 0)
    return;
  // Set on each opening, because the panel is kept between uses and the rights may have changed
  // since the last one.
  m_UsersPanel.SetMasterRight(m_Room.GetMasterRight());
  // The window is created only while it has no handle; if that fails, the command ends without
  // showing anything.
  if (m_UsersPanel.GetSafeHwnd() == nullptr && !m_UsersPanel.CreatePanel(&m_Host, &m_Window))
    return;
  m_UsersPanel.ShowWindow(SW_SHOW);
  // Position and size are left alone; a null insert-after handle means the top, so a panel already
  // open behind other windows comes to the front.
  m_UsersPanel.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CRoomManageCommands::OnCancelTable() {
  CDlgNumberEdit number;
  number.InitInfo(u"输入要取消的桌号", 1, m_Tables.GetTableCount(), 1, false);
  const INT_PTR table = number.DoModal();
  if (table < 1)
    return;
  // Tables are entered from 1 but sent counted from 0, so an input of 5 cancels table 4 of the
  // record's count.
  const WORD cancelled = WORD(table - 1);
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_CANCEL_TABLE_GAME, &cancelled, sizeof cancelled);
}

void CRoomManageCommands::OnCancelAllGames() {
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_CANCEL_ALL_GAMES, nullptr, 0);
}

void CRoomManageCommands::OnSettleLeftoverBets() {
  m_Room.SendSocketData(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS, nullptr, 0);
}
