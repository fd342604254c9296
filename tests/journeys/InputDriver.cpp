#include "tests/journeys/InputDriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

// Between the events of one gesture, so that a program sees them apart.
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

void InputDriver::Sync() { XSync(m_display, False); }

void InputDriver::MoveTo(int x, int y) {
  // As a hand does, the pointer comes from next to the place: a program
  // whose window the pointer enters from a window of another program inside
  // it (a web page) takes the crossing first and the place with the next
  // motion.
  XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x + 1, y, CurrentTime);
  Sync();
  Pause(10);
  XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
  Sync();
}

void InputDriver::Button(unsigned button, bool down) {
  XTestFakeButtonEvent(m_display, button, down ? True : False, CurrentTime);
  Sync();
}

void InputDriver::Click(int x, int y) {
  MoveTo(x, y);
  Pause(20);
  Button(1, true);
  Pause(20);
  Button(1, false);
}

void InputDriver::DoubleClick(int x, int y) {
  Click(x, y);
  Pause(40);
  Button(1, true);
  Pause(20);
  Button(1, false);
}

void InputDriver::RightClick(int x, int y) {
  MoveTo(x, y);
  Pause(20);
  Button(3, true);
  Pause(20);
  Button(3, false);
}

void InputDriver::Press(int x, int y) {
  MoveTo(x, y);
  Pause(20);
  Button(1, true);
}

void InputDriver::Release() { Button(1, false); }

void InputDriver::KeyCode(unsigned keysym) {
  const ::KeyCode code = XKeysymToKeycode(m_display, keysym);
  if (code == 0) return;
  // A symbol on the shifted level needs Shift.
  const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != keysym &&
                       XkbKeycodeToKeysym(m_display, code, 0, 1) == keysym;
  const ::KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
  Sync();
  Pause(5);
}

void InputDriver::Type(const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '\n': KeyCode(XK_Return); break;
      case '\t': KeyCode(XK_Tab); break;
      case '\b': KeyCode(XK_BackSpace); break;
      default:
        // Latin-1 keysyms are the characters themselves.
        if (c >= 0x20 && c < 0x7F) KeyCode(static_cast<unsigned char>(c));
    }
  }
}

void InputDriver::Key(const std::string& keysymName) {
  const KeySym keysym = XStringToKeysym(keysymName.c_str());
  if (keysym != NoSymbol) KeyCode(static_cast<unsigned>(keysym));
}
