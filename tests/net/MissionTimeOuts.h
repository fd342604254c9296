#pragma once
// Runs the virtual clock past every time-out of a mission and its retries
// (connect, answer, idle close), giving the links a moment of real time
// after each step, so that a false broken link shows as more links, more
// requests or a box.

#include "platform/cordwain/CMissionManager.h"
#include "platform/netharbor/CStreamLink.h"
#include "tests/net/NetTestSupport.h"

inline void RunOutMissionTimeOuts(VirtualClockScope& clock) {
  constexpr DWORD STEP_MS = 5000;
  constexpr DWORD TOTAL_MS =
      CMissionManager::MAX_ATTEMPTS * (CStreamLink::CONNECT_TIMEOUT_MS + CMissionManager::ANSWER_TIMEOUT_MS) +
      CMissionManager::IDLE_CLOSE_MS + STEP_MS;
  for (DWORD passed = 0; passed < TOTAL_MS; passed += STEP_MS) {
    clock.Advance(STEP_MS);
    PumpMessagesUntil([] { return false; }, 20);
  }
}
