#pragma once
// A system tray for tests, on an X connection of its own: it owns the
// screen's tray selection, announces itself on the root window, takes dock
// requests, embeds each icon window in a strip (XEmbed) at a square size of
// its choosing, and notes the icons that go. Pump it while waiting.

#include <algorithm>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

class FakeTray {
public:
  explicit FakeTray(int size) : m_size(size), m_display(XOpenDisplay(nullptr)) {
    if (!m_display) return;
    const ::Window root = DefaultRootWindow(m_display);
    // On top of everything and left alone by a window manager, like a panel.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x404040;
    m_strip = XCreateWindow(m_display, root, 900, 0, 200, static_cast<unsigned>(size), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_display, m_strip);
    m_owner = XCreateSimpleWindow(m_display, root, -10, -10, 1, 1, 0, 0, 0);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(m_display));
    m_selection = XInternAtom(m_display, name.c_str(), False);
    XSetSelectionOwner(m_display, m_selection, m_owner, CurrentTime);
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(m_display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(m_selection);
    manager.xclient.data.l[2] = static_cast<long>(m_owner);
    XSendEvent(m_display, root, False, StructureNotifyMask, &manager);
    XSync(m_display, False);
  }
  ~FakeTray() {
    // Like a real tray, the icons return to the root window when it ends.
    if (m_display) XCloseDisplay(m_display);
  }
  FakeTray(const FakeTray&) = delete;
  FakeTray& operator=(const FakeTray&) = delete;

  bool Open() const { return m_display != nullptr; }
  ::Display* Connection() const { return m_display; }

  void Pump() {
    if (!m_display) return;
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type == ClientMessage && event.xclient.window == m_owner &&
          event.xclient.message_type == XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False) &&
          event.xclient.data.l[1] == 0) {
        Embed(static_cast<::Window>(event.xclient.data.l[2]));
      } else if (event.type == DestroyNotify) {
        const ::Window gone = event.xdestroywindow.window;
        if (std::find(m_icons.begin(), m_icons.end(), gone) != m_icons.end()) m_gone.push_back(gone);
      }
    }
  }

  // Icons docked so far, and those of them destroyed since.
  const std::vector<::Window>& Icons() const { return m_icons; }
  const std::vector<::Window>& Gone() const { return m_gone; }
  ::Window Latest() const { return m_icons.empty() ? 0 : m_icons.back(); }

  std::string Name(::Window icon) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(m_display, icon, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(m_display, "UTF8_STRING", False), &actual, &format, &count, &after,
                           &data) == Success &&
        data) {
      name.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return name;
  }

  // The icon's pixel as 0xRRGGBB, or -1 when it cannot be read.
  long Pixel(::Window icon, int x, int y) {
    XImage* image = XGetImage(m_display, icon, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
  }

  // The icon's centre on the screen.
  void Centre(::Window icon, int& x, int& y) {
    ::Window child = 0;
    XTranslateCoordinates(m_display, icon, DefaultRootWindow(m_display), m_size / 2, m_size / 2, &x, &y, &child);
  }

  int Size() const { return m_size; }

private:
  void Embed(::Window icon) {
    XSelectInput(m_display, icon, StructureNotifyMask);
    XAddToSaveSet(m_display, icon);
    XReparentWindow(m_display, icon, m_strip, static_cast<int>(m_icons.size()) * m_size, 0);
    XResizeWindow(m_display, icon, static_cast<unsigned>(m_size), static_cast<unsigned>(m_size));
    XEvent notify{};
    notify.xclient.type = ClientMessage;
    notify.xclient.window = icon;
    notify.xclient.message_type = XInternAtom(m_display, "_XEMBED", False);
    notify.xclient.format = 32;
    notify.xclient.data.l[0] = CurrentTime;
    notify.xclient.data.l[1] = 0;  // embedded
    notify.xclient.data.l[3] = static_cast<long>(m_strip);
    XSendEvent(m_display, icon, False, NoEventMask, &notify);
    if (Cardinal(icon, "_XEMBED_INFO", 1) & 1) XMapWindow(m_display, icon);
    XSync(m_display, False);
    m_icons.push_back(icon);
  }

  // The index-th number of a 32-bit property, or 0.
  unsigned long Cardinal(::Window w, const char* property, unsigned long index) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    const Atom atom = XInternAtom(m_display, property, False);
    if (XGetWindowProperty(m_display, w, atom, 0, 8, False, AnyPropertyType, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && index < count) {
      value = reinterpret_cast<const unsigned long*>(data)[index];
    }
    if (data) XFree(data);
    return value;
  }

  int m_size;
  ::Display* m_display;
  ::Window m_strip = 0;
  ::Window m_owner = 0;
  Atom m_selection = 0;
  std::vector<::Window> m_icons;
  std::vector<::Window> m_gone;
};
