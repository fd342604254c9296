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

void CRoomFanOut::Queue(CPeerSession& to, const std::vector<BYTE>& units) {
  if (units.empty() || !to.QueueRaw(units.data(), units.size())) return;
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    first = m_Waiting.empty();
    m_Waiting.insert(&to);
  }
  if (first) m_Wake.notify_one();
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
      if (m_bStopping) return;
    }
    std::lock_guard<std::mutex> pass(m_PassLock);
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      taken.swap(m_Waiting);
    }
    for (CPeerSession* session : taken) session->PassOn();
    taken.clear();
  }
}
