#include "platform/win32/Region.h"

#include <algorithm>

#include "platform/win32/WinGdi.h"

namespace {

bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

} // namespace

Region::Region(const RECT& rect) {
  if (!IsEmptyRect(rect))
    m_rects.push_back(rect);
}

Region Region::FromDisjoint(std::vector<RECT> rects) {
  Region region;
  std::erase_if(rects, IsEmptyRect);
  region.m_rects = std::move(rects);
  region.Normalize();
  return region;
}

void Region::Subtract(std::vector<RECT>& pieces, const RECT& cut) {
  std::vector<RECT> out;
  out.reserve(pieces.size() + 4);
  for (const RECT& r : pieces) {
    RECT common = Intersection(r, cut);
    if (IsEmptyRect(common)) {
      out.push_back(r);
      continue;
    }
    // Bands above and below the cut, then the parts left and right of it.
    if (r.top < common.top)
      out.push_back(RECT{r.left, r.top, r.right, common.top});
    if (common.bottom < r.bottom)
      out.push_back(RECT{r.left, common.bottom, r.right, r.bottom});
    if (r.left < common.left)
      out.push_back(RECT{r.left, common.top, common.left, common.bottom});
    if (common.right < r.right)
      out.push_back(RECT{common.right, common.top, r.right, common.bottom});
  }
  pieces = std::move(out);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  Region result;
  switch (mode) {
  case RGN_COPY:
    result = a;
    return result;
  case RGN_AND:
    for (const RECT& ra : a.m_rects)
      for (const RECT& rb : b.m_rects) {
        RECT common = Intersection(ra, rb);
        if (!IsEmptyRect(common))
          result.m_rects.push_back(common);
      }
    break;
  case RGN_OR: {
    std::vector<RECT> extra = b.m_rects;
    for (const RECT& ra : a.m_rects)
      Subtract(extra, ra);
    result.m_rects = a.m_rects;
    result.m_rects.insert(result.m_rects.end(), extra.begin(), extra.end());
    break;
  }
  case RGN_DIFF:
    result.m_rects = a.m_rects;
    for (const RECT& rb : b.m_rects)
      Subtract(result.m_rects, rb);
    break;
  case RGN_XOR: {
    Region left = Combine(a, b, RGN_DIFF);
    Region right = Combine(b, a, RGN_DIFF);
    result.m_rects = std::move(left.m_rects);
    result.m_rects.insert(result.m_rects.end(), right.m_rects.begin(), right.m_rects.end());
    break;
  }
  default:
    break;
  }
  result.Normalize();
  return result;
}

Region Region::Intersected(const RECT& rect) const { return Combine(*this, Region(rect), RGN_AND); }

void Region::Normalize() {
  auto byRow = [](const RECT& x, const RECT& y) {
    return x.top != y.top ? x.top < y.top : x.left < y.left;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    std::sort(m_rects.begin(), m_rects.end(), byRow);
    // Side by side with the same rows.
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
      if (!out.empty() && out.back().top == r.top && out.back().bottom == r.bottom && out.back().right == r.left) {
        out.back().right = r.right;
        merged = true;
      } else {
        out.push_back(r);
      }
    }
    // One above the other with the same columns.
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (IsEmptyRect(out[i]))
        continue;
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        if (out[j].top > out[i].bottom)
          break;
        if (out[j].top == out[i].bottom && out[j].left == out[i].left && out[j].right == out[i].right) {
          out[i].bottom = out[j].bottom;
          out[j] = RECT{};
          merged = true;
        }
      }
    }
    std::erase_if(out, IsEmptyRect);
    m_rects = std::move(out);
  }
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool Region::Contains(int x, int y) const {
  return std::any_of(m_rects.begin(), m_rects.end(),
                     [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

RECT Region::Bounds() const {
  if (m_rects.empty())
    return RECT{};
  RECT box = m_rects.front();
  for (const RECT& r : m_rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int Region::Complexity() const {
  if (m_rects.empty())
    return NULLREGION;
  return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::SameArea(const Region& other) const { return Combine(*this, other, RGN_XOR).IsEmpty(); }
