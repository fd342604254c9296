#pragma once
// The game records of the logon server for the browser (main 6): the
// player's own finished games, another player's last games for a fee in
// silver, and one record with its moves. Games come from the journal the
// rooms keep (CGameJournal); matches keep none, so their lists are empty.

#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

class CPeerSession;
class CServiceDatabase;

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
  bool OnMatchRecords(CPeerSession& session, const std::vector<BYTE>& data, std::size_t size) const;
  bool OnRecord(CPeerSession& session, const std::vector<BYTE>& data) const;
  // The rows of a player's latest finished games; under the lock.
  std::vector<BYTE> RowsOf(std::int64_t userId, int limit) const;

  CServiceDatabase& m_Database;
};
