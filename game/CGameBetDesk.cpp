/*
 * Holds the betting status and two rows of three pool totals, and passes changes on to the view
 * and the bet window. Stage records go through EnterStage, the user list rebuilds the totals, and
 * a single bet record overwrites one row. A bet made in the window is checked here and sent, but
 * the totals move only when a server record arrives. Status 0 reads row 0 and the other statuses
 * read row 1; 4 is the value between games.
 */
#include "game/CGameBetDesk.h"

#include <cstring>

#include "game/CGameClientView.h"
#include "game/GameEngineSupport.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CFrameGlobalUnits.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "protocol/BetRecords.h"

namespace {

// The refusal text in OnEventUserBetSubmit spells out the same 100, so the two have to change
// together.
constexpr INT64 kLeastBet = 100;

// Stage and side come from server records and index m_lBetSums[2][3], so this test has to pass
// before either is used.
bool IsBetPlace(BYTE stage, BYTE side) { return stage <= 1 && side <= 2; }

}  // namespace

void CGameBetDesk::Reset() {
  std::memset(m_lBetSums, 0, sizeof(m_lBetSums));
  m_cbBetStatus = 4;
}

void CGameBetDesk::StartGame() {
  CGameClientView& view = View();
  view.SetSumBets(0, 0, 0);
  // The old status must be copied before the next line overwrites it: after a game that ended at
  // 3, the view keeps 3 while the desk goes to 4.
  if (m_cbBetStatus <= 4) view.m_cbLastBetStatus = m_cbBetStatus;
  m_cbBetStatus = 4;
  view.m_DlgGameBet.ResetData();
  view.m_DlgGameBet.SetBetStatus(4);
  RefreshBetWindow();
}

void CGameBetDesk::RestoreScene(BYTE betStatus) {
  m_cbBetStatus = betStatus;
  CDlgGameBet& bet = View().m_DlgGameBet;
  bet.SetBetStatus(m_cbBetStatus);
  bet.SetGameLevelParser(static_cast<IGameLevelParser*>(
      CFrameGlobalUnits::QueryGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser, VERSION_GAME_LEVEL_PARSER)));
  // Status 0 picks row 0; 1, 2, 3 and 4 pick row 1, so the second stage's pools stay on show once
  // its betting stops.
  const int betStage = m_cbBetStatus == 0 ? 0 : 1;
  if (m_cbBetStatus <= 4) {
    View().SetSumBets(m_lBetSums[betStage][0], m_lBetSums[betStage][1], m_lBetSums[betStage][2]);
  }
  // The own user, the silver and the table's users.
  RefreshBetWindow();
}

void CGameBetDesk::RefreshBetWindow() {
  CDlgGameBet& bet = View().m_DlgGameBet;
  // With no own user yet, the bet window keeps the one it was given before.
  if (IClientUserItem* me = FrameService().GetSelfUserItem()) bet.SetMyClientUserItem(me);
  IClientUserItem* const users[4] = {GetTableUserItem(0), GetTableUserItem(1), GetTableUserItem(2),
                                     GetTableUserItem(3)};
  bet.SetGameUserItem(users);
  View().RefreshGameViewBet();
}

void CGameBetDesk::BetNotice(LPCTSTR text) {
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (IsLookonMode() && mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE) SystemText(text);
}

void CGameBetDesk::ShowBetPools() {
  if (m_cbBetStatus > 4) return;
  View().SetBetStatus(m_cbBetStatus);
  const INT64* pools = m_lBetSums[m_cbBetStatus == 0 ? 0 : 1];
  View().SetSumBets(pools[0], pools[1], pools[2]);
}

// emptyPools zeroes only the sums on show. m_lBetSums keeps its totals until a list or bet record,
// or Reset, replaces them.
void CGameBetDesk::EnterStage(BYTE status, bool emptyPools) {
  m_cbBetStatus = status;
  if (emptyPools) View().SetSumBets(0, 0, 0);
  View().SetBetStatus(status);
  View().m_DlgGameBet.SetBetStatus(status);
  RefreshBetWindow();
}

bool CGameBetDesk::OnSubBetStart1(const void*, WORD) {
  // Only the first stage clears the bet window; OnSubBetStart2 leaves the first stage's rows in
  // it.
  View().m_DlgGameBet.ResetData();
  EnterStage(0, true);
  BetNotice(u"本局胜负竞猜第一阶段(0-15手)开始了,欢迎大家参与.");
  return true;
}

bool CGameBetDesk::OnSubBetStart2(const void*, WORD) {
  EnterStage(1, true);
  BetNotice(u"本局胜负竞猜第二阶段(16-30手)开始了,欢迎大家参与.");
  return true;
}

bool CGameBetDesk::OnSubBetPause(const void*, WORD) {
  EnterStage(2, false);
  BetNotice(u"本局胜负竞猜第二阶段结束了.");
  return true;
}

bool CGameBetDesk::OnSubBetDismiss(const void*, WORD) {
  EnterStage(4, true);
  BetNotice(u"本局胜负竞猜取消了.所有竞猜金额已经退还.");
  return true;
}

bool CGameBetDesk::OnSubBetEnd(const void*, WORD) {
  EnterStage(3, false);
  return true;
}

bool CGameBetDesk::OnSubBetUserList(const void* data, WORD size) {
  CDlgGameBet& bet = View().m_DlgGameBet;
  bet.ResetData();
  bet.SetBetStatus(m_cbBetStatus);
  RefreshBetWindow();
  std::memset(m_lBetSums, 0, sizeof(m_lBetSums));
  const BYTE* entries = static_cast<const BYTE*>(data) + sizeof(WORD);
  // Signed arithmetic after the leading WORD: a size of 2 gives no entries, and a trailing part of
  // an entry is dropped by the division.
  const int count = (size - static_cast<int>(sizeof(WORD))) / static_cast<int>(sizeof(tagBetListEntry));
  bool good = true;
  for (int i = 0; i < count && good; ++i) {
    const auto entry = GameEngine::ReadRecord<tagBetListEntry>(entries + i * sizeof(tagBetListEntry));
    // A bad place ends the loop and makes the result false, but the entries before it stay counted
    // and are still shown.
    good = IsBetPlace(entry.cbStage, entry.cbSide);
    if (!good) break;
    // Each row carries the totals as they stand after its own bet: 100 on side 0, then 300 on side
    // 2 of the same stage, gives 100/0/0 and then 100/0/300.
    INT64* pools = m_lBetSums[entry.cbStage];
    pools[entry.cbSide] += entry.lAmount;
    WCHAR name[12] = {};
    std::memcpy(name, entry.szName, sizeof(entry.szName));
    bet.AddUserBetInfo(name, entry.cbStage, entry.cbSide, entry.lAmount, pools[0], pools[1], pools[2]);
  }
  ShowBetPools();
  View().RefreshGameViewBet();
  return good;
}

bool CGameBetDesk::OnSubUserBet(const void* data, WORD) {
  const auto record = GameEngine::ReadRecord<tagUserBetRecord>(data);
  if (!IsBetPlace(record.cbStage, record.cbSide)) return false;
  // The record brings the stage's new totals with the bet already in them, so they replace the
  // row; adding lAmount as well would count it twice.
  std::memcpy(m_lBetSums[record.cbStage], record.lPools, sizeof(record.lPools));
  IClientUserItem* bettor = FrameService().SearchUserByID(record.dwUserID);
  const CString name = bettor ? CString(bettor->GetNickName()) : CString(u"-");
  View().m_DlgGameBet.AddUserBetInfo(name, record.cbStage, record.cbSide, record.lAmount,
                                                 record.lPools[0], record.lPools[1], record.lPools[2]);
  if (m_cbBetStatus <= 4) View().SetBetStatus(m_cbBetStatus);
  View().SetSumBets(record.lPools[0], record.lPools[1], record.lPools[2]);
  View().RefreshGameViewBet();
  return true;
}

// Lectures and closed stages refuse silently, while players and small amounts get a message. An
// amount of 99 is refused and 100 is sent; true says no more than that SendSocketData accepted the
// bet.
bool CGameBetDesk::OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) {
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) return false;
  // A player of this table, also one whose window still watches the table
  // he then sat down at.
  const IClientUserItem* me = Frame().GetMeUserItem();
  if (IsPlayer() || (me != nullptr && me->GetTableID() == GetTableID())) {
    SystemText(u"您是对局者,还是专心下棋吧 ^_^");
    return false;
  }
  if (m_cbBetStatus != 0 && m_cbBetStatus != 1) return false;
  if (amount < kLeastBet) {
    SystemText(u"最少需要押100银两才能参与竞猜");
    return false;
  }
  const tagBetSubmit submit{userId, stage, side, amount};
  return SendSocketData(SUB_C_USER_BET, &submit, sizeof(submit));
}
