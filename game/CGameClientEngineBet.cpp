// The spectators' betting: the server's stage and bet records, and the bet
// submission from the bet window.
#include <cstring>

#include "game/CGameClientEngine.h"
#include "game/CGameClientView.h"
#include "game/GameEngineSupport.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "protocol/BetRecords.h"

namespace {

// OnEventUserBetSubmit compares with this limit, but its message has the 100 written out and does
// not follow a change here.
constexpr INT64 kLeastBet = 100;

// Keeps indexes into the two rows of three pools in range; both record handlers ask it before they
// touch m_lBetSums.
bool IsBetPlace(BYTE stage, BYTE side) { return stage <= 1 && side <= 2; }

}  // namespace

// The own user is set only when the service knows one, while the four seats are handed over on
// every call. The repaint comes last so that it follows both.
void CGameClientEngine::RefreshBetWindow() {
  CDlgGameBet& bet = m_pGameClientView->m_DlgGameBet;
  if (IClientUserItem* me = m_pIGameFrameService->GetSelfUserItem()) bet.SetMyClientUserItem(me);
  IClientUserItem* const users[4] = {GetTableUserItem(0), GetTableUserItem(1), GetTableUserItem(2),
                                     GetTableUserItem(3)};
  bet.SetGameUserItem(users);
  m_pGameClientView->RefreshGameViewBet();
}

void CGameClientEngine::OnEventUserEnter(IClientUserItem*, bool lookon) {
  // Watchers hold no seat, so their coming and going changes nothing in the bet window.
  // RefreshBetWindow uses both pointers without testing them, hence the tests here.
  if (!lookon && m_pIGameFrameService != nullptr && m_pGameClientView != nullptr) RefreshBetWindow();
}

void CGameClientEngine::OnEventUserLeave(IClientUserItem*, bool lookon) {
  if (!lookon && m_pIGameFrameService != nullptr && m_pGameClientView != nullptr) RefreshBetWindow();
}

void CGameClientEngine::BetNotice(LPCTSTR text) {
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (IsLookonMode() && mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE) SystemText(text);
}

// A status above 4 leaves the view as it is. Otherwise status 0 shows the first row, and 1 to 4
// show the second.
void CGameClientEngine::ShowBetPools() {
  if (m_cbBetStatus > 4) return;
  m_pGameClientView->SetBetStatus(m_cbBetStatus);
  const INT64* pools = m_lBetSums[m_cbBetStatus == 0 ? 0 : 1];
  m_pGameClientView->SetSumBets(pools[0], pools[1], pools[2]);
}

bool CGameClientEngine::OnSubBetStart1(const void*, WORD) {
  m_cbBetStatus = 0;
  m_pGameClientView->SetSumBets(0, 0, 0);
  m_pGameClientView->SetBetStatus(0);
  CDlgGameBet& bet = m_pGameClientView->m_DlgGameBet;
  // The rows of the previous game go away here; the second stage's start has no such reset and
  // adds to the first stage's rows.
  bet.ResetData();
  bet.SetBetStatus(0);
  RefreshBetWindow();
  BetNotice(u"本局胜负竞猜第一阶段(0-15手)开始了,欢迎大家参与.");
  return true;
}

bool CGameClientEngine::OnSubBetStart2(const void*, WORD) {
  m_cbBetStatus = 1;
  m_pGameClientView->SetSumBets(0, 0, 0);
  m_pGameClientView->SetBetStatus(1);
  m_pGameClientView->m_DlgGameBet.SetBetStatus(1);
  RefreshBetWindow();
  BetNotice(u"本局胜负竞猜第二阶段(16-30手)开始了,欢迎大家参与.");
  return true;
}

// The sums are left alone, since betting has stopped but the stakes still stand.
bool CGameClientEngine::OnSubBetPause(const void*, WORD) {
  m_cbBetStatus = 2;
  m_pGameClientView->SetBetStatus(2);
  m_pGameClientView->m_DlgGameBet.SetBetStatus(2);
  RefreshBetWindow();
  BetNotice(u"本局胜负竞猜第二阶段结束了.");
  return true;
}

bool CGameClientEngine::OnSubBetDismiss(const void*, WORD) {
  m_cbBetStatus = 4;
  m_pGameClientView->SetBetStatus(4);
  // Only the sums on show become zero; the stored totals stay until the next list or bet record
  // writes over them.
  m_pGameClientView->SetSumBets(0, 0, 0);
  m_pGameClientView->m_DlgGameBet.SetBetStatus(4);
  RefreshBetWindow();
  BetNotice(u"本局胜负竞猜取消了.所有竞猜金额已经退还.");
  return true;
}

// Unlike the other stage records, this one gives no notice, and the final pools stay visible.
bool CGameClientEngine::OnSubBetEnd(const void*, WORD) {
  m_cbBetStatus = 3;
  m_pGameClientView->SetBetStatus(3);
  m_pGameClientView->m_DlgGameBet.SetBetStatus(3);
  RefreshBetWindow();
  return true;
}

// The list is a complete snapshot: the window's rows and both rows of totals are emptied first, so
// receiving it twice does not double the pools.
bool CGameClientEngine::OnSubBetUserList(const void* data, WORD size) {
  CDlgGameBet& bet = m_pGameClientView->m_DlgGameBet;
  bet.ResetData();
  bet.SetBetStatus(m_cbBetStatus);
  RefreshBetWindow();
  std::memset(m_lBetSums, 0, sizeof(m_lBetSums));
  const BYTE* entries = static_cast<const BYTE*>(data) + sizeof(WORD);
  // The entries follow a leading WORD. The casts keep the subtraction signed, so a size under 2
  // yields no entries instead of a huge count.
  const int count = (size - static_cast<int>(sizeof(WORD))) / static_cast<int>(sizeof(tagBetListEntry));
  bool good = true;
  for (int i = 0; i < count && good; ++i) {
    const auto entry = GameEngine::ReadRecord<tagBetListEntry>(entries + i * sizeof(tagBetListEntry));
    // Entries before a bad one remain in the totals and on screen, though the method then returns
    // false.
    good = IsBetPlace(entry.cbStage, entry.cbSide);
    if (!good) break;
    INT64* pools = m_lBetSums[entry.cbStage];
    // The totals run along with the list: 200 and then 500 on side 1 of one stage show 0/200/0 and
    // then 0/700/0.
    pools[entry.cbSide] += entry.lAmount;
    WCHAR name[12] = {};
    std::memcpy(name, entry.szName, sizeof(entry.szName));
    bet.AddUserBetInfo(name, entry.cbStage, entry.cbSide, entry.lAmount, pools[0], pools[1], pools[2]);
  }
  ShowBetPools();
  m_pGameClientView->RefreshGameViewBet();
  return good;
}

bool CGameClientEngine::OnSubUserBet(const void* data, WORD) {
  const auto record = GameEngine::ReadRecord<tagUserBetRecord>(data);
  if (!IsBetPlace(record.cbStage, record.cbSide)) return false;
  // The whole row is overwritten with the server's totals, so an earlier difference in that stage
  // does not persist.
  std::memcpy(m_lBetSums[record.cbStage], record.lPools, sizeof(record.lPools));
  IClientUserItem* bettor = m_pIGameFrameService->SearchUserByID(record.dwUserID);
  // A bettor whom the service cannot find is listed as "-", and the bet still counts.
  const CString name = bettor ? CString(bettor->GetNickName()) : CString(u"-");
  m_pGameClientView->m_DlgGameBet.AddUserBetInfo(name, record.cbStage, record.cbSide, record.lAmount,
                                                 record.lPools[0], record.lPools[1], record.lPools[2]);
  if (m_cbBetStatus <= 4) m_pGameClientView->SetBetStatus(m_cbBetStatus);
  m_pGameClientView->SetSumBets(record.lPools[0], record.lPools[1], record.lPools[2]);
  m_pGameClientView->RefreshGameViewBet();
  return true;
}

// The tests run from the mode to the amount, so a player is told to mind the game whatever the
// stage or sum.
bool CGameClientEngine::OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) {
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) return false;
  if (IsPlayer()) {
    SystemText(u"您是对局者,还是专心下棋吧 ^_^");
    return false;
  }
  // Bets are taken only in the two open stages; 2, 3 and 4 return false without a message.
  if (m_cbBetStatus != 0 && m_cbBetStatus != 1) return false;
  if (amount < kLeastBet) {
    SystemText(u"最少需要押100银两才能参与竞猜");
    return false;
  }
  const tagBetSubmit submit{userId, stage, side, amount};
  // Nothing is booked locally. The pools change when the server's bet record reaches OnSubUserBet.
  return SendSocketData(SUB_C_USER_BET, &submit, sizeof(submit));
}

IClientUserItem* CGameClientEngine::GetMySelfUserItem() { return m_pIGameFrameService->GetSelfUserItem(); }
