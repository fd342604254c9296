#include "service/CPasswordThrottle.h"

#include <iterator>

bool CPasswordThrottle::IsLocked(const std::u16string& key) const {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  const auto found = m_Failures.find(key);
  return found != m_Failures.end() && found->second.lockedUntil > now;
}

void CPasswordThrottle::NoteFailure(const std::u16string& key) {
  const std::int64_t now = m_Clock();
  std::lock_guard<std::mutex> guard(m_Lock);
  if (m_Failures.size() >= MAX_FOLLOWED && m_Failures.find(key) == m_Failures.end())
    for (auto at = m_Failures.begin(); at != m_Failures.end();)
      at = at->second.lockedUntil > now ? std::next(at) : m_Failures.erase(at);
  tagFailures& failures = m_Failures[key];
  if (++failures.count < MAX_FAILURES) return;
  failures.count = 0;
  failures.lockedUntil = now + LOCK_SECONDS;
}

void CPasswordThrottle::NoteSuccess(const std::u16string& key) {
  std::lock_guard<std::mutex> guard(m_Lock);
  m_Failures.erase(key);
}
