#pragma once
// A plain blocking client of the service's links for its tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/netharbor/WireFormat.h"

constexpr int WAIT_MS = 30000;

// A blocking client socket with time-bounded reads.
class RawClient {
public:
  // A receive buffer of receiveBytes (0: the system's) makes a client that
  // stops reading hold little.
  explicit RawClient(WORD port, int receiveBytes = 0) {
    m_nFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBytes > 0) setsockopt(m_nFd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected = connect(m_nFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(m_nFd); }
  bool Send(const std::vector<BYTE>& bytes) { return send(m_nFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
  bool SendUnit(WORD main, WORD sub, const std::vector<BYTE>& data = {}) {
    std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + data.size());
    wire::EncodeUnit(bytes.data(), main, sub, data.data(), data.size());
    return Send(bytes);
  }
  // Reads until a unit (main, sub) arrived and keeps its data; false on
  // close or time-out.
  bool WaitUnit(WORD main, WORD sub) { return WaitOneOf(main, {sub}) == sub; }
  // Reads until a unit of main with one of the subs arrived and keeps its
  // data; the sub found, or 0 on close or time-out.
  WORD WaitOneOf(WORD main, std::initializer_list<WORD> subs) {
    WORD found = 0;
    WaitFor([&](WORD m, WORD s) {
      if (m != main || std::find(subs.begin(), subs.end(), s) == subs.end()) return false;
      found = s;
      return true;
    });
    return found;
  }
  // Reads until either (main, sub) or (otherMain, otherSub) arrived; 1 or 2
  // for the one found, 0 on close or time-out.
  int WaitEither(WORD main, WORD sub, WORD otherMain, WORD otherSub) {
    int found = 0;
    WaitFor([&](WORD m, WORD s) {
      found = m == main && s == sub ? 1 : m == otherMain && s == otherSub ? 2 : 0;
      return found != 0;
    });
    return found;
  }
  // Reads until (untilMain, untilSub) arrived; how many units of (main,
  // sub) came before it, or -1 on close or time-out.
  int CountUntil(WORD main, WORD sub, WORD untilMain, WORD untilSub) {
    int count = 0;
    const bool arrived = WaitFor([&](WORD m, WORD s) {
      count += m == main && s == sub ? 1 : 0;
      return m == untilMain && s == untilSub;
    });
    return arrived ? count : -1;
  }
  // True when the server closed the link within the wait.
  bool WaitClosed() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    while (ReadSome(deadline)) m_Bytes.clear();
    return m_bClosed;
  }
  bool connected = false;
  // The data of the unit WaitUnit found.
  std::vector<BYTE> last;

private:
  // Reads units until one that wanted takes; its data in last.
  bool WaitFor(const std::function<bool(WORD main, WORD sub)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
    for (;;) {
      for (std::size_t at = 0; at + wire::UNIT_HEAD_SIZE <= m_Bytes.size();) {
        const WORD size = WORD(m_Bytes[at + 2] | (m_Bytes[at + 3] << 8));
        if (size < wire::UNIT_HEAD_SIZE || at + size > m_Bytes.size()) break;
        const WORD m = WORD(m_Bytes[at + 4] | (m_Bytes[at + 5] << 8)), s = WORD(m_Bytes[at + 6] | (m_Bytes[at + 7] << 8));
        const std::vector<BYTE> data(m_Bytes.begin() + long(at + wire::UNIT_HEAD_SIZE), m_Bytes.begin() + long(at + size));
        m_Bytes.erase(m_Bytes.begin(), m_Bytes.begin() + long(at + size));
        if (wanted(m, s)) {
          last = data;
          return true;
        }
        at = 0;
      }
      if (!ReadSome(deadline)) return false;
    }
  }
  bool ReadSome(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd pfd{m_nFd, POLLIN, 0};
    if (poll(&pfd, 1, int(left.count())) <= 0) return false;
    BYTE chunk[4096];
    const ssize_t got = recv(m_nFd, chunk, sizeof chunk, 0);
    if (got <= 0) {
      m_bClosed = true;
      return false;
    }
    m_Bytes.insert(m_Bytes.end(), chunk, chunk + got);
    return true;
  }
  int m_nFd = -1;
  bool m_bClosed = false;
  std::vector<BYTE> m_Bytes;
};

