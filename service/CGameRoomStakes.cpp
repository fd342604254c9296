// The players' stakes: a practice game with stakes takes both players'
// stake as it starts and pays them out as it ends.
#include <algorithm>

#include "protocol/GameMessages.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"

namespace {

// The stake outcomes of the game end record.
constexpr BYTE STAKES_TO_WINNER = 1;
constexpr BYTE STAKES_RETURNED = 2;
// A game won in fewer moves returns the stakes.
constexpr int LEAST_STAKED_MOVES = 10;

bool HasStakes(const tagGameRuleInfo& rule) {
  return rule.cbGameMode == GAME_MODE_PRACTICE && rule.cbFeeKind == FEE_KIND_STAKES;
}

}  // namespace

void CGameRoom::TakeStakes(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  if (!HasStakes(table.rule)) return;
  const INT64 proposed = table.rule.lFeeAmount;
  // The amount is brought into the ledger's range and written back, so the rule names what is
  // really taken.
  const INT64 stake = std::clamp(proposed, CStakeLedger::LEAST_STAKE, CStakeLedger::MOST_STAKE);
  table.rule.lFeeAmount = stake;
  if (m_StakeLedger.Take(tableId, table.users[0], table.users[1], stake)) {
    for (DWORD userId : table.users) SendSilver(userId);
    return;
  }
  // The game goes on without stakes: with this kind HasStakes turns false, and SettleStakes will
  // do nothing.
  table.rule.cbFeeKind = FEE_KIND_NONE;
  table.rule.lFeeAmount = 0;
  for (DWORD userId : table.users) {
    const auto found = m_Members.find(userId);
    const auto account = m_Accounts.FindByUserId(userId);
    // A user who has enough silver gets no message here.
    if (found != m_Members.end() && found->second->session != nullptr && account && account->silver < stake)
      Refuse(*found->second, u"您的银两过少, 不能玩彩棋!");
  }
}

void CGameRoom::SettleStakes(WORD tableId, const CTableReferee::tagOutcome& outcome, CMD_S_GameEnd* end) {
  tagTable& table = *m_Tables[tableId];
  if (!HasStakes(table.rule)) return;
  // The winner is checked against CHAIR_COUNT before he indexes table.users below. Nine moves
  // return the stakes, ten pay the winner.
  const bool won = outcome.winner < CHAIR_COUNT && !outcome.cancelled &&
                   table.referee.Logic().m_ChessManualArray.m_nElementCount >= LEAST_STAKED_MOVES;
  // User id 0 stands for no winner, which is how the stakes go back to both.
  const auto changes = m_StakeLedger.Settle(tableId, won ? table.users[outcome.winner] : 0);
  if (!changes) return;
  for (DWORD userId : table.users) SendSilver(userId);
  // With no record to fill, the stakes are settled all the same and only the report is left out.
  if (end == nullptr) return;
  end->cbFeeOutcome = won ? STAKES_TO_WINNER : STAKES_RETURNED;
  // Changes are matched by user id, not by their order, so each lands at its user's chair.
  for (const CStakeLedger::tagChange& change : *changes)
    for (WORD chair = 0; chair < CHAIR_COUNT; ++chair)
      if (table.users[chair] == change.userId) end->lSilverChange[chair] = change.silver;
}
