#include "platform/netharbor/CLoopTimer.h"

#include <map>

namespace {

// Thread timers carry no context: their ids name the running timers.
std::map<UINT_PTR, CLoopTimer*>& Running() {
  static std::map<UINT_PTR, CLoopTimer*> running;
  return running;
}

}  // namespace

CLoopTimer::~CLoopTimer() { Stop(); }

void CLoopTimer::Start(DWORD elapseMs, std::function<void()> fire) {
  Stop();
  m_Fire = std::move(fire);
  m_nTimerId = SetTimer(nullptr, 0, elapseMs, &CLoopTimer::OnTimer);
  if (m_nTimerId != 0) Running()[m_nTimerId] = this;
}

void CLoopTimer::Stop() {
  if (m_nTimerId == 0) return;
  KillTimer(nullptr, m_nTimerId);
  Running().erase(m_nTimerId);
  m_nTimerId = 0;
  m_Fire = nullptr;
}

void CLoopTimer::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Running().find(id);
  if (found == Running().end()) return;
  CLoopTimer* timer = found->second;
  // Stopped before the call: the callback may start the timer again or
  // destroy its owner.
  std::function<void()> fire = std::move(timer->m_Fire);
  timer->Stop();
  if (fire) fire();
}
