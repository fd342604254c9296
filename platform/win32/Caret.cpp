// The caret: one per thread. While shown and in its "on" phase it is drawn
// straight onto the owner through GetDC; the "off" phase and hiding
// invalidate the owner under it, so the owner's own painting restores it.

#include "platform/win32/CaretOverlay.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"

namespace {

constexpr UINT_PTR kBlinkTimer = 0xCA7E;
constexpr UINT kBlinkMs = 530;

struct CaretState {
  HWND owner = nullptr;
  int width = 1;
  int height = 12;
  POINT pos{};
  int hideCount = 1;  // a new caret is hidden
  bool on = false;
};

CaretState& Caret() {
  static CaretState caret;
  return caret;
}

// The right and bottom edges are exclusive: a caret of width 1 at x = 10 covers column 10 only.
RECT CaretRect(const CaretState& c) { return RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height}; }

void Erase(CaretState& c) {
  if (!c.on) return;
  // Cleared before the owner repaints, so that PaintCaretOver does not put the caret back. The
  // area must be taken while pos still holds the drawn place.
  c.on = false;
  const RECT rc = CaretRect(c);
  InvalidateRect(c.owner, &rc, FALSE);
}

void Draw(CaretState& c) {
  c.on = true;
  HDC dc = GetDC(c.owner);
  const RECT rc = CaretRect(c);
  ControlSupport::Fill(dc, rc, ControlTheme::kText);
  ReleaseDC(c.owner, dc);
}

void Blink(HWND hwnd, UINT, UINT_PTR, DWORD) {
  CaretState& c = Caret();
  // A tick can find its window gone or no longer the owner, and a hidden caret must not be drawn.
  if (hwnd != c.owner || !IsWindow(hwnd) || c.hideCount > 0) return;
  if (c.on) Erase(c);
  else Draw(c);
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd)) return FALSE;
  DestroyCaret();
  CaretState& c = Caret();
  c.owner = hwnd;
  c.width = width > 0 ? width : 1;
  c.height = height > 0 ? height : 12;
  c.pos = POINT{0, 0};
  c.hideCount = 1;
  c.on = false;
  SetTimer(hwnd, kBlinkTimer, kBlinkMs, &Blink);
  return TRUE;
}

BOOL DestroyCaret() {
  CaretState& c = Caret();
  if (!c.owner) return FALSE;
  // The owner may have been destroyed already; then there is nothing to repaint and only the state
  // is reset.
  if (IsWindow(c.owner)) {
    Erase(c);
    KillTimer(c.owner, kBlinkTimer);
  }
  c = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  CaretState& c = Caret();
  if (!c.owner || (hwnd && hwnd != c.owner) || c.hideCount == 0) return FALSE;
  // Only the step from 1 to 0 shows the caret. Setting the timer again restarts its interval, so
  // the first "on" phase lasts the full 530 ms.
  if (--c.hideCount == 0) {
    Draw(c);
    SetTimer(c.owner, kBlinkTimer, kBlinkMs, &Blink);
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretState& c = Caret();
  if (!c.owner) return FALSE;
  const bool wasOn = c.on;
  // Erases at the old place before pos changes, or the old image would stay behind.
  Erase(c);
  c.pos = POINT{x, y};
  // A shown caret is drawn at once even if it was in its "off" phase, so it stays visible while it
  // moves.
  if (wasOn || c.hideCount == 0) Draw(c);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = Caret().pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return kBlinkMs; }

// Puts the caret back after the owner has painted over it, so the screen agrees with the "on"
// phase and the next blink still erases it.
void PaintCaretOver(HWND owner, HDC dc) {
  const CaretState& c = Caret();
  if (owner != c.owner || !c.on || c.hideCount > 0) return;
  ControlSupport::Fill(dc, CaretRect(c), ControlTheme::kText);
}
