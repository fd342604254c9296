#pragma once
// The window system's own connection to the X server, for what the desktop
// offers besides showing windows: the other programs' top-level windows and
// global key grabs. Opened on first use; callers make sure the display is
// X11. Kept apart because Xlib's names clash with the window system's.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct X11TopLevel {
  std::string title;      // UTF-8
  std::string className;  // the class part of WM_CLASS
};

// Other programs' top-level windows; this process's own are left out. The
// windows are remembered in this order until the next call.
std::vector<X11TopLevel> X11OtherTopLevels();
// Asks for the index-th window of the last X11OtherTopLevels to be shown
// (also when minimised), raised and given the keyboard.
bool X11ActivateOther(std::size_t index);

// Without a window manager, a hidden window that had the keyboard leaves it
// to nobody and the X server drops every key, grabbed ones too; then the
// keyboard goes to the window under the pointer. With one, nothing is done.
void X11KeepKeyboardReachable();
// Whether a window manager names its check window on the root window.
bool X11WindowManagerRuns();

// Calls `changed` from a loop turn each time the desktop's work area
// (_NET_WORKAREA on the root window) is set anew.
void X11WatchWorkArea(std::function<void()> changed);

// Global keys: a virtual key with MOD_* modifiers, grabbed on the root
// window whatever Caps Lock and Num Lock say. False when another program
// holds the key or there is no X server.
bool X11GrabKey(unsigned modifiers, unsigned virtualKey);
void X11UngrabKey(unsigned modifiers, unsigned virtualKey);
// Receives (modifiers, virtual key) of each grabbed key pressed, from a
// loop turn.
void X11SetKeyHandler(std::function<void(unsigned, unsigned)> handler);
