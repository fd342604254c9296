#pragma once
// The hot keys of a window go with it. Private to the window system.

#include "platform/win32/WinHandles.h"

void UnregisterHotKeysOf(HWND hwnd);
