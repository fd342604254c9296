#pragma once
// Turns raw input into mouse and keyboard messages: hit testing, capture,
// double clicks, mouse-leave tracking, key state and cursors. Raw input is
// queued in order with posted messages; its target and the key state are
// decided when it is taken from the queue, as the previous input's handling
// may have moved capture, focus or activation.

#include <array>

#include "platform/win32/WinUser.h"

class InputRouter {
public:
  static InputRouter& Instance();

  void MouseMove(POINT screen);
  // A press or release made at time (the program's clock), which double
  // clicks are told by.
  void MouseButton(UINT button, bool down, POINT screen, DWORD time);
  void MouseWheel(short delta, POINT screen);
  void Key(UINT virtualKey, bool down);
  void Text(char16_t unit);

  // Where the mouse is now, including input still queued.
  POINT CursorPos() const { return m_cursor; }
  // The mouse is over another program's window (the tray): GetCursorPos
  // reports the point, no window of this program is told.
  void PointerElsewhere(POINT screen) { m_cursor = screen; }
  // The key state as of the input taken from the queue so far.
  bool IsDown(UINT virtualKey) const { return virtualKey < m_keys.size() && m_keys[virtualKey]; }
  // The key state including input still queued.
  bool IsDownNow(UINT virtualKey) const { return virtualKey < m_asyncKeys.size() && m_asyncKeys[virtualKey]; }
  bool TrackLeave(HWND hwnd);
  void CancelLeave(HWND hwnd);
  HCURSOR SetCursor(HCURSOR cursor);
  HCURSOR Cursor() const { return m_currentCursor; }

private:
  enum class Kind { Move, Button, Wheel, Key, Text };
  struct Raw {
    Kind kind;
    UINT code;  // button, virtual key or UTF-16 unit
    bool down;
    short delta;
    POINT screen;
    DWORD time;
  };

  InputRouter() = default;
  void Queue(const Raw& raw);
  void Take(const Raw& raw);
  void TakeMove(const Raw& raw);
  void TakeButton(const Raw& raw);
  void TakeWheel(const Raw& raw);
  void TakeKey(const Raw& raw);
  void TakeText(const Raw& raw);
  WPARAM KeyFlags() const;
  HWND Target(POINT screen, HWND& hit) const;
  static HWND KeyTarget();
  void PostMouse(HWND target, UINT message, WPARAM wParam, const Raw& raw);
  void CheckLeave(HWND hit, const Raw& raw);

  POINT m_cursor{-1, -1};
  std::array<bool, 256> m_keys{};
  std::array<bool, 256> m_asyncKeys{};
  HWND m_tracked = nullptr;
  HCURSOR m_currentCursor = nullptr;
  struct Click {
    HWND hwnd = nullptr;
    UINT button = 0;
    DWORD time = 0;
    POINT point{};
  } m_lastClick;
};
