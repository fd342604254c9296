/*
 * Adds a shared step to the steady clock. The step only grows, and the sum is cut to 32 bits, so
 * it wraps.
 */
#include "service/RoomClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>

namespace {

std::mutex g_StepFileLock;
std::string g_StepFile;
std::atomic<std::uint64_t> g_StepMs{0};

}  // namespace

DWORD RoomClockMs() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return DWORD(std::uint64_t(now.count()) + g_StepMs.load());
}

void SetRoomClockStepFile(std::string path) {
  std::lock_guard<std::mutex> lock(g_StepFileLock);
  g_StepFile = std::move(path);
}

void FollowRoomClockStep() {
  std::string path;
  {
    // The path is copied out so that the lock is not held while the file is read.
    std::lock_guard<std::mutex> lock(g_StepFileLock);
    path = g_StepFile;
  }
  if (path.empty()) return;
  std::ifstream file(path);
  std::uint64_t step = 0;
  if (!(file >> step)) return;
  std::uint64_t held = g_StepMs.load();
  // A failed exchange reloads held, so a larger step from another thread ends the loop.
  while (step > held && !g_StepMs.compare_exchange_weak(held, step)) {
  }
}
