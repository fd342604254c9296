/*
 * Drives one TCP connection as a state machine on the UI thread, from Connect through an optional
 * name look-up to Connected and back to Idle. Socket events enter at OnEvents, received bytes pass
 * through the unit reader to the sink, and Send queues into a buffer that Flush empties as the
 * socket allows. Tasks posted to the loop hold a weak reference to m_pLife and do nothing once
 * that token is replaced. A sink call may close, restart or destroy the link, so code after one
 * checks a token before touching members, or just returns.
 */
#include "platform/netharbor/CStreamLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/win32/MessageLoop.h"

namespace {

constexpr std::size_t READ_CHUNK = 65536;
// Together with READ_CHUNK this caps one turn at 8 * 65536 = 524288 bytes, so a fast peer cannot
// keep the loop from its other work.
constexpr int READS_PER_TURN = 8;

// Host names and address texts are ASCII; anything else is unusable.
bool ToAscii(const std::u16string& text, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    if (c == 0) break;
    if (c > 0x7E || c <= 0x20) return false;
    out.push_back(static_cast<char>(c));
  }
  return !out.empty();
}

template <typename T>
std::vector<BYTE> BytesOf(const T& address) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&address);
  return std::vector<BYTE>(p, p + sizeof(T));
}

// Parses a numeric IPv4 or IPv6 address; empty when it is a name.
std::vector<BYTE> NumericAddress(const std::string& host, WORD port) {
  sockaddr_in v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    return BytesOf(v4);
  }
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    return BytesOf(v6);
  }
  return {};
}

// getaddrinfo can block for long, so this runs on the look-up thread; only the first address found
// is used.
std::vector<BYTE> ResolveName(const std::string& host, WORD port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return {};
  const BYTE* p = reinterpret_cast<const BYTE*>(found->ai_addr);
  std::vector<BYTE> bytes(p, p + found->ai_addrlen);
  freeaddrinfo(found);
  return bytes;
}

}  // namespace

CStreamLink::CStreamLink(IStreamLinkSink* sink)
    : m_pSink(sink), m_pLife(std::make_shared<int>(0)), m_pExistence(std::make_shared<int>(0)) {}

CStreamLink::~CStreamLink() { Close(); }

int CStreamLink::Connect(const std::u16string& address, WORD port) {
  if (m_eState != State::Idle) return LINK_ERROR_BUSY;
  std::string host;
  if (!ToAscii(address, host) || port == 0) return LINK_ERROR_ADDRESS;
  m_pLife = std::make_shared<int>(0);
  m_pReader = std::make_shared<CUnitReader>();
  // A failed connection may have left unsent bytes here.
  m_SendBuffer.clear();

  // One limit spans both look-up and connect; it starts first because StartConnect may fail at
  // once and stop it again.
  m_ConnectTimer.Start(CONNECT_TIMEOUT_MS, [this]() { OnConnectTimeout(); });
  std::vector<BYTE> numeric = NumericAddress(host, port);
  if (!numeric.empty()) {
    StartConnect(numeric);
    return 0;
  }
  // A name is looked up off the UI thread; the result comes back as a task.
  m_eState = State::Resolving;
  std::weak_ptr<int> life = m_pLife;
  // The worker only carries this along and never follows it; the task on the UI thread does, after
  // its token check.
  std::thread([this, life, host, port]() {
    std::vector<BYTE> resolved = ResolveName(host, port);
    PostTaskToUiThread([this, life, resolved = std::move(resolved)]() {
      if (life.expired()) return;
      if (resolved.empty()) {
        ReportConnectError(LINK_ERROR_RESOLVE);
        return;
      }
      StartConnect(resolved);
    });
  }).detach();
  return 0;
}

void CStreamLink::StartConnect(const std::vector<BYTE>& sockaddrBytes) {
  const auto* address = reinterpret_cast<const sockaddr*>(sockaddrBytes.data());
  m_nFd = socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_nFd < 0) {
    ReportConnectError(errno);
    return;
  }
  const int on = 1;
  setsockopt(m_nFd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(m_nFd, address, static_cast<socklen_t>(sockaddrBytes.size())) != 0 && errno != EINPROGRESS) {
    ReportConnectError(errno);
    return;
  }
  // Success or not, the outcome is read when the socket turns writable.
  m_eState = State::Connecting;
  m_nWatchId = WatchFd(m_nFd, kFdWritable, [this](int, short revents) { OnEvents(revents); });
  m_ConnectCheckTimer.Start(CONNECT_CHECK_MS, [this]() { OnConnectCheck(); });
}

void CStreamLink::OnConnectCheck() {
  if (m_eState != State::Connecting) return;
  if (IsDescriptorWritable()) {
    OnConnectDone();
    return;
  }
  m_ConnectCheckTimer.Start(CONNECT_CHECK_MS, [this]() { OnConnectCheck(); });
}

// Posts the result so that OnLinkConnected is not called from inside Connect. Until then the
// Failing state makes a second Connect return LINK_ERROR_BUSY, and a Close drops the report.
void CStreamLink::ReportConnectError(int error) {
  ReleaseDescriptor();
  m_eState = State::Failing;
  std::weak_ptr<int> life = m_pLife;
  PostTaskToUiThread([this, life, error]() {
    if (life.expired()) return;
    m_eState = State::Idle;
    m_pSink->OnLinkConnected(error);
  });
}

void CStreamLink::OnEvents(short revents) {
  if (m_eState == State::Connecting) {
    OnConnectDone();
    return;
  }
  if (m_eState != State::Connected) return;
  if (m_bDispatching) {
    // Only sends made by the running handler are flushed; a hang-up is read
    // once it returns, and until then must not wake the loop again.
    if (!Flush()) {
      Fail(LINK_CLOSED_ERROR);
      return;
    }
    if (revents & (POLLHUP | POLLERR)) {
      SetWatchedEvents(m_nWatchId, 0);
      return;
    }
    UpdateWatch();
    return;
  }
  std::weak_ptr<int> life = m_pLife;
  if (revents & (POLLIN | POLLHUP | POLLERR)) {
    OnReadable();
    if (life.expired() || m_eState != State::Connected) return;
  }
  if (revents & POLLOUT) {
    if (!Flush()) {
      Fail(LINK_CLOSED_ERROR);
      return;
    }
    UpdateWatch();
  }
}

void CStreamLink::OnConnectTimeout() {
  // A loop that was busy may see the time-out before the socket event of a
  // connect that has completed meanwhile.
  if (m_eState == State::Connecting && IsDescriptorWritable()) {
    OnConnectDone();
    return;
  }
  ReleaseDescriptor();
  m_eState = State::Idle;
  // A look-up still running on its worker finds its token expired.
  m_pLife = std::make_shared<int>(0);
  m_pSink->OnLinkConnected(ETIMEDOUT);
}

bool CStreamLink::IsDescriptorWritable() const {
  pollfd pfd{m_nFd, POLLOUT, 0};
  return m_nFd >= 0 && poll(&pfd, 1, 0) == 1 && (pfd.revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
}

void CStreamLink::OnConnectDone() {
  m_ConnectTimer.Stop();
  m_ConnectCheckTimer.Stop();
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(m_nFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error != 0) {
    ReleaseDescriptor();
    m_eState = State::Idle;
    m_pSink->OnLinkConnected(error);
    return;
  }
  m_eState = State::Connected;
  // Moves the watch from writability to reading before the sink is told, as the sink may close or
  // destroy the link in that call.
  UpdateWatch();
  m_pSink->OnLinkConnected(0);
}

// Two tokens are needed: m_pLife marks the connection, m_pExistence the link object. After a
// handler has closed and reconnected, only the first has expired and m_bDispatching must still be
// cleared; after destruction no member may be touched.
void CStreamLink::OnReadable() {
  const std::weak_ptr<int> existence = m_pExistence;
  // Kept here so that data handed to the sink outlives a Close or Connect
  // made from inside the sink.
  const std::shared_ptr<CUnitReader> reader = m_pReader;
  m_bDispatching = true;
  // Stops watching for reads while handlers run, so unread data does not keep waking a nested
  // loop.
  UpdateWatch();
  const std::weak_ptr<int> life = m_pLife;
  DispatchReceived(*reader, life);
  if (existence.expired()) return;
  m_bDispatching = false;
  if (m_cbHeldFailure != 0) {
    const BYTE reason = m_cbHeldFailure;
    m_cbHeldFailure = 0;
    // Idle is set before the call so that the sink can Connect again from OnLinkClosed.
    m_eState = State::Idle;
    m_pSink->OnLinkClosed(reason);
    return;
  }
  UpdateWatch();
}

// Reads what has arrived and hands out every whole unit, until the data
// runs out or the connection ends (a failure is held by Fail meanwhile).
void CStreamLink::DispatchReceived(CUnitReader& reader, const std::weak_ptr<int>& life) {
  BYTE chunk[READ_CHUNK];
  for (int turn = 0; turn < READS_PER_TURN; ++turn) {
    const ssize_t got = recv(m_nFd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) {
      Fail(got == 0 ? LINK_CLOSED_BY_PEER : LINK_CLOSED_ERROR);
      return;
    }
    reader.Append(chunk, static_cast<std::size_t>(got));
    tagUnitHead head{};
    const BYTE* data = nullptr;
    WORD size = 0;
    // Hands out every whole unit before the next recv, since Append moves the buffer that data
    // points into.
    for (;;) {
      const CUnitReader::Result result = reader.Next(head, data, size);
      if (result == CUnitReader::Result::NeedMore) break;
      if (result == CUnitReader::Result::Broken) {
        Fail(LINK_CLOSED_BAD_DATA);
        return;
      }
      const bool accepted = m_pSink->OnLinkUnit(head, data, size);
      if (life.expired() || m_eState != State::Connected) return;
      if (!accepted) {
        Fail(LINK_CLOSED_BAD_DATA);
        return;
      }
    }
  }
}

// A unit is encoded whole at the end of the buffer, so units keep their order while earlier bytes
// still wait. True means queued, not sent: what is left over goes out when the socket turns
// writable.
bool CStreamLink::Send(WORD main, WORD sub, const void* data, WORD size) {
  if (m_eState != State::Connected || size > wire::UNIT_MAX_DATA) return false;
  if (size != 0 && data == nullptr) return false;
  // With 8-byte heads and 1048560 bytes waiting, 8 data bytes just reach the 1048576 limit and 9
  // are refused.
  if (m_SendBuffer.size() + wire::UNIT_HEAD_SIZE + size > MAX_PENDING_SEND) return false;
  const std::size_t start = m_SendBuffer.size();
  m_SendBuffer.resize(start + wire::UNIT_HEAD_SIZE + size);
  wire::EncodeUnit(m_SendBuffer.data() + start, main, sub, data, size);
  if (!Flush()) {
    PostFail(LINK_CLOSED_ERROR);
    return false;
  }
  UpdateWatch();
  return true;
}

// With 100 bytes waiting and 60 taken before EAGAIN, the last 40 move to the front and the result
// is true; false means the connection failed. MSG_NOSIGNAL makes a broken connection an error
// return instead of a SIGPIPE.
bool CStreamLink::Flush() {
  std::size_t sent = 0;
  while (sent < m_SendBuffer.size()) {
    const ssize_t n = send(m_nFd, m_SendBuffer.data() + sent, m_SendBuffer.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;
  }
  m_SendBuffer.erase(m_SendBuffer.begin(), m_SendBuffer.begin() + static_cast<std::ptrdiff_t>(sent));
  return true;
}

void CStreamLink::UpdateWatch() {
  // NOTE: a handler may have closed the link and started the next one,
  // whose connect waits for writability alone.
  if (m_nWatchId == 0 || m_eState != State::Connected) return;
  const short sending = m_SendBuffer.empty() ? 0 : kFdWritable;
  SetWatchedEvents(m_nWatchId, short(m_bDispatching ? sending : (kFdReadable | sending)));
}

// Lets Send return false first and reports the close from a later loop turn; the descriptor is
// released at once, so no further socket event comes meanwhile.
void CStreamLink::PostFail(BYTE reason) {
  ReleaseDescriptor();
  m_eState = State::Failing;
  std::weak_ptr<int> life = m_pLife;
  PostTaskToUiThread([this, life, reason]() {
    if (!life.expired()) Fail(reason);
  });
}

// The new token cancels tasks still queued for this connection. During a handler the reason is
// kept in m_cbHeldFailure for OnReadable to report afterwards, and the Failing state refuses sends
// and a new Connect until then.
void CStreamLink::Fail(BYTE reason) {
  ReleaseDescriptor();
  m_pLife = std::make_shared<int>(0);
  if (m_bDispatching) {
    m_eState = State::Failing;
    m_cbHeldFailure = reason;
    return;
  }
  m_eState = State::Idle;
  m_pSink->OnLinkClosed(reason);
}

// m_bDispatching stays as it is, for the caller may be a handler, and OnReadable clears it once
// that returns.
void CStreamLink::Close() {
  ReleaseDescriptor();
  m_eState = State::Idle;
  m_cbHeldFailure = 0;
  m_SendBuffer.clear();
  m_pLife = std::make_shared<int>(0);
}

void CStreamLink::ReleaseDescriptor() {
  m_ConnectTimer.Stop();
  m_ConnectCheckTimer.Stop();
  if (m_nWatchId != 0) {
    // Unwatched before close, because the system may give the same descriptor number to the next
    // open.
    UnwatchFd(m_nWatchId);
    m_nWatchId = 0;
  }
  if (m_nFd >= 0) {
    close(m_nFd);
    m_nFd = -1;
  }
}
