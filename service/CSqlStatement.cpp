/*
 * Runs one SQL statement through SQLite: the constructor prepares it, then values are bound, and
 * columns are read while Step has a row. A failure sets m_bFailed, which is not cleared again, so
 * calls can be chained and checked once at the end: Step then does nothing and Run returns false.
 * The statement goes back to the connection's cache if there is one, and is finalized here
 * otherwise.
 */
#include "service/CSqlStatement.h"

#include <sqlite3.h>

#include "platform/win32/Utf.h"
#include "service/CServiceDatabase.h"
#include "service/CStatementCache.h"

CSqlStatement::CSqlStatement(sqlite3* db, const char* sql) : m_pDb(db), m_pCache(CServiceDatabase::StatementsOf(db)) {
  if (m_pCache != nullptr) m_pStatement = m_pCache->Take(sql);
  else if (sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(m_pStatement);
    m_pStatement = nullptr;
  }
  if (m_pStatement == nullptr) {
    CServiceDatabase::NoteFailure(db);
    m_bFailed = true;
  }
}

CSqlStatement::~CSqlStatement() {
  if (m_pCache != nullptr) m_pCache->Give(m_pStatement);
  else sqlite3_finalize(m_pStatement);
}

CSqlStatement& CSqlStatement::Bind(int index, std::int64_t value) {
  if (m_pStatement != nullptr && sqlite3_bind_int64(m_pStatement, index, value) != SQLITE_OK) m_bFailed = true;
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary, like the converted text of
// the UTF-16 overload, may be gone before Step.
CSqlStatement& CSqlStatement::Bind(int index, const std::string& text) {
  if (m_pStatement != nullptr &&
      sqlite3_bind_text(m_pStatement, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    m_bFailed = true;
  return *this;
}

CSqlStatement& CSqlStatement::Bind(int index, const std::u16string& text) { return Bind(index, Utf8FromUtf16(text)); }

CSqlStatement& CSqlStatement::BindBlob(int index, const std::vector<unsigned char>& bytes) {
  // NOTE: a null pointer would bind NULL; an empty blob is still a blob.
  static const unsigned char kNone = 0;
  const unsigned char* data = bytes.empty() ? &kNone : bytes.data();
  if (m_pStatement != nullptr &&
      sqlite3_bind_blob(m_pStatement, index, data, int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    m_bFailed = true;
  return *this;
}

// False means the end as well as a failure, so a reader that must tell them apart asks Failed
// afterwards.
bool CSqlStatement::Step() {
  if (m_pStatement == nullptr || m_bFailed) return false;
  const int result = sqlite3_step(m_pStatement);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) {
    m_bFailed = true;
    CServiceDatabase::NoteFailure(m_pDb);
  }
  return false;
}

// True also when an UPDATE matched no row, which is why callers that need a change look at Changes
// as well.
bool CSqlStatement::Run() {
  while (Step()) {
  }
  return !m_bFailed;
}

std::int64_t CSqlStatement::Integer(int column) const { return sqlite3_column_int64(m_pStatement, column); }

std::string CSqlStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(m_pStatement, column);
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(m_pStatement, column));
}

std::u16string CSqlStatement::Text16(int column) const { return Utf16FromUtf8(Text(column)); }

// SQLite gives a null pointer for a blob of no bytes too, so NULL and an empty blob both come back
// empty.
std::vector<unsigned char> CSqlStatement::Blob(int column) const {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(m_pStatement, column));
  const int size = sqlite3_column_bytes(m_pStatement, column);
  return bytes == nullptr ? std::vector<unsigned char>() : std::vector<unsigned char>(bytes, bytes + size);
}
