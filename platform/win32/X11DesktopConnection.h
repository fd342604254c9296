#pragma once
// The window system's own X connection (X11Desktop.h), for the files that
// speak Xlib themselves. Include it after the window system's headers:
// Xlib's macros clash with their names.

#include <functional>

#include <X11/Xlib.h>

// Opened on first use and watched by the loop; null without an X server.
::Display* X11DesktopConnection();
// Receives every event read from the connection, from a loop turn.
void X11WatchDesktopEvents(std::function<void(XEvent&)> handler);
