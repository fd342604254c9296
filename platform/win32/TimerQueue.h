#pragma once
// Window timers on the UI thread. A due timer posts WM_TIMER unless one is
// still waiting in the queue, so a slow loop sees one tick, not a burst.

#include <optional>
#include <vector>

#include "platform/win32/WinUser.h"

class TimerQueue {
public:
  static TimerQueue& Instance();

  UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
  bool Kill(HWND hwnd, UINT_PTR id);
  void KillAll(HWND hwnd);
  // Posts WM_TIMER for every timer due at `now`, earliest first.
  void PostDue(ULONGLONG now);
  // Time of the next due timer, if any.
  std::optional<ULONGLONG> NextDue() const;

private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    ULONGLONG due;
    TIMERPROC proc;
    ULONGLONG order;
  };

  std::vector<Timer> m_timers;
  ULONGLONG m_nextOrder = 0;
  UINT_PTR m_nextThreadTimerId = 1;
};
