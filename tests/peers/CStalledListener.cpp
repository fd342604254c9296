/*
 * The constructor listens with the smallest backlog and opens non-blocking connects to its own
 * port until one fails to finish. The fillers stay open until the destructor, so they keep their
 * places in the queue. If setup fails, IsStalling stays false.
 */
#include "tests/peers/CStalledListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int MAX_FILLERS = 16;
constexpr int FILLER_WAIT_MS = 200;

}  // namespace

CStalledListener::CStalledListener() {
  m_nListenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_nListenFd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(m_nListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_nListenFd, 0) != 0 ||
      getsockname(m_nListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  m_wPort = ntohs(address.sin_port);
  // Connects complete until the queue is full; the first one that hangs
  // shows that every later one hangs too.
  for (int i = 0; i < MAX_FILLERS && !m_bStalling; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    m_Fillers.push_back(fd);
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd pfd{fd, POLLOUT, 0};
    // Zero means no event within 200 ms, so the handshake is still pending. A finished or refused
    // connect reports an event and the loop goes on.
    m_bStalling = poll(&pfd, 1, FILLER_WAIT_MS) == 0;
  }
}

CStalledListener::~CStalledListener() {
  for (int fd : m_Fillers) close(fd);
  if (m_nListenFd >= 0) close(m_nListenFd);
}
