/*
 * Starts libcurl and makes connections; of the constructor's arguments only context is kept.
 */
#include "platform/mfc/CInternetSession.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/mfc/CHttpConnection.h"

CInternetSession::CInternetSession(LPCTSTR, DWORD context, DWORD, LPCTSTR, LPCTSTR, DWORD) : m_dwContext(context) {
  static std::once_flag started;
  // Set-up runs once however many sessions or threads there are.
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CInternetSession::~CInternetSession() = default;

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, INTERNET_PORT port) {
  if (server == nullptr || server[0] == 0)
    return nullptr;
  // The port alone chooses the scheme: any but the HTTPS default means plain HTTP.
  return new CHttpConnection(server, port, port == INTERNET_DEFAULT_HTTPS_PORT);
}
