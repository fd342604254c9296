#pragma once
// A scoped guard over a CCriticalSection: it may take the lock several
// times and releases, when it goes, as often as it still holds it.

#include "platform/mfc/CCriticalSection.h"

class CDataLocker {
public:
  explicit CDataLocker(CCriticalSection& section, bool lockNow = true) : m_Section(section) {
    if (lockNow) Lock();
  }
  ~CDataLocker() {
    while (m_nLockCount > 0) UnLock();
  }
  CDataLocker(const CDataLocker&) = delete;
  CDataLocker& operator=(const CDataLocker&) = delete;

  void Lock() {
    m_Section.Lock();
    ++m_nLockCount;
  }
  // Does nothing when this guard holds no lock.
  void UnLock() {
    if (m_nLockCount == 0) return;
    --m_nLockCount;
    m_Section.Unlock();
  }
  int GetLockCount() const { return m_nLockCount; }

private:
  CCriticalSection& m_Section;
  int m_nLockCount = 0;
};
