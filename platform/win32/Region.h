#pragma once
// An area of pixels as a list of disjoint rectangles, kept sorted by top and
// left with neighbours of equal rows or columns merged.

#include <vector>

#include "platform/win32/WinHandles.h"

class Region {
public:
  Region() = default;
  explicit Region(const RECT& rect);
  // From rectangles that do not overlap.
  static Region FromDisjoint(std::vector<RECT> rects);

  // mode is RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY.
  static Region Combine(const Region& a, const Region& b, int mode);
  Region Intersected(const RECT& rect) const;

  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool IsEmpty() const { return m_rects.empty(); }
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  const std::vector<RECT>& Rects() const { return m_rects; }
  bool SameArea(const Region& other) const;

private:
  void Normalize();
  static void Subtract(std::vector<RECT>& pieces, const RECT& cut);

  std::vector<RECT> m_rects;
};
