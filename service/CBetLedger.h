#pragma once
// The bets whose stakes left their bettors' silver and that no settlement
// has closed yet, kept in the service database by room and table. Taking a
// stake and recording the bet, and paying out and closing a table's bets,
// are each one transaction, so a service that ends without settling a
// game (a crash) loses no silver: its bets wait as leftovers of their
// table until an administrator loads them onto a running game, which
// settles them with its own, or has them refunded.

#include <vector>

#include "service/CTableBets.h"

class CServiceDatabase;

class CBetLedger {
public:
  CBetLedger(CServiceDatabase& database, WORD serverId);
  // The room starts: every bet still open from an earlier run is a
  // leftover of its table.
  void MarkLeftovers();
  // Takes the stake from the bettor's silver and records the bet; false,
  // with nothing changed, when his silver does not reach.
  bool Stake(WORD tableId, const CTableBets::tagBet& bet);
  // Pays what the settlement gives and closes the table's bets; false,
  // with nothing paid, when the database refuses.
  bool Settle(WORD tableId, const std::vector<CTableBets::tagPayout>& payouts);
  // The leftovers of a table become bets of another table's game.
  std::vector<CTableBets::tagBet> TakeLeftovers(WORD recordTable, WORD tableId);
  // Every leftover goes back to its bettor; false, with nothing refunded,
  // when the database refuses.
  bool RefundLeftovers(std::vector<CTableBets::tagBet>& refunded);

private:
  CServiceDatabase& m_Database;
  WORD m_wServerId;
};
