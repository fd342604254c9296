/*
 * Accepts TCP links on the loopback address, admits or refuses each one under a link budget, and
 * either runs a script per link on its own thread or starts the event loop that serves them
 * through a handler. In script mode the acceptor thread goes round Reap, AcceptOne and Admit, then
 * starts a thread that registers its session, runs the script and reports the end through
 * NoteEnded. Session entries, the waiting list, the link count, the refusal and the log settings
 * are shared under m_Lock, which is not recursive, so Log, RefuseLink and NoteEnded must be called
 * without it.
 */
#include "service/CLoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/win32/Clock.h"

namespace {

// The longest the script acceptor sleeps before it reaps and looks at m_bStopping again, and the
// pause after an accept that failed for want of resources.
constexpr int POLL_MS = 20;

}  // namespace

CLoopbackServer::CLoopbackServer(Script script, WORD port, int linkCap)
    : m_Script(std::move(script)), m_nLinkCap(linkCap) {
  if (Listen(port)) m_Acceptor = std::thread([this]() { AcceptLoop(); });
}

// When listening fails no thread is started and the descriptors stay -1, so Stop has nothing to
// join. The epoll and resume descriptors must exist before the thread, which uses them at once.
CLoopbackServer::CLoopbackServer(CLinkHandler& handler, WORD port, int linkCap) : m_pHandler(&handler), m_nLinkCap(linkCap) {
  if (!Listen(port)) return;
  m_nEpollFd = epoll_create1(EPOLL_CLOEXEC);
  m_nResumeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  m_Acceptor = std::thread([this]() { ServeLoop(); });
}

bool CLoopbackServer::Listen(WORD port) {
  // Non-blocking, because a peer can vanish between the readiness report and the accept, and
  // because the event loop accepts until nothing is left.
  m_nListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_nListenFd < 0) return false;
  const int on = 1;
  setsockopt(m_nListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  socklen_t length = sizeof address;
  // With port 0 the system picks the port, and getsockname reads back the one that m_wPort then
  // reports.
  if (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(m_nListenFd, SOMAXCONN) != 0 ||
      getsockname(m_nListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(m_nListenFd);
    m_nListenFd = -1;
    return false;
  }
  m_wPort = ntohs(address.sin_port);
  m_nStopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  m_nReserveFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  return true;
}

CLoopbackServer::~CLoopbackServer() { Stop(); }

void CLoopbackServer::SetLog(CLinkLog* log, const std::string& name) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_pLog = log;
  m_LogName = name;
}

void CLoopbackServer::SetRefusal(std::vector<BYTE> unit) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Refusal = std::move(unit);
}

void CLoopbackServer::Log(const std::string& line) {
  CLinkLog* log = nullptr;
  std::string name;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    log = m_pLog;
    name = m_LogName;
  }
  // Written after m_Lock is released, so a slow log does not hold up links that are being admitted
  // or ended.
  if (log != nullptr) log->Write(name + ": " + line);
}

// Example: an address with 256 waiting links loses its own oldest one to the newcomer, while one
// with 3 costs the oldest waiting link of any address, and only if the server is full or 512 links
// wait in all.
bool CLoopbackServer::MakeRoomLocked(const std::string& address) {
  // Links that logged on, or ended, since they were last looked at leave
  // the waiting list.
  std::erase_if(m_Waiting, [](const tagSessionThread* entry) {
    return entry->done || entry->displaced || (entry->session != nullptr && entry->session->User() != 0);
  });
  int fromAddress = 0;
  for (const tagSessionThread* entry : m_Waiting) fromAddress += entry->address == address ? 1 : 0;
  const bool full = m_nLinks >= m_nLinkCap;
  if (!full && fromAddress < WAITING_LINKS_PER_ADDRESS && int(m_Waiting.size()) < WAITING_LINK_CAP) return true;
  // The oldest waiting link goes: of this address when it is over its own
  // share, else of any.
  const bool ownShare = fromAddress >= WAITING_LINKS_PER_ADDRESS;
  for (auto at = m_Waiting.begin(); at != m_Waiting.end(); ++at) {
    tagSessionThread* entry = *at;
    if (ownShare && entry->address != address) continue;
    entry->displaced = true;
    // One whose thread has not begun ends as it begins.
    if (entry->session != nullptr) entry->session->Cut(CPeerSession::End::Displaced);
    m_Waiting.erase(at);
    ++m_nDisplaced;
    // The new link takes the place of the displaced one, which ends at once.
    return true;
  }
  // Reached only with an empty waiting list. Both waiting budgets then have room, so the server
  // must be full and the new link is refused.
  return !full;
}

void CLoopbackServer::RefuseLink(int fd, const std::string& address, const std::string& why) {
  ++m_nRefused;
  std::vector<BYTE> refusal;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    refusal = m_Refusal;
  }
  if (!refusal.empty()) {
    // Neither the send nor the drain below waits for the peer, since this runs on the thread that
    // accepts for everyone. MSG_NOSIGNAL keeps a peer that is already gone from raising SIGPIPE.
    [[maybe_unused]] const ssize_t sent = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  // What the peer sent already is read, so that the close does not throw
  // the refusal away with a reset.
  shutdown(fd, SHUT_WR);
  BYTE drain[512];
  while (recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
  }
  close(fd);
  Log("link from " + address + " refused: " + why);
}

void CLoopbackServer::RefuseWithoutDescriptor() {
  if (m_nReserveFd < 0) return;
  // Closing the reserve frees one descriptor for the accept. Otherwise the pending link would stay
  // in the backlog and keep the listener readable.
  close(m_nReserveFd);
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  const int fd = accept4(m_nListenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (fd >= 0) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    RefuseLink(fd, std::string(text) + ":" + std::to_string(ntohs(peer.sin_port)), "no descriptor for a new link");
  }
  // Reopened only after RefuseLink closed the refused link, which gives its descriptor back.
  m_nReserveFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

int CLoopbackServer::AcceptOne(std::string& address, std::string& host) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  const int fd = accept4(m_nListenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (fd < 0) {
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      RefuseWithoutDescriptor();
      // Slows the retry down while resources are short, as the listener may still be readable.
      poll(nullptr, 0, POLL_MS);
    }
    return -1;
  }
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  host = text;
  address = host + ":" + std::to_string(ntohs(peer.sin_port));
  return fd;
}

bool CLoopbackServer::Admit(int fd, const std::string& address, const std::string& host) {
  bool refused = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The check and the count are one step under the lock. Each link counted here must reach
    // NoteEnded once, or its place stays taken. When a waiting link was displaced at the cap, the
    // count stands one above it until that link has ended.
    refused = !MakeRoomLocked(host);
    if (!refused) ++m_nLinks;
  }
  if (refused) {
    RefuseLink(fd, address, std::to_string(m_nLinkCap) + " links open");
    return false;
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
  ++m_nAccepted;
  return true;
}

void CLoopbackServer::NoteEnded(CPeerSession& session, const std::string& address) {
  std::string ending = session.DescribeEnd();
  if (!ending.empty() && session.User() != 0) ending += " (user " + std::to_string(session.User()) + ")";
  if (!ending.empty()) Log("link from " + address + " closed: " + ending);
  std::lock_guard<std::mutex> guard(m_Lock);
  --m_nLinks;
}

void CLoopbackServer::AcceptLoop() {
  while (!m_bStopping) {
    Reap();
    pollfd pfd{m_nListenFd, POLLIN, 0};
    if (poll(&pfd, 1, POLL_MS) <= 0) continue;
    std::string address, host;
    const int fd = AcceptOne(address, host);
    if (fd < 0 || !Admit(fd, address, host)) continue;
    // Taken before the thread starts, so the session gets the time of the accept and not that of a
    // late thread start.
    const ULONGLONG acceptedAt = ClockNowMs();
    std::lock_guard<std::mutex> lock(m_Lock);
    tagSessionThread& entry = m_Sessions.emplace_back();
    entry.address = host;
    m_Waiting.push_back(&entry);
    // m_Lock is still held here, so the new thread stops at its first lock until entry.thread is
    // assigned and the entry is complete. The reference stays valid because list nodes do not move
    // and are destroyed only after the join.
    entry.thread = std::thread([this, fd, address, acceptedAt, &entry]() {
      {
        CPeerSession session(fd, m_bStopping, acceptedAt);
        session.SetStopWake(m_nStopFd);
        session.SetUnitsPerSecond(m_nUnitsPerSecond);
        {
          std::lock_guard<std::mutex> guard(m_Lock);
          entry.session = &session;
          // MakeRoomLocked could only set the flag while no session was registered, so the cut is
          // made up for here.
          if (entry.displaced) session.Cut(CPeerSession::End::Displaced);
        }
        m_Script(session);
        session.Close();
        {
          std::lock_guard<std::mutex> guard(m_Lock);
          // Cleared under the lock before the session is destroyed, so MakeRoomLocked cannot reach
          // a dead one.
          entry.session = nullptr;
        }
        NoteEnded(session, address);
      }
      // Must come last: from here on Reap may take the entry and join the thread.
      entry.done = true;
    });
  }
}

// Moves finished entries out under the lock but joins them outside it. An entry leaves m_Waiting
// first, since that list holds plain pointers into m_Sessions.
void CLoopbackServer::Reap() {
  std::list<tagSessionThread> ended;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (auto at = m_Sessions.begin(); at != m_Sessions.end();) {
      const auto next = std::next(at);
      if (at->done) {
        m_Waiting.remove(&*at);
        ended.splice(ended.end(), m_Sessions, at);
      }
      at = next;
    }
  }
  for (auto& session : ended)
    if (session.thread.joinable()) session.thread.join();
}

// The acceptor is joined first, so no entry can be added afterwards. The script threads are joined
// without m_Lock, which they need in order to end, and the descriptors are closed last because
// sessions still wait on m_nStopFd. A second call, such as the destructor's, finds nothing left to
// do.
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
    m_Waiting.clear();
  }
  for (auto& session : sessions)
    if (session.thread.joinable()) session.thread.join();
  for (int* fd : {&m_nListenFd, &m_nStopFd, &m_nReserveFd, &m_nEpollFd, &m_nResumeFd})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}
