/*
 * Takes units in from one socket and passes output back, within limits on rate, time and memory.
 * Input goes from ReceiveOnce into m_Reader and comes out through TakeUnit; a script's thread
 * drives this with ReadUnit, an event loop with ReceiveAvailable, TakeUnit, StillKept and
 * TryClose. Output goes straight to the socket or waits in m_Out, which m_OutLock guards together
 * with the closing of the descriptor, since other threads may send. DropLocked and Cut only shut
 * the socket down and leave the descriptor open for its reader. The first reason given to EndFor
 * stays as the link's ending.
 */
#include "service/CPeerSession.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/win32/Clock.h"

namespace {

// The longest wait before the deadlines are looked at again: reads are
// woken for everything else.
constexpr int SLICE_MS = 1000;

// Gives 0 once the deadline has passed and SLICE_MS at most: with 2500 ms left it returns 1000,
// and the caller's loop comes round again.
int MsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(left.count() < SLICE_MS ? left.count() : SLICE_MS);
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// "address:port" of an IPv4 peer; other peers (a socket pair) are told
// apart by their descriptor.
std::string NameOfPeer(int fd) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  char text[INET_ADDRSTRLEN] = {};
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
      inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) == nullptr)
    return "local:" + std::to_string(fd);
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

std::uint64_t NextLinkNumber() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

CPeerSession::CPeerSession(int fd, const std::atomic<bool>& stopping, std::optional<ULONGLONG> startedAt, Reader reader)
    : m_nFd(fd), m_ReadBy(reader), m_OwnThread(pthread_self()), m_bStopping(stopping),
      m_qwStartedAt(startedAt.value_or(ClockNowMs())), m_PeerName(NameOfPeer(fd)), m_qwLinkNumber(NextLinkNumber()) {
  m_qwLastUnitAt = m_qwStartedAt;
  // A loop learns of room to write from its descriptor's edges.
  if (reader == Reader::EventLoop) return;
  // The wake signal does nothing but end a wait; outside its waits the
  // thread holds it back, so that one sent meanwhile ends the next wait.
  static std::once_flag installed;
  std::call_once(installed, []() {
    struct sigaction action{};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(WAKE_SIGNAL, &action, nullptr);
  });
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, WAKE_SIGNAL);
  // The mask is the calling thread's, so the session has to be made on the thread that will read
  // it. The old mask, less WAKE_SIGNAL, is kept for ppoll.
  pthread_sigmask(SIG_BLOCK, &wake, &m_WaitMask);
  sigdelset(&m_WaitMask, WAKE_SIGNAL);
}

CPeerSession::~CPeerSession() { Close(); }

void CPeerSession::Wake() {
  if (m_ReadBy == Reader::OwnThread) pthread_kill(m_OwnThread, WAKE_SIGNAL);
}

void CPeerSession::Cut(End why) {
  // The reason goes in before the flag: TakeUnit notes a plain Cut when it sees the flag, and the
  // first reason stays.
  EndFor(why);
  m_bCut = true;
  if (m_ReadBy == Reader::OwnThread) {
    Wake();
    return;
  }
  // The loop hears of it as an end of input.
  std::lock_guard<std::mutex> lock(m_OutLock);
  // Under the lock m_nFd cannot be closed meanwhile, so the shutdown cannot hit a descriptor
  // number that was given out again.
  if (m_nFd >= 0) shutdown(m_nFd, SHUT_RD);
}

bool CPeerSession::WaitForPeer(int waitMs) {
  // Room to write is asked for only while output waits, or a writable socket would end the wait at
  // once. A stop descriptor of -1 is passed over by ppoll.
  pollfd fds[2] = {{m_nFd, short(POLLIN | (HasOutput() ? POLLOUT : 0)), 0}, {m_nStopFd, POLLIN, 0}};
  // The mask is swapped in as the wait starts, so a wake sent after HasOutput looked is still
  // pending and ends this wait.
  const timespec wait{waitMs / 1000, long(waitMs % 1000) * 1000000};
  // A wake ends the wait with EINTR.
  if (ppoll(fds, 2, &wait, &m_WaitMask) <= 0) return false;
  return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void CPeerSession::EndFor(End why) {
  End open = End::None;
  m_End.compare_exchange_strong(open, why);
}

void CPeerSession::DropLocked(End why) {
  EndFor(why);
  m_bDropped = true;
  // A shutdown, not a close: the descriptor number stays taken until CloseNow, and a waiting
  // reader is woken by the hang-up.
  if (m_nFd >= 0) shutdown(m_nFd, SHUT_RDWR);
}

bool CPeerSession::FlushLocked() {
  if (m_bDropped) return false;
  while (m_nOutAt < m_Out.size()) {
    const ssize_t n = send(m_nFd, m_Out.data() + m_nOutAt, m_Out.size() - m_nOutAt, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock()) {
      // A full socket is no failure: true here means the link still stands, though output is left.
      // Every send that takes even one byte restarts the clock, so a slow peer is kept and one
      // that takes nothing for 15 s is dropped.
      if (ClockNowMs() - m_qwOutMovedAt < OUTPUT_STALL_MS) return true;
      DropLocked(End::OutputStalled);
      return false;
    }
    if (n <= 0) {
      DropLocked(End::PeerClosed);
      return false;
    }
    m_nOutAt += std::size_t(n);
    m_qwOutMovedAt = ClockNowMs();
  }
  // A drained queue gives its memory back, but for a little room for the
  // next few records.
  if (m_Out.capacity() > KEPT_OUTPUT_BYTES) std::vector<BYTE>().swap(m_Out);
  else m_Out.clear();
  m_nOutAt = 0;
  return true;
}

bool CPeerSession::Flush() {
  std::lock_guard<std::mutex> lock(m_OutLock);
  return m_nFd >= 0 && FlushLocked();
}

bool CPeerSession::HasOutput() {
  std::lock_guard<std::mutex> lock(m_OutLock);
  return m_nOutAt < m_Out.size();
}

std::size_t CPeerSession::HeldOutputMemory() {
  std::lock_guard<std::mutex> lock(m_OutLock);
  return m_Out.capacity();
}

bool CPeerSession::TryClose() {
  // The peer gets what waits for it, while it takes it.
  if (m_nFd >= 0 && !m_bStopping && HasOutput() && Flush() && HasOutput()) return false;
  CloseNow();
  return true;
}

void CPeerSession::CloseNow() {
  std::lock_guard<std::mutex> lock(m_OutLock);
  if (m_nFd < 0) return;
  EndFor(m_bStopping ? End::Stopped : m_bLastReadTimedOut ? End::Idle : End::Finished);
  close(m_nFd);
  m_nFd = -1;
  std::vector<BYTE>().swap(m_Out);
  m_nOutAt = 0;
}

void CPeerSession::Close() {
  while (!TryClose()) {
    pollfd fds[2] = {{m_nFd, POLLOUT, 0}, {m_nStopFd, POLLIN, 0}};
    // At most a second a turn, so that TryClose, through Flush, gets to check the stall bound.
    poll(fds, 2, SLICE_MS);
  }
}

void CPeerSession::NoteRefusal(const tagUnitHead& head, const std::string& why) {
  m_RefusedHead = head;
  m_RefusedWhy = why;
  EndFor(End::Refused);
}

void CPeerSession::Refuse(const tagUnitHead& head, const std::string& why) {
  NoteRefusal(head, why);
  Close();
}

void CPeerSession::CloseFor(End why) {
  EndFor(why);
  Close();
}

bool CPeerSession::DeadlinesKept() {
  const ULONGLONG now = ClockNowMs();
  // m_qwUnitSince is 0 while no unit is under way, so a silent link breaks no unit deadline.
  if (m_qwUnitSince != 0 && now - m_qwUnitSince >= UNIT_DEADLINE_MS) {
    EndFor(End::SlowUnit);
    return false;
  }
  if (m_bLogonRequired && m_dwUser == 0 && now - m_qwStartedAt >= LOGON_DEADLINE_MS) {
    EndFor(End::NoLogon);
    return false;
  }
  return true;
}

CPeerSession::Take CPeerSession::TakeUnit(tagPeerUnit& unit) {
  if (m_nFd < 0) return Take::Ended;
  if (m_bCut) {
    EndFor(End::Cut);
    return Take::Ended;
  }
  const BYTE* data = nullptr;
  WORD size = 0;
  const CUnitReader::Result result = m_Reader.Next(unit.head, data, size);
  if (result == CUnitReader::Result::Broken) {
    EndFor(End::BadHead);
    return Take::Ended;
  }
  if (result == CUnitReader::Result::NeedMore) return Take::NeedMore;
  const auto now = std::chrono::steady_clock::now();
  if (now - m_SecondStart >= std::chrono::seconds(1)) {
    m_SecondStart = now;
    m_nUnitsThisSecond = 0;
  }
  // With the default of 200, the 201st unit since m_SecondStart ends the link. The count restarts
  // with the first unit after the second is over.
  if (++m_nUnitsThisSecond > m_nUnitsPerSecond) {
    EndFor(End::Flood);
    return Take::Ended;
  }
  unit.data.assign(data, data + size);
  m_qwLastUnitAt = ClockNowMs();
  // Bytes behind it begin the next unit.
  m_qwUnitSince = m_Reader.GetPendingSize() != 0 ? m_qwLastUnitAt : 0;
  return Take::Unit;
}

CPeerSession::Receipt CPeerSession::ReceiveOnce() {
  BYTE chunk[4096];
  ssize_t got = 0;
  do got = recv(m_nFd, chunk, sizeof chunk, MSG_DONTWAIT);
  while (got < 0 && errno == EINTR);
  if (got < 0 && WouldBlock()) return Receipt::Nothing;
  if (got <= 0) {
    EndFor(End::PeerClosed);
    return Receipt::Closed;
  }
  // Only the first bytes of a unit start its clock; a peer that trickles in the rest gains no
  // time.
  if (m_Reader.GetPendingSize() == 0) m_qwUnitSince = ClockNowMs();
  m_Reader.Append(chunk, static_cast<std::size_t>(got));
  return Receipt::Bytes;
}

bool CPeerSession::ReceiveAvailable(bool& drained) {
  drained = false;
  if (m_nFd < 0) return false;
  // A bounded read a turn: the units it holds are looked at (and a flood
  // cut off) before more is read.
  for (int chunk = 0; chunk < RECEIVE_CHUNKS_A_TURN; ++chunk) {
    const Receipt receipt = ReceiveOnce();
    drained = receipt == Receipt::Nothing;
    if (receipt != Receipt::Bytes) return drained;
  }
  // After 16 reads, at most 64 KiB, drained stays false though the link is fine: the loop has to
  // come back by itself, as an edge-triggered descriptor may give no new edge for bytes already
  // there.
  return true;
}

bool CPeerSession::StillKept() { return m_nFd >= 0 && DeadlinesKept() && Flush(); }

bool CPeerSession::ReadUnit(tagPeerUnit& unit, int timeoutMs) {
  m_bLastReadTimedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (m_nFd >= 0 && !Flush()) {
      Close();
      return false;
    }
    // Units already read come before any deadline or time-out, so even a timeoutMs of 0 yields one
    // that is waiting in m_Reader.
    const Take take = TakeUnit(unit);
    if (take == Take::Unit) return true;
    if (take == Take::Ended) {
      Close();
      return false;
    }
    if (!DeadlinesKept()) {
      Close();
      return false;
    }
    const int wait = MsLeft(deadline);
    if (wait == 0) {
      m_bLastReadTimedOut = true;
      return false;
    }
    // The link is left open here; a later Close notes Stopped, unless a reason stands already.
    if (m_bStopping) return false;
    if (!WaitForPeer(wait)) continue;
    if (ReceiveOnce() == Receipt::Closed) {
      Close();
      return false;
    }
  }
}

bool CPeerSession::SendRaw(const void* data, std::size_t size) {
  const BYTE* at = static_cast<const BYTE*>(data);
  std::lock_guard<std::mutex> lock(m_OutLock);
  if (m_nFd < 0 || m_bDropped) return false;
  if (m_bOutputHeld) return QueueLocked(at, size);
  if (m_nOutAt == m_Out.size()) {
    // Nothing waits: straight to the socket, as far as it takes it.
    while (size > 0) {
      const ssize_t n = send(m_nFd, at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && WouldBlock()) break;
      if (n <= 0) {
        DropLocked(End::PeerClosed);
        return false;
      }
      at += n;
      size -= static_cast<std::size_t>(n);
    }
    if (size == 0) return true;
    // What the socket left starts to wait now: of 10000 bytes with 6000 taken, 4000 are queued.
    // The own thread may wake before the append below, but its HasOutput waits for the lock and so
    // sees the bytes.
    m_qwOutMovedAt = ClockNowMs();
    // The link's own thread now waits for room in the socket too.
    Wake();
    return AppendLocked(at, size);
  }
  // Records gathered for the room's next pass go now, ahead of this one.
  return AppendLocked(at, size) && FlushLocked();
}

bool CPeerSession::AppendLocked(const BYTE* data, std::size_t size) {
  // Only unsent bytes count: with 1048000 waiting, 576 more still fit, while 577 drop the link.
  if (m_Out.size() - m_nOutAt + size > OUTPUT_BOUND) {
    DropLocked(End::OutputOverflow);
    return false;
  }
  // Sent bytes are cut off only once they are more than half of the queue, so fewer bytes are
  // moved than removed and the cost per byte stays small.
  if (m_nOutAt > m_Out.size() / 2) {
    m_Out.erase(m_Out.begin(), m_Out.begin() + long(m_nOutAt));
    m_nOutAt = 0;
  }
  m_Out.insert(m_Out.end(), data, data + size);
  return true;
}

bool CPeerSession::QueueLocked(const BYTE* data, std::size_t size) {
  // The stall clock runs from when output begins to wait.
  if (m_nOutAt == m_Out.size()) m_qwOutMovedAt = ClockNowMs();
  return AppendLocked(data, size);
}

bool CPeerSession::QueueRaw(const void* data, std::size_t size) {
  std::lock_guard<std::mutex> lock(m_OutLock);
  if (m_nFd < 0 || m_bDropped) return false;
  return QueueLocked(static_cast<const BYTE*>(data), size);
}

void CPeerSession::PassOn() {
  bool left = false;
  {
    std::lock_guard<std::mutex> lock(m_OutLock);
    if (m_nFd < 0 || !FlushLocked()) return;
    left = m_nOutAt < m_Out.size();
  }
  // The own thread waits for room in the socket.
  if (left) Wake();
}

void CPeerSession::HoldOutput() {
  std::lock_guard<std::mutex> lock(m_OutLock);
  m_bOutputHeld = true;
}

void CPeerSession::ReleaseOutput() {
  {
    std::lock_guard<std::mutex> lock(m_OutLock);
    m_bOutputHeld = false;
  }
  PassOn();
}

bool CPeerSession::SendUnit(WORD main, WORD sub, const void* data, std::size_t size) {
  // Head and data go out as one buffer under one hold of the lock, so units sent from several
  // threads do not mix. When EncodeUnit gives 0, nothing is sent.
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + size);
  if (wire::EncodeUnit(bytes.data(), main, sub, data, size) == 0) return false;
  return SendRaw(bytes.data(), bytes.size());
}

bool CPeerSession::SendInPieces(const std::vector<BYTE>& bytes, std::size_t chunk) {
  // Ten bytes with a chunk of 4 go as 4, 4 and 2. The chunk must be above 0, since the loop moves
  // on by it. The lock is let go between pieces.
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
    if (wait == 0 || !Flush()) return false;
    if (!WaitForPeer(wait)) continue;
    // Only a close is looked for; data is left unread.
    BYTE probe = 0;
    // The peek leaves the byte in the socket for a later ReadUnit; a result of 0 is the peer's
    // close.
    const ssize_t got = recv(m_nFd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
      EndFor(End::PeerClosed);
      Close();
      return true;
    }
  }
  return false;
}

std::string CPeerSession::DescribeEnd() const {
  // Endings without words here (None, PeerClosed, Finished, Stopped) give an empty string.
  switch (m_End.load()) {
    case End::Idle: return "idle";
    case End::Cut: return "cut off by the service";
    case End::BadHead: return "a bad unit head";
    case End::Flood: return "more than " + std::to_string(m_nUnitsPerSecond) + " units in a second";
    case End::SlowUnit: return "a unit took more than " + std::to_string(UNIT_DEADLINE_MS / 1000) + " s";
    case End::NoLogon: return "no logon within " + std::to_string(LOGON_DEADLINE_MS / 1000) + " s";
    case End::OutputOverflow: return "more than " + std::to_string(OUTPUT_BOUND / 1024) + " KiB of output not taken";
    case End::OutputStalled: return "output not taken for " + std::to_string(OUTPUT_STALL_MS / 1000) + " s";
    case End::Refused: {
      const std::string ids = std::to_string(m_RefusedHead.wMainCmdID) + "," + std::to_string(m_RefusedHead.wSubCmdID);
      return "record (" + ids + ") refused" + (m_RefusedWhy.empty() ? "" : ": " + m_RefusedWhy);
    }
    case End::AccountLinks: return "user " + std::to_string(m_dwUser) + " holds too many links";
    case End::Displaced: return "no logon, and newer links without a user came";
    default: return {};
  }
}
