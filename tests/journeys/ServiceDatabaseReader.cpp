/*
 * Reads a SQLite file over one read-only connection kept for the object's lifetime; results come
 * back as text, and a failure leaves its message in m_error and yields no rows.
 */
#include "tests/journeys/ServiceDatabaseReader.h"

#include <sqlite3.h>

ServiceDatabaseReader::ServiceDatabaseReader(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed, so
    // the text is copied first.
    m_error = m_db ? sqlite3_errmsg(m_db) : "cannot open";
    sqlite3_close(m_db);
    m_db = nullptr;
    return;
  }
  // The service writes meanwhile.
  sqlite3_busy_timeout(m_db, 5000);
}

ServiceDatabaseReader::~ServiceDatabaseReader() { sqlite3_close(m_db); }

std::vector<std::vector<std::string>> ServiceDatabaseReader::Query(const std::string& sql,
                                                                   const std::vector<std::string>& values) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* statement = nullptr;
  if (!m_db || sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    m_error = m_db ? sqlite3_errmsg(m_db) : "not open";
    return rows;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite counts parameters from 1: values[0] fills the first '?'.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
  }
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = sqlite3_column_text(statement, column);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    rows.push_back(std::move(row));
  }
  // An error midway drops the rows already read, so a partial result can't pass for a whole one.
  if (step != SQLITE_DONE) {
    m_error = sqlite3_errmsg(m_db);
    rows.clear();
  }
  sqlite3_finalize(statement);
  return rows;
}
