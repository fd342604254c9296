#pragma once
// The room's records for many links at once. Under the room's lock a
// record is only copied onto each link's queue; the fan-out's own thread
// then gives the queues to the sockets without that lock, one write a link
// for all that gathered meanwhile. A link is forgotten before it ends.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "service/CPeerSession.h"

class CRoomFanOut {
public:
  CRoomFanOut();
  ~CRoomFanOut();
  CRoomFanOut(const CRoomFanOut&) = delete;
  CRoomFanOut& operator=(const CRoomFanOut&) = delete;

  // Whole units, as the wire carries them.
  void Queue(CPeerSession& to, const std::vector<BYTE>& units);
  // The link is not touched once this returns.
  void Forget(CPeerSession& session);

private:
  void Run();

  std::mutex m_Lock;
  std::condition_variable m_Wake;
  std::unordered_set<CPeerSession*> m_Waiting;
  bool m_bStopping = false;
  // Held while the thread writes to the links it took.
  std::mutex m_PassLock;
  std::thread m_Thread;
};
