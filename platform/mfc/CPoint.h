/*
 * Adds arithmetic to POINT without adding data, so it passes wherever a POINT is expected. A point
 * moved by a size is a point, while the difference of two points is a size.
 */
#pragma once
// A point in the MFC manner over POINT.

#include "platform/mfc/CSize.h"

class CPoint : public POINT {
public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(const POINT& point) : POINT(point) {}

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void SetPoint(int nx, int ny) {
    x = nx;
    y = ny;
  }
  friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
  CPoint operator+(const CSize& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const CSize& s) const { return CPoint(x - s.cx, y - s.cy); }
  // The distance from p to this point: (10, 7) minus (4, 5) is the size (6, 2).
  CSize operator-(const CPoint& p) const { return CSize(x - p.x, y - p.y); }
  CPoint& operator+=(const CSize& s) {
    Offset(s.cx, s.cy);
    return *this;
  }
  CPoint& operator-=(const CSize& s) {
    Offset(-s.cx, -s.cy);
    return *this;
  }
};
