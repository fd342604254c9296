/*
 * Wraps a pixman region as a value type, each object owning one on the heap. The constructors
 * start from an initialised empty area and then fill it or swap it, so the other methods can hand
 * the pointer to pixman without a null test. Set operations write into a new region and leave
 * their operands alone, while Offset moves the area in place.
 */
#include "platform/win32/Region.h"

#include <pixman.h>

#include <algorithm>

#include "platform/win32/WinGdi.h"

namespace {

bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

pixman_box32_t BoxOf(const RECT& r) {
  return pixman_box32_t{int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
}

RECT RectOf(const pixman_box32_t& box) { return RECT{box.x1, box.y1, box.x2, box.y2}; }

pixman_region32_t* NewArea() {
  auto* area = new pixman_region32_t;
  pixman_region32_init(area);
  return area;
}

}  // namespace

void Region::AreaDeleter::operator()(pixman_region32* area) const {
  // Frees the rectangle storage pixman holds for the area, so it must come before the struct
  // itself is deleted.
  pixman_region32_fini(area);
  delete area;
}

Region::Region() : m_area(NewArea()) {}

// NOTE: pixman reports a rectangle whose sides are swapped as a fault, so
// empty rectangles never reach it.
Region::Region(const RECT& rect) : Region() {
  if (IsEmptyRect(rect))
    return;
  const pixman_box32_t box = BoxOf(rect);
  pixman_region32_reset(m_area.get(), &box);
}

Region::Region(const Region& other) : Region() { pixman_region32_copy(m_area.get(), other.m_area.get()); }

// The swap leaves the source with the new empty area instead of a null pointer.
Region::Region(Region&& other) noexcept : Region() { m_area.swap(other.m_area); }

Region& Region::operator=(const Region& other) {
  if (this != &other)
    pixman_region32_copy(m_area.get(), other.m_area.get());
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  // The source takes over this region's old area, which is freed when the source lets go of it.
  m_area.swap(other.m_area);
  return *this;
}

Region::~Region() = default;

Region Region::FromDisjoint(std::vector<RECT> rects) {
  std::erase_if(rects, IsEmptyRect);
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const RECT& r : rects)
    boxes.push_back(BoxOf(r));
  Region region;
  // The init call below overwrites the struct without releasing what it held, so the empty area is
  // ended first.
  pixman_region32_fini(region.m_area.get());
  pixman_region32_init_rects(region.m_area.get(), boxes.data(), int(boxes.size()));
  return region;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  Region result;
  switch (mode) {
  case RGN_COPY:
    result = a;
    break;
  case RGN_AND:
    pixman_region32_intersect(result.m_area.get(), a.m_area.get(), b.m_area.get());
    break;
  case RGN_OR:
    pixman_region32_union(result.m_area.get(), a.m_area.get(), b.m_area.get());
    break;
  case RGN_DIFF:
    pixman_region32_subtract(result.m_area.get(), a.m_area.get(), b.m_area.get());
    break;
  case RGN_XOR: {
    // The exclusive area is built as a without b, joined with b without a. For spans 0 to 10 and 5
    // to 15 that leaves 0 to 5 and 10 to 15.
    Region onlyB;
    pixman_region32_subtract(result.m_area.get(), a.m_area.get(), b.m_area.get());
    pixman_region32_subtract(onlyB.m_area.get(), b.m_area.get(), a.m_area.get());
    pixman_region32_union(result.m_area.get(), result.m_area.get(), onlyB.m_area.get());
    break;
  }
  default:
    break;
  }
  return result;
}

Region Region::Intersected(const RECT& rect) const { return Combine(*this, Region(rect), RGN_AND); }

void Region::Offset(int dx, int dy) { pixman_region32_translate(m_area.get(), dx, dy); }

// Right and bottom edges lie outside: a region of 0, 0, 10, 10 contains (9, 9) but not (10, 10).
bool Region::Contains(int x, int y) const { return pixman_region32_contains_point(m_area.get(), x, y, nullptr) != 0; }

bool Region::IsEmpty() const { return pixman_region32_not_empty(m_area.get()) == 0; }

// An empty area can still carry a position in its extents, so it is answered with zeros instead.
RECT Region::Bounds() const { return IsEmpty() ? RECT{} : RectOf(*pixman_region32_extents(m_area.get())); }

int Region::Complexity() const {
  // An L shape takes two rectangles and so counts as complex.
  const int count = pixman_region32_n_rects(m_area.get());
  if (count == 0)
    return NULLREGION;
  return count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::vector<RECT> Region::Rects() const {
  int count = 0;
  // The array belongs to the region, so its boxes are copied out and the result outlives later
  // changes.
  const pixman_box32_t* boxes = pixman_region32_rectangles(m_area.get(), &count);
  std::vector<RECT> rects;
  rects.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i)
    rects.push_back(RectOf(boxes[i]));
  return rects;
}

bool Region::SameArea(const Region& other) const {
  return pixman_region32_equal(m_area.get(), other.m_area.get()) != 0;
}
