#include "service/CLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/win32/Clock.h"

namespace {

constexpr int POLL_MS = 20;

}  // namespace

CLoopbackServer::CLoopbackServer(Script script, WORD port, int linkCap)
    : m_Script(std::move(script)), m_nLinkCap(linkCap) {
  m_nListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_nListenFd < 0) return;
  const int on = 1;
  setsockopt(m_nListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  if (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_nListenFd, SOMAXCONN) != 0 ||
      getsockname(m_nListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(m_nListenFd);
    m_nListenFd = -1;
    return;
  }
  m_wPort = ntohs(address.sin_port);
  m_nStopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  m_Acceptor = std::thread([this]() { AcceptLoop(); });
}

CLoopbackServer::~CLoopbackServer() { Stop(); }

void CLoopbackServer::SetLog(CLinkLog* log, const std::string& name) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_pLog = log;
  m_LogName = name;
}

void CLoopbackServer::Log(const std::string& line) {
  CLinkLog* log = nullptr;
  std::string name;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    log = m_pLog;
    name = m_LogName;
  }
  if (log != nullptr) log->Write(name + ": " + line);
}

void CLoopbackServer::AcceptLoop() {
  while (!m_bStopping) {
    Reap();
    pollfd pfd{m_nListenFd, POLLIN, 0};
    if (poll(&pfd, 1, POLL_MS) <= 0) continue;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(m_nListenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // The link waits in the backlog until a descriptor is free.
        Log("no descriptor for a new link");
        poll(nullptr, 0, POLL_MS);
      }
      continue;
    }
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    const std::string address = std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
    bool refused = false;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      refused = m_nLinks >= m_nLinkCap;
      if (!refused) ++m_nLinks;
    }
    if (refused) {
      ++m_nRefused;
      close(fd);
      Log("link from " + address + " refused: " + std::to_string(m_nLinkCap) + " links open");
      continue;
    }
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
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &SEND_BUFFER_BYTES, sizeof SEND_BUFFER_BYTES);
    const ULONGLONG acceptedAt = ClockNowMs();
    ++m_nAccepted;
    std::lock_guard<std::mutex> lock(m_Lock);
    tagSessionThread& entry = m_Sessions.emplace_back();
    entry.thread = std::thread([this, fd, address, acceptedAt, &entry]() {
      std::string ending;
      {
        CPeerSession session(fd, m_bStopping, acceptedAt);
        session.SetStopWake(m_nStopFd);
        m_Script(session);
        session.Close();
        ending = session.DescribeEnd();
        if (!ending.empty() && session.User() != 0) ending += " (user " + std::to_string(session.User()) + ")";
      }
      if (!ending.empty()) Log("link from " + address + " closed: " + ending);
      {
        std::lock_guard<std::mutex> guard(m_Lock);
        --m_nLinks;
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
  const std::uint64_t one = 1;
  if (m_nStopFd >= 0) {
    [[maybe_unused]] const ssize_t written = write(m_nStopFd, &one, sizeof one);
  }
  if (m_Acceptor.joinable()) m_Acceptor.join();
  std::list<tagSessionThread> sessions;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    sessions.splice(sessions.end(), m_Sessions);
  }
  for (auto& session : sessions) session.thread.join();
  for (int* fd : {&m_nListenFd, &m_nStopFd})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}
