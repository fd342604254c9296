/*
 * Takes the players' stakes through the ledger as a game starts and settles them as it ends,
 * showing both users' new silver each time. The table's rule links the two calls: when the stakes
 * cannot be taken, TakeStakes clears the fee there, and SettleStakes then finds nothing to do.
 */
#include "service/CRoomStakeKeeper.h"

#include <algorithm>

#include "protocol/GameMessages.h"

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

void CRoomStakeKeeper::TakeStakes(WORD tableId) {
  tagRoomTable& table = m_Room.Table(tableId);
  if (!HasStakes(table.rule)) return;
  const INT64 proposed = table.rule.lFeeAmount;
  const INT64 stake = std::clamp(proposed, CStakeLedger::LEAST_STAKE, CStakeLedger::MOST_STAKE);
  // Written back, so the rule names the amount really taken.
  table.rule.lFeeAmount = stake;
  if (m_Ledger.Take(tableId, table.users[0], table.users[1], stake)) {
    for (DWORD userId : table.users) m_Out.SendSilver(userId);
    return;
  }
  table.rule.cbFeeKind = FEE_KIND_NONE;
  table.rule.lFeeAmount = 0;
  for (DWORD userId : table.users) {
    const tagRoomMember* player = m_Room.FindLinked(userId);
    const auto account = m_Accounts.FindByUserId(userId);
    // Only a linked player whose own silver falls short is told.
    if (player != nullptr && account && account->silver < stake) m_Out.Refuse(*player, u"您的银两过少, 不能玩彩棋!");
  }
}

void CRoomStakeKeeper::SettleStakes(WORD tableId, const CTableReferee::tagOutcome& outcome, CMD_S_GameEnd* end) {
  tagRoomTable& table = m_Room.Table(tableId);
  if (!HasStakes(table.rule)) return;
  // A win after 9 moves returns the stakes, after 10 it pays the winner. The chair test comes
  // first, since it guards the index into users below.
  const bool won = outcome.winner < CRoomServerState::CHAIR_COUNT && !outcome.cancelled &&
                   table.referee.MoveCount() >= LEAST_STAKED_MOVES;
  const auto changes = m_Ledger.Settle(tableId, won ? table.users[outcome.winner] : 0);
  if (!changes) return;
  for (DWORD userId : table.users) m_Out.SendSilver(userId);
  if (end == nullptr) return;
  end->cbFeeOutcome = won ? STAKES_TO_WINNER : STAKES_RETURNED;
  // The ledger reports by user id, the end record by chair.
  for (const CStakeLedger::tagChange& change : *changes)
    for (WORD chair = 0; chair < CRoomServerState::CHAIR_COUNT; ++chair)
      if (table.users[chair] == change.userId) end->lSilverChange[chair] = change.silver;
}
