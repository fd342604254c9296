#pragma once
// An area of pixels, kept by pixman as bands of disjoint rectangles (sorted
// by top, then left, with equal neighbours merged).

#include <memory>
#include <vector>

#include "platform/win32/WinHandles.h"

struct pixman_region32;

class Region {
public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  // From rectangles; empty ones are left out.
  static Region FromDisjoint(std::vector<RECT> rects);

  // mode is RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY; another mode
  // gives the empty region.
  static Region Combine(const Region& a, const Region& b, int mode);
  Region Intersected(const RECT& rect) const;

  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool IsEmpty() const;
  // The empty rectangle for the empty region.
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  std::vector<RECT> Rects() const;
  bool SameArea(const Region& other) const;

private:
  struct AreaDeleter {
    void operator()(pixman_region32* area) const;
  };

  // Never null, so a moved-from region can still be used.
  std::unique_ptr<pixman_region32, AreaDeleter> m_area;
};
