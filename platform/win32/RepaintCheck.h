#pragma once
// What a top-level window shows, and what it shows once every window of its
// tree has been painted afresh on a blank surface. Tests compare the two:
// after any sequence of changes and the paints they caused, the pictures
// must be equal.

#include "platform/win32/Surface.h"
#include "platform/win32/WinHandles.h"

// The top-level surface of hwnd as it is now.
Surface WindowPicture(HWND hwnd);
// Fills the top-level surface of hwnd with a colour no window paints, has
// every shown window of its tree erased and painted, and returns the result.
Surface FullRepaintPicture(HWND hwnd);

// How the picture of hwnd's top-level window now differs from a full
// repaint (which it then shows): the number of pixels and the first one.
struct RepaintDifference {
  int pixels = 0;
  POINT first{-1, -1};
};
RepaintDifference DifferenceFromFullRepaint(HWND hwnd);
