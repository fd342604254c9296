#pragma once
// A lock in the MFC manner. It is re-entrant: the thread that holds it may
// take it again (a handler holding it can run a modal box whose nested loop
// calls a handler that takes it too), and it is free once Unlock has been
// called as often as Lock.

#include <chrono>
#include <mutex>

#include "platform/win32/WinTypes.h"

class CCriticalSection {
public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() {
    m_Mutex.lock();
    return TRUE;
  }
  // Waits at most timeoutMs of real time (0: one try); FALSE when another
  // thread still holds the lock.
  BOOL Lock(DWORD timeoutMs) { return m_Mutex.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? TRUE : FALSE; }
  BOOL Unlock() {
    m_Mutex.unlock();
    return TRUE;
  }

private:
  std::recursive_timed_mutex m_Mutex;
};
