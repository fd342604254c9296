/*
 * Adds geometry to RECT without adding data. Edges are stored as given and never put in order, so
 * a rectangle may be inverted; IsRectEmpty counts that as empty, and intersection and union rely
 * on it. The operators &= and |= go through IntersectRect and UnionRect with this rectangle as
 * both source and target.
 */
#pragma once
// A rectangle in the MFC manner over RECT: right and bottom are exclusive.

#include <algorithm>

#include "platform/mfc/CPoint.h"

class CRect : public RECT {
public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}
  // A null pointer gives the zero rectangle, which UnionRect relies on for null arguments.
  CRect(const RECT* rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  // Lets Win32 calls write their results straight into this object.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // From left 10 to right 30 is 20; an inverted rectangle gives a negative number.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Division drops the fraction toward zero: edges 3 and 6 give 4, edges -3 and 0 give -1.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // A point on the left or top edge is inside, one on the right or bottom edge is not, so
  // adjoining rectangles never share a point.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
  void SetRectEmpty() { *this = CRect(); }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Each side moves outward, so the width grows by twice dx.
  void InflateRect(int dx, int dy) {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // Too large an amount inverts the rectangle: 0 to 10 deflated by 6 becomes 6 to 4, which is
  // empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  bool IntersectRect(LPCRECT a, LPCRECT b) {
    *this = CRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                  std::min(a->bottom, b->bottom));
    // Rectangles apart or merely touching leave inverted or zero-width edges; these are reset so
    // that an empty result is all zeros.
    if (IsRectEmpty()) SetRectEmpty();
    return !IsRectEmpty();
  }
  bool UnionRect(LPCRECT a, LPCRECT b) {
    // Copies are taken because a or b may be this very rectangle.
    const CRect ra(a);
    const CRect rb(b);
    // An empty rectangle adds nothing, so the other is taken whole instead of stretching the
    // result to the empty one's corner.
    if (ra.IsRectEmpty()) {
      *this = rb;
    } else if (rb.IsRectEmpty()) {
      *this = ra;
    } else {
      *this = CRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
    }
    return !IsRectEmpty();
  }
  friend bool operator==(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  CRect& operator&=(const RECT& o) {
    IntersectRect(this, &o);
    return *this;
  }
  CRect& operator|=(const RECT& o) {
    UnionRect(this, &o);
    return *this;
  }
};
