/*
 * Adds constructors, equality and per-axis arithmetic to SIZE without adding data. Differences are
 * not clamped: (10, 4) - (12, 1) gives (-2, 3).
 */
#pragma once
// An extent in the MFC manner over SIZE.

#include "platform/win32/WinHandles.h"

class CSize : public SIZE {
public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(const SIZE& size) : SIZE(size) {}

  friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
  CSize operator+(const CSize& o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(const CSize& o) const { return CSize(cx - o.cx, cy - o.cy); }
};
