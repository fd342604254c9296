#pragma once
// X11 calls behind SDL2 windows, kept apart because Xlib's names (Window,
// Display) clash with the window system's. Each does nothing when the
// window is not on X11.

#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

// A rectangle of a window, in its own coordinates.
struct X11Box {
  int x, y, width, height;
};

// The descriptor of the X connection, or -1 when the window is not on X11.
int X11ConnectionFd(SDL_Window* window);
// Puts the window above its siblings (a window manager is asked to).
void X11RaiseWindow(SDL_Window* window);
// Marks the window modal for the window it is transient for
// (_NET_WM_STATE_MODAL), before or after it is mapped.
void X11SetModal(SDL_Window* window, bool modal);
// Names the window's class (WM_CLASS) for other programs to find it by.
void X11SetClass(SDL_Window* window, const char* className);
// Puts the part from (left, top) to (right, bottom) of a picture of 32-bit
// pixels (B, G, R and an unused byte) into the same place of the window,
// straight from the caller's memory, so that no second copy of it is kept.
// False, with nothing drawn, when the window's visual does not take that
// layout.
bool X11PutPicture(SDL_Window* window, const void* pixels, int pitch, int left, int top, int right, int bottom);
// Cuts the window to the boxes (the bounding and input shapes of the X
// Shape extension): it shows and takes the pointer only there, and what is
// beneath shows and takes the pointer elsewhere. Null for the whole window.
void X11SetShape(SDL_Window* window, const std::vector<X11Box>* boxes);
// The window never takes the keyboard from a window manager (WM_HINTS with
// no input, no WM_TAKE_FOCUS); call before it is first shown.
void X11RefuseFocus(SDL_Window* window);
// The screen point and the server's time of an X pointer event (a motion, a
// button, the pointer entering or leaving) that SDL passes on as a
// window-system message. SDL's own mouse events give points in the window as
// it stood when the server sent them, which is stale while the program moves
// the window under the pointer, and the time they were read. False for other
// messages.
bool X11PointerEvent(const SDL_SysWMmsg* message, int& x, int& y, unsigned long& time);
