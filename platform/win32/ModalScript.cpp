/*
 * Holds a first-in, first-out queue of scripted answers and the two ways a modal window spends its
 * time. With an answer taken, PassModalTime lets the requested delay go by while messages are
 * handled. Without one, RunUnansweredModal runs the nested loop, optionally under a real-time
 * limit that ends the process.
 */
#include "platform/win32/ModalScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinUser.h"

namespace {

std::deque<ModalAnswer>& Queue() {
  static std::deque<ModalAnswer> queue;
  return queue;
}

// An unset variable, 0 or text that is not a number gives 0, which means no limit.
DWORD UnansweredModalLimitMs() {
  const char* value = std::getenv("KESTRIMO_UNANSWERED_MODAL_MS");
  return value != nullptr ? static_cast<DWORD>(std::strtoul(value, nullptr, 10)) : 0;
}

std::u16string TextOf(HWND window) {
  // The extra element is room for the terminator; the resize to the copied length drops it again,
  // so a title of 3 characters uses a buffer of 4.
  std::u16string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The window's title and its controls' texts, to tell which window it was.
std::string TextsOf(HWND window) {
  std::u16string texts = u"\"" + TextOf(window) + u"\"";
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (const std::u16string text = TextOf(child); !text.empty()) texts += u" \"" + text + u"\"";
  return Utf8FromUtf16(texts);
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
  // Pumps once even when afterMs is 0, so what is already queued is handled before `done` is first
  // asked.
  PumpPendingMessages();
  // On the real clock a timer wakes the wait at the deadline.
  if (!IsVirtualClock() && answer.afterMs) SetTimer(window, kWakeTimer, answer.afterMs, [](HWND, UINT, UINT_PTR, DWORD) {});
  while (!done(window) && ClockNowMs() < until) {
    // Small steps let timers fall due one after another instead of all at once: 25 ms passes as
    // 10, 10 and 5. The last step is cut so the clock never overshoots `until`.
    if (IsVirtualClock()) AdvanceVirtualClock(static_cast<DWORD>(std::min<ULONGLONG>(kStepMs, until - ClockNowMs())));
    else WaitMessage();
    if (!PumpPendingMessages()) break;
  }
  // The pumped messages may have destroyed the window, and its timer with it.
  if (IsWindow(window)) KillTimer(window, kWakeTimer);
}

bool RunUnansweredModal(HWND window, const std::function<bool()>& done) {
  const DWORD limitMs = UnansweredModalLimitMs();
  if (limitMs == 0) return RunNestedLoop(done);
  const auto started = std::chrono::steady_clock::now();
  if (PumpMessagesUntil(done, limitMs)) return true;
  // A quit ends the wait early; only a wait that ran out is a fault.
  if (done() || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(limitMs)) return false;
  std::fprintf(stderr, "A modal window waited %u ms for an answer that no test queued: %s\n",
               static_cast<unsigned>(limitMs), TextsOf(window).c_str());
  std::abort();
}
