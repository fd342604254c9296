#pragma once
// The service's web side: the server-information file that the client
// fetches at start-up, answered over HTTP on 127.0.0.1 at
// "/server/serverinfo.ini", and the site's pages (CWebPages). A path
// without a page gets the site's page of a missing page; every method but
// GET and HEAD is refused. The HTTP work is the server library's.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

class CWebPages;
struct MHD_Daemon;

class CServerInfoWeb {
public:
  static constexpr const char* SERVER_INFO_PATH = "/server/serverinfo.ini";

  // The file's text: the logon server and the rooms (their ports in order),
  // as the service runs them.
  static std::string ServerInfoText(WORD logonPort, const std::vector<WORD>& roomPorts);

  // Listens on the port (0: a free one); IsListening tells whether it does.
  // The pages, when given, outlive the server.
  CServerInfoWeb(WORD port, std::string serverInfo, const CWebPages* pages = nullptr);
  ~CServerInfoWeb();
  CServerInfoWeb(const CServerInfoWeb&) = delete;
  CServerInfoWeb& operator=(const CServerInfoWeb&) = delete;

  bool IsListening() const { return m_pDaemon != nullptr; }
  WORD GetPort() const { return m_wPort; }
  const std::string& GetServerInfo() const { return m_strServerInfo; }
  const CWebPages* GetPages() const { return m_pPages; }

private:
  MHD_Daemon* m_pDaemon = nullptr;
  WORD m_wPort = 0;
  const std::string m_strServerInfo;
  const CWebPages* const m_pPages;
};
