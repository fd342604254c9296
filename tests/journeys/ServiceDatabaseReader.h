#pragma once
// The service's database opened read-only, for checking what it holds
// while the service runs. Values come back as text (NULL as "").

#include <string>
#include <vector>

struct sqlite3;

class ServiceDatabaseReader {
public:
  explicit ServiceDatabaseReader(const std::string& path);
  ServiceDatabaseReader(const ServiceDatabaseReader&) = delete;
  ServiceDatabaseReader& operator=(const ServiceDatabaseReader&) = delete;
  ~ServiceDatabaseReader();

  bool IsOpen() const { return m_db != nullptr; }
  // Rows of a query whose '?' take `values` in order; empty on an error
  // (LastError tells which).
  std::vector<std::vector<std::string>> Query(const std::string& sql, const std::vector<std::string>& values = {});
  const std::string& LastError() const { return m_error; }

private:
  sqlite3* m_db = nullptr;
  std::string m_error;
};
