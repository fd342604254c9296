/*
 * Writes each game as a row that Begin inserts and Finish completes, together with the players'
 * counters and experience. The word in the result column steers everything: only a "running" row
 * can be finished or closed as a leftover, and LatestFinished lists only rows with a real result.
 * CloseLeftovers belongs before the first Begin of a run, because it closes every running game of
 * the room.
 */
#include "service/CGameJournal.h"

#include <ctime>

#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

namespace {

// These words are stored in the games table, and LatestFinished compares against them, so a change
// here must be made in its query and mapping too.
const char* ResultText(CGameJournal::Result result) {
  switch (result) {
    case CGameJournal::Result::BlackWins: return "black";
    case CGameJournal::Result::WhiteWins: return "white";
    case CGameJournal::Result::Draw: return "draw";
    case CGameJournal::Result::Unfinished: break;
  }
  return "unfinished";
}

// Adds one game to a player's record.
bool CountGame(CServiceDatabase& database, std::int64_t userId, const char* counter, DWORD experience) {
  // A column name cannot be a bound parameter, so it is joined into the text; counter must
  // therefore be one of the fixed names that Finish passes.
  const std::string sql = std::string("UPDATE accounts SET ") + counter + " = " + counter +
                          " + 1, experience = experience + ?2 WHERE user_id = ?1";
  CSqlStatement update(database.Handle(), sql.c_str());
  return update.Bind(1, userId).Bind(2, std::int64_t(experience)).Run();
}

}  // namespace

CGameJournal::CGameJournal(CServiceDatabase& database, WORD serverId) : m_Database(database), m_wServerId(serverId) {}

void CGameJournal::CloseLeftovers() {
  const auto lock = m_Database.Lock();
  CSqlStatement update(m_Database.Handle(),
                       "UPDATE games SET result = 'unfinished', ended = ?2 WHERE result = 'running' AND server_id = ?1");
  update.Bind(1, m_wServerId).Bind(2, std::int64_t(std::time(nullptr))).Run();
}

std::int64_t CGameJournal::Begin(WORD table, BYTE ruleType, DWORD blackId, DWORD whiteId) {
  const auto lock = m_Database.Lock();
  CSqlStatement insert(m_Database.Handle(),
                       "INSERT INTO games (server_id, table_id, rule_type, black_id, white_id, started)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  insert.Bind(1, m_wServerId).Bind(2, table).Bind(3, ruleType).Bind(4, std::int64_t(blackId));
  insert.Bind(5, std::int64_t(whiteId)).Bind(6, std::int64_t(std::time(nullptr)));
  // The id is read under the same lock as the insert, before another user of the database can add
  // a row.
  return insert.Run() ? m_Database.LastInsertId() : 0;
}

bool CGameJournal::Finish(std::int64_t gameId, Result result, BYTE reason, const std::vector<BYTE>& moves,
                          DWORD blackId, DWORD whiteId) {
  const auto lock = m_Database.Lock();
  CSqlStatement running(m_Database.Handle(), "SELECT 1 FROM games WHERE game_id = ?1 AND result = 'running'");
  // A game that has already ended fails here, so a second call cannot count it twice in the
  // players' records.
  if (!running.Bind(1, gameId).Step()) return false;
  const std::int64_t black = blackId, white = whiteId;
  if (!m_Database.Execute("BEGIN")) return false;
  CSqlStatement update(m_Database.Handle(),
                       "UPDATE games SET result = ?2, end_reason = ?3, moves = ?4, ended = ?5, black_id = ?6,"
                       " white_id = ?7 WHERE game_id = ?1");
  // The ids given at the end overwrite those from Begin, so the row agrees with the accounts that
  // are credited below.
  bool written = update.Bind(1, gameId).Bind(2, std::string(ResultText(result))).Bind(3, reason).BindBlob(4, moves)
                     .Bind(5, std::int64_t(std::time(nullptr))).Bind(6, black).Bind(7, white).Run();
  // A draw gives both players 5 experience. A win gives the winner 5 + 10 = 15 and the loser 5. An
  // unfinished game writes its row and touches no account.
  if (result == Result::Draw) {
    written = written && CountGame(m_Database, black, "draws", EXPERIENCE_PLAYED) &&
              CountGame(m_Database, white, "draws", EXPERIENCE_PLAYED);
  } else if (result != Result::Unfinished) {
    const bool blackWon = result == Result::BlackWins;
    written = written && CountGame(m_Database, blackWon ? black : white, "wins", EXPERIENCE_PLAYED + EXPERIENCE_WON) &&
              CountGame(m_Database, blackWon ? white : black, "losses", EXPERIENCE_PLAYED);
  }
  // The row and both records stand or fall together; a failure at the second player also takes
  // back the first player's count.
  m_Database.Execute(written ? "COMMIT" : "ROLLBACK");
  return written;
}

std::string CGameJournal::ResultOf(std::int64_t gameId) {
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(), "SELECT result FROM games WHERE game_id = ?1");
  return query.Bind(1, gameId).Step() ? query.Text(0) : std::string();
}

std::vector<CGameJournal::tagFinishedGame> CGameJournal::LatestFinished(CServiceDatabase& database, int count) {
  const auto lock = database.Lock();
  // The left joins keep a game whose account row is gone, with an empty nickname. Games that ended
  // in the same second are ordered by the higher id first.
  CSqlStatement query(database.Handle(),
                      "SELECT g.server_id, g.rule_type, COALESCE(b.nickname, ''), COALESCE(w.nickname, ''), g.result, g.ended"
                      " FROM games g LEFT JOIN accounts b ON b.user_id = g.black_id"
                      " LEFT JOIN accounts w ON w.user_id = g.white_id"
                      " WHERE g.result IN ('black', 'white', 'draw') ORDER BY g.ended DESC, g.game_id DESC LIMIT ?1");
  query.Bind(1, std::int64_t(count));
  std::vector<tagFinishedGame> games;
  while (query.Step()) {
    const std::string result = query.Text(4);
    // The query lets through three words only, so what is neither black nor white is a draw.
    games.push_back({WORD(query.Integer(0)), BYTE(query.Integer(1)), query.Text16(2), query.Text16(3),
                     result == "black"   ? Result::BlackWins
                     : result == "white" ? Result::WhiteWins
                                         : Result::Draw,
                     query.Integer(5)});
  }
  return games;
}
