/*
 * Holds one game's bets and moves the status from stage 1 through stage 2 to closed, then to
 * settled or no betting. The two open statuses equal the stage numbers 0 and 1, so Accepts can
 * compare a bet's stage with the status directly.
 */
#include "service/CTableBets.h"

void CTableBets::Open() {
  m_cbStatus = STAGE_ONE_OPEN;
  m_Bets.clear();
}

std::optional<BYTE> CTableBets::Follow(int stones) {
  // Moves one status per call, so a jump from stage 1 to 31 stones needs a second call to close.
  if (m_cbStatus == STAGE_ONE_OPEN && stones >= STAGE_TWO_STONES) return m_cbStatus = STAGE_TWO_OPEN;
  if (m_cbStatus == STAGE_TWO_OPEN && stones >= CLOSING_STONES) return m_cbStatus = STAGE_TWO_CLOSED;
  return std::nullopt;
}

std::optional<BYTE> CTableBets::Close() {
  if (m_cbStatus != STAGE_ONE_OPEN && m_cbStatus != STAGE_TWO_OPEN) return std::nullopt;
  return m_cbStatus = STAGE_TWO_CLOSED;
}

bool CTableBets::Accepts(DWORD userId, BYTE stage, BYTE side, INT64 amount) const {
  if (stage >= STAGE_COUNT || stage != m_cbStatus || side >= SIDE_COUNT || amount < LEAST_BET) return false;
  for (const tagBet& bet : m_Bets)
    if (bet.userId == userId && bet.stage == stage) return false;
  return true;
}

INT64 CTableBets::Pool(BYTE stage, BYTE side) const {
  INT64 pool = 0;
  for (const tagBet& bet : m_Bets)
    if (bet.stage == stage && bet.side == side) pool += bet.amount;
  return pool;
}

tagUserBetRecord CTableBets::Place(WORD tableId, const tagBet& bet) {
  m_Bets.push_back(bet);
  tagUserBetRecord record{tableId, bet.userId, bet.stage, bet.side, bet.amount, {}};
  for (BYTE side = 0; side < SIDE_COUNT; ++side) record.lPools[side] = Pool(bet.stage, side);
  return record;
}

// Call after Open, which empties the book. Carried bets count in the pools and against a second
// bet in their stage.
void CTableBets::CarryOver(const std::vector<tagBet>& bets) { m_Bets.insert(m_Bets.end(), bets.begin(), bets.end()); }

std::vector<CTableBets::tagPayout> CTableBets::Settle(std::optional<BYTE> winningSide) {
  std::vector<tagPayout> payouts;
  for (const tagBet& bet : m_Bets) {
    const INT64 winners = winningSide ? Pool(bet.stage, *winningSide) : 0;
    // Also catches a missing winning side, before it is dereferenced below.
    if (winners == 0) {
      payouts.push_back({bet.userId, bet.stage, bet.amount, bet.amount, BET_RESULT_REFUNDED});
    } else if (bet.side != *winningSide) {
      payouts.push_back({bet.userId, bet.stage, 0, bet.amount, BET_RESULT_LOST});
    } else {
      // With 1000 on the winning side, 300 of it this bet, and 500 against, the gain is 500 * 300
      // * 95 / 100000 = 142, rounded down, and 442 is paid.
      INT64 losers = 0;
      for (BYTE side = 0; side < SIDE_COUNT; ++side)
        if (side != *winningSide) losers += Pool(bet.stage, side);
      // Wide enough for any product of two silver amounts.
      const auto gain = INT64(__int128(losers) * bet.amount * 95 / (__int128(winners) * 100));
      payouts.push_back({bet.userId, bet.stage, bet.amount + gain, gain, BET_RESULT_WON});
    }
  }
  m_cbStatus = winningSide ? SETTLED : NO_BETTING;
  m_Bets.clear();
  return payouts;
}
