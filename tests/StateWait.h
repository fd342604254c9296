#pragma once
// Waiting in a test for a state that another thread, process or the loop
// brings about: a generous real-time limit, ended as soon as the state holds.

#include <chrono>
#include <functional>
#include <thread>

// Generous: a loaded test machine runs sanitizer builds many times slower.
constexpr int STATE_WAIT_MS = 120000;

// Runs `turn` (if any) and checks `holds` every few milliseconds until it
// holds (true) or STATE_WAIT_MS passed (false).
inline bool PollUntil(const std::function<bool()>& holds, const std::function<void()>& turn = nullptr) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(STATE_WAIT_MS);
  for (;;) {
    if (turn) turn();
    if (holds()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
