/*
 * Gives the tick functions one shared millisecond reading, taken from the steady clock or, while
 * the virtual flag is set, from a stored count that AdvanceVirtualClock adds to.
 */
#include "platform/win32/Clock.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<ULONGLONG> g_virtualNow{0};

ULONGLONG RealNowMs() {
  using namespace std::chrono;
  return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

ULONGLONG ClockNowMs() { return g_virtual.load() ? g_virtualNow.load() : RealNowMs(); }

void SetVirtualClock(bool enabled) {
  // The count is seeded only on the change from real to virtual, so enabling twice keeps the time
  // already advanced.
  if (enabled && !g_virtual.load()) g_virtualNow.store(RealNowMs());
  g_virtual.store(enabled);
}

bool IsVirtualClock() { return g_virtual.load(); }

void AdvanceVirtualClock(DWORD ms) { g_virtualNow.fetch_add(ms); }

// The cast keeps the low 32 bits, so this wraps to 0 after 4294967296 ms, about 49.7 days;
// GetTickCount64 keeps the full value.
DWORD timeGetTime() { return static_cast<DWORD>(ClockNowMs()); }
DWORD GetTickCount() { return static_cast<DWORD>(ClockNowMs()); }
ULONGLONG GetTickCount64() { return ClockNowMs(); }
