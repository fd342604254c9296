/*
 * Keeps bettors' silver and the rows of open_bets in step by changing both inside one transaction
 * under the database lock. Stake adds a row and Settle removes a table's rows. Rows marked by
 * MarkLeftovers are out of Settle's reach until TakeLeftovers moves them to a running table or
 * RefundLeftovers pays them back. MarkLeftovers must run before the first Stake of a run, since it
 * marks every row of the room.
 */
#include "service/CBetLedger.h"

#include <utility>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/SilverChange.h"

CBetLedger::CBetLedger(CServiceDatabase& database, WORD serverId) : m_Database(database), m_wServerId(serverId) {}

void CBetLedger::MarkLeftovers() {
  const auto lock = m_Database.Lock();
  CSqlStatement mark(m_Database.Handle(), "UPDATE open_bets SET leftover = 1 WHERE server_id = ?1");
  mark.Bind(1, m_wServerId).Run();
}

bool CBetLedger::Stake(WORD tableId, const CTableBets::tagBet& bet) {
  const auto lock = m_Database.Lock();
  // The write lock is taken at the start, so a refusal comes before anything has changed.
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  CSqlStatement record(m_Database.Handle(),
                       "INSERT INTO open_bets (server_id, table_id, user_id, name, stage, side, amount)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  // The silver goes first: for a bet of 500 the change is -500, and if that fails the row is not
  // written.
  const bool done = ChangeSilverInTransaction(m_Database, bet.userId, -bet.amount) &&
                    record.Bind(1, m_wServerId).Bind(2, tableId).Bind(3, std::int64_t(bet.userId)).Bind(4, bet.name)
                        .Bind(5, bet.stage).Bind(6, bet.side).Bind(7, bet.amount).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

bool CBetLedger::Settle(WORD tableId, const std::vector<CTableBets::tagPayout>& payouts) {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  bool done = true;
  // A payout of 0 is skipped, and after one failure done stays false, so no later payout is tried.
  for (const CTableBets::tagPayout& payout : payouts)
    if (payout.paid > 0) done = done && ChangeSilverInTransaction(m_Database, payout.userId, payout.paid);
  // Leftovers of an earlier run may carry the same table number; they must outlive this
  // settlement.
  CSqlStatement close(m_Database.Handle(), "DELETE FROM open_bets WHERE server_id = ?1 AND table_id = ?2 AND leftover = 0");
  done = done && close.Bind(1, m_wServerId).Bind(2, tableId).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

namespace {

// Step gives false at the end of the rows and on an error alike, so callers check Failed before
// they trust the list.
std::vector<CTableBets::tagBet> ReadBets(CSqlStatement& query) {
  std::vector<CTableBets::tagBet> bets;
  while (query.Step())
    bets.push_back({DWORD(query.Integer(0)), query.Text16(1), BYTE(query.Integer(2)), BYTE(query.Integer(3)),
                    INT64(query.Integer(4))});
  return bets;
}

}  // namespace

std::vector<CTableBets::tagBet> CBetLedger::TakeLeftovers(WORD recordTable, WORD tableId) {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return {};
  CSqlStatement query(m_Database.Handle(),
                      "SELECT user_id, name, stage, side, amount FROM open_bets"
                      " WHERE server_id = ?1 AND table_id = ?2 AND leftover = 1 ORDER BY bet_id");
  std::vector<CTableBets::tagBet> bets = ReadBets(query.Bind(1, m_wServerId).Bind(2, recordTable));
  // Clearing the mark along with the move lets the next Settle of tableId delete these rows with
  // its own bets.
  CSqlStatement move(m_Database.Handle(),
                     "UPDATE open_bets SET table_id = ?3, leftover = 0 WHERE server_id = ?1 AND table_id = ?2 AND leftover = 1");
  const bool done = !query.Failed() && move.Bind(1, m_wServerId).Bind(2, recordTable).Bind(3, tableId).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done ? bets : std::vector<CTableBets::tagBet>();
}

bool CBetLedger::RefundLeftovers(std::vector<CTableBets::tagBet>& refunded) {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  CSqlStatement query(m_Database.Handle(),
                      "SELECT user_id, name, stage, side, amount FROM open_bets"
                      " WHERE server_id = ?1 AND leftover = 1 ORDER BY bet_id");
  std::vector<CTableBets::tagBet> bets = ReadBets(query.Bind(1, m_wServerId));
  bool done = !query.Failed();
  for (const CTableBets::tagBet& bet : bets) done = done && ChangeSilverInTransaction(m_Database, bet.userId, bet.amount);
  CSqlStatement close(m_Database.Handle(), "DELETE FROM open_bets WHERE server_id = ?1 AND leftover = 1");
  done = done && close.Bind(1, m_wServerId).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  // The caller's list is replaced only on success; otherwise it keeps what it held.
  if (done) refunded = std::move(bets);
  return done;
}
