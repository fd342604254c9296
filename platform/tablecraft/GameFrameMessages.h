#pragma once
// What a game frame asks of the window that hosts it.

#include "platform/win32/WinTypes.h"

// wParam: the CGameFrame. The host makes it its current game frame and
// shows its window (its tab); answers 1.
constexpr UINT WM_ACTIVE_GAME_FRAME = 0x5FE;
