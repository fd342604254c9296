#pragma once
// Input as the display delivers it, for tests and for the display itself.
// Points are in screen coordinates unless a window is given. The input is
// queued like real input: its target (capture, focus, hit test) and the key
// state that GetKeyState reports are decided when the loop takes it, so pump
// the loop to have it handled.

#include <string_view>

#include "platform/win32/WinUser.h"

// Mouse buttons are VK_LBUTTON, VK_RBUTTON or VK_MBUTTON.
void InjectMouseMove(POINT screen);
void InjectMouseButton(UINT button, bool down, POINT screen);
// A press or release that was made at time (the program's clock) and is read
// only now.
void InjectMouseButtonMadeAt(UINT button, bool down, POINT screen, DWORD time);
void InjectMouseWheel(short delta, POINT screen);
void InjectKey(UINT virtualKey, bool down);
// Typed or IME-composed text: one WM_CHAR per UTF-16 unit.
void InjectText(std::u16string_view text);

// Move, press and release at a point of a window's client area.
void InjectClick(HWND hwnd, POINT client, UINT button = VK_LBUTTON);
void InjectMouseMoveTo(HWND hwnd, POINT client);
