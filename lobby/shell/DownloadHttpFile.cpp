/*
 * Runs one blocking GET and copies the body to disk piece by piece. The address is parsed first,
 * then session, connection and request are opened in turn, each made from the one before. The
 * local file is created only after a 200 answer, so an earlier failure leaves a file already at
 * that path untouched.
 */
#include "lobby/shell/DownloadHttpFile.h"

#include <memory>
#include <vector>

#include "platform/mfc/CFile.h"
#include "platform/mfc/CHttpConnection.h"
#include "platform/mfc/CHttpFile.h"
#include "platform/mfc/CInternetSession.h"

int DownloadHttpFile(CString url, CString path) {
  if (url.IsEmpty())
    return -5;
  if (path.IsEmpty())
    return -6;
  DWORD service = 0;
  CString server;
  CString object;
  INTERNET_PORT port = 0;
  if (!AfxParseURL(url, service, server, object, port))
    return -1;

  CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr, 0);
  std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(server, port));
  if (!connection) {
    session.Close();
    return -2;
  }
  std::unique_ptr<CHttpFile> request(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, object, nullptr, 1,
                                                             nullptr, nullptr, INTERNET_FLAG_RELOAD));
  if (!request)
    return -3;
  DWORD status = 0;
  if (!request->SendRequest() || !request->QueryInfoStatusCode(status) || status != HTTP_STATUS_OK)
    return -4;

  // The chunk is what the answer has ready now; an empty answer gives an empty file.
  const DWORD chunk = request->GetLength();
  // The extra byte keeps the buffer non-empty, so data() is a usable pointer even when chunk is 0.
  std::vector<char> buffer(std::size_t(chunk) + 1);
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
    return -7;
  for (;;) {
    std::fill(buffer.begin(), buffer.end(), 0);
    const UINT read = request->Read(buffer.data(), chunk);
    // With a chunk of 0 the first read asks for nothing, and the loop ends here at once.
    if (read == 0)
      break;
    if (!file.Write(buffer.data(), read)) {
      file.Abort();
      return -7;
    }
  }
  if (!file.Close())
    return -7;
  request->Close();
  connection->Close();
  session.Close();
  return 0;
}
