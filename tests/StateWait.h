#pragma once
// Waiting in a test for a state that another thread, process or the loop
// brings about: a generous real-time limit, ended as soon as the state holds.

#include <chrono>
#include <functional>
#include <thread>

// Generous: a loaded test machine runs sanitizer builds many times slower.
constexpr int STATE_WAIT_MS = 120000;

// Runs `turn` (if any) and checks `holds` every `everyMs` until it holds
// (true) or `limitMs` passed (false).
inline bool PollWithin(int limitMs, const std::function<bool()>& holds, const std::function<void()>& turn = nullptr,
                       int everyMs = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    if (turn) turn();
    if (holds()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
  }
}

inline bool PollUntil(const std::function<bool()>& holds, const std::function<void()>& turn = nullptr) {
  return PollWithin(STATE_WAIT_MS, holds, turn);
}
