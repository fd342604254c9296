/*
 * Holds the running timers and turns those that are due into WM_TIMER messages. Set adds or
 * restarts a timer, PostDue posts for the due ones and moves them to their next time, and NextDue
 * gives the earliest time at which PostDue has work again.
 */
#include "platform/win32/TimerQueue.h"

#include <algorithm>

#include "platform/win32/Clock.h"
#include "platform/win32/MessageQueue.h"

TimerQueue& TimerQueue::Instance() {
  static TimerQueue timers;
  return timers;
}

UINT_PTR TimerQueue::Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd == nullptr) {
    // A thread timer gets an id of its own.
    id = m_nextThreadTimerId++;
  }
  // At least 1 ms, so a timer that has just fired is always due later than now.
  const UINT interval = std::max<UINT>(elapseMs, 1);
  const ULONGLONG due = ClockNowMs() + interval;
  // The same window and id restart the existing timer, which keeps its order.
  for (Timer& t : m_timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = interval;
      t.due = due;
      t.proc = proc;
      return hwnd == nullptr ? id : (id == 0 ? 1 : id);
    }
  }
  m_timers.push_back(Timer{hwnd, id, interval, due, proc, m_nextOrder++});
  return hwnd == nullptr ? id : (id == 0 ? 1 : id);
}

bool TimerQueue::Kill(HWND hwnd, UINT_PTR id) {
  const auto before = m_timers.size();
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return m_timers.size() != before;
}

void TimerQueue::KillAll(HWND hwnd) {
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void TimerQueue::PostDue(ULONGLONG now) {
  // These point into m_timers, so no timer may be added or removed until the loop below ends.
  std::vector<Timer*> due;
  for (Timer& t : m_timers) {
    if (t.due <= now) due.push_back(&t);
  }
  std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  MessageQueue& queue = MessageQueue::Instance();
  for (Timer* t : due) {
    // Missed periods are skipped, not made up.
    t->due = now + t->interval;
    // A timer has at most one message waiting. With an interval of 10, due at 100 and now 135, it
    // posts once and is next due at 145.
    if (queue.HasMessage(WM_TIMER, t->hwnd, t->id)) continue;
    MSG msg{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), static_cast<DWORD>(now), {}};
    queue.Post(msg);
  }
}

std::optional<ULONGLONG> TimerQueue::NextDue() const {
  std::optional<ULONGLONG> next;
  for (const Timer& t : m_timers) {
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}
