#pragma once
// Rounded rectangular regions.

#include "platform/win32/WinHandles.h"

// A rectangle whose corners are quarter ellipses of the given full width and
// height.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
