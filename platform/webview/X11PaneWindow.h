#pragma once
// The X windows a web pane puts its page in, inside the X window of its
// top-level window: an outer one over the part of the pane that its
// parents leave visible (so the page is clipped by them), and an inner one
// of the pane's whole size, placed in it where the pane lies, that holds
// the web process's window. Nothing is made when the top-level window is
// not shown on X11.

#include <array>

struct SDL_Window;
struct _XDisplay;

class X11PaneWindow {
public:
  X11PaneWindow() = default;
  X11PaneWindow(const X11PaneWindow&) = delete;
  X11PaneWindow& operator=(const X11PaneWindow&) = delete;
  ~X11PaneWindow();

  // Places the windows: `top` is the top-level's SDL window, `clip` the
  // visible part and `pane` the pane, both in the top-level's coordinates.
  // Windows of another top-level window are forgotten (the caller destroys
  // them first while that one exists). False when there is no X window to
  // put them in.
  bool Place(SDL_Window* top, int clipLeft, int clipTop, int clipRight, int clipBottom, int paneLeft, int paneTop,
             int paneWidth, int paneHeight, bool shown);
  void Hide();
  // Destroys the windows; only while the top-level window still exists.
  void Destroy();
  // Forgets windows that went with their top-level window.
  void Forget();
  // Whether the window is cut to a shape (X Shape extension).
  static bool IsShaped(SDL_Window* window);
  // The window that holds the page, 0 while there is none.
  unsigned long Inner() const { return m_inner; }

private:
  _XDisplay* m_display = nullptr;
  unsigned long m_parent = 0;
  unsigned long m_outer = 0;
  unsigned long m_inner = 0;
  bool m_mapped = false;
  std::array<int, 8> m_geometry{};
};
