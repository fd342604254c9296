#include "platform/win32/MessageLoop.h"

#include <cstdint>

#include <sys/timerfd.h>
#include <unistd.h>

bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  if (done()) return true;
  // A wall-clock alarm among the watched descriptors bounds the loop's sleep.
  const int alarm = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (alarm < 0) return false;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(timeoutMs / 1000);
  // NOTE: an all-zero value would disarm the alarm instead of firing it.
  when.it_value.tv_nsec = timeoutMs == 0 ? 1 : static_cast<long>(timeoutMs % 1000) * 1000000L;
  timerfd_settime(alarm, 0, &when, nullptr);
  bool expired = false;
  // The expiry count is read, or the descriptor stays readable and a loop
  // nested inside (a message box) would wake for it again and again.
  const int watch = WatchFd(alarm, kFdReadable, [&expired, alarm](int, short) {
    std::uint64_t expirations = 0;
    if (read(alarm, &expirations, sizeof expirations) < 0) expirations = 0;
    expired = true;
  });
  const bool running = RunNestedLoop([&]() { return expired || done(); });
  UnwatchFd(watch);
  close(alarm);
  return running && done();
}
