/*
 * Turns a GET for a path into a CHttpFile with a complete URL; SendRequest does the sending.
 */
#include "platform/mfc/CHttpConnection.h"

#include "platform/mfc/CHttpFile.h"

CHttpConnection::CHttpConnection(CString server, INTERNET_PORT port, bool secure)
    : m_strServer(std::move(server)), m_wPort(port), m_bSecure(secure) {}

CHttpFile* CHttpConnection::OpenRequest(int verb, LPCTSTR object, LPCTSTR, DWORD, LPCTSTR*, LPCTSTR, DWORD) {
  // The object follows the port number directly, so without its '/' the two would run together.
  if (verb != HTTP_VERB_GET || object == nullptr || object[0] != u'/')
    return nullptr;
  const std::string url = std::string(m_bSecure ? "https://" : "http://") + m_strServer.ToUtf8() + ":" +
                          std::to_string(m_wPort) + CString(object).ToUtf8();
  return new CHttpFile(url);
}
