#pragma once
// The real input path: X11 events made by the XTest extension on one
// display, as a person's mouse and keyboard make them. Points are screen
// coordinates. Every call flushes and waits until the server took it.

#include <string>

struct _XDisplay;

class InputDriver {
public:
  explicit InputDriver(_XDisplay* display) : m_display(display) {}

  void MoveTo(int x, int y);
  void Click(int x, int y);
  void DoubleClick(int x, int y);
  void RightClick(int x, int y);
  // Presses without releasing, and releases (for timing a click).
  void Press(int x, int y);
  void Release();
  // Printable ASCII and '\n' (Return), '\t' (Tab), '\b' (BackSpace).
  void Type(const std::string& text);
  // One key by its X keysym name ("End", "Escape", "Return"...).
  void Key(const std::string& keysymName);

private:
  void Button(unsigned button, bool down);
  void KeyCode(unsigned keysym);
  void Sync();

  _XDisplay* m_display;
};
