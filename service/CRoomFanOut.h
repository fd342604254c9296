#pragma once
// The room's records for many links at once. Under the room's lock a
// record is only copied onto each link's queue; the fan-out's own thread
// then gives the queues to the sockets without that lock, one write a link
// for all that gathered meanwhile. What the members only need to see soon
// (who came, went, sits where, scores) gathers first, so that a busy room
// costs one write a link for many such records rather than one a record:
// for GATHER, or GATHER_A_LINK for each link waiting, up to MOST_GATHER,
// since a pass costs a write a link and a crowded room's passes would
// otherwise take cores while it fills; but no more than MOST_GATHERED
// records, which each link holds meanwhile. A line of chat goes at once,
// and takes what gathered for the same links along, in order. A pass over
// many links is shared by WRITERS threads, each writing its share, since a
// loopback write costs the kernel's delivery too. A link is forgotten before it ends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "service/CPeerSession.h"

class CRoomFanOut {
public:
  static constexpr std::chrono::milliseconds GATHER{25};
  static constexpr std::chrono::microseconds GATHER_A_LINK{40};
  static constexpr std::chrono::milliseconds MOST_GATHER{100};
  static constexpr int MOST_GATHERED = 32;
  // Threads that write one pass, the fan-out's own among them, and the
  // links a pass must have before it is shared.
  static constexpr int WRITERS = 4;
  static constexpr std::size_t SHARED_FROM = 256;
  enum class Pace { AtOnce, Gathered };

  CRoomFanOut();
  ~CRoomFanOut();
  CRoomFanOut(const CRoomFanOut&) = delete;
  CRoomFanOut& operator=(const CRoomFanOut&) = delete;

  // The same whole units, as the wire carries them, to each of the links.
  void QueueToEach(const std::vector<CPeerSession*>& to, const std::vector<BYTE>& units, Pace pace);
  // The link is not touched once this returns.
  void Forget(CPeerSession& session);

private:
  void Run();
  // Notes a link that waits for a pass; true when the thread must be
  // woken to look. Needs m_Lock.
  bool NoteWaitingLocked(CPeerSession* session, Pace pace);
  // When the links waiting go, unless a record for at once comes first.
  // Needs m_Lock.
  std::chrono::steady_clock::time_point GatheredUntilLocked() const;
  // Writes the pass's links from m_nNext on, a slice at a time.
  void WriteShare();
  // A helper's loop: a share of each pass.
  void Help();

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::unordered_set<CPeerSession*> m_Waiting;
  // Since when m_Waiting holds links, and whether one of them waits for a
  // record that goes at once.
  std::chrono::steady_clock::time_point m_WaitingSince{};
  bool m_bAtOnce = false;
  // Records queued since m_WaitingSince.
  int m_nGathered = 0;
  bool m_bStopping = false;
  // Held while the threads write to the links taken.
  std::mutex m_PassLock;
  // The pass under way: its links, the next one not yet taken, its number
  // and the helpers still writing; guarded by m_HelpLock but m_nNext.
  std::vector<CPeerSession*> m_Pass;
  std::atomic<std::size_t> m_nNext{0};
  std::mutex m_HelpLock;
  std::condition_variable m_HelpWake;
  std::condition_variable m_HelpDone;
  unsigned m_nPassNumber = 0;
  int m_nHelping = 0;
  bool m_bHelpersStopping = false;
  std::vector<std::thread> m_Helpers;
  std::thread m_Thread;
};
