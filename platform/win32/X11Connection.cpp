/*
 * Reaches through SDL to the X11 window beneath an SDL window and makes Xlib requests SDL's window
 * is not asked for: raising, modal state, class, shape, refusing focus and putting pixels. These
 * calls start at X11Of and do nothing, or report failure, when SDL runs on another video driver.
 * Those that change the window end with XFlush, since Xlib otherwise holds requests back in its
 * buffer. X11PointerEvent stands apart and reads raw events that SDL passes on.
 */
#include "platform/win32/X11Connection.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cstddef>

namespace {

// A null display means there is no X11 window to work with; callers test that field alone.
struct X11Window {
  ::Display* display = nullptr;
  ::Window window = 0;
};

X11Window X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the structure the caller has, so it must be
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace

// The descriptor belongs to the display connection and is only lent, for waiting on; -1 when there
// is none.
int X11ConnectionFd(SDL_Window* window) {
  const X11Window x = X11Of(window);
  return x.display ? ConnectionNumber(x.display) : -1;
}

void X11RaiseWindow(SDL_Window* window) {
  const X11Window x = X11Of(window);
  if (!x.display) return;
  XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

void X11SetModal(SDL_Window* window, bool modal) {
  const X11Window x = X11Of(window);
  if (!x.display) return;
  const Atom state = XInternAtom(x.display, "_NET_WM_STATE", False);
  const Atom modalAtom = XInternAtom(x.display, "_NET_WM_STATE_MODAL", False);
  XWindowAttributes attributes{};
  XGetWindowAttributes(x.display, x.window, &attributes);
  // Before mapping, the property can be written directly. It is appended to so that other states
  // survive; a request to clear the modal state does nothing in this branch.
  if (attributes.map_state == IsUnmapped) {
    // The window manager reads the state when the window is mapped.
    if (modal) {
      XChangeProperty(x.display, x.window, state, XA_ATOM, 32, PropModeAppend,
                      reinterpret_cast<const unsigned char*>(&modalAtom), 1);
    }
  } else {
    constexpr long kRemove = 0;
    constexpr long kAdd = 1;
    XEvent event{};
    // Once mapped, the state is the window manager's to change, so the request goes to the root
    // window, where it listens.
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = modal ? kAdd : kRemove;
    event.xclient.data.l[1] = static_cast<long>(modalAtom);
    event.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
  }
  XFlush(x.display);
}

void X11SetClass(SDL_Window* window, const char* className) {
  const X11Window x = X11Of(window);
  if (!x.display) return;
  XClassHint hint{};
  // Xlib's structure wants non-const strings but only reads them here.
  hint.res_name = const_cast<char*>(className);
  hint.res_class = const_cast<char*>(className);
  XSetClassHint(x.display, x.window, &hint);
  XFlush(x.display);
}

namespace {

// Whether the window's visual takes 32-bit pixels with red, green and blue
// in the bytes 2, 1 and 0: 24 bits deep, true or direct colour (SDL picks a
// direct-colour visual with an identity colour map where there is one).
// Asked once per window.
bool TakesOurPixels(SDL_Window* window, const X11Window& x) {
  // Only the addresses matter: they make two distinct non-null marks, so a null from
  // SDL_GetWindowData still means "not asked yet".
  static char yes = 0;
  static char no = 0;
  constexpr const char* kKey = "x11-own-pixels";
  if (const void* known = SDL_GetWindowData(window, kKey)) return known == &yes;
  XWindowAttributes attributes{};
  bool fits = XGetWindowAttributes(x.display, x.window, &attributes) && attributes.depth == 24 &&
              attributes.visual != nullptr && (attributes.visual->c_class == TrueColor || attributes.visual->c_class == DirectColor) &&
              attributes.visual->red_mask == 0xFF0000 && attributes.visual->green_mask == 0xFF00 &&
              attributes.visual->blue_mask == 0xFF;
  // A depth of 24 says nothing about storage: a server may pack such pixels in 24 bits or pad them
  // to 32. Its format list decides, and no entry for the depth counts as unfit.
  if (fits) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(x.display, &count);
    fits = false;
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == 24) fits = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
  }
  SDL_SetWindowData(window, kKey, fits ? &yes : &no);
  return fits;
}

}  // namespace

// Right and bottom are exclusive. False means nothing was drawn, also for an empty part or an
// unsuitable visual.
bool X11PutPicture(SDL_Window* window, const void* pixels, int pitch, int left, int top, int right, int bottom) {
  const X11Window x = X11Of(window);
  const int width = right - left, height = bottom - top;
  if (!x.display || !pixels || width <= 0 || height <= 0 || !TakesOurPixels(window, x)) return false;
  // The image starts at the part's first row and spans the picture from its
  // left edge to the part's right; XPutImage takes the part's columns.
  const char* first = static_cast<const char*>(pixels) + std::ptrdiff_t(top) * pitch;
  XImage* image = XCreateImage(x.display, DefaultVisual(x.display, DefaultScreen(x.display)), 24, ZPixmap, 0,
                               const_cast<char*>(first), unsigned(right), unsigned(height), 32, pitch);
  if (!image) return false;
  // Blue lies in the lowest byte of our pixels whatever the server's order; Xlib converts where
  // the two differ.
  image->byte_order = LSBFirst;
  GC gc = XCreateGC(x.display, x.window, 0, nullptr);
  // For left 40, top 10, right 100, bottom 30 the image is 100 by 20 and begins at row 10, so 60
  // by 20 pixels go from (40,0) in it to (40,10) in the window.
  XPutImage(x.display, x.window, gc, image, left, 0, left, top, unsigned(width), unsigned(height));
  XFreeGC(x.display, gc);
  // The pixels stay the caller's.
  image->data = nullptr;
  // With data still set, this would free the caller's pixels along with the image.
  XDestroyImage(image);
  XFlush(x.display);
  return true;
}

// Null boxes restore the plain rectangular window, while an empty list leaves no area at all.
// Drawing and input shapes are set alike, so clicks outside the boxes go to what lies beneath.
void X11SetShape(SDL_Window* window, const std::vector<X11Box>* boxes) {
  const X11Window x = X11Of(window);
  int event = 0, error = 0;
  if (!x.display || !XShapeQueryExtension(x.display, &event, &error)) return;
  for (const int kind : {ShapeBounding, ShapeInput}) {
    if (boxes == nullptr) {
      XShapeCombineMask(x.display, x.window, kind, 0, 0, None, ShapeSet);
      continue;
    }
    std::vector<XRectangle> parts;
    parts.reserve(boxes->size());
    for (const X11Box& box : *boxes) {
      parts.push_back(XRectangle{short(box.x), short(box.y), static_cast<unsigned short>(box.width),
                                 static_cast<unsigned short>(box.height)});
    }
    XShapeCombineRectangles(x.display, x.window, kind, 0, 0, parts.data(), int(parts.size()), ShapeSet, Unsorted);
  }
  XFlush(x.display);
}

void X11RefuseFocus(SDL_Window* window) {
  const X11Window x = X11Of(window);
  if (!x.display) return;
  // Starts from the hints already set, so icon, group and the rest survive the write; an empty set
  // serves when there are none.
  XWMHints* hints = XGetWMHints(x.display, x.window);
  XWMHints none{};
  XWMHints& set = hints ? *hints : none;
  set.flags |= InputHint;
  set.input = False;
  XSetWMHints(x.display, x.window, &set);
  if (hints) XFree(hints);
  Atom* protocols = nullptr;
  int count = 0;
  // The input hint alone is not enough: a window that lists WM_TAKE_FOCUS may still be offered the
  // focus by message. The other protocols, such as the one for closing, are kept.
  if (XGetWMProtocols(x.display, x.window, &protocols, &count)) {
    const Atom takeFocus = XInternAtom(x.display, "WM_TAKE_FOCUS", False);
    std::vector<Atom> kept;
    for (int i = 0; i < count; ++i)
      if (protocols[i] != takeFocus) kept.push_back(protocols[i]);
    XSetWMProtocols(x.display, x.window, kept.data(), int(kept.size()));
    XFree(protocols);
  }
  XFlush(x.display);
}

// Positions are relative to the root window, not to the window that got the event. On false the
// outputs are left untouched.
bool X11PointerEvent(const SDL_SysWMmsg* message, int& x, int& y, unsigned long& time) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  switch (event.type) {
    case MotionNotify:
      x = event.xmotion.x_root;
      y = event.xmotion.y_root;
      time = event.xmotion.time;
      return true;
    case ButtonPress:
    case ButtonRelease:
      x = event.xbutton.x_root;
      y = event.xbutton.y_root;
      time = event.xbutton.time;
      return true;
    case EnterNotify:
    case LeaveNotify:
      x = event.xcrossing.x_root;
      y = event.xcrossing.y_root;
      time = event.xcrossing.time;
      return true;
    default:
      return false;
  }
}
