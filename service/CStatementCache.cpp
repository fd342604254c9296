/*
 * Take hands a statement out by removing it from its text's list and Give puts it back, so the
 * destructor finalizes only what was given back. Preparing, resetting and finalizing a surplus
 * statement happen outside the lock.
 */
#include "service/CStatementCache.h"

#include <sqlite3.h>

CStatementCache::~CStatementCache() {
  for (auto& [text, statements] : m_Kept)
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
}

sqlite3_stmt* CStatementCache::Take(const char* sql) {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Kept.find(std::string_view(sql));
    if (found != m_Kept.end() && !found->second.empty()) {
      sqlite3_stmt* statement = found->second.back();
      found->second.pop_back();
      return statement;
    }
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(m_pDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

void CStatementCache::Give(sqlite3_stmt* statement) {
  if (statement == nullptr) return;
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const char* sql = sqlite3_sql(statement);
    auto found = m_Kept.find(std::string_view(sql));
    if (found == m_Kept.end() && m_Kept.size() < MOST_TEXTS) found = m_Kept.emplace(sql, std::vector<sqlite3_stmt*>()).first;
    // With the limits at 512 and 4, a fifth idle statement of one text, or the first of a 513th
    // text, falls through and is finalized.
    if (found != m_Kept.end() && found->second.size() < MOST_OF_A_TEXT) {
      found->second.push_back(statement);
      return;
    }
  }
  sqlite3_finalize(statement);
}
