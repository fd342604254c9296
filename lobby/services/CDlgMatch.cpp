/*
 * Drives the match panel: it asks the logon server about a match over a short mission connection,
 * keeps the answers and shows them on the panel's pages and buttons. A user action captures a
 * request record and activates the mission; the record goes out once the connection stands, and
 * the reply handlers then chain further requests on the same link. Match details lead to the
 * player list, and for a rapid match listed in the room view the player list leads to the bracket
 * table. Only at the end of that chain are the pages redrawn and the mission concluded. Flowers
 * and manager decisions take another path, through the socket of the room view.
 */
#include "lobby/services/CDlgMatch.h"

#include <cstring>
#include <utility>

#include "lobby/base/ServiceMission.h"
#include "lobby/services/CDlgMatchManager.h"
#include "lobby/services/CMatchListCtrl.h"
#include "lobby/services/IServiceHost.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/rosterly/IClientUserItem.h"
#include "lobby/base/FixedText.h"
#include "protocol/GameListRecords.h"
#include "protocol/GameServerRecords.h"

namespace {

constexpr int PANEL_WIDTH = 1086;
constexpr int PANEL_HEIGHT = 726;
constexpr int BAR_WIDTH = 150;
constexpr int BAR_HEIGHT = 650;
constexpr WORD MATCH_LIST_COUNT = 10;
constexpr UINT TIMEOUT_SECONDS = 30;
constexpr UINT FAILURE_SECONDS = 20;
constexpr UINT REWARD_FAILURE_SECONDS = 60;

} // namespace

// The pages and the mission manager hold a pointer back to this panel, so they are wired up here,
// before a window exists or a request can start.
CDlgMatch::CDlgMatch() : CSkinDialog(IDD_DLG_MATCH) {
  m_DlgMatchInfo.SetMatchPanel(this);
  m_DlgMatchTable.SetMatchPanel(this);
  m_MissionManager.InsertMissionItem(this);
}

// The window is destroyed while the pages and buttons still exist as members; by the time the base
// destructor runs they are gone.
CDlgMatch::~CDlgMatch() {
  if (m_hWnd != nullptr)
    DestroyWindow();
}

// The place indexes the table directly, so it must lie in 0 to MATCH_PLACE_COUNT - 1, as the
// results of SearchBracketPlace other than -1 do.
CString CDlgMatch::GetPlaceNickName(int place) const {
  return FixedText(m_szPlaceNickName[place], MATCH_NICKNAME_LENGTH);
}

// Returns the lowest place the user holds, or -1. Empty places store the ID 0, so pass a real user
// ID: 0 would find the first empty place.
int CDlgMatch::SearchBracketPlace(DWORD userID) const {
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place)
    if (m_dwPlaceUserID[place] == userID)
      return place;
  return -1;
}

// Requests.

void CDlgMatch::QueryMatchList() { ActivateRequest(SUB_GP_MATCH_LIST); }

// The ID is stored first because ActivateRequest builds its record from m_MatchInfo. The flag lets
// OnMatchDetails open the manager form for this query; the refresh button calls ActivateRequest
// directly and so leaves the flag alone.
void CDlgMatch::QueryMatchInfo(DWORD matchID) {
  m_MatchInfo.dwMatchID = matchID;
  m_bManagerFormAsked = true;
  ActivateRequest(SUB_GP_MATCH_INFO);
}

void CDlgMatch::ActivateRequest(WORD requestCode) {
  m_wRequestCode = requestCode;
  // The record is built now, from the match of this moment.
  m_Requests.Begin(requestCode);
  switch (requestCode) {
    // The rows are removed before asking, because OnMatchList only adds rows and would otherwise
    // append to the old ones.
    case SUB_GP_MATCH_LIST: {
      if (m_pServerViewItem != nullptr)
        m_pServerViewItem->GetMatchListCtrl().DeleteAllDataItems();
      const tagMatchListRequest request{GetOwnUserID(), MATCH_LIST_COUNT};
      m_Requests.Capture(SUB_GP_MATCH_LIST, &request, sizeof request);
      break;
    }
    // These requests share one record, the match and the asking user, and differ only in the sub
    // command.
    case SUB_GP_MATCH_INFO:
    case SUB_GP_MATCH_PLAYERS:
    case SUB_GP_MATCH_SIGN_UP:
    case SUB_GP_MATCH_QUIT:
    case SUB_GP_MATCH_REWARD: {
      const tagMatchRequest request{m_MatchInfo.dwMatchID, GetOwnUserID()};
      m_Requests.Capture(requestCode, &request, sizeof request);
      break;
    }
    default:
      break;
  }
  StartMission();
}

// If the mission cannot be activated, the captured request is dropped rather than kept for some
// later connection.
void CDlgMatch::StartMission() {
  if (!ServiceMission::Activate(m_MissionManager, this))
    m_Requests.Clear();
}

DWORD CDlgMatch::GetOwnUserID() const {
  const tagGlobalUserData* user = ServiceMission::OwnUser();
  return user != nullptr ? user->dwUserID : 0;
}

// For follow-up requests from reply handlers, while the link is still open: the record is captured
// and sent at once, without activating the mission again as ActivateRequest does.
void CDlgMatch::SendMatchRequest(WORD sub, DWORD matchID) {
  m_wRequestCode = sub;
  const tagMatchRequest request{matchID, GetOwnUserID()};
  m_Requests.Capture(sub, &request, sizeof request);
  m_Requests.SendWaiting(m_MissionManager, MDM_GP_MATCH);
}

void CDlgMatch::SendFlowers(DWORD receiverID, BYTE count) {
  if (m_pServerViewItem == nullptr)
    return;
  const IClientUserItem* me = m_pServerViewItem->GetMeUserItem();
  const LONGLONG silver = me != nullptr ? me->GetUserSilver() : 0;
  // A flower costs 100 silver, so 5 flowers need 500 and a user with 499 is turned away. A missing
  // user counts as having 0 silver.
  if (silver < LONGLONG(count) * 100) {
    ShowMatchMessage(u"您的银两不足!", MB_ICONERROR, 0);
    return;
  }
  // The null test still matters after the silver check: with a count of 0, a missing user passes
  // it, since 0 is not less than 0. Flowers to oneself are dropped without a message.
  if (me == nullptr || receiverID == me->GetUserID())
    return;
  const tagMatchFlower flower{m_MatchInfo.dwMatchID, me->GetUserID(), receiverID, count, 0};
  m_pServerViewItem->SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER, &flower, sizeof flower);
}

// Mission events.

bool CDlgMatch::OnMissionConnected(INT nErrorCode) {
  // A failed connection is first tried again through the manager. Only when that is refused are
  // the requests dropped and the user told.
  if (nErrorCode != 0) {
    if (!m_MissionManager.AvtiveMissionItem(this, true)) {
      m_Requests.Clear();
      ShowMatchMessage(u"连接服务器超时，请稍后再次重试！", MB_ICONERROR, TIMEOUT_SECONDS);
    }
    return true;
  }
  m_Requests.SendWaiting(m_MissionManager, MDM_GP_MATCH);
  return true;
}

bool CDlgMatch::OnMissionClosed(BYTE cbShutReason) {
  // A close that follows from concluding the mission is expected, so nothing is sent again and no
  // message appears.
  if (cbShutReason == MISSION_CLOSED_CONCLUDE)
    return true;
  // Requeue has to come before the new activation, because OnMissionConnected sends whatever is
  // waiting at that moment.
  m_Requests.Requeue();
  if (!m_MissionManager.AvtiveMissionItem(this, true)) {
    m_Requests.Clear();
    ServiceMission::ShowLinkBroken(*this, &CDlgMatch::ShowMatchMessage);
  }
  return true;
}

bool CDlgMatch::OnMissionData(DWORD dwCommand, const void* pData, WORD wDataSize) {
  if (LOWORD(dwCommand) != MDM_GP_MATCH)
    return true;
  // Any reply under this main command counts as an answer, even one whose size a handler then
  // rejects.
  m_Requests.Answered();
  const BYTE* data = static_cast<const BYTE*>(pData);
  if (wDataSize > 0 && data == nullptr)
    return false;
  switch (HIWORD(dwCommand)) {
    case SUB_GP_MATCH_LIST:
      return OnMatchList(data, wDataSize);
    case SUB_GP_MATCH_INFO:
      return OnMatchDetails(data, wDataSize);
    case SUB_GP_MATCH_PLAYERS:
      return OnPlayerList(data, wDataSize);
    case SUB_GP_MATCH_SIGN_UP:
      return OnSignUpResult(data, wDataSize);
    case SUB_GP_MATCH_FAILURE:
      OnFailureText(data, wDataSize, FAILURE_SECONDS);
      return true;
    case SUB_GP_MATCH_QUIT:
      return OnQuitResult();
    case SUB_GP_MATCH_TABLE:
      return OnMatchTable(data, wDataSize);
    case SUB_GP_MATCH_FINISH:
      ConcludeMission();
      return true;
    case SUB_GP_MATCH_PLAYERS_END:
      return OnPlayerListEnd(data, wDataSize);
    case SUB_GP_MATCH_REWARD_GRANTED:
      return OnRewardGranted(data, wDataSize);
    case SUB_GP_MATCH_REWARD_FAILURE:
      OnFailureText(data, wDataSize, REWARD_FAILURE_SECONDS);
      return true;
    default:
      return true;
  }
}

void CDlgMatch::ConcludeMission() { m_MissionManager.ConcludeMissionItem(this, false); }

// The mission ends whether or not the reply carries a text; an empty text only means that no box
// is shown.
void CDlgMatch::OnFailureText(const BYTE* data, WORD size, UINT seconds) {
  const CString text = ServiceMission::ReplyText(data, size, 0);
  if (!text.IsEmpty())
    ShowMatchMessage(text, MB_ICONERROR, seconds);
  ConcludeMission();
}

// Replies.

bool CDlgMatch::OnMatchList(const BYTE* data, WORD size) {
  // A packet must hold whole records; an empty one is accepted and adds no rows. The mission is
  // not concluded here but on SUB_GP_MATCH_FINISH.
  if (size % sizeof(tagMatchListItem) != 0 || m_pServerViewItem == nullptr)
    return false;
  CMatchListCtrl& list = m_pServerViewItem->GetMatchListCtrl();
  for (WORD offset = 0; offset < size; offset += sizeof(tagMatchListItem)) {
    tagMatchListItem item = ReadMatchRecord<tagMatchListItem>(data + offset);
    list.InsertMatchItem(&item);
  }
  return true;
}

bool CDlgMatch::OnMatchDetails(const BYTE* data, WORD size) {
  if (size != sizeof(tagMatchInfo))
    return false;
  const tagMatchInfo info = ReadMatchRecord<tagMatchInfo>(data);
  if (m_pServerViewItem != nullptr) {
    // The list keeps the row's own room.
    const tagMatchListItem item = MatchListItemOf(info);
    m_pServerViewItem->GetMatchListCtrl().UpdateMatchItem(&item);
  }
  m_MatchInfo = info;
  // OnPlayerList appends, so the players of the former match must go before the new list is asked
  // for.
  m_PlayerList.RemoveAll();
  // Sent before the manager form can open, since DoModal below does not return until the form is
  // closed and would hold the request back.
  SendMatchRequest(SUB_GP_MATCH_PLAYERS, m_MatchInfo.dwMatchID);

  // Reading the flag also clears it, so one query opens the form at most once. The form is only
  // for users with a master order of 4 or more.
  const bool picked = std::exchange(m_bManagerFormAsked, false);
  IClientUserItem* me = m_pServerViewItem != nullptr ? m_pServerViewItem->GetMeUserItem() : nullptr;
  if (!picked || me == nullptr || me->GetMasterOrder() < 4)
    return true;
  // The form edits a copy, which leaves m_MatchInfo as the server sent it.
  tagMatchInfo record = m_MatchInfo;
  const int result = RunMatchManager(record);
  SendManagerDecision(result, record);
  return true;
}

// The record goes in as the form's starting values and comes back with the form's contents,
// whichever way the form was closed.
int CDlgMatch::RunMatchManager(tagMatchInfo& record) {
  CDlgMatchManager form(this);
  form.SetMatchInfo(record, 0);
  const int result = int(form.DoModal());
  record = form.GetMatchInfo();
  return result;
}

void CDlgMatch::SendManagerDecision(int result, const tagMatchInfo& record) {
  // The form may have ended the room.
  if (m_pServerViewItem == nullptr || m_pServerViewItem->GetMeUserItem() == nullptr)
    return;
  const DWORD ownID = m_pServerViewItem->GetMeUserItem()->GetUserID();
  switch (result) {
    case MATCH_FORM_MODIFY: {
      const tagMatchManageRequest request{ownID, record};
      m_pServerViewItem->SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_MODIFY, &request, sizeof request);
      break;
    }
    case MATCH_FORM_CANCEL: {
      const tagMatchCancelRequest request{ownID, record.dwMatchID};
      m_pServerViewItem->SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_CANCEL, &request, sizeof request);
      break;
    }
    // Both room commands use the same request; its last byte is 1 to set the room and 0 to clear
    // it.
    case MATCH_FORM_SET_ROOM:
    case MATCH_FORM_CLEAR_ROOM: {
      const tagMatchRoomRequest request{record, BYTE(result == MATCH_FORM_SET_ROOM ? 1 : 0)};
      m_pServerViewItem->SendSocketData(MDM_GR_MATCH, SUB_GR_MATCH_ROOM, &request, sizeof request);
      break;
    }
    // Any other way of closing the form sends nothing.
    default:
      break;
  }
}

bool CDlgMatch::OnPlayerList(const BYTE* data, WORD size) {
  // The packet is a DWORD followed by whole player records, so 4 bytes alone mean no players. The
  // lower bound is tested first because the subtraction is unsigned: a size of 2 would wrap to a
  // huge number instead of giving -2.
  if (size < sizeof(DWORD) || (size - sizeof(DWORD)) % sizeof(tagMatchPlayerListItem) != 0)
    return false;
  IClientUserItem* me = m_pServerViewItem != nullptr ? m_pServerViewItem->GetMeUserItem() : nullptr;
  // Without a room view the former master order is kept; with a view but no user in it, the order
  // falls to 0.
  if (m_pServerViewItem != nullptr)
    m_cbOwnMasterOrder = me != nullptr ? me->GetMasterOrder() : 0;
  m_cbSignedUp = 0;
  CopyFixedText(m_szOwnSociety, 11, me != nullptr ? CString(me->GetGroupName()) : CString());
  const DWORD ownID = GetOwnUserID();
  for (WORD offset = sizeof(DWORD); offset < size; offset += sizeof(tagMatchPlayerListItem)) {
    const tagMatchPlayerListItem player = ReadMatchRecord<tagMatchPlayerListItem>(data + offset);
    m_PlayerList.Add(player);
    if (player.dwUserID == ownID)
      m_cbSignedUp = 1;
  }
  return true;
}

// The payload is the match ID, used to find the match type in the room's list. A rapid match still
// needs its bracket, so the redraw and the conclusion are left to OnMatchTable; otherwise both
// happen here.
bool CDlgMatch::OnPlayerListEnd(const BYTE* data, WORD size) {
  if (size != sizeof(DWORD))
    return false;
  if (m_pServerViewItem != nullptr) {
    const tagMatchListItem* item =
        m_pServerViewItem->GetMatchListCtrl().SearchMatchItem(ReadMatchRecord<DWORD>(data));
    if (item == nullptr)
      return false;
    if (item->cbMatchType == MATCH_TYPE_RAPID) {
      SendMatchRequest(SUB_GP_MATCH_TABLE, item->dwMatchID);
      return true;
    }
  }
  UpdateMatchPanel();
  ConcludeMission();
  return true;
}

// Joins the bracket, which carries only user IDs, with the names and flowers in m_PlayerList. The
// player list must therefore have arrived first, which the order of the requests ensures.
bool CDlgMatch::OnMatchTable(const BYTE* data, WORD size) {
  if (size != sizeof(tagMatchTableInfo))
    return false;
  const tagMatchTableInfo table = ReadMatchRecord<tagMatchTableInfo>(data);
  std::memcpy(m_dwPlaceUserID, table.dwUserID, sizeof m_dwPlaceUserID);
  std::memcpy(m_cbPlaceState, table.cbPlaceState, sizeof m_cbPlaceState);
  // Cleared first, so that empty places and users not found in the player list show no name or
  // flowers from an earlier bracket.
  std::memset(m_cbPlaceFlowers, 0, sizeof m_cbPlaceFlowers);
  std::memset(m_szPlaceNickName, 0, sizeof m_szPlaceNickName);
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
    if (m_dwPlaceUserID[place] == 0)
      continue;
    for (int i = 0; i < m_PlayerList.m_nElementCount; ++i) {
      const tagMatchPlayerListItem& player = m_PlayerList.ElementAt(i);
      if (player.dwUserID != m_dwPlaceUserID[place])
        continue;
      // The length is that of the record's field, so a row of m_szPlaceNickName must be at least
      // as large.
      std::memcpy(m_szPlaceNickName[place], player.szNickName, sizeof player.szNickName);
      m_cbPlaceFlowers[place] = player.cbFlowers;
      break;
    }
  }
  UpdateMatchPanel();
  ConcludeMission();
  return true;
}

bool CDlgMatch::OnSignUpResult(const BYTE* data, WORD size) {
  if (size != sizeof(tagMatchSignUpResult))
    return false;
  const tagMatchSignUpResult result = ReadMatchRecord<tagMatchSignUpResult>(data);
  if (m_pServerViewItem != nullptr) {
    const tagMatchListItem* item = m_pServerViewItem->GetMatchListCtrl().SearchMatchItem(result.dwMatchID);
    const bool custom = item != nullptr && item->cbMatchType == MATCH_TYPE_CUSTOM;
    ShowMatchMessage(custom ? u"报名比赛成功！(3分钟内生效)!" : u"报名比赛成功!", MB_ICONINFORMATION, 30);
  }
  // Asking for the details again also brings a new player list, from which m_cbSignedUp and the
  // buttons are worked out.
  SendMatchRequest(SUB_GP_MATCH_INFO, result.dwMatchID);
  m_PlayerList.RemoveAll();
  // The local balance follows the fee the server reports: 500 silver less a fee of 200 leaves 300.
  // OnSignUp checks the next fee against this same balance.
  if (tagGlobalUserData* user = ServiceMission::OwnUser())
    user->lSilver -= result.lFee;
  return true;
}

bool CDlgMatch::OnQuitResult() {
  ShowMatchMessage(u"退出比赛成功!", MB_ICONINFORMATION, 20);
  SendMatchRequest(SUB_GP_MATCH_INFO, m_MatchInfo.dwMatchID);
  m_PlayerList.RemoveAll();
  return true;
}

bool CDlgMatch::OnRewardGranted(const BYTE* data, WORD size) {
  if (size != sizeof(tagMatchReward))
    return false;
  const tagMatchReward reward = ReadMatchRecord<tagMatchReward>(data);
  const TCHAR* format = nullptr;
  // The place code rises with the result: 5 is the champion, 4 the runner-up, 3 the last four and
  // 2 the last eight. Other codes show no message, but the reward is still added below.
  switch (reward.cbPlace) {
    case 5:
      format = u"成功领取到冠军奖励： %I64d银两 比赛积分%d";
      break;
    case 4:
      format = u"成功领取到亚军奖励： %I64d银两 比赛积分%d";
      break;
    case 3:
      format = u"成功领取到四强奖励： %I64d银两 比赛积分%d";
      break;
    case 2:
      format = u"成功领取到八强奖励： %I64d银两 比赛积分%d";
      break;
    default:
      break;
  }
  if (format != nullptr) {
    CString text;
    // Format takes variable arguments, so the casts must match the widths of %I64d and %d in the
    // texts above.
    text.Format(format, LONGLONG(reward.lSilver), int(reward.dwMatchScore));
    ShowMatchMessage(text, MB_ICONINFORMATION, 0);
  }
  ConcludeMission();
  if (tagGlobalUserData* user = ServiceMission::OwnUser()) {
    user->lSilver += LONGLONG(reward.lSilver);
    user->lMatchScore += LONG(reward.dwMatchScore);
  }
  return true;
}

// The window.

void CDlgMatch::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_MATCH_CLOSE, m_btClose);
  DDX_Control(dx, IDC_MATCH_SIGN_UP, m_btSignUp);
  DDX_Control(dx, IDC_MATCH_QUIT, m_btQuit);
  DDX_Control(dx, IDC_MATCH_REWARD, m_btReward);
  DDX_Control(dx, IDC_MATCH_VIEW_MANUALS, m_btViewManuals);
  DDX_Control(dx, IDC_MATCH_REFRESH, m_btRefresh);
}

BOOL CDlgMatch::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ShowCloseButton(false);
  // The size is set before the client area is read, because the page area and the close button are
  // placed from its width.
  SetWindowPos(nullptr, 0, 0, PANEL_WIDTH, PANEL_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"Kestri赛场");

  CRect client;
  GetClientRect(&client);
  const int barLeft = 1;
  const int barTop = kCaptionHeight;
  m_DlgMatchBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(barLeft, barTop, barLeft + BAR_WIDTH, barTop + BAR_HEIGHT),
                       this, IDC_MATCH_BAR);
  // The pages fill the space right of the bar: from x = 1 + 150 = 151 to one pixel before the
  // client edge, at the bar's height.
  m_DlgMatchBar.SetItemRect(CRect(barLeft + BAR_WIDTH, barTop, client.Width() - 1, barTop + BAR_HEIGHT));

  m_DlgMatchBrowser.SetIconIndex(2);
  m_DlgMatchBrowser.SetBrowserInfo(u"玩法介绍", u"/introduction/match");
  m_DlgMatchBar.InsertItem(&m_DlgMatchInfo);
  m_DlgMatchBar.InsertItem(&m_DlgMatchTable);
  m_DlgMatchBar.InsertItem(&m_DlgMatchBrowser);
  m_DlgMatchBar.SelectItem(&m_DlgMatchInfo);

  m_btClose.SetButtonImage(IDB_MATCH_CLOSE, AfxGetResourceHandle(), true);
  // The cell size is read after the image is set, as it comes from the image. It puts the button's
  // right edge 15 pixels from the client edge.
  const CSize closeSize = m_btClose.GetCellSize();
  m_btClose.SetWindowPos(nullptr, client.Width() - 15 - closeSize.cx, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  UpdateButtons();
  return TRUE;
}

BOOL CDlgMatch::PreTranslateMessage(MSG* msg) {
  if (DeliverDialogKeys(msg, false))
    return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

BOOL CDlgMatch::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_MATCH_CLOSE:
      // Closing only hides the panel; the match data and a running mission stay as they are.
      ShowWindow(SW_HIDE);
      return TRUE;
    case IDC_MATCH_SIGN_UP:
      OnSignUp();
      return TRUE;
    case IDC_MATCH_QUIT:
      OnQuit();
      return TRUE;
    case IDC_MATCH_REWARD:
      OnClaimReward();
      return TRUE;
    case IDC_MATCH_VIEW_MANUALS:
      OnViewManuals();
      return TRUE;
    case IDC_MATCH_REFRESH:
      ActivateRequest(SUB_GP_MATCH_INFO);
      return TRUE;
    default:
      return CSkinDialog::OnCommand(wParam, lParam);
  }
}

// A fee below 1 skips both the balance check and the question. With no logged-on user the balance
// counts as 0, so a match with a fee is refused before a request is made.
void CDlgMatch::OnSignUp() {
  const LONG fee = m_MatchInfo.lSignUpFee;
  if (fee >= 1) {
    const tagGlobalUserData* user = ServiceMission::OwnUser();
    const LONGLONG silver = user != nullptr ? user->lSilver : 0;
    CString text;
    if (silver < LONGLONG(fee)) {
      text.Format(u"该比赛报名费为[%d]银两, 您的银两不足", fee);
      ShowMatchMessage(text, MB_ICONERROR, 0);
      return;
    }
    text.Format(u"该比赛报名费为[%d]银两, 确定要报名吗?", fee);
    if (ShowMatchMessage(text, MB_ICONQUESTION | MB_YESNO, 0) != IDYES)
      return;
  }
  ActivateRequest(SUB_GP_MATCH_SIGN_UP);
}

void CDlgMatch::OnQuit() {
  if (ShowMatchMessage(u"您确定要退出该比赛?", MB_ICONQUESTION | MB_YESNO, 0) == IDYES)
    ActivateRequest(SUB_GP_MATCH_QUIT);
}

void CDlgMatch::OnClaimReward() {
  // Disabled before the request starts, so a second click cannot claim again while the answer is
  // pending. UpdateButtons sets the state anew at the next panel update.
  m_btReward.EnableWindow(FALSE);
  ActivateRequest(SUB_GP_MATCH_REWARD);
}

void CDlgMatch::OnViewManuals() {
  CWnd* main = IServiceHost::GetOpenHostWindow();
  if (main == nullptr)
    return;
  DWORD matchID = m_MatchInfo.dwMatchID;
  // The message carries the address of a local variable. That works because SendMessage returns
  // only after the message is handled; a posted message would find the variable gone.
  main->SendMessage(WM_SHOW_MATCH_MANUALS, reinterpret_cast<WPARAM>(&matchID), 0);
}

int CDlgMatch::ShowMatchMessage(LPCTSTR text, UINT type, UINT seconds) {
  return ServiceMission::ShowBox(this, text, type, seconds);
}

// The buttons and the pages.

bool CDlgMatch::CanSignUp() const {
  switch (m_MatchInfo.cbCondition) {
    case MATCH_CONDITION_ANYONE:
      return true;
    case MATCH_CONDITION_SOCIETIES: {
      const CString society = FixedText(m_szOwnSociety, 11);
      const CString societies = FixedText(m_MatchInfo.szSocieties, 128);
      return !society.IsEmpty() && societies.Find(society) >= 0;
    }
    default:
      return false;
  }
}

void CDlgMatch::UpdateButtons() {
  const BYTE status = m_MatchInfo.cbMatchStatus;
  bool signUp = false, quit = false;
  // Someone signed up may quit only during the plain sign-up phase; once the match runs with
  // sign-up still open, both buttons are off for them. Someone not signed up may join in either
  // phase if CanSignUp agrees.
  if (status == MATCH_STATUS_SIGN_UP || status == MATCH_STATUS_RUNNING_SIGN_UP) {
    if (m_cbSignedUp != 0)
      quit = status == MATCH_STATUS_SIGN_UP;
    else
      signUp = CanSignUp();
  }
  m_btSignUp.EnableWindow(signUp);
  m_btQuit.EnableWindow(quit);

  bool reward = false;
  IClientUserItem* me = m_pServerViewItem != nullptr ? m_pServerViewItem->GetMeUserItem() : nullptr;
  // Relies on the bracket stored by OnMatchTable: the user must hold a place whose state is at
  // least 2 in a finished match.
  if (status == MATCH_STATUS_FINISHED && me != nullptr) {
    const int place = SearchBracketPlace(me->GetUserID());
    reward = place >= 0 && m_cbPlaceState[place] >= 2;
  }
  m_btReward.EnableWindow(reward);

  // Without the flag the records are always offered. With it, they show only before the match has
  // finished and only for master order 2: order 2 in a running match sees the button, order 4 does
  // not, and after the finish nobody does.
  const bool hidden = (m_MatchInfo.dwMatchFlags & MATCH_FLAG_HIDE_MANUALS) != 0 &&
                      (status == MATCH_STATUS_FINISHED || m_cbOwnMasterOrder != 2);
  m_btViewManuals.EnableWindow(!hidden);
  m_btViewManuals.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
}

// Replies can arrive before the window exists; the data is then stored and nothing is drawn. The
// table page is tested separately because its window may be missing while the panel's exists.
void CDlgMatch::UpdateMatchPanel() {
  if (m_hWnd == nullptr)
    return;
  UpdateButtons();
  m_DlgMatchInfo.UpdateMatchInfo();
  if (m_DlgMatchTable.m_hWnd != nullptr) {
    m_DlgMatchTable.UpdateMatchTable();
    // The page draws the bracket with its background.
    m_DlgMatchTable.Invalidate(TRUE);
  }
}
