#pragma once
// One HTTP request and its answer, read like a file. SendRequest makes the
// whole exchange; the body is then read from memory. A body larger than
// MAX_BODY_BYTES fails the request.

#include <string>
#include <vector>

#include "platform/mfc/AfxInet.h"

class CHttpFile {
public:
  static constexpr std::size_t MAX_BODY_BYTES = 16u << 20;

  explicit CHttpFile(std::string url);
  virtual ~CHttpFile() = default;
  CHttpFile(const CHttpFile&) = delete;
  CHttpFile& operator=(const CHttpFile&) = delete;

  // FALSE when no answer came (no server, a broken link, a time-out).
  BOOL SendRequest();
  // The status of the answer; FALSE before one came.
  BOOL QueryInfoStatusCode(DWORD& status) const;
  // The bytes of the body not read yet.
  DWORD GetLength() const { return static_cast<DWORD>(m_Body.size() - m_uRead); }
  // At most count bytes of the body; 0 at its end.
  UINT Read(void* buffer, UINT count);
  void Close() {}

private:
  std::string m_strUrl;
  DWORD m_dwStatus = 0;
  std::vector<char> m_Body;
  std::size_t m_uRead = 0;
};
