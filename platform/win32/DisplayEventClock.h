#pragma once
// Puts the display server's event times on the program's clock, so that
// input read late keeps the gaps it was made with: two clicks read together
// are still two clicks, and a double click read apart is still one.

#include "platform/win32/WinTypes.h"

class DisplayEventClock {
public:
  // The program's time of an event the server stamped serverTime, read at
  // now (the program's clock).
  DWORD ProgramTime(DWORD serverTime, DWORD now);

private:
  bool m_known = false;
  // The program's clock less the server's.
  DWORD m_offset = 0;
};
