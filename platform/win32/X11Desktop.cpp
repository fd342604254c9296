/*
 * Serves the program's own X connection for the desktop: it lists and activates other programs'
 * windows, holds global key grabs and watches the work area. X11DesktopConnection opens the
 * connection on first use and has the message loop call HandleEvents, which hands each event to
 * the handlers from X11WatchDesktopEvents and then turns key presses into calls of the key
 * handler. X11OtherTopLevels has to run before X11ActivateOther, whose index refers to the windows
 * remembered in g_others. Requests about windows that may vanish run under a temporary Xlib error
 * handler.
 */
#include "platform/win32/X11Desktop.h"

#include <unistd.h>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "platform/win32/X11DesktopConnection.h"

namespace {

std::function<void(unsigned, unsigned)> g_keyHandler;
std::vector<std::function<void(XEvent&)>> g_eventHandlers;
// Entry i belongs to entry i of the vector that X11OtherTopLevels returned; both grow in the same
// step.
std::vector<unsigned long> g_others;  // the windows of the last X11OtherTopLevels

// Caps Lock and Num Lock are left out of a hot key's modifiers.
constexpr unsigned kIgnoredLocks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

unsigned XModifiers(unsigned modifiers) {
  return ((modifiers & MOD_SHIFT) ? ShiftMask : 0) | ((modifiers & MOD_CONTROL) ? ControlMask : 0) |
         ((modifiers & MOD_ALT) ? Mod1Mask : 0);
}

// The way back from XModifiers. Lock and mouse button bits fall away, so a key pressed with Num
// Lock on reports the modifiers it was grabbed with.
unsigned Modifiers(unsigned state) {
  return ((state & ShiftMask) ? MOD_SHIFT : 0) | ((state & ControlMask) ? MOD_CONTROL : 0) |
         ((state & Mod1Mask) ? MOD_ALT : 0);
}

// Letters go to the lower-case keysyms: 'C' is 'A' + 2 and becomes XK_a + 2, which is XK_c.
// NoSymbol means that the key cannot be grabbed.
KeySym KeySymOf(unsigned vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F1 + 11) return XK_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_SPACE: return XK_space;
    case VK_TAB: return XK_Tab;
    case VK_RETURN: return XK_Return;
    case VK_ESCAPE: return XK_Escape;
    case VK_HOME: return XK_Home;
    case VK_END: return XK_End;
    case VK_INSERT: return XK_Insert;
    case VK_DELETE: return XK_Delete;
    default: return NoSymbol;
  }
}

// The inverse of KeySymOf, with capitals accepted too. 0 means no virtual key, and HandleEvents
// then drops the press. A key added to the switch in KeySymOf must join the list here as well, or
// its grab succeeds and its presses are lost.
unsigned VirtualKeyOf(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<unsigned>(sym - XK_a);
  if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<unsigned>(sym - XK_A);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<unsigned>(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F12) return VK_F1 + static_cast<unsigned>(sym - XK_F1);
  for (unsigned vk : {VK_SPACE, VK_TAB, VK_RETURN, VK_ESCAPE, VK_HOME, VK_END, VK_INSERT, VK_DELETE}) {
    if (KeySymOf(vk) == sym) return vk;
  }
  return 0;
}

// Windows of other programs can go at any moment: errors about them are
// expected while they are read.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// A global because an Xlib error handler gets no data from the caller; X11GrabKey clears it before
// it grabs.
bool g_grabFailed = false;
int NoteGrabError(::Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) g_grabFailed = true;
  return 0;
}

// Empties the queue in one go: Xlib may read several events from the socket at once, and the
// descriptor does not turn readable again for those left in its queue.
void HandleEvents(::Display* display) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    // A handler may add handlers.
    for (std::size_t i = 0; i < g_eventHandlers.size(); ++i) {
      // A copy, because adding a handler may move the vector's elements while this one still runs.
      const auto handler = g_eventHandlers[i];
      handler(event);
    }
    if (event.type != KeyPress || !g_keyHandler) continue;
    // Index 0 is the keysym without modifiers, so Shift+1 is still seen as 1.
    const KeySym sym = XLookupKeysym(&event.xkey, 0);
    if (const unsigned vk = VirtualKeyOf(sym)) g_keyHandler(Modifiers(event.xkey.state), vk);
  }
}

// Reads a property of 8-bit text. The length is asked in 32-bit units, so at most 1024 * 4 = 4096
// bytes come back. A missing property or one of another type gives an empty string.
std::string Property(::Display* d, ::Window w, Atom property, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

// The client windows: the window manager's list, or the mapped children of
// the root window when none runs.
std::vector<::Window> Clients(::Display* d) {
  const ::Window root = DefaultRootWindow(d);
  std::vector<::Window> out;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom list = XInternAtom(d, "_NET_CLIENT_LIST", False);
  if (XGetWindowProperty(d, root, list, 0, 4096, False, XA_WINDOW, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count > 0) {
    // Xlib hands over 32-bit items as an array of longs, also where a long has 64 bits, so they
    // can be read as Window values.
    const auto* windows = reinterpret_cast<const ::Window*>(data);
    out.assign(windows, windows + count);
  } else {
    ::Window rootOut = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, root, &rootOut, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a{};
        // Override-redirect windows, such as menus and tooltips, bypass a window manager and are
        // no client windows.
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && !a.override_redirect) {
          out.push_back(children[i]);
        }
      }
      if (children) XFree(children);
    }
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

::Display* X11DesktopConnection() {
  // Tried once: a failed open leaves null for the rest of the run.
  static ::Display* display = [] {
    ::Display* d = XOpenDisplay(nullptr);
    if (d) WatchFd(ConnectionNumber(d), kFdReadable, [d](int, short) { HandleEvents(d); });
    return d;
  }();
  return display;
}

// Handlers are never removed, so what one captures must stay valid as long as events are read.
void X11WatchDesktopEvents(std::function<void(XEvent&)> handler) { g_eventHandlers.push_back(std::move(handler)); }

std::vector<X11TopLevel> X11OtherTopLevels() {
  ::Display* d = X11DesktopConnection();
  std::vector<X11TopLevel> out;
  if (!d) return out;
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  const long self = static_cast<long>(getpid());
  g_others.clear();
  // Lets errors of earlier requests arrive under the handler they belong to; the XSync after the
  // loop does the same for the requests made here.
  XSync(d, False);
  auto* previous = XSetErrorHandler(&IgnoreError);
  for (::Window w : Clients(d)) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A window that does not tell its process counts as another program's.
    bool own = false;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &actual, &format, &count, &after, &data) ==
            Success &&
        data && count == 1) {
      own = *reinterpret_cast<const long*>(data) == self;
    }
    if (data) XFree(data);
    if (own) continue;
    X11TopLevel top;
    top.title = Property(d, w, nameAtom, utf8);
    if (top.title.empty()) top.title = Property(d, w, XA_WM_NAME, XA_STRING);
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
      if (hint.res_class) top.className = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    out.push_back(std::move(top));
    g_others.push_back(w);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return out;
}

// True means that the request was sent, not that the window came up: a window manager may decline
// it.
bool X11ActivateOther(std::size_t index) {
  ::Display* d = X11DesktopConnection();
  if (!d || index >= g_others.size()) return false;
  const ::Window w = g_others[index];
  XMapRaised(d, w);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // asked by an application
  event.xclient.data.l[1] = CurrentTime;
  // Sent to the root window with the substructure masks, since a window manager selects those
  // there and so receives the message.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(d);
  return true;
}

void X11WatchWorkArea(std::function<void()> changed) {
  ::Display* d = X11DesktopConnection();
  if (!d) return;
  const Atom workArea = XInternAtom(d, "_NET_WORKAREA", False);
  const ::Window root = DefaultRootWindow(d);
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, root, &attributes);
  // XSelectInput replaces this connection's whole mask on the window, so the bits already
  // selected, such as those the tray icons need, are carried along.
  XSelectInput(d, root, attributes.your_event_mask | PropertyChangeMask);
  XFlush(d);
  X11WatchDesktopEvents([workArea, root, changed = std::move(changed)](XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.window == root && event.xproperty.atom == workArea) changed();
  });
}

bool X11WindowManagerRuns() {
  ::Display* d = X11DesktopConnection();
  if (!d) return false;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const bool managed = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &actual, &format,
                                          &count, &after, &data) == Success &&
                       data && count == 1;
  if (data) XFree(data);
  return managed;
}

void X11KeepKeyboardReachable() {
  ::Display* d = X11DesktopConnection();
  if (!d || X11WindowManagerRuns()) return;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // A window or PointerRoot as focus already lets keys through; only None drops them.
  if (focus != None) return;
  XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
  XFlush(d);
}

bool X11GrabKey(unsigned modifiers, unsigned virtualKey) {
  ::Display* d = X11DesktopConnection();
  const KeySym sym = KeySymOf(virtualKey);
  if (!d || sym == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(d, sym);
  // Keycode 0 is AnyKey to XGrabKey: without this check a keysym that is on no key would grab them
  // all.
  if (code == 0) return false;
  XSync(d, False);
  g_grabFailed = false;
  auto* previous = XSetErrorHandler(&NoteGrabError);
  // A grab matches the exact modifier state, so Ctrl+F1 is grabbed four times: plain, with Caps
  // Lock, with Num Lock and with both.
  for (unsigned locks : kIgnoredLocks) {
    XGrabKey(d, code, XModifiers(modifiers) | locks, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync);
  }
  // XGrabKey gives no answer of its own. A refusal arrives as an error, and g_grabFailed is final
  // only after this round trip.
  XSync(d, False);
  XSetErrorHandler(previous);
  // All or nothing: the combinations that were granted are given back.
  if (g_grabFailed) X11UngrabKey(modifiers, virtualKey);
  return !g_grabFailed;
}

void X11UngrabKey(unsigned modifiers, unsigned virtualKey) {
  ::Display* d = X11DesktopConnection();
  const KeySym sym = KeySymOf(virtualKey);
  if (!d || sym == NoSymbol) return;
  const KeyCode code = XKeysymToKeycode(d, sym);
  for (unsigned locks : kIgnoredLocks) XUngrabKey(d, code, XModifiers(modifiers) | locks, DefaultRootWindow(d));
  XFlush(d);
}

void X11SetKeyHandler(std::function<void(unsigned, unsigned)> handler) { g_keyHandler = std::move(handler); }
