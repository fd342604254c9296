#include "service/CPeerSession.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

constexpr int SLICE_MS = 20;

int MsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(left.count() < SLICE_MS ? left.count() : SLICE_MS);
}

}  // namespace

CPeerSession::CPeerSession(int fd, const std::atomic<bool>& stopping) : m_nFd(fd), m_bStopping(stopping) {}

CPeerSession::~CPeerSession() { Close(); }

void CPeerSession::Close() {
  if (m_nFd >= 0) {
    close(m_nFd);
    m_nFd = -1;
  }
}

bool CPeerSession::ReadUnit(tagPeerUnit& unit, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  m_bTimedOut = false;
  for (;;) {
    if (m_nFd < 0 || m_bCut) return false;
    const BYTE* data = nullptr;
    WORD size = 0;
    const CUnitReader::Result result = m_Reader.Next(unit.head, data, size);
    if (result == CUnitReader::Result::Unit) {
      const auto now = std::chrono::steady_clock::now();
      if (now - m_SecondStart >= std::chrono::seconds(1)) {
        m_SecondStart = now;
        m_nUnitsThisSecond = 0;
      }
      if (++m_nUnitsThisSecond > m_nUnitsPerSecond) {
        Close();
        return false;
      }
      unit.data.assign(data, data + size);
      return true;
    }
    if (result == CUnitReader::Result::Broken) {
      Close();
      return false;
    }
    const int wait = MsLeft(deadline);
    if (m_bStopping || m_bCut) return false;
    if (wait == 0) {
      m_bTimedOut = true;
      return false;
    }
    pollfd pfd{m_nFd, POLLIN, 0};
    if (poll(&pfd, 1, wait) <= 0) continue;
    BYTE chunk[4096];
    const ssize_t got = recv(m_nFd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      Close();
      return false;
    }
    m_Reader.Append(chunk, static_cast<std::size_t>(got));
  }
}

bool CPeerSession::SendRaw(const void* data, std::size_t size) {
  const BYTE* at = static_cast<const BYTE*>(data);
  while (size > 0) {
    if (m_nFd < 0) return false;
    const ssize_t n = send(m_nFd, at, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CPeerSession::SendUnit(WORD main, WORD sub, const void* data, std::size_t size) {
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + size);
  if (wire::EncodeUnit(bytes.data(), main, sub, data, size) == 0) return false;
  return SendRaw(bytes.data(), bytes.size());
}

bool CPeerSession::SendInPieces(const std::vector<BYTE>& bytes, std::size_t chunk) {
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    const std::size_t take = bytes.size() - at < chunk ? bytes.size() - at : chunk;
    if (!SendRaw(bytes.data() + at, take)) return false;
  }
  return true;
}

bool CPeerSession::Stall(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_nFd >= 0 && !m_bStopping) {
    const int wait = MsLeft(deadline);
    if (wait == 0) return false;
    pollfd pfd{m_nFd, POLLIN, 0};
    if (poll(&pfd, 1, wait) <= 0) continue;
    // Only a close is looked for; data is left unread.
    BYTE probe = 0;
    const ssize_t got = recv(m_nFd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
      Close();
      return true;
    }
  }
  return false;
}
