#pragma once
// The room's records for many links at once. Under the room's lock a
// record is only copied onto each link's queue; the fan-out's own thread
// then gives the queues to the sockets without that lock, one write a link
// for all that gathered meanwhile. What the members only need to see soon
// (who came, went, sits where, scores) gathers for up to GATHER first, so
// that a busy room costs one write a link for many such records rather
// than one a record; a line of chat goes at once, and takes what gathered
// for the same links along, in order. A link is forgotten before it ends.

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
  enum class Pace { AtOnce, Gathered };

  CRoomFanOut();
  ~CRoomFanOut();
  CRoomFanOut(const CRoomFanOut&) = delete;
  CRoomFanOut& operator=(const CRoomFanOut&) = delete;

  // Whole units, as the wire carries them.
  void Queue(CPeerSession& to, const std::vector<BYTE>& units, Pace pace);
  // The link is not touched once this returns.
  void Forget(CPeerSession& session);

private:
  void Run();

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::unordered_set<CPeerSession*> m_Waiting;
  // Since when m_Waiting holds links, and whether one of them waits for a
  // record that goes at once.
  std::chrono::steady_clock::time_point m_WaitingSince{};
  bool m_bAtOnce = false;
  bool m_bStopping = false;
  // Held while the thread writes to the links it took.
  std::mutex m_PassLock;
  std::thread m_Thread;
};
