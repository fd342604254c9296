#pragma once
// The game records of the logon server for the browser (main 6): the
// player's own finished games, another player's last games for a fee in
// silver, the games that decided a knock-out's pairings, all or the one of
// a bracket number, and one record with its moves. Games come from the
// journal the rooms keep (CGameJournal), a match's from the match book.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/WinTypes.h"

class CPeerSession;
class CServiceDatabase;
class CSqlStatement;

class CRecordService {
public:
  // What looking up another player's games costs, when any are found.
  static constexpr std::int64_t LOOKUP_SILVER = 200;
  static constexpr int OWN_RECORDS = 100;
  static constexpr int OTHERS_RECORDS = 50;

  explicit CRecordService(CServiceDatabase& database) : m_Database(database) {}
  // False when the request is malformed: the link is then ended.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;

private:
  bool OnOwnRecords(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnUserRecords(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnMatchRecords(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnMatchGameRecord(CPeerSession& session, const std::vector<BYTE>& data) const;
  bool OnRecord(CPeerSession& session, const std::vector<BYTE>& data) const;
  // The rows found, then the charge of nothing.
  static bool SendRows(CPeerSession& session, const std::vector<BYTE>& rows);
  // The rows of a player's latest finished games; under the lock.
  std::vector<BYTE> RowsOf(std::int64_t userId, int limit) const;
  // The rows of a match's games in bracket order, or of its one game of
  // that number; takes the lock.
  std::vector<BYTE> MatchRows(DWORD matchId, std::optional<DWORD> gameNumber) const;
  // One row for each game the query gives (id, players, start), numbered from 1.
  static std::vector<BYTE> RowsFrom(CSqlStatement& query);

  CServiceDatabase& m_Database;
};
