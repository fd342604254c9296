#include "platform/win32/MessageLoop.h"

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
  const int watch = WatchFd(alarm, kFdReadable, [&expired](int, short) { expired = true; });
  const bool running = RunNestedLoop([&]() { return expired || done(); });
  UnwatchFd(watch);
  close(alarm);
  return running && done();
}
