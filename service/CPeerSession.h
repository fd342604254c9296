#pragma once
// One accepted client connection, driven either by a script on a thread of
// its own (the one it is made on) with time-bounded reads, or by an event
// loop that hands it the peer's bytes as they come. Sends never wait: what
// the socket does not take at once waits in the link's own output queue,
// which the link's thread, or its loop, passes on as the peer reads. A
// peer that does not take its output within a bound, that sends more units
// in a second than the limit allows, or that takes too long over a unit or
// over logging on, is cut off; the session keeps why it ended.

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/netharbor/CUnitReader.h"

struct tagPeerUnit {
  tagUnitHead head{};
  std::vector<BYTE> data;
};

class CPeerSession {
public:
  static constexpr int DEFAULT_UNITS_PER_SECOND = 200;
  // Output held back beyond what the socket takes; a link past it is dropped.
  // A room's whole user list fits.
  static constexpr std::size_t OUTPUT_BOUND = 1024 * 1024;
  // The room a drained output queue keeps for what comes next.
  static constexpr std::size_t KEPT_OUTPUT_BYTES = 1024;
  // How long held-back output may wait for the peer to take any of it.
  static constexpr DWORD OUTPUT_STALL_MS = 15000;
  // How long one unit may take to arrive once its first byte came.
  static constexpr DWORD UNIT_DEADLINE_MS = 30000;
  // How long a link may stay without a user when the script asks for one.
  static constexpr DWORD LOGON_DEADLINE_MS = 30000;

  // Why a session ended; None while it is open.
  enum class End {
    None,
    PeerClosed,
    Finished,
    Stopped,
    Idle,
    Cut,
    BadHead,
    Flood,
    SlowUnit,
    NoLogon,
    OutputOverflow,
    OutputStalled,
    Refused,
    AccountLinks,
    Displaced,
  };

  // Who reads the link: the thread it is made on, or an event loop that
  // watches its descriptor for input and for room to write (edge-triggered).
  enum class Reader { OwnThread, EventLoop };
  // What a look at the link's input found.
  enum class Take { Unit, NeedMore, Ended };

  // A link's deadlines count from startedAt (the process clock), else from
  // now.
  CPeerSession(int fd, const std::atomic<bool>& stopping, std::optional<ULONGLONG> startedAt = std::nullopt,
               Reader reader = Reader::OwnThread);
  ~CPeerSession();
  CPeerSession(const CPeerSession&) = delete;
  CPeerSession& operator=(const CPeerSession&) = delete;

  // Waits up to timeoutMs for one whole unit; false on time-out, a closed
  // connection, a bad head or too many units (which close the connection).
  bool ReadUnit(tagPeerUnit& unit, int timeoutMs);
  // Whether the last ReadUnit gave up only because its time ran out.
  bool TimedOut() const { return m_bLastReadTimedOut; }
  // For an event loop: the next whole unit of what arrived, within the
  // rate and size rules; Ended once the link must end (its reason noted).
  Take TakeUnit(tagPeerUnit& unit);
  // For an event loop: reads what the socket holds now, up to
  // RECEIVE_CHUNKS_A_TURN reads; drained tells whether it holds nothing
  // more. False once the peer closed or the link broke (its reason noted).
  static constexpr int RECEIVE_CHUNKS_A_TURN = 16;
  bool ReceiveAvailable(bool& drained);
  // For an event loop: the deadlines of the unit under way and of the
  // logon, and the output's stall bound; false once one is broken.
  bool StillKept();
  // For an event loop: closes the link once its output is passed on (or
  // cannot be); false while output still waits for the peer.
  bool TryClose();
  // When the last unit came (or the link began), on the process clock.
  ULONGLONG LastUnitAt() const { return m_qwLastUnitAt; }
  // For a link whose unit is served elsewhere: hands the verdict back to
  // whoever reads the link. Safe from any thread.
  void SetResume(std::function<void(bool go)> resume) { m_Resume = std::move(resume); }
  void Resume(bool go) { m_Resume(go); }
  // Queues a unit; false when the link is closed or was dropped for output
  // it did not take. Safe from any thread.
  bool SendUnit(WORD main, WORD sub, const void* data = nullptr, std::size_t size = 0);
  // Any bytes, as given: malformed units, or a unit in pieces.
  bool SendRaw(const void* data, std::size_t size);
  // Queues whole units without a system call; PassOn gives them to the
  // socket. False when the link is closed or dropped. Safe from any thread.
  bool QueueRaw(const void* data, std::size_t size);
  // Gives the socket what it takes of the queue; what is left, the link's
  // own thread passes on. Safe from any thread.
  void PassOn();
  // While held, sends only queue, in order; the release passes them on. A
  // caller under a lock that others wait for makes no system call there.
  void HoldOutput();
  void ReleaseOutput();
  // Sends bytes in pieces of chunk bytes, one write each.
  bool SendInPieces(const std::vector<BYTE>& bytes, std::size_t chunk);
  // Holds the connection without reading until the client closes it, the
  // server stops, or timeoutMs passes. True when the client closed it.
  bool Stall(int timeoutMs);
  // Passes on the queued output (while the peer takes it) and closes.
  void Close();
  // Closes the link for a record its script refused, for the reason given
  // if any.
  void Refuse(const tagUnitHead& head, const std::string& why = {});
  // Notes the refused record (and the reason) as the link's ending, without
  // closing it.
  void NoteRefusal(const tagUnitHead& head, const std::string& why = {});
  // Notes the link's ending without closing it; the first reason stays.
  void EndFor(End why);
  // Closes the link for a reason its script found.
  void CloseFor(End why);
  // Asks the session's own thread to end it, for the reason given: its
  // read gives up at once. Safe from any thread.
  void Cut(End why = End::Cut);
  // A descriptor that becomes readable when the server stops, so that a
  // waiting read ends at once.
  void SetStopWake(int fd) { m_nStopFd = fd; }
  bool IsOpen() const { return m_nFd >= 0; }
  // The memory the output queue holds (bytes waiting and room for more).
  std::size_t HeldOutputMemory();
  void SetUnitsPerSecond(int limit) { m_nUnitsPerSecond = limit; }
  // From now on, the link ends unless a user is set within LOGON_DEADLINE_MS
  // of its start.
  void RequireLogon() { m_bLogonRequired = true; }
  // The user who logged on, or showed his session ticket, on this link;
  // 0 before that.
  void SetUser(DWORD userId) { m_dwUser = userId; }
  DWORD User() const { return m_dwUser; }
  // Where the link comes from: "address:port".
  const std::string& PeerName() const { return m_PeerName; }
  // A number that no other link of the process had, where an address and
  // port come back once a link has closed.
  std::uint64_t LinkNumber() const { return m_qwLinkNumber; }
  End GetEnd() const { return m_End; }
  // The ending in words, with the refused record's ids and the reason.
  std::string DescribeEnd() const;

private:
  // Sends what the socket takes of the queue; false once the link is
  // dropped. Needs m_OutLock.
  bool FlushLocked();
  // Appends to the queue, within its bound. Needs m_OutLock.
  bool AppendLocked(const BYTE* data, std::size_t size);
  // The same, starting the stall clock if nothing waited. Needs m_OutLock.
  bool QueueLocked(const BYTE* data, std::size_t size);
  bool Flush();
  bool HasOutput();
  // Wakes the own thread's wait: a cut, or output queued from elsewhere.
  // A signal, so that a link costs no descriptor of its own for it.
  void Wake();
  static constexpr int WAKE_SIGNAL = SIGURG;
  // Waits up to waitMs for the peer's bytes, room for queued output, a
  // wake or a stop; true when bytes (or a close) came.
  bool WaitForPeer(int waitMs);
  // Ends the link from any thread: the own thread's read notices at once.
  void DropLocked(End why);
  // The deadlines of the unit under way and of the logon.
  bool DeadlinesKept();
  // One read of what the socket holds; Nothing when it holds nothing now.
  enum class Receipt { Bytes, Nothing, Closed };
  Receipt ReceiveOnce();
  // Closes the descriptor and lets the queue go. Needs no lock.
  void CloseNow();

  int m_nFd;
  Reader m_ReadBy;
  std::function<void(bool go)> m_Resume;
  ULONGLONG m_qwLastUnitAt = 0;
  // The thread the session was made on, which reads it; it waits with
  // m_WaitMask, which lets WAKE_SIGNAL in.
  pthread_t m_OwnThread;
  sigset_t m_WaitMask{};
  int m_nStopFd = -1;
  const std::atomic<bool>& m_bStopping;
  std::atomic<bool> m_bCut{false};
  CUnitReader m_Reader;
  int m_nUnitsPerSecond = DEFAULT_UNITS_PER_SECOND;
  std::atomic<DWORD> m_dwUser{0};
  int m_nUnitsThisSecond = 0;
  std::chrono::steady_clock::time_point m_SecondStart{};
  // On the process clock (ClockNowMs).
  ULONGLONG m_qwStartedAt;
  std::string m_PeerName;
  std::uint64_t m_qwLinkNumber;
  ULONGLONG m_qwUnitSince = 0;
  bool m_bLogonRequired = false;
  std::atomic<End> m_End{End::None};
  tagUnitHead m_RefusedHead{};
  std::string m_RefusedWhy;
  bool m_bLastReadTimedOut = false;
  std::mutex m_OutLock;
  std::vector<BYTE> m_Out;
  std::size_t m_nOutAt = 0;
  // When the queue last moved (or began), on the process clock.
  ULONGLONG m_qwOutMovedAt = 0;
  bool m_bDropped = false;
  bool m_bOutputHeld = false;
};
