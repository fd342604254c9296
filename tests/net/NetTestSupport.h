#pragma once
// Helpers shared by the loopback tests: pumping the UI loop with a generous
// real-time bound, and building units.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"

// Generous: a loaded test machine runs sanitizer builds many times slower.
constexpr DWORD NET_WAIT_MS = 30000;
// How long a peer session waits for the next unit; a busy test machine can
// take seconds before its first logon, and a stopping server ends it sooner.
constexpr int PEER_IDLE_MS = 60000;

// NOTE: done() may read what a peer thread sets, which does not wake the
// loop; the wait is therefore cut into short slices, each one a sleep in
// the loop's own wait.
inline bool PumpUntil(const std::function<bool()>& done) {
  constexpr DWORD SLICE_MS = 20;
  for (DWORD waited = 0; waited < NET_WAIT_MS; waited += SLICE_MS)
    if (PumpMessagesUntil(done, SLICE_MS)) return true;
  return false;
}

// Runs every task, timer tick and descriptor event that is ready now.
inline void PumpPending() { ASSERT_TRUE(PumpPendingMessages()); }

// The virtual clock for one test: timers move only when advanced.
class VirtualClockScope {
public:
  VirtualClockScope() { SetVirtualClock(true); }
  ~VirtualClockScope() { SetVirtualClock(false); }
  VirtualClockScope(const VirtualClockScope&) = delete;
  VirtualClockScope& operator=(const VirtualClockScope&) = delete;
  // Moves the clock and handles the timers that fell due.
  void Advance(DWORD ms) {
    AdvanceVirtualClock(ms);
    ASSERT_TRUE(PumpPendingMessages());
  }
};

inline std::vector<BYTE> EncodedUnit(WORD main, WORD sub, const std::vector<BYTE>& data) {
  std::vector<BYTE> bytes(wire::UNIT_HEAD_SIZE + data.size());
  wire::EncodeUnit(bytes.data(), main, sub, data.data(), data.size());
  return bytes;
}
