#pragma once
// The rank lists of the logon server (main 5): the players in order of a
// ranking, from the service database.

#include <vector>

#include "protocol/RankRecords.h"

class CPeerSession;
class CServiceDatabase;

class CRankService {
public:
  // The most rows one reply carries.
  static constexpr DWORD MAX_ROWS = 100;

  explicit CRankService(CServiceDatabase& database);
  // One request of main 5; false for a record of the wrong size.
  bool Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const;
  // The rows of one ranking from rank `first` (1 the top), at most count
  // (and MAX_ROWS) of them; none for an unknown type.
  std::vector<tagUserRankItem> Rows(BYTE type, DWORD first, DWORD count) const;

private:
  CServiceDatabase& m_Database;
};
