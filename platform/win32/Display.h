#pragma once
// Presents top-level windows. Headless unless DISPLAY or WAYLAND_DISPLAY is
// set and SDL2 video starts; then each shown top-level window is an SDL2
// window showing its surface, and SDL2 input becomes window messages.

#include <string>
#include <vector>

#include "platform/win32/DisplayEventClock.h"
#include "platform/win32/WinHandles.h"

struct Window;

class Display {
public:
  static Display& Instance();

  bool IsHeadless();
  // Whether windows can be shown: a display opened, or SDL was told to run
  // without one (SDL_VIDEODRIVER=dummy, as tests do). Otherwise `name` is
  // the display that could not be opened (empty when none was named).
  bool Usable(std::string& name);
  // Shown on an X server (not headless, not another video driver).
  bool OnX11();
  int ScreenWidth();
  int ScreenHeight();

  // The screen less the desktop's panels.
  RECT WorkArea();
  // Whether a window manager frames captioned windows; without one (and
  // headless) a window that wants a frame and title draws them itself.
  bool FramesWindows();

  void WindowChanged(Window* window);  // shown, hidden, moved, sized, restyled or retitled
  void WindowDestroyed(Window* window);
  // A layered window's picture or a window's region changed: on X11 the
  // window is cut to the picture's pixels that are not clear, else to its
  // region, and shows and takes the pointer only there.
  void ShapeChanged(Window* window);
  // Raises the window with what it owns and gives it the keyboard.
  void WindowActivated(Window* window);
  // The display stacks the shown top-level windows in the window order.
  void Restack();
  void ModalChanged(Window* window);
  // Draws the user's eye to a shown top-level window once.
  void FlashWindow(Window* window);
  // Shows the area of the window's surface (in surface coordinates).
  void Present(Window* window, const RECT& area);
  void SetCursor(int standardCursorId);
  // A picture cursor (straight-alpha ARGB rows), its hot spot at the centre;
  // made once per handle.
  void SetPictureCursor(HCURSOR handle, const std::vector<DWORD>& pixels, int width, int height);

  // Turns pending display events into input; returns whether any came.
  bool PumpEvents();
  // A descriptor that becomes readable when display events arrive, or -1.
  int EventFd();
  // Longest sleep the loop may take without missing display events (-1: any).
  int MaxSleepMs();

private:
  Display() = default;
  bool Start();
  // Where a mouse event of SDL's happened on the screen, and when (the
  // program's clock).
  POINT PointerAt(unsigned windowId, int x, int y, DWORD& time);

  bool m_started = false;
  bool m_headless = true;
  int m_eventFd = -1;
  // The screen point and time of the display's last pointer event, for the
  // mouse event SDL makes of it.
  POINT m_pointer{};
  DWORD m_pointerTime = 0;
  DisplayEventClock m_eventClock;
  bool m_pointerKnown = false;
  HWND m_focusRequest = nullptr;  // the window last given the keyboard
  unsigned m_focusRequestTicks = 0;
};
