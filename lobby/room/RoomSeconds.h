#pragma once
// The seconds the room's pauses (hall chat, invitations) are counted in.

#include "platform/win32/Clock.h"

inline DWORD NowSeconds() { return DWORD(ClockNowMs() / 1000); }
