/*
 * Turns raw mouse, key and text input into window messages in two stages. On arrival an event is
 * stamped with its time and position and queued as a task. When the message loop runs that task,
 * the Take functions choose the target window from the capture, focus and window positions of that
 * moment and post the message ahead of the queue. Hence there are two key tables: m_asyncKeys
 * changes on arrival and m_keys when the event is taken. The Inject functions at the end are the
 * way in for callers.
 */
#include "platform/win32/InputRouter.h"

#include <cstdlib>

#include "platform/win32/Clock.h"
#include "platform/win32/Display.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/PictureCursor.h"
#include "platform/win32/WindowManager.h"

namespace {

// Relies on the order down, up, double click in the message numbers: WM_LBUTTONDOWN is 0x201, the
// release 0x202 and the double click 0x203. A button other than right or middle is treated as
// left.
UINT ButtonMessage(UINT button, bool down, bool doubleClick) {
  const UINT base = button == VK_RBUTTON ? WM_RBUTTONDOWN : button == VK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
  return doubleClick ? base + 2 : down ? base : base + 1;
}

// Each coordinate is cut to 16 bits, so -5 travels as 0xFFFB and the receiver has to read it as
// signed.
LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

}  // namespace

InputRouter& InputRouter::Instance() {
  static InputRouter router;
  return router;
}

WPARAM InputRouter::KeyFlags() const {
  WPARAM flags = 0;
  if (IsDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// A live capture window gets the mouse wherever it is, while hit still names the window under the
// pointer, which the cursor and leave handling need.
HWND InputRouter::Target(POINT screen, HWND& hit) const {
  WindowManager& wm = WindowManager::Instance();
  Window* under = wm.HitTest(screen);
  hit = under ? under->handle : nullptr;
  return wm.Get(wm.Capture()) ? wm.Capture() : hit;
}

// The focus window comes first, then the active one; a handle whose window is gone counts as none.
HWND InputRouter::KeyTarget() {
  WindowManager& wm = WindowManager::Instance();
  const HWND target = wm.Get(wm.Focus()) ? wm.Focus() : wm.Active();
  return wm.Get(target) ? target : nullptr;
}

void InputRouter::PostMouse(HWND target, UINT message, WPARAM wParam, const Raw& raw) {
  Window* w = WindowManager::Instance().Get(target);
  if (!w) return;
  const POINT origin = WindowManager::Instance().ScreenOrigin(w);
  // The message carries client coordinates in lParam, while the MSG itself keeps the screen point.
  const POINT client{raw.screen.x - origin.x, raw.screen.y - origin.y};
  // NOTE: ahead of what is queued, so that it is the next message taken.
  MessageQueue::Instance().PostNext(MSG{target, message, wParam, PointParam(client), raw.time, raw.screen});
}

// Tracking works once per request: after the leave is posted the window must call TrackLeave
// again. It compares with the window under the pointer, so a capture does not hold the leave back.
void InputRouter::CheckLeave(HWND hit, const Raw& raw) {
  if (m_tracked && m_tracked != hit) {
    MessageQueue::Instance().PostNext(MSG{m_tracked, WM_MOUSELEAVE, 0, 0, raw.time, raw.screen});
    m_tracked = nullptr;
  }
}

void InputRouter::Queue(const Raw& raw) {
  // The event is captured by value because the task runs after the caller has returned.
  MessageQueue::Instance().PostTask([raw] { Instance().Take(raw); });
}

void InputRouter::Take(const Raw& raw) {
  switch (raw.kind) {
    case Kind::Move: return TakeMove(raw);
    case Kind::Button: return TakeButton(raw);
    case Kind::Wheel: return TakeWheel(raw);
    case Kind::Key: return TakeKey(raw);
    case Kind::Text: return TakeText(raw);
  }
}

void InputRouter::TakeMove(const Raw& raw) {
  HWND hit = nullptr;
  const HWND target = Target(raw.screen, hit);
  WindowManager& wm = WindowManager::Instance();
  // The cursor query is a direct call that finishes before the move is posted, and it is left out
  // during a capture. Its handler may destroy windows; PostMouse looks the target up again.
  if (Window* w = wm.Get(hit); w && !wm.Get(wm.Capture())) {
    wm.Call(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  // The move is queued ahead first, so that the leave comes before it.
  PostMouse(target, WM_MOUSEMOVE, KeyFlags(), raw);
  CheckLeave(hit, raw);
}

void InputRouter::TakeButton(const Raw& raw) {
  HWND hit = nullptr;
  const HWND target = Target(raw.screen, hit);
  WindowManager& wm = WindowManager::Instance();
  // Recorded even if no window gets the message, so the table stays in step with the button.
  if (raw.code < m_keys.size()) m_keys[raw.code] = raw.down;
  bool doubleClick = false;
  if (raw.down) {
    Window* w = wm.Get(target);
    // A press activates the window under it before the button message is posted, unless a capture
    // is redirecting the mouse.
    if (w && !wm.Get(wm.Capture())) wm.Activate(w);
    const Click& last = m_lastClick;
    // The second press must hit the same window with the same button, soon enough and near enough,
    // and the window class must ask for double clicks. Half the metric counts on each side, so a
    // width of 4 allows 2 pixels left or right.
    doubleClick = w && (w->classStyle & CS_DBLCLKS) && last.hwnd == target && last.button == raw.code &&
                  raw.time - last.time <= GetDoubleClickTime() &&
                  std::abs(raw.screen.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                  std::abs(raw.screen.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click ends the sequence: a third press is a plain press.
    m_lastClick = doubleClick ? Click{} : Click{target, raw.code, raw.time, raw.screen};
  }
  PostMouse(target, ButtonMessage(raw.code, raw.down, doubleClick), KeyFlags(), raw);
}

void InputRouter::TakeWheel(const Raw& raw) {
  HWND hit = nullptr;
  const HWND target = Target(raw.screen, hit);
  if (!WindowManager::Instance().Get(target)) return;
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(raw.delta));
  // Unlike the other mouse messages, the wheel carries screen coordinates in lParam.
  MessageQueue::Instance().PostNext(MSG{target, WM_MOUSEWHEEL, wParam, PointParam(raw.screen), raw.time, raw.screen});
}

void InputRouter::TakeKey(const Raw& raw) {
  // Key() has already dropped codes beyond the table, so the index needs no check here.
  const bool wasDown = m_keys[raw.code];
  m_keys[raw.code] = raw.down;
  const HWND target = KeyTarget();
  if (!target) return;
  // The low bits hold a repeat count of 1, bit 30 says the key was down before and bit 31 marks a
  // release. A first press gives 1, a repeat 0x40000001 and a release 0xC0000001.
  LPARAM flags = 1;
  if (wasDown) flags |= LPARAM(1) << 30;
  if (!raw.down) flags |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  MessageQueue::Instance().PostNext(
      MSG{target, raw.down ? WM_KEYDOWN : WM_KEYUP, raw.code, flags, raw.time, raw.screen});
}

void InputRouter::TakeText(const Raw& raw) {
  if (const HWND target = KeyTarget()) {
    // The code is one UTF-16 unit, so a character outside the basic plane arrives as two WM_CHAR
    // messages.
    MessageQueue::Instance().PostNext(MSG{target, WM_CHAR, raw.code, 1, raw.time, raw.screen});
  }
}

void InputRouter::MouseMove(POINT screen) {
  // The position is stored at once, ahead of the queued move, so TrackLeave and later key events
  // use the newest point.
  m_cursor = screen;
  Queue(Raw{Kind::Move, 0, false, 0, screen, timeGetTime()});
}

void InputRouter::MouseButton(UINT button, bool down, POINT screen, DWORD time) {
  // A button event at a new point queues a move first, so the window sees the pointer arrive
  // before the press. The move is stamped with the current time, not with the time passed in.
  if (screen.x != m_cursor.x || screen.y != m_cursor.y) MouseMove(screen);
  if (button < m_asyncKeys.size()) m_asyncKeys[button] = down;
  Queue(Raw{Kind::Button, button, down, 0, screen, time});
}

void InputRouter::MouseWheel(short delta, POINT screen) {
  m_cursor = screen;
  Queue(Raw{Kind::Wheel, 0, false, delta, screen, timeGetTime()});
}

void InputRouter::Key(UINT virtualKey, bool down) {
  if (virtualKey >= m_keys.size()) return;
  m_asyncKeys[virtualKey] = down;
  Queue(Raw{Kind::Key, virtualKey, down, 0, m_cursor, timeGetTime()});
}

void InputRouter::Text(char16_t unit) { Queue(Raw{Kind::Text, unit, false, 0, m_cursor, timeGetTime()}); }

// Arms a single WM_MOUSELEAVE for the window. If the pointer is already elsewhere, no later move
// would trigger it reliably, so the leave is posted now, behind what is queued, and the call still
// succeeds.
bool InputRouter::TrackLeave(HWND hwnd) {
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(hwnd);
  if (!w) return false;
  Window* under = wm.HitTest(m_cursor);
  if (!under || under->handle != hwnd) {
    MessageQueue::Instance().Post(MSG{hwnd, WM_MOUSELEAVE, 0, 0, timeGetTime(), m_cursor});
    if (m_tracked == hwnd) m_tracked = nullptr;
    return true;
  }
  m_tracked = hwnd;
  return true;
}

void InputRouter::CancelLeave(HWND hwnd) {
  if (m_tracked == hwnd) m_tracked = nullptr;
}

HCURSOR InputRouter::SetCursor(HCURSOR cursor) {
  const HCURSOR previous = m_currentCursor;
  m_currentCursor = cursor;
  const auto id = reinterpret_cast<std::uintptr_t>(cursor);
  std::vector<DWORD> pixels;
  int width = 0, height = 0;
  // Handles in this number range go to the display as they are; others are tried as picture
  // cursors, and one without pixels falls back to 32512.
  if (id >= 32512 && id <= 32650)
    Display::Instance().SetCursor(static_cast<int>(id));
  else if (PictureCursorPixels(cursor, pixels, width, height))
    Display::Instance().SetPictureCursor(cursor, pixels, width, height);
  else
    Display::Instance().SetCursor(32512);
  return previous;
}

void InjectMouseMove(POINT screen) { InputRouter::Instance().MouseMove(screen); }
void InjectMouseButtonMadeAt(UINT button, bool down, POINT screen, DWORD time) {
  InputRouter::Instance().MouseButton(button, down, screen, time);
}
void InjectMouseButton(UINT button, bool down, POINT screen) { InjectMouseButtonMadeAt(button, down, screen, timeGetTime()); }
void InjectMouseWheel(short delta, POINT screen) { InputRouter::Instance().MouseWheel(delta, screen); }
void InjectKey(UINT virtualKey, bool down) { InputRouter::Instance().Key(virtualKey, down); }

void InjectText(std::u16string_view text) {
  for (char16_t unit : text) InputRouter::Instance().Text(unit);
}

void InjectMouseMoveTo(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  InjectMouseMove(client);
}

void InjectClick(HWND hwnd, POINT client, UINT button) {
  ClientToScreen(hwnd, &client);
  // The explicit move brings the stored position to the click point, so the two button events
  // queue no further moves.
  InjectMouseMove(client);
  InjectMouseButton(button, true, client);
  InjectMouseButton(button, false, client);
}
