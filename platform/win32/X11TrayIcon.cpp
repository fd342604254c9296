/*
 * Keeps icons in the system tray while trays come and go. WatchTrays registers one handler on the
 * shared desktop connection, which offers each event to the Handle of the living icons. Dock
 * creates a window and asks the tray's selection owner to embed it; once the tray has done so,
 * m_docked is set and Draw paints at the size last reported. Undock clears that state so that Dock
 * can start afresh with the next tray. Picture and tip stay in the icon, so they can be set before
 * a tray exists and outlast a change of tray.
 */
#include "platform/win32/X11TrayIcon.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/win32/X11DesktopConnection.h"

namespace {

constexpr long kRequestDock = 0;
constexpr long kEmbeddedNotify = 0;
constexpr unsigned long kXembedVersion = 0;
constexpr unsigned long kXembedMapped = 1;
constexpr int kFirstSize = 24;
constexpr long kIconEvents = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                             PointerMotionMask | LeaveWindowMask;

// The living icons, not owned: the constructor adds each one and the destructor takes it out.
std::vector<X11TrayIcon*>& Icons() {
  static std::vector<X11TrayIcon*> icons;
  return icons;
}

Atom AtomOf(::Display* d, const char* name) { return XInternAtom(d, name, False); }

// Each screen has its own tray selection; for screen 0 the name is _NET_SYSTEM_TRAY_S0.
Atom TraySelection(::Display* d) {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
  return AtomOf(d, name.c_str());
}

// Windows of the tray can go at any moment: errors about them are expected.
class ErrorTrap {
public:
  // The XSync leaves errors of earlier requests to the previous handler. The flag is shared by all
  // traps, so a trap opened inside another clears it: read Failed before that, as Dock does before
  // it calls Undock.
  explicit ErrorTrap(::Display* d) : m_display(d) {
    XSync(d, False);
    s_failed = false;
    m_previous = XSetErrorHandler(&Note);
  }
  ~ErrorTrap() {
    // Errors come in late; without this round trip those of the last requests would reach the
    // restored handler.
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }
  bool Failed() {
    XSync(m_display, False);
    return s_failed;
  }

private:
  static int Note(::Display*, XErrorEvent*) {
    s_failed = true;
    return 0;
  }
  static inline bool s_failed = false;
  ::Display* m_display;
  int (*m_previous)(::Display*, XErrorEvent*);
};

// The visual the tray asks its icons to use, when it is one with alpha.
bool TrayVisual(::Display* d, ::Window owner, XVisualInfo& out) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, owner, AtomOf(d, "_NET_SYSTEM_TRAY_VISUAL"), 0, 1, False, XA_VISUALID, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1) {
    XVisualInfo wanted{};
    wanted.visualid = *reinterpret_cast<const unsigned long*>(data);
    int n = 0;
    if (XVisualInfo* infos = XGetVisualInfo(d, VisualIDMask, &wanted, &n)) {
      // Only a 32-bit visual has room for alpha. With anything else the icon uses the default
      // visual and blends by itself.
      if (n > 0 && infos[0].depth == 32) {
        out = infos[0];
        found = true;
      }
      XFree(infos);
    }
  }
  if (data) XFree(data);
  return found;
}

// A new tray announces itself on the root window (MANAGER); one that goes
// ends its selection owner window.
void WatchTrays() {
  static bool watching = false;
  ::Display* d = X11DesktopConnection();
  if (watching || !d) return;
  watching = true;
  XWindowAttributes root{};
  XGetWindowAttributes(d, DefaultRootWindow(d), &root);
  // Keeps the bits already selected on the root window, because XSelectInput replaces the mask.
  // Trays send their MANAGER message there under StructureNotifyMask.
  XSelectInput(d, DefaultRootWindow(d), root.your_event_mask | StructureNotifyMask);
  X11WatchDesktopEvents([](XEvent& event) {
    // A pointer callback may destroy icons and so change the list. The loop therefore runs over a
    // copy and looks each icon up in the real list before it is used.
    const std::vector<X11TrayIcon*> icons = Icons();
    for (X11TrayIcon* icon : icons) {
      if (std::find(Icons().begin(), Icons().end(), icon) != Icons().end()) icon->Handle(&event);
    }
  });
}

// One colour channel of the picture's pixels averaged over a box.
std::uint32_t Average(const std::vector<std::uint32_t>& pixels, int width, int x0, int y0, int x1, int y1) {
  // All four channels are summed side by side. Adding half the count rounds to the nearest: a sum
  // of 5 over 2 pixels gives (5 + 1) / 2 = 3. The box must hold at least one pixel, or the
  // division is by zero.
  unsigned sums[4] = {};
  const unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      for (int c = 0; c < 4; ++c) sums[c] += (p >> (8 * c)) & 0xFF;
    }
  }
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= ((sums[c] + count / 2) / count) << (8 * c);
  return out;
}

}  // namespace

X11TrayIcon::X11TrayIcon(std::function<void(const TrayPointer&)> onPointer) : m_onPointer(std::move(onPointer)) {
  // Watching starts before Dock asks for the owner, so a tray that starts in between is still
  // announced.
  WatchTrays();
  Icons().push_back(this);
  Dock();
}

X11TrayIcon::~X11TrayIcon() {
  // Out of the list first, so that no further event is passed to this icon.
  Icons().erase(std::remove(Icons().begin(), Icons().end(), this), Icons().end());
  Undock();
}

// There must be width * height pixels, since Draw indexes them by these sizes. Before docking the
// picture is only stored.
void X11TrayIcon::SetPicture(int width, int height, std::vector<std::uint32_t> pixels) {
  m_pictureWidth = width;
  m_pictureHeight = height;
  m_pixels = std::move(pixels);
  Draw();
}

void X11TrayIcon::SetTip(const std::string& utf8) {
  m_tip = utf8;
  NameWindow();
}

void X11TrayIcon::Dock() {
  ::Display* d = X11DesktopConnection();
  if (!d || m_window != 0) return;
  const ::Window owner = XGetSelectionOwner(d, TraySelection(d));
  if (owner == None) return;
  ErrorTrap trap(d);
  // The number of the XSelectInput request that follows. Events with a lower serial were sent
  // before it, which lets Handle tell old news about a reused window id.
  const unsigned long serial = NextRequest(d);
  XSelectInput(d, owner, StructureNotifyMask);
  XVisualInfo visual{};
  XSetWindowAttributes attributes{};
  attributes.event_mask = kIconEvents;
  unsigned long mask = CWEventMask;
  const ::Window root = DefaultRootWindow(d);
  if (TrayVisual(d, owner, visual)) {
    m_colormap = XCreateColormap(d, root, visual.visual, AllocNone);
    attributes.colormap = m_colormap;
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    // A window whose depth differs from its parent's needs its own colormap and border pixel; the
    // inherited defaults would make XCreateWindow fail with BadMatch.
    mask |= CWColormap | CWBackPixel | CWBorderPixel;
    m_depth = 32;
    m_visual = visual.visual;
  } else {
    // Drawn over what the tray shows behind it.
    attributes.background_pixmap = ParentRelative;
    mask |= CWBackPixmap;
    // The default depth, since a ParentRelative background needs a parent of the same depth.
    m_depth = DefaultDepth(d, DefaultScreen(d));
    m_visual = DefaultVisual(d, DefaultScreen(d));
  }
  // Holds until a ConfigureNotify brings the size the tray chose.
  m_width = m_height = kFirstSize;
  m_window = XCreateWindow(d, root, 0, 0, kFirstSize, kFirstSize, 0, m_depth, InputOutput,
                           static_cast<Visual*>(m_visual), mask, &attributes);
  // Trays that size their icons by request read the size hints.
  XSizeHints hints{};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = hints.min_height = hints.base_width = hints.base_height = kFirstSize;
  XSetWMNormalHints(d, m_window, &hints);
  // Format 32 data is passed as longs, whatever their size on the platform; a 32-bit array would
  // be misread where long has 64 bits.
  const unsigned long info[2] = {kXembedVersion, kXembedMapped};
  const Atom xembedInfo = AtomOf(d, "_XEMBED_INFO");
  XChangeProperty(d, m_window, xembedInfo, xembedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  // The property by which X11OtherTopLevels knows this process's own windows.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(d, m_window, AtomOf(d, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  NameWindow();
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = owner;
  request.xclient.message_type = AtomOf(d, "_NET_SYSTEM_TRAY_OPCODE");
  request.xclient.format = 32;
  request.xclient.data.l[0] = CurrentTime;
  request.xclient.data.l[1] = kRequestDock;
  // The window is not mapped here; that is left to the tray when it embeds it.
  request.xclient.data.l[2] = static_cast<long>(m_window);
  XSendEvent(d, owner, False, NoEventMask, &request);
  if (trap.Failed()) {
    // The tray went meanwhile; the next one will be announced.
    Undock();
    return;
  }
  // Set only once the requests went through. m_docked stays false until the tray confirms the
  // embedding.
  m_owner = owner;
  m_ownerSerial = serial;
}

void X11TrayIcon::Undock() {
  ::Display* d = X11DesktopConnection();
  if (d && m_window != 0) {
    // The window may already have gone together with the tray, and destroying it again is an error
    // to swallow.
    ErrorTrap trap(d);
    XDestroyWindow(d, m_window);
    if (m_colormap != 0) XFreeColormap(d, m_colormap);
  }
  m_window = 0;
  m_owner = 0;
  m_colormap = 0;
  m_docked = false;
}

void X11TrayIcon::NameWindow() {
  ::Display* d = X11DesktopConnection();
  if (!d || m_window == 0) return;
  const auto* text = reinterpret_cast<const unsigned char*>(m_tip.c_str());
  const int length = static_cast<int>(m_tip.size());
  const Atom utf8 = AtomOf(d, "UTF8_STRING");
  XChangeProperty(d, m_window, AtomOf(d, "_NET_WM_NAME"), utf8, 8, PropModeReplace, text, length);
  XChangeProperty(d, m_window, XA_WM_NAME, utf8, 8, PropModeReplace, text, length);
  XFlush(d);
}

void X11TrayIcon::Draw() {
  ::Display* d = X11DesktopConnection();
  // Calls that come too early are simply dropped: embedding, resizing and exposure each lead to a
  // new Draw.
  if (!d || m_window == 0 || !m_docked || m_width <= 0 || m_height <= 0) return;
  ErrorTrap trap(d);
  const int w = m_width, h = m_height;
  // What the tray shows behind the icon, for a window without alpha.
  XImage* behind = nullptr;
  if (m_depth != 32) {
    // Clearing paints the tray's own background into the window, so the image read next holds that
    // and not the last picture drawn.
    XClearWindow(d, m_window);
    behind = XGetImage(d, m_window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  }
  // Four bytes a pixel. Once XCreateImage succeeds the image owns this memory, and XDestroyImage
  // frees it.
  auto* data = static_cast<char*>(std::calloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 4));
  XImage* image = XCreateImage(d, static_cast<Visual*>(m_visual), static_cast<unsigned>(m_depth), ZPixmap, 0, data,
                               static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
  if (!image) {
    std::free(data);
    if (behind) XDestroyImage(behind);
    return;
  }
  // The picture fills the largest centred square, scaled by averaging.
  const int side = std::min(w, h);
  // A 30 by 24 window gives side 24, left 3 and top 0; the columns beside the square stay
  // transparent or show the tray.
  const int left = (w - side) / 2, top = (h - side) / 2;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t pixel = 0;
      const int sx = x - left, sy = y - top;
      if (!m_pixels.empty() && sx >= 0 && sy >= 0 && sx < side && sy < side) {
        // Each target pixel covers a box of the picture. From 64 columns to 24, sx = 1 takes
        // columns 2 to 4 (64 / 24 = 2, 128 / 24 = 5). When enlarging, the box can shrink to
        // nothing, and the max keeps it one pixel wide.
        const int x0 = sx * m_pictureWidth / side, y0 = sy * m_pictureHeight / side;
        const int x1 = std::max(x0 + 1, (sx + 1) * m_pictureWidth / side);
        const int y1 = std::max(y0 + 1, (sy + 1) * m_pictureHeight / side);
        pixel = Average(m_pixels, m_pictureWidth, x0, y0, x1, y1);
      }
      if (m_depth != 32) {
        const std::uint32_t under = behind ? static_cast<std::uint32_t>(XGetPixel(behind, x, y)) : 0xC0C0C0;
        // The picture is premultiplied, so only the background is scaled. A channel of 128 at
        // alpha 128 over 192 gives 128 + (192 * 127 + 127) / 255 = 224. The cap at 255 keeps a
        // channel from spilling into the next.
        const std::uint32_t keep = 255 - (pixel >> 24);
        std::uint32_t blended = 0;
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t value = ((pixel >> (8 * c)) & 0xFF) + (((under >> (8 * c)) & 0xFF) * keep + 127) / 255;
          blended |= std::min<std::uint32_t>(value, 255) << (8 * c);
        }
        pixel = blended;
      }
      XPutPixel(image, x, y, pixel);
    }
  }
  // Made for this window, because a GC works only with drawables of its own depth, which may be 32
  // here.
  GC gc = XCreateGC(d, m_window, 0, nullptr);
  XPutImage(d, m_window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XFreeGC(d, gc);
  XDestroyImage(image);
  if (behind) XDestroyImage(behind);
  XFlush(d);
}

void X11TrayIcon::Handle(void* xevent) {
  ::Display* d = X11DesktopConnection();
  auto& event = *static_cast<XEvent*>(xevent);
  if (!d) return;
  // data.l[1] is the selection taken and data.l[2] its new owner. If Dock found the new tray while
  // this message was still queued, the owner matches and the serial is older, so the icon stays
  // where it is.
  if (event.type == ClientMessage && event.xclient.window == DefaultRootWindow(d) &&
      event.xclient.message_type == AtomOf(d, "MANAGER") &&
      static_cast<Atom>(event.xclient.data.l[1]) == TraySelection(d)) {
    // A tray took the selection; an icon docked in the one before moves.
    if (m_window == 0 || static_cast<unsigned long>(event.xclient.data.l[2]) != m_owner ||
        event.xany.serial >= m_ownerSerial) {
      Undock();
      Dock();
    }
    return;
  }
  // Window ids are reused: news older than the icon's dock request is about
  // an earlier window of that id.
  if (event.type == DestroyNotify && m_owner != 0 && event.xdestroywindow.window == m_owner &&
      event.xany.serial >= m_ownerSerial) {
    // The tray went: wait for the next one, which may already be there.
    Undock();
    Dock();
    return;
  }
  // Events of the root window, the tray and other icons arrive here too and end at this line.
  if (m_window == 0 || event.xany.window != m_window) return;
  switch (event.type) {
    case ClientMessage:
      if (event.xclient.message_type == AtomOf(d, "_XEMBED") && event.xclient.data.l[1] == kEmbeddedNotify) {
        m_docked = true;
        Draw();
      }
      break;
    case ReparentNotify:
      if (event.xreparent.parent == DefaultRootWindow(d)) {
        // Given back to the root window: the tray ended.
        Undock();
      } else {
        // Being reparented counts as docked even without an _XEMBED message; the drawing follows
        // with Expose or ConfigureNotify.
        m_docked = true;
      }
      break;
    case ConfigureNotify:
      m_width = event.xconfigure.width;
      m_height = event.xconfigure.height;
      Draw();
      break;
    case Expose:
      // The count tells how many Expose events still follow. Draw repaints the whole window, so
      // the last one is enough.
      if (event.xexpose.count == 0) Draw();
      break;
    case ButtonPress:
    case ButtonRelease:
      // Higher button numbers, such as those of the wheel, are not passed on.
      if (event.xbutton.button >= 1 && event.xbutton.button <= 3 && m_onPointer) {
        m_onPointer(TrayPointer{event.type == ButtonPress ? TrayPointer::Kind::Press : TrayPointer::Kind::Release,
                                event.xbutton.button, event.xbutton.x_root, event.xbutton.y_root,
                                event.xbutton.time});
      }
      break;
    case MotionNotify:
      if (m_onPointer) {
        m_onPointer(TrayPointer{TrayPointer::Kind::Move, 0, event.xmotion.x_root, event.xmotion.y_root,
                                event.xmotion.time});
      }
      break;
    case LeaveNotify:
      if (m_onPointer) {
        m_onPointer(TrayPointer{TrayPointer::Kind::Leave, 0, event.xcrossing.x_root, event.xcrossing.y_root,
                                event.xcrossing.time});
      }
      break;
    default:
      break;
  }
}
