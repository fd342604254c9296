#pragma once
// An internet session in the framework's manner: the HTTP connections of one
// user of the network. No proxy, agent or cache is used.

#include "platform/mfc/AfxInet.h"

class CHttpConnection;

class CInternetSession {
public:
  explicit CInternetSession(LPCTSTR agent = nullptr, DWORD context = 1, DWORD accessType = PRE_CONFIG_INTERNET_ACCESS,
                            LPCTSTR proxyName = nullptr, LPCTSTR proxyBypass = nullptr, DWORD flags = 0);
  virtual ~CInternetSession();
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // A connection the caller deletes; null without a server name. Nothing
  // is sent before a request of the connection is.
  CHttpConnection* GetHttpConnection(LPCTSTR server, INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT);
  void Close() {}

private:
  DWORD m_dwContext;
};
