#pragma once
// The 32-bit RGB DIB section the drawing code paints into.

#include "platform/win32/WinGdi.h"

// A section width pixels wide, top-down for a negative height and bottom-up
// for a positive one; bits receives its pixels (null when it fails).
HBITMAP CreateDibSection32(int width, int height, void** bits);
