#pragma once
// Turns raw input into mouse and keyboard messages: hit testing, capture,
// double clicks, mouse-leave tracking, key state and cursors.

#include <array>

#include "platform/win32/WinUser.h"

class InputRouter {
public:
  static InputRouter& Instance();

  void MouseMove(POINT screen);
  void MouseButton(UINT button, bool down, POINT screen);
  void MouseWheel(short delta, POINT screen);
  void Key(UINT virtualKey, bool down);
  void Text(char16_t unit);

  POINT CursorPos() const { return m_cursor; }
  bool IsDown(UINT virtualKey) const { return virtualKey < m_keys.size() && m_keys[virtualKey]; }
  bool TrackLeave(HWND hwnd);
  void CancelLeave(HWND hwnd);
  HCURSOR SetCursor(HCURSOR cursor);
  HCURSOR Cursor() const { return m_currentCursor; }

private:
  InputRouter() = default;
  WPARAM KeyFlags() const;
  HWND Target(POINT screen, HWND& hit) const;
  void PostMouse(HWND target, UINT message, WPARAM wParam, POINT screen);
  void CheckLeave(HWND hit);

  POINT m_cursor{-1, -1};
  std::array<bool, 256> m_keys{};
  HWND m_tracked = nullptr;
  HCURSOR m_currentCursor = nullptr;
  struct Click {
    HWND hwnd = nullptr;
    UINT button = 0;
    DWORD time = 0;
    POINT point{};
  } m_lastClick;
};
