#pragma once
// The one clock of the process: timers, timeGetTime and GetTickCount all read
// it. Tests switch it to a virtual clock that moves only when advanced.

#include "platform/win32/WinTypes.h"

// Milliseconds since an arbitrary start, monotonic.
ULONGLONG ClockNowMs();
// A virtual clock starts at the current reading and stands still.
void SetVirtualClock(bool enabled);
bool IsVirtualClock();
void AdvanceVirtualClock(DWORD ms);

DWORD timeGetTime();
DWORD GetTickCount();
ULONGLONG GetTickCount64();
