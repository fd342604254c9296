/*
 * Runs a private X server and answers questions about what its screen shows. Start launches the
 * server, polls its log until a display number appears and opens a connection; StartWindowManager
 * and the queries need that connection, so they come after a successful Start. The queries walk
 * the root window's children, look for a title in each subtree and test bounding shapes in screen
 * coordinates. Stop takes the parts down in the opposite order to their start.
 */
#include "tests/journeys/XvfbDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";
constexpr int START_TIMEOUT_MS = 20000;

// The display number Xvfb wrote to its output (-displayfd 1).
std::string DisplayNumberIn(const std::string& logFile) {
  std::ifstream log(logFile);
  for (std::string line; std::getline(log, line);) {
    // A line counts only when it is all digits, so other server output in the same log is passed
    // over.
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return line;
  }
  return {};
}

// The title is empty when the property is missing or has another type. The length 1024 is in
// 32-bit units, so at most 4096 bytes are read. Items are bytes only at format 8, which is why
// count can serve as the string's length.
std::string NameOf(::Display* display, ::Window window) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 8) {
    name.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return name;
}

// XQueryTree lists children from the bottom of the stack to the top, and Covering relies on that
// order. A failed query gives the same empty list as a window without children.
std::vector<::Window> Children(::Display* display, ::Window window) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  std::vector<::Window> out;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    out.assign(children, children + count);
    XFree(children);
  }
  return out;
}

// The window or one of its descendants (a window manager's frame holds the
// client) titled `title`, or 0.
::Window Titled(::Display* display, ::Window window, const std::string& title, int depth) {
  // The window itself is tested before its children, so depth 0 still checks one window.
  if (NameOf(display, window) == title) return window;
  if (depth == 0) return 0;
  for (::Window child : Children(display, window)) {
    if (const ::Window found = Titled(display, child, title, depth - 1)) return found;
  }
  return 0;
}

// Levels searched below a top-level window: with 3, a client may sit as deep as a great-grandchild
// of the root's child.
constexpr int FRAME_DEPTH = 3;

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: one ending
// at x 100 and one starting at x 100 are apart.
bool Overlap(const ProbeRect& a, const ProbeRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

XvfbDisplay::~XvfbDisplay() { Stop(); }

bool XvfbDisplay::Start(const std::string& logFile) {
  Stop();
  // A number left in the log by an earlier run would otherwise be taken for this server's display.
  std::remove(logFile.c_str());
  if (!m_server.Start(XVFB, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      BaseEnvironment(), logFile)) {
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  std::string number;
  while ((number = DisplayNumberIn(logFile)).empty()) {
    // A server that has exited will not write a number, so the wait ends at once instead of
    // running to the timeout.
    if (!m_server.Running() || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_name = ":" + number;
  m_display = XOpenDisplay(m_name.c_str());
  return m_display != nullptr;
}

bool XvfbDisplay::StartWindowManager(const std::string& program, const std::string& home, const std::string& logFile) {
  return m_display && m_windowManager.Start(program, m_display, m_name, home, logFile);
}

// The window manager was given this connection, so it stops before the connection closes, and the
// server goes last. Start and the destructor both call this, so it must also work when nothing was
// started.
void XvfbDisplay::Stop() {
  m_windowManager.Stop();
  if (m_display) XCloseDisplay(m_display);
  m_display = nullptr;
  m_server.Stop();
  m_name.clear();
}

// The mask drops bits above the 24 colour bits. A failed read returns 0, which a caller cannot
// tell from black.
std::uint32_t XvfbDisplay::PixelAt(int x, int y) const {
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const std::uint32_t pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

std::vector<std::string> XvfbDisplay::Covering(const std::string& title, const ProbeRect& area) const {
  // Waits until the server has handled this connection's earlier requests; False keeps queued
  // events.
  XSync(m_display, False);
  const std::vector<::Window> stack = Children(m_display, DefaultRootWindow(m_display));  // bottom to top
  std::vector<std::string> covering;
  bool found = false;
  for (::Window window : stack) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable) continue;
    // Windows up to and including the titled one are below or at its level and cannot cover it. If
    // several share the title, the lowest in the stack is the one measured.
    if (!found) {
      found = Titled(m_display, window, title, FRAME_DEPTH) != 0;
      continue;
    }
    int count = 0;
    int ordering = 0;
    // A window without a shape of its own is reported as one rectangle. Rectangles are relative to
    // the window: a part at 10,0 sized 200x30 in a window at 100,50 becomes 110,50,310,80 on the
    // screen.
    XRectangle* parts = XShapeGetRectangles(m_display, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i) {
      const ProbeRect part{attributes.x + parts[i].x, attributes.y + parts[i].y,
                           attributes.x + parts[i].x + parts[i].width, attributes.y + parts[i].y + parts[i].height};
      if (!Overlap(part, area)) continue;
      covering.push_back("window " + std::to_string(window) + " (" + NameOf(m_display, window) + ") at " +
                         std::to_string(attributes.x) + "," + std::to_string(attributes.y) + " size " +
                         std::to_string(attributes.width) + "x" + std::to_string(attributes.height));
      // One overlapping part is enough, so a window with many shape rectangles still gives one
      // line.
      break;
    }
    if (parts) XFree(parts);
  }
  if (!found) covering.push_back("no shown window is titled \"" + title + "\"");
  return covering;
}

std::optional<bool> XvfbDisplay::ShapeHolds(const std::string& title, int x, int y) const {
  XSync(m_display, False);
  const ::Window root = DefaultRootWindow(m_display);
  for (::Window top : Children(m_display, root)) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, top, &attributes) || attributes.map_state != IsViewable) continue;
    // The shape is read from the titled window itself, not from a frame around it, as the frame
    // may have a different shape.
    const ::Window window = Titled(m_display, top, title, FRAME_DEPTH);
    if (window == 0) continue;
    int wx = 0;
    int wy = 0;
    ::Window child = 0;
    // The shape rectangles count from the window's own corner, so the screen point is moved there
    // first. For a window at 200,100 the point 205,100 becomes 5,0, which lies outside a part
    // starting at x 10.
    XTranslateCoordinates(m_display, root, window, x, y, &wx, &wy, &child);
    int count = 0;
    int ordering = 0;
    XRectangle* parts = XShapeGetRectangles(m_display, window, ShapeBounding, &count, &ordering);
    bool inside = false;
    for (int i = 0; i < count && !inside; ++i) {
      inside = wx >= parts[i].x && wx < parts[i].x + parts[i].width && wy >= parts[i].y &&
               wy < parts[i].y + parts[i].height;
    }
    if (parts) XFree(parts);
    return inside;
  }
  return std::nullopt;
}

bool XvfbDisplay::SaveScreenshot(const std::string& path) const {
  const int screen = DefaultScreen(m_display);
  const int width = DisplayWidth(m_display, screen);
  const int height = DisplayHeight(m_display, screen);
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // PPM wants red, green, blue in that order: pixel 0x336699 is written as the bytes 33, 66,
      // 99.
      const char rgb[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
      out.write(rgb, 3);
    }
  }
  XDestroyImage(image);
  return bool(out);
}
