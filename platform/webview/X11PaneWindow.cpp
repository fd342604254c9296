/*
 * Keeps a pair of nested X windows in step with a pane and the part of it that shows. Place
 * creates both on first use, then compares each call with the geometry and mapped state it
 * remembered, and sends requests only when something changed. Showing and hiding touch the outer
 * window alone, since the inner one is mapped once and follows it. A zero m_outer means that no
 * windows exist: Forget returns to that state without an X call, Destroy removes the windows
 * first.
 */
#include "platform/webview/X11PaneWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <array>

X11PaneWindow::~X11PaneWindow() { Destroy(); }

bool X11PaneWindow::IsShaped(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills info, so it must be set ahead of SDL_GetWindowWMInfo.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  int event = 0;
  int error = 0;
  if (!XShapeQueryExtension(info.info.x11.display, &event, &error)) return false;
  Bool bounding = False;
  Bool clip = False;
  int x = 0, y = 0, cx = 0, cy = 0;
  unsigned w = 0, h = 0, cw = 0, ch = 0;
  if (!XShapeQueryExtents(info.info.x11.display, info.info.x11.window, &bounding, &x, &y, &w, &h, &clip, &cx, &cy,
                          &cw, &ch))
    return false;
  return bounding != False;
}

bool X11PaneWindow::Place(SDL_Window* top, int clipLeft, int clipTop, int clipRight, int clipBottom, int paneLeft,
                          int paneTop, int paneWidth, int paneHeight, bool shown) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (top == nullptr || !SDL_GetWindowWMInfo(top, &info) || info.subsystem != SDL_SYSWM_X11) {
    Forget();
    return false;
  }
  // Windows made in another top-level window went with it.
  if (m_display != info.info.x11.display || m_parent != info.info.x11.window) Forget();
  m_display = info.info.x11.display;
  m_parent = info.info.x11.window;
  const int clipWidth = clipRight - clipLeft;
  const int clipHeight = clipBottom - clipTop;
  const bool visible = shown && clipWidth > 0 && clipHeight > 0 && paneWidth > 0 && paneHeight > 0;
  // X refuses a window of zero width or height, so sizes are held to at least 1; an empty clip is
  // hidden through visible instead.
  const auto outerWidth = static_cast<unsigned>(std::max(clipWidth, 1));
  const auto outerHeight = static_cast<unsigned>(std::max(clipHeight, 1));
  const auto innerWidth = static_cast<unsigned>(std::max(paneWidth, 1));
  const auto innerHeight = static_cast<unsigned>(std::max(paneHeight, 1));
  const std::array<int, 8> geometry{clipLeft, clipTop, clipWidth, clipHeight, paneLeft, paneTop, paneWidth, paneHeight};
  if (m_outer == 0) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(m_display, DefaultScreen(m_display));
    m_outer = XCreateWindow(m_display, m_parent, clipLeft, clipTop, outerWidth, outerHeight, 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel, &attributes);
    // The inner position is relative to the outer window: with clipLeft 100 and paneLeft 80 it is
    // -20, so the 20 hidden columns are cut off.
    m_inner = XCreateWindow(m_display, m_outer, paneLeft - clipLeft, paneTop - clipTop, innerWidth, innerHeight, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XMapWindow(m_display, m_inner);
    m_mapped = false;
  } else if (geometry != m_geometry) {
    XMoveResizeWindow(m_display, m_outer, clipLeft, clipTop, outerWidth, outerHeight);
    XMoveResizeWindow(m_display, m_inner, paneLeft - clipLeft, paneTop - clipTop, innerWidth, innerHeight);
  } else if (visible == m_mapped) {
    return true;
  }
  m_geometry = geometry;
  if (visible != m_mapped) {
    if (visible) {
      XMapRaised(m_display, m_outer);
    } else {
      XUnmapWindow(m_display, m_outer);
    }
    m_mapped = visible;
  }
  // Xlib queues requests, so without a flush they could wait until some later call.
  XFlush(m_display);
  return true;
}

void X11PaneWindow::Hide() {
  if (m_outer == 0 || !m_mapped) return;
  XUnmapWindow(m_display, m_outer);
  XFlush(m_display);
  m_mapped = false;
}

void X11PaneWindow::Destroy() {
  if (m_outer != 0) {
    // This takes the inner window with it, as X destroys subwindows along with their parent.
    XDestroyWindow(m_display, m_outer);
    XFlush(m_display);
  }
  Forget();
}

void X11PaneWindow::Forget() {
  m_outer = 0;
  m_inner = 0;
  m_mapped = false;
  m_display = nullptr;
  m_parent = 0;
}
