#pragma once
// For test programs that run headless and also on an X server of their own
// (tests/platform/desktop_xvfb.sh): whether a display is given, and asking
// SDL for it instead of the dummy video that the test environment sets.

#include <cstdlib>

inline bool OnX11() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// Call before the first window is made.
inline void UseTheDisplayWhenGiven() {
  if (OnX11())
    setenv("SDL_VIDEODRIVER", "x11", 1);
}
