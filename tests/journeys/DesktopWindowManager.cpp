/*
 * Starts a window manager on an X display and asks it about its windows through the properties
 * that desktop window managers keep on the root window. Start waits until the manager has taken
 * over the screen and stores the caller's connection; without a connection the questions answer
 * with an empty list, 0 or false. Sync lets a caller wait until the manager has caught up before
 * asking. Each of them holds a QuietErrors while it talks to X, because windows can vanish at any
 * moment.
 */
#include "tests/journeys/DesktopWindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Sync waits this long for its answer too.
constexpr int START_TIMEOUT_MS = 20000;

// The windows a window property lists.
std::vector<::Window> WindowsProperty(Display* display, ::Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<::Window> windows;
  const Atom property = XInternAtom(display, name, False);
  // The length counts 32-bit units, so up to 4096 windows are read. A missing property also
  // returns Success, but with type None, which the type check turns into an empty list.
  if (XGetWindowProperty(display, window, property, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    windows.assign(items, items + count);
  }
  if (data) XFree(data);
  return windows;
}

// The window a window property names, or None.
::Window WindowProperty(Display* display, ::Window window, const char* name) {
  const std::vector<::Window> windows = WindowsProperty(display, window, name);
  // An empty list and one with several windows both count as naming none.
  return windows.size() == 1 ? windows[0] : None;
}

std::string Utf8Property(Display* display, ::Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // 1024 units of 32 bits are 4096 bytes; a longer text is cut there. A property that is missing
  // or of another type gives an empty string.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                         XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &after,
                         &data) == Success &&
      format == 8 && data) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

ProbeRect ScreenRect(Display* display, ::Window window) {
  ::Window root = None, child = None;
  int x = 0, y = 0, screenX = 0, screenY = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) return {};
  // XGetGeometry's position is relative to the parent, which may be a frame the manager put around
  // the window, so the window's own corner is translated to the root instead. Right and bottom lie
  // just outside: left 10 and width 200 give right 210.
  XTranslateCoordinates(display, window, root, 0, 0, &screenX, &screenY, &child);
  return {screenX, screenY, screenX + int(width), screenY + int(height)};
}

// A check window left by a window manager that has gone names nothing (or
// is gone itself, which the error handler lets pass).
bool ScreenManaged(Display* display) {
  constexpr const char* CHECK = "_NET_SUPPORTING_WM_CHECK";
  const ::Window named = WindowProperty(display, DefaultRootWindow(display), CHECK);
  return named != None && WindowProperty(display, named, CHECK) == named;
}

// Xlib's default handler would end the whole test process on such an error.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// X errors pass quietly while it lives: a window can go between a list of
// them and a question about one.
class QuietErrors {
public:
  // The handler belongs to the process, not to one display, so the previous one is kept and put
  // back.
  explicit QuietErrors(Display* display) : m_display(display), m_previous(XSetErrorHandler(IgnoreError)) {}
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;
  ~QuietErrors() {
    // Errors arrive later than the requests that cause them. The round trip brings in those still
    // under way while they are ignored; otherwise they would reach the previous handler.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }

private:
  Display* m_display;
  int (*m_previous)(Display*, XErrorEvent*);
};

}  // namespace

std::string DesktopWindowManager::Configured() {
  const char* program = std::getenv("KESTRIMO_JOURNEY_WINDOW_MANAGER");
  return program ? program : "";
}

bool DesktopWindowManager::Start(const std::string& program, _XDisplay* connection, const std::string& displayName,
                                 const std::string& home, const std::string& logFile) {
  Stop();
  std::map<std::string, std::string> environment = BaseEnvironment();
  environment["DISPLAY"] = displayName;
  environment["HOME"] = home;
  // The program then looks for its settings and caches in the given home, not in those of whoever
  // runs the tests.
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) environment[folder] = home;
  if (!m_program.Start(program, {}, environment, logFile)) return false;
  m_connection = connection;
  const QuietErrors quiet(connection);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  // A running process may not have claimed the screen yet, so its check window is awaited; a
  // program that exits early ends the wait at once.
  while (!ScreenManaged(connection)) {
    if (!m_program.Running() || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<ManagedWindow> DesktopWindowManager::Clients() const {
  std::vector<ManagedWindow> clients;
  if (!m_connection) return clients;
  const QuietErrors quiet(m_connection);
  // The stacking list runs from bottom to top, so the last client is the topmost.
  for (::Window id : WindowsProperty(m_connection, DefaultRootWindow(m_connection), "_NET_CLIENT_LIST_STACKING")) {
    clients.push_back({id, Utf8Property(m_connection, id, "_NET_WM_NAME"), ScreenRect(m_connection, id)});
  }
  return clients;
}

unsigned long DesktopWindowManager::ActiveClient() const {
  if (!m_connection) return 0;
  const QuietErrors quiet(m_connection);
  // None is 0, so no active window and no connection give the same answer.
  return WindowProperty(m_connection, DefaultRootWindow(m_connection), "_NET_ACTIVE_WINDOW");
}

bool DesktopWindowManager::Sync() const {
  if (!m_connection) return false;
  Display* display = m_connection;
  const QuietErrors quiet(display);
  const ::Window root = DefaultRootWindow(display);
  // A fresh window, never shown, is used for each call, so an answer found on it can't stem from
  // an earlier one.
  const ::Window asker = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = asker;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  // Requests to a window manager go to the root with these masks, since it is the client listening
  // for them there. It replies by setting the frame extents on the asking window, which shows it
  // has got as far as this request.
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display, False);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < end) {
    int count = 0;
    Atom* properties = XListProperties(display, asker, &count);
    // Only the property's presence counts; its value isn't read.
    for (int i = 0; i < count; ++i) answered = answered || properties[i] == extents;
    if (properties) XFree(properties);
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XDestroyWindow(display, asker);
  return answered;
}
