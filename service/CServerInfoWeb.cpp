/*
 * Serves a fixed text and, when pages are given, the site's pages over HTTP with libmicrohttpd,
 * bound to the loopback address. The constructor starts the daemon, which calls OnRequest on its
 * own polling thread with the server object as cls. OnRequest checks the method, then the path of
 * the server information, then the pages, and falls back to the page for a missing path. It only
 * reads the object.
 */
#include "service/CServerInfoWeb.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>

#include "service/CWebPages.h"
#include "service/site/CSitePage.h"

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// A page shows the service's data of the moment: it is never taken from a cache.
MHD_Result Answer(MHD_Connection* connection, unsigned status, const std::string& body, const char* type,
                  bool page = false) {
  // The library takes its own copy, because it may send the body after the caller's string is
  // gone.
  MHD_Response* response =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr)
    return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  if (page) MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache");
  const MHD_Result queued = MHD_queue_response(connection, status, response);
  // Gives up this function's reference only; a queued response lives on until it is sent.
  MHD_destroy_response(response);
  return queued;
}

MHD_Result KeepArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
  (*static_cast<CWebPages::Query*>(cls))[key] = value != nullptr ? value : "";
  // MHD_YES asks for the next argument. One without a value is kept as an empty string, and of a
  // repeated key the last value stays.
  return MHD_YES;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char*, size_t* uploadSize, void**) {
  const auto* web = static_cast<const CServerInfoWeb*>(cls);
  // A body sent with the request is not wanted: it is dropped.
  if (*uploadSize != 0) {
    *uploadSize = 0;
    // The size of 0 reports the bytes as consumed, and MHD_YES lets the connection go on.
    return MHD_YES;
  }
  // HEAD takes the same path as GET; the library leaves out the body.
  const bool get = std::strcmp(method, MHD_HTTP_METHOD_GET) == 0 || std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
  if (!get)
    return Answer(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "method not allowed\n", "text/plain");
  if (std::strcmp(url, CServerInfoWeb::SERVER_INFO_PATH) == 0)
    return Answer(connection, MHD_HTTP_OK, web->GetServerInfo(), "text/plain; charset=utf-8");
  if (web->GetPages() != nullptr) {
    CWebPages::Query query;
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &KeepArgument, &query);
    if (const auto page = web->GetPages()->Page(url, query)) return Answer(connection, MHD_HTTP_OK, *page, kHtml, true);
  }
  return Answer(connection, MHD_HTTP_NOT_FOUND, CSitePage::NotFound(), kHtml, true);
}

}  // namespace

std::string CServerInfoWeb::ServerInfoText(WORD logonPort, const std::vector<WORD>& roomPorts) {
  std::string text = "[ServerInfo]\r\nLogonServer=127.0.0.1\r\nLogonPort=" + std::to_string(logonPort) + "\r\n";
  text += "RoomCount=" + std::to_string(roomPorts.size()) + "\r\n";
  // Rooms are numbered from 1: the ports 5001 and 5002 give RoomCount=2, then Room1 ending in
  // :5001 and Room2 in :5002.
  for (std::size_t i = 0; i < roomPorts.size(); ++i)
    text += "Room" + std::to_string(i + 1) + "=127.0.0.1:" + std::to_string(roomPorts[i]) + "\r\n";
  return text;
}

CServerInfoWeb::CServerInfoWeb(WORD port, std::string serverInfo, const CWebPages* pages)
    : m_strServerInfo(std::move(serverInfo)), m_pPages(pages) {
  sockaddr_in loopback{};
  loopback.sin_family = AF_INET;
  loopback.sin_port = htons(port);
  loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A request may arrive before the constructor ends, so what OnRequest reads must be set before
  // this call, as the initializer list does. The socket address decides where the daemon listens.
  // Connections end after 10 idle seconds, and at most 32 are open at once.
  m_pDaemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG, port, nullptr, nullptr,
                               &OnRequest, this, MHD_OPTION_SOCK_ADDR, &loopback, MHD_OPTION_CONNECTION_TIMEOUT,
                               10u, MHD_OPTION_CONNECTION_LIMIT, 32u, MHD_OPTION_END);
  if (m_pDaemon == nullptr)
    return;
  // For port 0 the system picks the port, so the daemon is asked which one it got; the requested
  // port stands in when it cannot tell.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(m_pDaemon, MHD_DAEMON_INFO_BIND_PORT);
  m_wPort = info != nullptr ? WORD(info->port) : port;
}

CServerInfoWeb::~CServerInfoWeb() {
  // Null when the start failed. Stopping ends the polling thread before the members it reads are
  // destroyed.
  if (m_pDaemon != nullptr)
    MHD_stop_daemon(m_pDaemon);
}
