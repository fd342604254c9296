#pragma once
// Presents top-level windows. Headless unless DISPLAY or WAYLAND_DISPLAY is
// set and SDL2 video starts; then each shown top-level window is an SDL2
// window showing its surface, and SDL2 input becomes window messages.

#include <string>

struct Window;

class Display {
public:
  static Display& Instance();

  bool IsHeadless();
  int ScreenWidth();
  int ScreenHeight();

  void WindowChanged(Window* window);  // shown, hidden, moved, sized or retitled
  void WindowDestroyed(Window* window);
  void Present(Window* window);
  void SetCursor(int standardCursorId);

  // Turns pending display events into input; returns whether any came.
  bool PumpEvents();
  // A descriptor that becomes readable when display events arrive, or -1.
  int EventFd();
  // Longest sleep the loop may take without missing display events (-1: any).
  int MaxSleepMs();

private:
  Display() = default;
  bool Start();

  bool m_started = false;
  bool m_headless = true;
  int m_eventFd = -1;
};
