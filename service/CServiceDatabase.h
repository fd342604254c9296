#pragma once
// The service's one SQLite database. Opening makes the file (mode 0600, in
// a folder of mode 0700) and brings its schema up to the current version,
// one step at a time, each step in a transaction of its own. Sessions run
// on threads of their own: every use holds the lock that Lock() gives.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CStatementCache;
struct sqlite3;

class CServiceDatabase {
public:
  static constexpr int SCHEMA_VERSION = 12;
  static constexpr const char* FILE_NAME = "kestrimo-service.db";

  CServiceDatabase();
  ~CServiceDatabase();
  CServiceDatabase(const CServiceDatabase&) = delete;
  CServiceDatabase& operator=(const CServiceDatabase&) = delete;

  // The database file of a data folder, made when missing. False with the
  // reason when it cannot be opened, kept with its journal, or upgraded, and
  // when it is damaged (checked at open) or empty although it was there.
  bool OpenFolder(const std::string& folder, std::string& failure);
  // A database that lives in memory only (for tests).
  bool OpenInMemory(std::string& failure);

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_Lock); }
  // The handle, for statements made under the lock.
  sqlite3* Handle() const { return m_pDb; }
  // Runs statements without parameters (schema, transactions).
  bool Execute(const char* sql);
  int SchemaVersion();
  // True once a statement found the file damaged; the reason went to
  // standard error, and the service stops serving.
  bool IsDamaged() const { return m_bDamaged.load(); }
  // Called for every statement that failed on a connection: a damaged file
  // marks its database.
  static void NoteFailure(sqlite3* db);
  // The kept statements of an open database's connection; null for any
  // other connection.
  static CStatementCache* StatementsOf(sqlite3* db);
  // Rows changed by the last statement.
  int Changes() const;
  // The row id of the last insert.
  std::int64_t LastInsertId() const;

private:
  bool OpenPath(const std::string& path, std::string& failure);
  // The file's own check; false with its first finding.
  bool CheckIntegrity(std::string& failure);
  bool Upgrade(std::string& failure);

  std::mutex m_Lock;
  sqlite3* m_pDb = nullptr;
  std::unique_ptr<CStatementCache> m_pStatements;
  std::atomic<bool> m_bDamaged{false};
};
