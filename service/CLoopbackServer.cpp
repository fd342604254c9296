#include "service/CLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

CLoopbackServer::CLoopbackServer(Script script, WORD port, int linksPerAddress)
    : m_Script(std::move(script)), m_nLinksPerAddress(linksPerAddress) {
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
  m_wPort = ntohs(address.sin_port);
  m_Acceptor = std::thread([this]() { AcceptLoop(); });
}

CLoopbackServer::~CLoopbackServer() { Stop(); }

void CLoopbackServer::AcceptLoop() {
  while (!m_bStopping) {
    Reap();
    pollfd pfd{m_nListenFd, POLLIN, 0};
    if (poll(&pfd, 1, 20) <= 0) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(m_nListenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    const std::string address = text;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_LinksByAddress[address] >= m_nLinksPerAddress) {
      ++m_nRefused;
      close(fd);
      continue;
    }
    ++m_LinksByAddress[address];
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // A peer that vanished without closing is found by probes its machine
    // answers while it lives: after a minute of quiet, six unanswered
    // probes ten seconds apart close the link.
    const int idleSeconds = 60, probeSeconds = 10, probes = 6;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof idleSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof probeSeconds);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ++m_nAccepted;
    tagSessionThread& entry = m_Sessions.emplace_back();
    entry.thread = std::thread([this, fd, address, &entry]() {
      {
        CPeerSession session(fd, m_bStopping);
        m_Script(session);
      }
      {
        std::lock_guard<std::mutex> guard(m_Lock);
        --m_LinksByAddress[address];
      }
      entry.done = true;
    });
  }
}

void CLoopbackServer::Reap() {
  std::list<tagSessionThread> ended;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto at = m_Sessions.begin(); at != m_Sessions.end();) {
      const auto next = std::next(at);
      if (at->done) ended.splice(ended.end(), m_Sessions, at);
      at = next;
    }
  }
  for (auto& session : ended) session.thread.join();
}

void CLoopbackServer::Stop() {
  m_bStopping = true;
  if (m_Acceptor.joinable()) m_Acceptor.join();
  std::list<tagSessionThread> sessions;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    sessions.splice(sessions.end(), m_Sessions);
  }
  for (auto& session : sessions) session.thread.join();
  if (m_nListenFd >= 0) {
    close(m_nListenFd);
    m_nListenFd = -1;
  }
}
