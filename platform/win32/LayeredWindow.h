#pragma once
// Layered top-level windows: their surface is their picture composed over
// the pictures of the windows beneath them, and they let points where the
// picture is clear pass through. Private to the window system.

#include <vector>

#include "platform/win32/Window.h"

namespace LayeredWindow {

// A WS_EX_LAYERED top-level window with a picture.
bool HasPicture(const Window* window);
// Whether the picture is clear at a point of the window.
bool ClearAt(const Window* window, int x, int y);
// Composes the part of the window over the screen area (screen coordinates)
// on its surface, over the shown top-level windows below it, and adds it to
// the part to present.
void Compose(Window* layered, const RECT& screenArea);
// The parts of the picture that are not clear, one rectangle per run of a
// row, in window coordinates.
std::vector<RECT> OpaqueRuns(const Window* layered);

}  // namespace LayeredWindow
