#include "service/CRoomFanOut.h"

CRoomFanOut::CRoomFanOut() : m_Thread([this]() { Run(); }) {}

CRoomFanOut::~CRoomFanOut() {
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStopping = true;
  }
  m_Wake.notify_all();
  m_Thread.join();
}

void CRoomFanOut::Queue(CPeerSession& to, const std::vector<BYTE>& units, Pace pace) {
  if (units.empty() || !to.QueueRaw(units.data(), units.size())) return;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Waiting.empty()) m_WaitingSince = std::chrono::steady_clock::now();
    wake = m_Waiting.empty() || (pace == Pace::AtOnce && !m_bAtOnce);
    m_bAtOnce = m_bAtOnce || pace == Pace::AtOnce;
    m_Waiting.insert(&to);
  }
  if (wake) m_Wake.notify_one();
}

void CRoomFanOut::Forget(CPeerSession& session) {
  std::lock_guard<std::mutex> pass(m_PassLock);
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Waiting.erase(&session);
}

void CRoomFanOut::Run() {
  std::unordered_set<CPeerSession*> taken;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_Lock);
      m_Wake.wait(lock, [this]() { return m_bStopping || !m_Waiting.empty(); });
      m_Wake.wait_until(lock, m_WaitingSince + GATHER, [this]() { return m_bStopping || m_bAtOnce; });
      if (m_bStopping) return;
    }
    std::lock_guard<std::mutex> pass(m_PassLock);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      taken.swap(m_Waiting);
      m_bAtOnce = false;
    }
    for (CPeerSession* session : taken) session->PassOn();
    taken.clear();
  }
}
