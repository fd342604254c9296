/*
 * Reserves a loopback TCP port by binding a socket without listening, and gives it back when the
 * object is destroyed.
 */
#include "tests/peers/CHeldPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

CHeldPort::CHeldPort() {
  m_nFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_nFd < 0) return;
  const int on = 1;
  setsockopt(m_nFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zero port in address lets the system choose; getsockname is needed to learn its choice.
  if (bind(m_nFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(m_nFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  m_wPort = ntohs(address.sin_port);
}

CHeldPort::~CHeldPort() {
  if (m_nFd >= 0) close(m_nFd);
}
