/*
 * The constructor binds and listens, then starts one acceptor thread, which starts a further
 * thread per connection to run the script. The acceptor loop ends on m_bStopping, and each session
 * holds a reference to that flag, so Stop sets it before it joins anything. Finished session
 * threads stay in m_Sessions until Stop joins them.
 */
#include "tests/peers/CLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLoopbackServer::CLoopbackServer(Script script, WORD port) : m_Script(std::move(script)) {
  m_nListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_nListenFd < 0) return;
  const int on = 1;
  setsockopt(m_nListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  if (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_nListenFd, 16) != 0 ||
      getsockname(m_nListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(m_nListenFd);
    m_nListenFd = -1;
    return;
  }
  // With port 0 the kernel picks the port, so the real one comes from getsockname.
  m_wPort = ntohs(address.sin_port);
  m_Acceptor = std::thread([this]() { AcceptLoop(); });
}

CLoopbackServer::~CLoopbackServer() { Stop(); }

void CLoopbackServer::AcceptLoop() {
  while (!m_bStopping) {
    pollfd pfd{m_nListenFd, POLLIN, 0};
    // The 20 ms limit bounds how long a stop goes unnoticed.
    if (poll(&pfd, 1, 20) <= 0) continue;
    const int fd = accept4(m_nListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ++m_nAccepted;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Sessions.emplace_back([this, fd]() {
      CPeerSession session(fd, m_bStopping);
      m_Script(session);
    });
  }
}

void CLoopbackServer::Stop() {
  m_bStopping = true;
  // The acceptor is joined first, so no session can be added after the swap.
  if (m_Acceptor.joinable()) m_Acceptor.join();
  std::vector<std::thread> sessions;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    sessions.swap(m_Sessions);
  }
  for (auto& session : sessions) session.join();
  if (m_nListenFd >= 0) {
    close(m_nListenFd);
    m_nListenFd = -1;
  }
}
