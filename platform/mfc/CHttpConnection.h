#pragma once
// A connection to one HTTP server of a session; its requests are files.

#include "platform/mfc/AfxInet.h"

class CHttpFile;

class CHttpConnection {
public:
  enum { HTTP_VERB_GET = 1 };

  CHttpConnection(CString server, INTERNET_PORT port, bool secure);
  virtual ~CHttpConnection() = default;
  CHttpConnection(const CHttpConnection&) = delete;
  CHttpConnection& operator=(const CHttpConnection&) = delete;

  // A request the caller deletes; null for a verb other than GET or an
  // object that is not a path.
  CHttpFile* OpenRequest(int verb, LPCTSTR object, LPCTSTR referer = nullptr, DWORD context = 1,
                         LPCTSTR* acceptTypes = nullptr, LPCTSTR version = nullptr,
                         DWORD flags = INTERNET_FLAG_RELOAD);
  void Close() {}

private:
  CString m_strServer;
  INTERNET_PORT m_wPort;
  bool m_bSecure;
};
