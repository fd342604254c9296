/*
 * Serves small HTTP pages on loopback from one background thread, so a test knows exactly which
 * colour to look for. The constructor listens before the thread starts, so Root is usable at once.
 * Serve hands connections one at a time to Answer, which closes them unless the page is SILENT.
 * The stop flag and request count are atomic because both threads use them.
 */
#include "tests/journeys/TestWebSite.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

TestWebSite::TestWebSite(std::map<std::string, std::uint32_t> pages) : m_pages(std::move(pages)) {
  m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port in address is 0, so bind picks a free one and getsockname, which must come after it,
  // writes it back.
  if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (m_listener >= 0) close(m_listener);
    m_listener = -1;
    return;
  }
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

TestWebSite::~TestWebSite() {
  m_stop = true;
  // Joined before the descriptors close, because the thread still polls m_listener and may add to
  // m_silent.
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
  for (const int client : m_silent) close(client);
}

std::string TestWebSite::Root() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void TestWebSite::Serve() {
  while (!m_stop) {
    pollfd watch{m_listener, POLLIN, 0};
    // The timeout lets an idle loop notice m_stop within about 100 ms.
    if (poll(&watch, 1, 100) <= 0) continue;
    const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
  }
}

void TestWebSite::Answer(int client) {
  std::string request;
  char buffer[2048];
  // A request may arrive in pieces; reading ends at the blank line after the headers or once 16384
  // bytes are reached.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd watch{client, POLLIN, 0};
    if (poll(&watch, 1, 5000) <= 0) {
      close(client);
      return;
    }
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) {
      close(client);
      return;
    }
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // Silent and 404 requests count too; connections dropped while reading do not.
  ++m_requests;
  const std::size_t start = request.find(' ') + 1;
  // For "GET /news HTTP/1.1" start is 4 and the next space is at 9, giving "/news".
  const std::string path = request.substr(start, request.find(' ', start) - start);
  const auto page = m_pages.find(path);
  if (page != m_pages.end() && page->second == SILENT) {
    m_silent.push_back(client);
    return;
  }
  std::string body;
  std::string status = "200 OK";
  if (page == m_pages.end()) {
    status = "404 Not Found";
    body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>没有这个网页</body></html>";
  } else {
    char colour[16];
    // Padding to six digits keeps leading zeros: 0x0000FF becomes "#0000ff".
    std::snprintf(colour, sizeof colour, "#%06x", page->second);
    body = std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>测试</title></head>") +
           "<body style=\"margin:0;background:" + colour + ";color:#ffffff\">" +
           "<h1 style=\"margin:8px;font-size:40px\">测试页面" + path + "</h1></body></html>";
  }
  const std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  while (sent < answer.size()) {
    // MSG_NOSIGNAL turns a client's early close into an error instead of a SIGPIPE that would end
    // the test process.
    const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  close(client);
}
