#include "platform/win32/DisplayEventClock.h"

#include <cstdint>

DWORD DisplayEventClock::ProgramTime(DWORD serverTime, DWORD now) {
  // An event is read no sooner than it was made: the smallest gap between
  // reading and stamp seen so far is the closest to the clocks' offset.
  const DWORD gap = now - serverTime;
  if (!m_known || static_cast<std::int32_t>(gap - m_offset) < 0) {
    m_offset = gap;
    m_known = true;
  }
  return serverTime + m_offset;
}
