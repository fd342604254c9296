#pragma once
// The X connection behind an SDL2 window, kept apart because Xlib's names
// (Window, Display) clash with the window system's.

struct SDL_Window;

// The descriptor of the X connection, or -1 when the window is not on X11.
int X11ConnectionFd(SDL_Window* window);
