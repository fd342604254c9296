#pragma once
// "tooltips_class32": a popup that shows a tool's text once the mouse has
// rested on the tool for the initial delay (timers of the one clock, so a
// virtual clock drives it in tests), and hides when the mouse leaves the
// tool, a button goes down, or the auto-pop time runs out. Mouse messages
// reach it through TTM_RELAYEVENT.

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

// The tip's box, for every tip window: sized to the text (broken at
// maxWidth when positive), placed by the cursor within the screen and shown
// without activation; painted in the tip's colours.
void ShowTipBox(HWND hwnd, const std::u16string& text, HFONT font, int maxWidth, POINT cursor);
void PaintTipBox(HWND hwnd, const std::u16string& text, HFONT font);

class ToolTipControl {
public:
  explicit ToolTipControl(HWND hwnd) : m_hwnd(hwnd) {}
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::u16string text;
  };

  int FindTool(const TOOLINFOW& info) const;
  int ToolAt(HWND hwnd, POINT client) const;
  void Relay(const MSG& msg);
  void Show();
  void Hide();

  HWND m_hwnd;
  HFONT m_font = nullptr;
  std::vector<Tool> m_tools;
  bool m_active = true;
  UINT m_initial = 500;
  UINT m_autoPop = 5000;
  UINT m_reshow = 100;
  int m_maxWidth = -1;
  int m_current = -1;       // the tool under the mouse
  bool m_suppressed = false;  // a click hid the tip; wait until the tool changes
  bool m_shown = false;
  ULONGLONG m_hiddenAt = 0;  // when a tip last went away, for the reshow delay
};
