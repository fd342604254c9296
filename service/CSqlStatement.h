#pragma once
// One prepared SQLite statement. Values are only ever bound, never spliced
// into the text. A step that fails is reported, not thrown (and a damaged
// file marks its database, CServiceDatabase::NoteFailure). On a service
// database's connection the statement comes from, and goes back to, the
// connection's kept statements (CStatementCache).

#include <cstdint>
#include <string>
#include <vector>

class CStatementCache;
struct sqlite3;
struct sqlite3_stmt;

class CSqlStatement {
public:
  CSqlStatement(sqlite3* db, const char* sql);
  ~CSqlStatement();
  CSqlStatement(const CSqlStatement&) = delete;
  CSqlStatement& operator=(const CSqlStatement&) = delete;

  // Binds by position, starting at 1.
  CSqlStatement& Bind(int index, std::int64_t value);
  CSqlStatement& Bind(int index, const std::string& text);
  CSqlStatement& Bind(int index, const std::u16string& text);
  CSqlStatement& BindBlob(int index, const std::vector<unsigned char>& bytes);
  // True while a row is there to read.
  bool Step();
  // Runs the statement to its end; true when it did not fail.
  bool Run();
  bool Failed() const { return m_bFailed; }

  std::int64_t Integer(int column) const;
  std::string Text(int column) const;
  std::u16string Text16(int column) const;
  std::vector<unsigned char> Blob(int column) const;

private:
  sqlite3* m_pDb = nullptr;
  // Null for a connection that keeps no statements.
  CStatementCache* m_pCache = nullptr;
  sqlite3_stmt* m_pStatement = nullptr;
  bool m_bFailed = false;
};
