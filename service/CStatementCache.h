#pragma once
// The prepared statements of one SQLite connection, kept by their text
// once used, so that a statement is prepared once and then only reset and
// bound anew. A statement taken is the taker's alone until it is given
// back; two takers of one text get two statements. Thread-safe.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CStatementCache {
public:
  // Texts kept, and statements kept of one text, at most.
  static constexpr std::size_t MOST_TEXTS = 512;
  static constexpr std::size_t MOST_OF_A_TEXT = 4;

  explicit CStatementCache(sqlite3* db) : m_pDb(db) {}
  ~CStatementCache();
  CStatementCache(const CStatementCache&) = delete;
  CStatementCache& operator=(const CStatementCache&) = delete;

  // A statement of the text with nothing bound: a kept one, else a new
  // one; null when the text does not prepare.
  sqlite3_stmt* Take(const char* sql);
  // Back for the next taker, reset and unbound (or finalized when the
  // cache holds enough of it).
  void Give(sqlite3_stmt* statement);

private:
  struct tagTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };

  sqlite3* m_pDb;
  std::mutex m_Lock;
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>, tagTextHash, std::equal_to<>> m_Kept;
};
