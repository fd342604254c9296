#include "platform/win32/ModalScript.h"

#include <algorithm>
#include <deque>

#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"

namespace {

std::deque<ModalAnswer>& Queue() {
  static std::deque<ModalAnswer> queue;
  return queue;
}

}  // namespace

void PushModalAnswer(const ModalAnswer& answer) { Queue().push_back(answer); }
std::size_t PendingModalAnswers() { return Queue().size(); }
void ClearModalAnswers() { Queue().clear(); }

std::optional<ModalAnswer> TakeModalAnswer() {
  if (Queue().empty()) return std::nullopt;
  ModalAnswer answer = Queue().front();
  Queue().pop_front();
  return answer;
}

void PassModalTime(const ModalAnswer& answer, bool (*done)(HWND), HWND window) {
  constexpr DWORD kStepMs = 10;
  const ULONGLONG until = ClockNowMs() + answer.afterMs;
  constexpr UINT_PTR kWakeTimer = 0x5C41;
  PumpPendingMessages();
  // On the real clock a timer wakes the wait at the deadline.
  if (!IsVirtualClock() && answer.afterMs) SetTimer(window, kWakeTimer, answer.afterMs, [](HWND, UINT, UINT_PTR, DWORD) {});
  while (!done(window) && ClockNowMs() < until) {
    if (IsVirtualClock()) AdvanceVirtualClock(static_cast<DWORD>(std::min<ULONGLONG>(kStepMs, until - ClockNowMs())));
    else WaitMessage();
    if (!PumpPendingMessages()) break;
  }
  if (IsWindow(window)) KillTimer(window, kWakeTimer);
}
