/*
 * Compares a window's present picture with one painted from nothing, to show up areas that earlier
 * partial paints left wrong. Both pictures come from the surface of the top-level window above
 * hwnd, and the repaint overwrites that surface, so the present picture has to be taken first.
 */
#include "platform/win32/RepaintCheck.h"

#include "platform/win32/EventLoop.h"
#include "platform/win32/WindowManager.h"

namespace {

// Left where nothing paints: opaque magenta.
constexpr DWORD kBlank = 0xFFFF00FF;

}  // namespace

Surface WindowPicture(HWND hwnd) {
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(hwnd);
  return w ? *wm.TopLevelOf(w)->surface : Surface();
}

Surface FullRepaintPicture(HWND hwnd) {
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(hwnd);
  if (!w) return Surface();
  Window* top = wm.TopLevelOf(w);
  Surface& surface = *top->surface;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) surface.At(x, y) = kBlank;
  }
  // Marks the whole client tree, each window in its own coordinates from 0,0. The lambda receives
  // itself as self because it cannot call itself by name.
  auto invalidate = [](auto& self, Window* window) -> void {
    window->update = RECT{0, 0, window->Width(), window->Height()};
    window->eraseNeeded = true;
    for (Window* child : window->children) self(self, child);
  };
  invalidate(invalidate, top);
  EventLoop::Instance().PaintNow(top->handle);
  return surface;
}

RepaintDifference DifferenceFromFullRepaint(HWND hwnd) {
  const Surface now = WindowPicture(hwnd);
  const Surface full = FullRepaintPicture(hwnd);
  RepaintDifference difference;
  for (int y = 0; y < full.Height(); ++y) {
    for (int x = 0; x < full.Width(); ++x) {
      // Counts only differing pixels; first is set while the count is still 0, so it is the
      // topmost one, leftmost in its row.
      if (now.At(x, y) != full.At(x, y) && difference.pixels++ == 0) difference.first = POINT{x, y};
    }
  }
  return difference;
}
