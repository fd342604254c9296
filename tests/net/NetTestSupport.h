#pragma once
// Helpers shared by the loopback tests: pumping the UI loop with a generous
// real-time bound, the virtual clock, and building units.

#include <gtest/gtest.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "tests/StateWait.h"

// How long a peer waits for the client; a loaded test machine runs
// sanitizer builds many times slower.
constexpr DWORD NET_WAIT_MS = 30000;
// How long a peer session waits for the next unit; a busy test machine can
// take seconds before its first logon, and a stopping server ends it sooner.
constexpr int PEER_IDLE_MS = 60000;

// Pumps the loop until done() holds (true) or STATE_WAIT_MS of real time
// passed (false).
// NOTE: done() may read what a peer thread sets, which does not wake the
// loop; a ticking descriptor wakes it every few milliseconds to check
// again. The one bound stays far away, so a box that comes up meanwhile
// does not find an alarm gone off in its own pumping.
inline bool PumpUntil(const std::function<bool()>& done) {
  constexpr long TICK_NS = 20L * 1000 * 1000;
  const int tick = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (tick < 0) return false;
  const itimerspec every{{0, TICK_NS}, {0, TICK_NS}};
  timerfd_settime(tick, 0, &every, nullptr);
  const int watch = WatchFd(tick, kFdReadable, [](int fd, short) {
    std::uint64_t expirations = 0;
    if (read(fd, &expirations, sizeof expirations) < 0) expirations = 0;
  });
  const bool held = PumpMessagesUntil(done, static_cast<DWORD>(STATE_WAIT_MS));
  UnwatchFd(watch);
  close(tick);
  return held;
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
