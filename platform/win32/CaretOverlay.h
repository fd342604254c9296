#pragma once
// For windows that own the caret: their WM_PAINT covers the caret, so they
// call this last in it to draw the caret again while it is in its "on"
// phase.

#include "platform/win32/WinHandles.h"

void PaintCaretOver(HWND owner, HDC dc);
