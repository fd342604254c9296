/*
 * Moves silver between the accounts and held_stakes, where a row holds one player's stake at one
 * table of a room. Take deducts and holds, Settle pays out and deletes the table's rows, and
 * RefundLeftovers returns and deletes those of the whole room. Each changes silver and rows in one
 * transaction, so a stake is not paid out and still held.
 */
#include "service/CStakeLedger.h"

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/SilverChange.h"

CStakeLedger::CStakeLedger(CServiceDatabase& database, WORD serverId) : m_Database(database), m_wServerId(serverId) {}

// Must run before the room's first Take, since it returns whatever is held under this server id,
// for running games too.
void CStakeLedger::RefundLeftovers() {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return;
  // A player with rows of 100 and 300 gets 400 back. The IN keeps out accounts without a stake,
  // for which SUM gives NULL and the new silver would be NULL too.
  CSqlStatement refund(m_Database.Handle(),
                       "UPDATE accounts SET silver = silver + (SELECT SUM(s.amount) FROM held_stakes s"
                       " WHERE s.server_id = ?1 AND s.user_id = accounts.user_id)"
                       " WHERE user_id IN (SELECT user_id FROM held_stakes WHERE server_id = ?1)");
  CSqlStatement close(m_Database.Handle(), "DELETE FROM held_stakes WHERE server_id = ?1");
  const bool done = refund.Bind(1, m_wServerId).Run() && close.Bind(1, m_wServerId).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
}

bool CStakeLedger::Take(WORD tableId, DWORD firstUser, DWORD secondUser, INT64 stake) {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return false;
  bool done = true;
  for (DWORD userId : {firstUser, secondUser}) {
    CSqlStatement hold(m_Database.Handle(),
                       "INSERT INTO held_stakes (server_id, table_id, user_id, amount) VALUES (?1, ?2, ?3, ?4)");
    done = done && ChangeSilverInTransaction(m_Database, userId, -stake) &&
           hold.Bind(1, m_wServerId).Bind(2, tableId).Bind(3, std::int64_t(userId)).Bind(4, stake).Run();
  }
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  return done;
}

std::optional<std::vector<CStakeLedger::tagChange>> CStakeLedger::Settle(WORD tableId, DWORD winner) {
  const auto lock = m_Database.Lock();
  if (!m_Database.Execute("BEGIN IMMEDIATE")) return std::nullopt;
  CSqlStatement query(m_Database.Handle(), "SELECT user_id, amount FROM held_stakes WHERE server_id = ?1 AND table_id = ?2");
  query.Bind(1, m_wServerId).Bind(2, tableId);
  std::vector<tagChange> held;
  bool winnerHeld = false;
  INT64 others = 0;
  while (query.Step()) {
    held.push_back({DWORD(query.Integer(0)), INT64(query.Integer(1))});
    if (held.back().userId == winner) winnerHeld = true;
    else others += held.back().silver;
  }
  // Finding no rows is no failure: a table without stakes settles to an empty list.
  bool done = !query.Failed();
  std::vector<tagChange> changes;
  for (const tagChange& stake : held) {
    INT64 paid = stake.silver;
    // With 500 from each side the winner is paid 500 + 500 - 25 = 975 and the other 0. A winner of
    // 0, or one with no stake here, leaves each player his own stake.
    if (winnerHeld) paid = stake.userId == winner ? stake.silver + others - others / 20 : 0;
    if (paid > 0) done = done && ChangeSilverInTransaction(m_Database, stake.userId, paid);
    // The stake left the account in Take, so it is subtracted here: the changes are +475 and -500
    // in that game, and 0 for a stake returned.
    changes.push_back({stake.userId, paid - stake.silver});
  }
  CSqlStatement close(m_Database.Handle(), "DELETE FROM held_stakes WHERE server_id = ?1 AND table_id = ?2");
  done = done && close.Bind(1, m_wServerId).Bind(2, tableId).Run();
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  if (!done) return std::nullopt;
  return changes;
}
