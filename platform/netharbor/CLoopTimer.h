#pragma once
// A one-shot timer on the UI loop's clock (a thread timer of the loop), so
// that tests drive it with the virtual clock. The callback runs from a loop
// turn; Stop() or the destructor cancels a tick that is already queued.

#include <functional>

#include "platform/win32/WinUser.h"

class CLoopTimer {
public:
  CLoopTimer() = default;
  ~CLoopTimer();
  CLoopTimer(const CLoopTimer&) = delete;
  CLoopTimer& operator=(const CLoopTimer&) = delete;

  // (Re)starts the timer: fire runs once, elapseMs from now.
  void Start(DWORD elapseMs, std::function<void()> fire);
  void Stop();
  bool IsRunning() const { return m_nTimerId != 0; }

private:
  static void OnTimer(HWND, UINT, UINT_PTR id, DWORD);

  UINT_PTR m_nTimerId = 0;
  std::function<void()> m_Fire;
};
