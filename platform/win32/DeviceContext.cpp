/*
 * Draws lines, shapes, blits and text as DWORD pixels, either on a window surface or on the bitmap
 * selected into a memory DC. A handle leads through a mutex-guarded table to its context; the
 * mutex covers the table, not the drawing, so one DC must not be used from two threads at once.
 * Drawing calls take logical coordinates, map them with ToTarget, and write inside the region from
 * Clip(), which is cut to the target's bounds so that the pixel loops can index rows without
 * checks of their own. Selected objects, colours, origins and the user's clip live in m_state,
 * which Save and Restore copy whole.
 */
#include "platform/win32/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/win32/GdiBitmap.h"
#include "platform/win32/GdiBrush.h"
#include "platform/win32/GdiFont.h"
#include "platform/win32/GdiPen.h"
#include "platform/win32/GdiRegion.h"
#include "platform/win32/PixelCompositor.h"
#include "platform/win32/StockObjects.h"
#include "platform/win32/TextLayout.h"

namespace {

// Owns the contexts: an entry holds its DeviceContext until Delete takes it out. Hold mutex for
// any access to entries.
struct DcTable {
  std::mutex mutex;
  std::unordered_map<HDC, std::unique_ptr<DeviceContext>> entries;
};

DcTable& TheDcs() {
  static DcTable* table = new DcTable; // NOTE: never freed, so DCs outlive static destructors.
  return *table;
}

// Disjoint inputs give an inverted rectangle, not a zeroed one: x ranges 0..10 and 20..30 give
// left 20, right 10. Loops from left to right then run zero times, and IsEmptyRect reports it as
// empty.
RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Right and bottom are exclusive, so equal edges already mean empty; inverted edges count as empty
// too.
bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Calls f(x0, x1) for the parts of row y between x0 and x1 that the clip keeps.
template <typename F>
void ForClippedSpans(const Region& clip, int y, int x0, int x1, F&& f) {
  // The region's rectangles are tested one by one, so f may run several times for one row, or not
  // at all.
  for (const RECT& r : clip.Rects()) {
    if (y < r.top || y >= r.bottom)
      continue;
    // The casts bring LONG edges to int, as std::max and std::min need both arguments of one type.
    int a = std::max(x0, int(r.left));
    int b = std::min(x1, int(r.right));
    if (a < b)
      f(a, b);
  }
}

// Bitwise ternary raster operation on whole pixels.
DWORD Rop3(BYTE code, DWORD pattern, DWORD source, DWORD dest) {
  // Shortcuts for the common codes; they give the same result as the general loop below.
  switch (code) {
  case 0xCC: return source;
  case 0x88: return source & dest;
  case 0xEE: return source | dest;
  case 0x66: return source ^ dest;
  case 0xF0: return pattern;
  default: break;
  }
  // Bit i of code is the result for the input bits pattern = bit 2 of i, source = bit 1, dest =
  // bit 0. Each set bit adds the pixel bits where that combination holds. Code 0x5A has bits 1, 3,
  // 4 and 6 set, the cases where pattern and dest differ, so it yields pattern ^ dest.
  DWORD result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1))
      continue;
    DWORD p = (i & 4) ? pattern : ~pattern;
    DWORD s = (i & 2) ? source : ~source;
    DWORD d = (i & 1) ? dest : ~dest;
    result |= p & s & d;
  }
  return result;
}

// The source matters when flipping its index bit changes the result, so table bits 2, 3, 6, 7
// (source 1) are compared with bits 0, 1, 4, 5 (source 0). 0xF0 gives 0x30 on both sides and needs
// no source; 0xCC gives 0x33 against 0 and does.
bool RopUsesSource(BYTE code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// Product of two 0..255 fractions, rounded to nearest: 255 * 255 stays 255, and 128 * 128 gives
// 64.
BYTE MulDiv255(int a, int b) { return BYTE((a * b + 127) / 255); }

// Per-pixel blend for the cases Blit can't hand to the compositor. The work is done byte by byte,
// with byte 3 as the alpha.
DWORD BlendPixel(DWORD src, DWORD dst, const BLENDFUNCTION& blend) {
  int constant = blend.SourceConstantAlpha;
  BYTE sc[4];
  BYTE dc[4];
  std::memcpy(sc, &src, 4);
  std::memcpy(dc, &dst, 4);
  BYTE out[4];
  if (blend.AlphaFormat & AC_SRC_ALPHA) {
    // Premultiplied source: dst = src * k + dst * (1 - srcAlpha * k).
    int srcAlpha = MulDiv255(sc[3], constant);
    // The clamp is needed because a source whose colour exceeds its alpha, or rounding, can push
    // the sum past 255, which would wrap around in a BYTE.
    for (int c = 0; c < 4; ++c)
      out[c] = BYTE(std::min(255, MulDiv255(sc[c], constant) + MulDiv255(dc[c], 255 - srcAlpha)));
  } else {
    // The two weights add up to 255, so no clamp is needed. Source 200 over 100 at constant 128
    // gives 100 + 50 = 150.
    for (int c = 0; c < 4; ++c)
      out[c] = BYTE(MulDiv255(sc[c], constant) + MulDiv255(dc[c], 255 - constant));
  }
  DWORD result;
  std::memcpy(&result, out, 4);
  return result;
}

// One decoded character of UTF-16 text, and its length in units.
char32_t DecodeAt(std::u16string_view text, std::size_t i, std::size_t* length) {
  char16_t c = text[i];
  // Only a high surrogate followed by a low one forms a pair. A lone surrogate falls through and
  // is returned as it stands with length 1, so callers still advance.
  if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
    *length = 2;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
  }
  *length = 1;
  return c;
}

// Sum of the advances, without kerning, stepping by decoded character so that a surrogate pair
// counts once. Empty text is 0 wide.
int StringWidth(FontFace& face, std::u16string_view text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 0;
    width += face.Advance(DecodeAt(text, i, &n));
    i += n;
  }
  return width;
}

// Pixel-centre span of a rounded rectangle at row centre yc (radii 0: a
// rectangle; radii half the size: an ellipse).
struct RoundShape {
  // Edges are doubles in target pixels. Span yields a half-open column range and returns false,
  // possibly leaving x0 and x1 untouched, when the row has no pixels.
  double left, top, right, bottom, rx, ry;
  bool Span(double yc, int* x0, int* x1) const {
    if (yc < top || yc > bottom || left >= right)
      return false;
    double inset = 0;
    if (rx > 0 && ry > 0) {
      // dy is how far the row centre reaches into the top or bottom corner band; it stays 0
      // between the bands, where the sides are straight.
      double dy = 0;
      if (yc < top + ry)
        dy = top + ry - yc;
      else if (yc > bottom - ry)
        dy = yc - (bottom - ry);
      if (dy > 0) {
        double t = dy / ry;
        if (t > 1)
          return false;
        // Ellipse equation solved for x. For a 10 x 10 circle at yc 0.5, dy is 4.5, t is 0.9 and
        // the inset about 2.82, so the span becomes columns 3 to 6 (x0 = 3, x1 = 7).
        inset = rx * (1 - std::sqrt(1 - t * t));
      }
    }
    *x0 = int(std::ceil(left + inset - 0.5));
    *x1 = int(std::floor(right - inset - 0.5)) + 1;
    return *x0 < *x1;
  }
};

// Dash patterns of the cosmetic pen styles, in pixels on and off.
const std::vector<int>& DashPattern(int style) {
  // Entries alternate on and off, starting with on. A pattern needs an even number of entries,
  // since DrawThinLine wraps around it and takes even indexes as on. An empty pattern means a
  // solid line.
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
  case PS_DASH: return dash;
  case PS_DOT: return dot;
  case PS_DASHDOT: return dashDot;
  case PS_DASHDOTDOT: return dashDotDot;
  default: return solid;
  }
}

// Visits each point of the line from "from" to "to" (Bresenham), the end
// point last with atEnd set.
template <typename Visit>
void WalkLine(POINT from, POINT to, Visit visit) {
  int dx = std::abs(to.x - from.x);
  // dy is kept negative so that err can be tracked with additions alone.
  int dy = -std::abs(to.y - from.y);
  int sx = from.x < to.x ? 1 : -1;
  int sy = from.y < to.y ? 1 : -1;
  int err = dx + dy;
  int x = from.x;
  int y = from.y;
  while (true) {
    // Tested before stepping, so a line whose ends coincide still gets one visit, with atEnd set.
    bool atEnd = x == to.x && y == to.y;
    visit(x, y, atEnd);
    if (atEnd)
      break;
    // Both tests must use this one value, although the first changes err; that is what allows a
    // diagonal step. From (0,0) to (3,1) the points are (0,0), (1,0), (2,1), (3,1).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

} // namespace

HDC CreateSurfaceDC(Surface* surface, POINT origin, const Region& clip) {
  return DeviceContext::CreateForSurface(surface, origin, clip);
}

DeviceContext::DeviceContext(Surface* surface, POINT origin, const Region& clip)
    : m_surface(surface), m_origin(origin), m_baseClip(clip) {
  // The stock objects ensure that pen, brush and font are set from the start, so Select has a
  // previous handle to return and drawing reads them without null tests.
  m_state.pen = std::static_pointer_cast<GdiPen>(StockObjects::Get(BLACK_PEN));
  m_state.brush = std::static_pointer_cast<GdiBrush>(StockObjects::Get(WHITE_BRUSH));
  m_state.font = std::static_pointer_cast<GdiFont>(StockObjects::Get(SYSTEM_FONT));
  // A surface DC keeps no bitmap; code that reads m_state.bitmap has to allow for that.
  if (!surface)
    m_state.bitmap = StockObjects::DefaultBitmap();
}

HDC DeviceContext::CreateForSurface(Surface* surface, POINT origin, const Region& clip) {
  // A context without a surface would act as a memory DC, so a null surface is refused here.
  if (!surface)
    return nullptr;
  std::unique_ptr<DeviceContext> dc(new DeviceContext(surface, origin, clip));
  // Read before the move below, which leaves dc empty.
  HDC handle = dc->Handle();
  DcTable& table = TheDcs();
  std::lock_guard lock(table.mutex);
  table.entries.emplace(handle, std::move(dc));
  return handle;
}

HDC DeviceContext::CreateMemory() {
  // The empty region is not used: Clip() takes the bitmap's bounds when there is no surface.
  std::unique_ptr<DeviceContext> dc(new DeviceContext(nullptr, POINT{0, 0}, Region()));
  HDC handle = dc->Handle();
  DcTable& table = TheDcs();
  std::lock_guard lock(table.mutex);
  table.entries.emplace(handle, std::move(dc));
  return handle;
}

// The table keeps ownership; the pointer holds good until Delete is called for the same handle.
// Null and unknown handles give null.
DeviceContext* DeviceContext::Find(HDC dc) {
  if (!dc)
    return nullptr;
  DcTable& table = TheDcs();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(dc);
  return it == table.entries.end() ? nullptr : it->second.get();
}

// Locals are destroyed in reverse order, so with doomed declared before the lock, the mutex is
// released first and the context's destructor runs after that.
bool DeviceContext::Delete(HDC dc) {
  std::unique_ptr<DeviceContext> doomed; // destroyed outside the lock
  DcTable& table = TheDcs();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(dc);
  if (it == table.entries.end())
    return false;
  doomed = std::move(it->second);
  table.entries.erase(it);
  return true;
}

HGDIOBJ DeviceContext::Select(HGDIOBJ handle) {
  // The context stores this shared reference, so a selected object stays alive for as long as it
  // is selected or held in a saved state.
  std::shared_ptr<GdiObject> object = GdiObject::Find(handle);
  if (!object)
    return nullptr;
  HGDIOBJ previous = nullptr;
  switch (object->Type()) {
  case OBJ_PEN:
    // The handle is read before the assignment, which may drop the last reference to the old
    // object.
    previous = m_state.pen->Handle();
    m_state.pen = std::static_pointer_cast<GdiPen>(object);
    break;
  case OBJ_BRUSH:
    previous = m_state.brush->Handle();
    m_state.brush = std::static_pointer_cast<GdiBrush>(object);
    break;
  case OBJ_FONT:
    previous = m_state.font->Handle();
    m_state.font = std::static_pointer_cast<GdiFont>(object);
    break;
  case OBJ_BITMAP:
    // This test also protects the next line, since a surface DC has a null m_state.bitmap.
    if (!IsMemory())
      return nullptr;
    previous = m_state.bitmap->Handle();
    m_state.bitmap = std::static_pointer_cast<GdiBitmap>(object);
    break;
  case OBJ_REGION: {
    // Selecting a region sets the clip; the result is the region's kind.
    Region copy = std::static_pointer_cast<GdiRegion>(object)->Area();
    // A region replaces the clip by copy, so later changes to the region object don't affect the
    // DC. The small integer is passed back in the handle type.
    return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClip(&copy)));
  }
  default:
    return nullptr;
  }
  return previous;
}

HGDIOBJ DeviceContext::Current(DWORD type) const {
  switch (type) {
  case OBJ_PEN: return m_state.pen->Handle();
  case OBJ_BRUSH: return m_state.brush->Handle();
  case OBJ_FONT: return m_state.font->Handle();
  case OBJ_BITMAP: return m_state.bitmap ? m_state.bitmap->Handle() : nullptr;
  default: return nullptr;
  }
}

// Returns the 1-based level of the new entry, the number that Restore expects.
int DeviceContext::Save() {
  m_saved.push_back(m_state);
  return int(m_saved.size());
}

bool DeviceContext::Restore(int saved) {
  // A negative value counts back from the latest save.
  int index = saved < 0 ? int(m_saved.size()) + saved + 1 : saved;
  // With three saves, -1 becomes level 3 and -2 level 2. Zero, and values beyond either end, fail
  // and leave the state alone.
  if (index < 1 || index > int(m_saved.size()))
    return false;
  m_state = m_saved[std::size_t(index - 1)];
  // The restored level is dropped along with the later ones: restoring level 2 of 3 leaves one
  // save.
  m_saved.resize(std::size_t(index - 1));
  return true;
}

// Built anew on each call, so it follows the bitmap now selected. Without a surface or bitmap the
// view is empty.
PixelView DeviceContext::Target() const {
  if (m_surface)
    return PixelView::Of(*m_surface);
  return m_state.bitmap ? m_state.bitmap->View() : PixelView{};
}

// Offset from device to target coordinates. A memory DC draws from the bitmap's own corner, so its
// offset is zero.
POINT DeviceContext::DeviceOrigin() const { return m_surface ? m_origin : POINT{0, 0}; }

// Logical to target pixels, by translation alone. With windowOrg.x 10, viewportOrg.x 0 and origin
// 100, logical x 15 lands on 105.
POINT DeviceContext::ToTarget(int x, int y) const {
  POINT device = DeviceOrigin();
  return POINT{x - m_state.windowOrg.x + m_state.viewportOrg.x + device.x,
               y - m_state.windowOrg.y + m_state.viewportOrg.y + device.y};
}

RECT DeviceContext::ToTarget(const RECT& logical) const {
  // Corners are mapped and then sorted, so a rectangle given with its edges reversed comes out
  // upright.
  POINT a = ToTarget(logical.left, logical.top);
  POINT b = ToTarget(logical.right, logical.bottom);
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The effective clip in target coordinates: the base clip, the view's bounds and the user's clip
// combined. Keep the bounds in it, as SetPixel, the line and text code rely on it for their memory
// accesses.
Region DeviceContext::Clip() const {
  PixelView view = Target();
  const RECT bounds{0, 0, view.width, view.height};
  Region base = m_surface ? m_baseClip.Intersected(bounds) : Region(bounds);
  if (!m_state.clip)
    return base;
  // m_state.clip is stored in device coordinates, so a copy is shifted to the target before
  // combining.
  Region clip = *m_state.clip;
  POINT device = DeviceOrigin();
  clip.Offset(device.x, device.y);
  return Region::Combine(clip, base, RGN_AND);
}

// Null removes the user's clip, but the base clip of a surface DC stays in force. The result
// describes the effective clip, not the region passed in.
int DeviceContext::SelectClip(const Region* deviceRegion) {
  if (deviceRegion)
    m_state.clip = *deviceRegion;
  else
    m_state.clip.reset();
  return Clip().Complexity();
}

int DeviceContext::IntersectClip(const RECT& logical) {
  RECT target = ToTarget(logical);
  POINT device = DeviceOrigin();
  // Starts from the effective clip, which also covers the case where no user clip was set.
  Region current = Clip();
  current = current.Intersected(target);
  // Back to device coordinates, the form in which m_state.clip is kept; Clip() will add the offset
  // again.
  current.Offset(-device.x, -device.y);
  m_state.clip = std::move(current);
  return Clip().Complexity();
}

int DeviceContext::ClipBox(RECT* logical) const {
  Region clip = Clip();
  RECT box = clip.Bounds();
  // The mapping is a pure shift, so subtracting the place where logical (0, 0) lands turns target
  // coordinates back into logical ones.
  POINT zero = ToTarget(0, 0);
  if (logical)
    *logical = RECT{box.left - zero.x, box.top - zero.y, box.right - zero.x, box.bottom - zero.y};
  return clip.Complexity();
}

// target is in target coordinates and pixel already in the view's stored form; callers convert
// both first.
void DeviceContext::FillSpans(const Region& clip, const RECT& target, DWORD pixel) const {
  PixelView view = Target();
  for (const RECT& r : clip.Rects())
    PixelCompositor::Fill(view, Intersection(r, target), pixel);
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color) {
  PixelView view = Target();
  POINT p = ToTarget(x, y);
  // This has to come before view.At, because the clip is what keeps p inside the pixels.
  if (!Clip().Contains(p.x, p.y))
    return CLR_INVALID;
  view.At(p.x, p.y) = StoredPixel(view, color);
  // Read back rather than echoing color, so the caller gets what the target actually holds.
  return ColorFromPixel(view.At(p.x, p.y));
}

COLORREF DeviceContext::GetPixel(int x, int y) const {
  PixelView view = Target();
  POINT p = ToTarget(x, y);
  if (!Clip().Contains(p.x, p.y))
    return CLR_INVALID;
  return ColorFromPixel(view.At(p.x, p.y));
}

// Draws one pixel wide in target coordinates. The dash pattern starts afresh on each call, and its
// gaps leave the pixels as they were.
void DeviceContext::DrawThinLine(const Region& clip, POINT from, POINT to, bool includeEnd) {
  PixelView view = Target();
  DWORD pixel = StoredPixel(view, m_state.pen->Color());
  const std::vector<int>& dashes = DashPattern(m_state.pen->Style());
  std::size_t dash = 0;
  int left = dashes.empty() ? 0 : dashes[0];
  WalkLine(from, to, [&](int x, int y, bool atEnd) {
    // Leaving out the end point lets joined segments meet without drawing the shared pixel twice.
    if (atEnd && !includeEnd)
      return;
    bool on = dashes.empty() || dash % 2 == 0;
    if (on && clip.Contains(x, y))
      view.At(x, y) = pixel;
    // Counted for clipped pixels too, so the pattern stays in place whatever part of the line is
    // visible.
    if (!dashes.empty() && --left == 0) {
      dash = (dash + 1) % dashes.size();
      left = dashes[dash];
    }
  });
}

// Stamps a round pen at each point of the line, end point included, which rounds the ends. The
// pen's dash style is not consulted.
void DeviceContext::DrawWideLine(const Region& clip, POINT from, POINT to) {
  PixelView view = Target();
  DWORD pixel = StoredPixel(view, m_state.pen->Color());
  int width = m_state.pen->Width();
  // Offsets run from -low to high, so an even width leans one pixel right and down: width 4 gives
  // -1..2 with its centre at 0.5.
  int low = (width - 1) / 2;
  int high = width / 2;
  double centre = (high - low) * 0.5;
  double radius2 = (width / 2.0) * (width / 2.0);
  // The pen's footprint: for each row offset, the columns it covers.
  std::vector<std::pair<int, int>> rows;
  for (int oy = -low; oy <= high; ++oy) {
    // The starting values form an inverted range, so a row that no column joins would draw
    // nothing.
    int first = high + 1;
    int last = -low - 1;
    for (int ox = -low; ox <= high; ++ox) {
      double fx = ox - centre;
      double fy = oy - centre;
      // For width 4 the limit is 4: row -1 keeps columns 0 and 1, since its corners reach 4.5,
      // while row 0 keeps -1 to 2.
      if (fx * fx + fy * fy <= radius2) {
        first = std::min(first, ox);
        last = std::max(last, ox);
      }
    }
    rows.emplace_back(first, last + 1);
  }
  WalkLine(from, to, [&](int x, int y, bool) {
    for (int i = 0; i < int(rows.size()); ++i) {
      int row = y - low + i;
      ForClippedSpans(clip, row, x + rows[std::size_t(i)].first, x + rows[std::size_t(i)].second,
                      [&](int a, int b) { std::fill(view.Row(row) + a, view.Row(row) + b, pixel); });
    }
  });
}

void DeviceContext::LineTo(int x, int y) {
  POINT from = ToTarget(m_state.current.x, m_state.current.y);
  POINT to = ToTarget(x, y);
  // Stored in logical coordinates, and before the null pen test, so that an invisible line still
  // moves the current position.
  m_state.current = POINT{x, y};
  if (m_state.pen->IsNull())
    return;
  Region clip = Clip();
  if (m_state.pen->Width() > 1)
    DrawWideLine(clip, from, to);
  else
    DrawThinLine(clip, from, to, false);
}

void DeviceContext::Rectangle(const RECT& rect) {
  RECT target = ToTarget(rect);
  Region clip = Clip();
  PixelView view = Target();
  // The interior goes first and the outline over it, so the brush shows through the gaps of a
  // dashed pen.
  if (!m_state.brush->IsNull())
    FillSpans(clip, target, StoredPixel(view, m_state.brush->Color()));
  if (m_state.pen->IsNull() || IsEmptyRect(target))
    return;
  int w = m_state.pen->Width();
  if (w == 1 && !DashPattern(m_state.pen->Style()).empty()) {
    // Right and bottom are exclusive, hence the - 1. Each side stops short of its end corner,
    // which the next side then draws.
    POINT corners[5] = {{target.left, target.top},
                        {target.right - 1, target.top},
                        {target.right - 1, target.bottom - 1},
                        {target.left, target.bottom - 1},
                        {target.left, target.top}};
    for (int i = 0; i < 4; ++i)
      DrawThinLine(clip, corners[i], corners[i + 1], false);
    return;
  }
  // The frame lies inside the rectangle.
  DWORD pixel = StoredPixel(view, m_state.pen->Color());
  // The min and max keep a thick pen inside: with a height of 4 and a pen of 6, the top band ends
  // at target.bottom.
  FillSpans(clip, RECT{target.left, target.top, target.right, std::min(target.bottom, target.top + w)}, pixel);
  FillSpans(clip, RECT{target.left, std::max(target.top, target.bottom - w), target.right, target.bottom}, pixel);
  FillSpans(clip, RECT{target.left, target.top, std::min(target.right, target.left + w), target.bottom}, pixel);
  FillSpans(clip, RECT{std::max(target.left, target.right - w), target.top, target.right, target.bottom}, pixel);
}

void DeviceContext::DrawRoundShape(const RECT& target, double rx, double ry) {
  Region clip = Clip();
  PixelView view = Target();
  // Radii beyond half the size would make opposite corners overlap.
  rx = std::min(rx, (target.right - target.left) / 2.0);
  ry = std::min(ry, (target.bottom - target.top) / 2.0);
  RoundShape outer{double(target.left), double(target.top), double(target.right), double(target.bottom), rx, ry};
  bool pen = !m_state.pen->IsNull();
  int w = pen ? m_state.pen->Width() : 0;
  // The inner edge is the outer one moved in by the pen width. The radii shrink by the same
  // amount, so the curves share their centres, and stop at 0 for square inner corners.
  RoundShape inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w, std::max(0.0, rx - w),
                   std::max(0.0, ry - w)};
  DWORD penPixel = pen ? StoredPixel(view, m_state.pen->Color()) : 0;
  bool brush = !m_state.brush->IsNull();
  DWORD brushPixel = brush ? StoredPixel(view, m_state.brush->Color()) : 0;
  auto fill = [&](int y, int a, int b, DWORD pixel) {
    ForClippedSpans(clip, y, a, b, [&](int x0, int x1) { std::fill(view.Row(y) + x0, view.Row(y) + x1, pixel); });
  };
  for (int y = target.top; y < target.bottom; ++y) {
    int a = 0;
    int b = 0;
    // Rows are sampled at their centre, matching the column centres in Span.
    if (!outer.Span(y + 0.5, &a, &b))
      continue;
    int c = 0;
    int d = 0;
    bool hasInner = inner.Span(y + 0.5, &c, &d);
    if (!pen) {
      fill(y, a, b, brushPixel);
      continue;
    }
    // The row lies wholly within the outline. In a shape from 0 to 10 with a pen of 2, row 0 is
    // sampled at 0.5, above the inner top of 2.
    if (!hasInner) {
      fill(y, a, b, penPixel);
      continue;
    }
    // The outline is drawn as two side pieces, so that with a null brush the interior keeps its
    // pixels.
    fill(y, a, c, penPixel);
    if (brush)
      fill(y, c, d, brushPixel);
    fill(y, d, b, penPixel);
  }
}

// The arguments are the full width and height of the corner ellipse, so they are halved into
// radii.
void DeviceContext::RoundRect(const RECT& rect, int ellipseWidth, int ellipseHeight) {
  DrawRoundShape(ToTarget(rect), ellipseWidth / 2.0, ellipseHeight / 2.0);
}

void DeviceContext::Ellipse(const RECT& rect) {
  RECT target = ToTarget(rect);
  // Radii of half the size leave no straight sides, which makes the rounded shape an ellipse.
  DrawRoundShape(target, (target.right - target.left) / 2.0, (target.bottom - target.top) / 2.0);
}

void DeviceContext::FillRect(const RECT& rect, const GdiBrush& brush) {
  if (brush.IsNull())
    return;
  FillSpans(Clip(), ToTarget(rect), StoredPixel(Target(), brush.Color()));
}

void DeviceContext::FrameRect(const RECT& rect, const GdiBrush& brush) {
  // The border is one pixel thick and uses the given brush; the selected pen plays no part.
  RECT t = ToTarget(rect);
  if (brush.IsNull() || IsEmptyRect(t))
    return;
  Region clip = Clip();
  DWORD pixel = StoredPixel(Target(), brush.Color());
  FillSpans(clip, RECT{t.left, t.top, t.right, t.top + 1}, pixel);
  FillSpans(clip, RECT{t.left, t.bottom - 1, t.right, t.bottom}, pixel);
  FillSpans(clip, RECT{t.left, t.top, t.left + 1, t.bottom}, pixel);
  FillSpans(clip, RECT{t.right - 1, t.top, t.right, t.bottom}, pixel);
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, DWORD rop) {
  // Bits 16 to 23 of a raster operation hold its ternary code: PATCOPY, 0x00F00021, gives 0xF0.
  BYTE code = BYTE(rop >> 16);
  // There is no source DC here, so SRCCOPY and the like are refused.
  if (RopUsesSource(code))
    return false;
  BlitParams params;
  params.rop = rop;
  return Blit(RECT{x, y, x + width, y + height}, nullptr, RECT{}, params);
}

bool DeviceContext::StretchBlt(const RECT& dest, DeviceContext& src, const RECT& source, DWORD rop) {
  // The kind is left at its default, so BlitParams has to start out as a raster operation blit.
  BlitParams params;
  params.rop = rop;
  return Blit(dest, &src, source, params);
}

bool DeviceContext::TransparentBlt(const RECT& dest, DeviceContext& src, const RECT& source, COLORREF key) {
  BlitParams params;
  params.kind = BlitKind::ColorKey;
  params.key = key;
  return Blit(dest, &src, source, params);
}

bool DeviceContext::AlphaBlend(const RECT& dest, DeviceContext& src, const RECT& source, BLENDFUNCTION blend) {
  BlitParams params;
  params.kind = BlitKind::Alpha;
  params.blend = blend;
  return Blit(dest, &src, source, params);
}

// Blends from a bare surface instead of a DC, so source is taken in the surface's own pixels with
// no origin applied.
bool DeviceContext::BlendPixels(const RECT& dest, const Surface& pixels, const RECT& source, BLENDFUNCTION blend) {
  PixelView view = Target();
  if (view.Empty() || view.monochrome)
    return false;
  RECT target = ToTarget(dest);
  // NOTE: the compositor only reads a source view.
  PixelCompositor::Mapping mapping{PixelView::Of(const_cast<Surface&>(pixels)), source, target};
  Region clip = Clip();
  for (const RECT& r : clip.Rects())
    PixelCompositor::Blend(view, Intersection(r, target), mapping, blend);
  return true;
}

// dest and source are logical rectangles whose right and bottom may lie
// left of or above their origin (mirroring, for the ROP blits).
bool DeviceContext::Blit(const RECT& dest, DeviceContext* src, const RECT& source, const BlitParams& params) {
  PixelView view = Target();
  if (view.Empty())
    return false;
  BYTE code = BYTE(params.rop >> 16);
  bool needsSource = params.kind != BlitKind::Rop || RopUsesSource(code);
  int dw = dest.right - dest.left;
  int dh = dest.bottom - dest.top;
  int sw = source.right - source.left;
  int sh = source.bottom - source.top;
  // An empty destination counts as success, even without a usable source, so this precedes the
  // source checks.
  if (dw == 0 || dh == 0)
    return true;
  if (needsSource && (!src || sw == 0 || sh == 0))
    return false;
  // Colour key and alpha blits don't mirror, so negative sizes are refused.
  if (params.kind != BlitKind::Rop && (dw < 0 || dh < 0 || sw < 0 || sh < 0))
    return false;
  // Mirrored when exactly one side is negative; two negative sizes cancel out.
  bool mirrorX = (dw < 0) != (sw < 0);
  bool mirrorY = (dh < 0) != (sh < 0);
  // Sorted before mapping: a destination from x 10 to x 0 becomes the target 0 to 10, and the
  // direction survives in mirrorX.
  RECT target = ToTarget(RECT{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                              std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)});
  int tw = std::abs(dw);
  int th = std::abs(dh);

  PixelView srcView;
  POINT srcOrigin{0, 0};
  int aw = std::abs(sw);
  int ah = std::abs(sh);
  Surface copy; // the source when it shares pixels with the target
  COLORREF srcBk = 0;
  bool srcMono = false;
  if (needsSource) {
    srcView = src->Target();
    if (srcView.Empty())
      return false;
    srcOrigin = src->ToTarget(std::min(source.left, source.right), std::min(source.top, source.bottom));
    srcBk = src->m_state.bkColor;
    srcMono = srcView.monochrome;
    // Equal top pointers mean both DCs draw on the same pixels. Reading from a snapshot keeps
    // overlapping moves, such as scrolling, from picking up pixels already written. Parts outside
    // the source become 0.
    if (srcView.top == view.top) {
      copy.Resize(aw, ah);
      for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x)
          copy.At(x, y) = srcView.Contains(srcOrigin.x + x, srcOrigin.y + y)
                              ? srcView.At(srcOrigin.x + x, srcOrigin.y + y)
                              : 0;
      srcView = PixelView::Of(copy);
      // The copy carries no such mark of its own, and the conversions below depend on it.
      srcView.monochrome = srcMono;
      srcOrigin = POINT{0, 0};
    }
  }
  DWORD pattern = StoredPixel(view, m_state.brush->Color());
  // A monochrome source takes the destination DC's text and background colours; the reverse
  // conversion uses the source DC's background colour.
  DWORD textPixel = PixelFromColor(m_state.textColor);
  DWORD bkPixel = PixelFromColor(m_state.bkColor);
  // The top byte is masked off so that alpha doesn't decide a colour comparison.
  DWORD srcBkRgb = PixelFromColor(srcBk) & 0xFFFFFF;
  DWORD keyRgb = PixelFromColor(params.key) & 0xFFFFFF;

  Region clip = Clip();
  // Fills, plain copies and blends of sources that lie inside their view go
  // through the compositor; the rest (raster operations, colour keys,
  // mirroring, monochrome conversion) through the loop below.
  bool composable = !needsSource || (!srcMono && !view.monochrome && !mirrorX && !mirrorY && srcOrigin.x >= 0 &&
                                     srcOrigin.y >= 0 && srcOrigin.x + aw <= srcView.width &&
                                     srcOrigin.y + ah <= srcView.height);
  bool fills = params.kind == BlitKind::Rop && code == 0xF0;
  bool copies = params.kind == BlitKind::Rop && code == 0xCC && composable;
  bool blends = params.kind == BlitKind::Alpha && composable;
  if (fills || copies || blends) {
    // The mapping spans the full target, not the clipped part, so scaling stays aligned across
    // clip rectangles.
    PixelCompositor::Mapping mapping{srcView, RECT{srcOrigin.x, srcOrigin.y, srcOrigin.x + aw, srcOrigin.y + ah},
                                     target};
    for (const RECT& r : clip.Rects()) {
      RECT part = Intersection(r, target);
      if (fills)
        PixelCompositor::Fill(view, part, pattern);
      else if (copies)
        PixelCompositor::Copy(view, part, mapping);
      else
        PixelCompositor::Blend(view, part, mapping, params.blend);
    }
    return true;
  }
  for (const RECT& r : clip.Rects()) {
    RECT part = Intersection(r, target);
    for (int y = part.top; y < part.bottom; ++y) {
      int oy = y - target.top;
      int sy = 0;
      if (needsSource) {
        int my = mirrorY ? th - 1 - oy : oy;
        // Samples at the pixel centre, in 64 bits so that the product doesn't overflow. Two source
        // rows over four target rows give 0, 0, 1, 1; four over two give 1 and 3. The result stays
        // below ah.
        sy = srcOrigin.y + int((2LL * my + 1) * ah / (2LL * th));
        // Rows and columns that fall outside the source leave the target unchanged.
        if (sy < 0 || sy >= srcView.height)
          continue;
      }
      DWORD* row = view.Row(y);
      for (int x = part.left; x < part.right; ++x) {
        DWORD s = 0;
        if (needsSource) {
          int ox = x - target.left;
          int mx = mirrorX ? tw - 1 - ox : ox;
          int sx = srcOrigin.x + int((2LL * mx + 1) * aw / (2LL * tw));
          if (sx < 0 || sx >= srcView.width)
            continue;
          s = srcView.At(sx, sy);
          // To a colour target, black becomes the text colour and anything else the background
          // colour. To a monochrome target, the source DC's background colour becomes white and
          // other colours black.
          if (srcMono && !view.monochrome)
            s = (s & 0xFFFFFF) ? bkPixel : textPixel;
          else if (!srcMono && view.monochrome)
            s = (s & 0xFFFFFF) == srcBkRgb ? kMonoWhite : kMonoBlack;
        }
        // A reference, because raster operations and blends read the old pixel before replacing
        // it.
        DWORD& d = row[x];
        switch (params.kind) {
        case BlitKind::Rop:
          d = Rop3(code, pattern, s, d);
          break;
        case BlitKind::ColorKey:
          if ((s & 0xFFFFFF) != keyRgb)
            d = s;
          break;
        case BlitKind::Alpha:
          d = BlendPixel(s, d, params.blend);
          break;
        }
      }
    }
  }
  return true;
}

// x and baseline are target coordinates. Glyphs are placed left to right and just their covered
// pixels are written; callers paint any background beforehand.
void DeviceContext::DrawString(const Region& clip, int x, int baseline, std::u16string_view text) {
  PixelView view = Target();
  FontFace& face = m_state.font->Face();
  DWORD color = PixelFromColor(m_state.textColor);
  BYTE cr = BYTE(color >> 16);
  BYTE cg = BYTE(color >> 8);
  BYTE cb = BYTE(color);
  DWORD monoPixel = StoredPixel(view, m_state.textColor);
  int penX = x;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 0;
    const GlyphImage& glyph = face.Glyph(DecodeAt(text, i, &n));
    i += n;
    int gx = penX + glyph.left;
    int gy = baseline - glyph.top;
    for (int row = 0; row < glyph.height; ++row) {
      int y = gy + row;
      // Coverage rows are stored top down, one byte per pixel, without padding.
      const BYTE* coverage = glyph.coverage.data() + std::size_t(row) * std::size_t(glyph.width);
      ForClippedSpans(clip, y, gx, gx + glyph.width, [&](int a, int b) {
        DWORD* line = view.Row(y);
        for (int px = a; px < b; ++px) {
          // Indexed from the glyph's left edge, not from a, so a glyph cut on the left still shows
          // the right columns.
          int alpha = coverage[px - gx];
          if (alpha == 0)
            continue;
          if (view.monochrome) {
            // One-bit targets can't hold partial coverage, so half or more counts as ink.
            if (alpha >= 128)
              line[px] = monoPixel;
            continue;
          }
          DWORD d = line[px];
          int db = int(d & 0xFF);
          int dg = int((d >> 8) & 0xFF);
          int dr = int((d >> 16) & 0xFF);
          // Signed arithmetic, as the difference may be negative: 0 over 200 at coverage 128 gives
          // 200 - 100 = 100. Coverage 255 yields the text colour exactly.
          db += (cb - db) * alpha / 255;
          dg += (cg - dg) * alpha / 255;
          dr += (cr - dr) * alpha / 255;
          line[px] = 0xFF000000 | (DWORD(dr) << 16) | (DWORD(dg) << 8) | DWORD(db);
        }
      });
    }
    penX += glyph.advance;
  }
  // Underline and strike-out as bands as thick as a twelfth of the height.
  int thickness = std::max(1, face.Height() / 12);
  // A Song cell is full to its last row, so its underline lies under it.
  const int underline = face.FixedCell() ? baseline + face.Descent() : baseline + 1;
  // penX now marks the end of the text, so empty text gives a band of no width. Heights below 24
  // give a thickness of 1.
  if (face.Underline())
    FillSpans(clip, RECT{x, underline, penX, underline + thickness}, monoPixel);
  if (face.StrikeOut()) {
    int y = baseline - face.Ascent() / 3;
    FillSpans(clip, RECT{x, y, penX, y + thickness}, monoPixel);
  }
}

SIZE DeviceContext::TextExtent(std::u16string_view text) const {
  FontFace& face = m_state.font->Face();
  // The height is that of the font, so empty text still reports a full line.
  return SIZE{StringWidth(face, text), face.Height()};
}

TEXTMETRICW DeviceContext::Metrics() const {
  FontFace& face = m_state.font->Face();
  TEXTMETRICW metrics{};
  metrics.tmHeight = face.Height();
  metrics.tmAscent = face.Ascent();
  metrics.tmDescent = face.Descent();
  metrics.tmInternalLeading = face.InternalLeading();
  metrics.tmAveCharWidth = face.AverageWidth();
  metrics.tmMaxCharWidth = face.MaxWidth();
  metrics.tmWeight = face.Weight();
  metrics.tmDigitizedAspectX = 96;
  metrics.tmDigitizedAspectY = 96;
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFFFC;
  metrics.tmDefaultChar = u'?';
  metrics.tmBreakChar = u' ';
  metrics.tmItalic = face.Italic() ? 1 : 0;
  metrics.tmUnderlined = face.Underline() ? 1 : 0;
  metrics.tmStruckOut = face.StrikeOut() ? 1 : 0;
  // The character set comes from the font's description, unlike the measures above, which the face
  // supplies.
  metrics.tmCharSet = m_state.font->Describe().lfCharSet;
  return metrics;
}

void DeviceContext::TextOut(int x, int y, std::u16string_view text, UINT options, const RECT* rect) {
  FontFace& face = m_state.font->Face();
  UINT align = m_state.textAlign;
  // With TA_UPDATECP the passed x and y are ignored in favour of the current position.
  if (align & TA_UPDATECP) {
    x = m_state.current.x;
    y = m_state.current.y;
  }
  int width = StringWidth(face, text);
  int left = x;
  // TA_CENTER includes the TA_RIGHT bit, so it must be compared whole and tested first. The same
  // holds for TA_BASELINE and TA_BOTTOM below.
  if ((align & TA_CENTER) == TA_CENTER)
    left = x - width / 2;
  else if (align & TA_RIGHT)
    left = x - width;
  int baseline = y + face.Ascent();
  if ((align & TA_BASELINE) == TA_BASELINE)
    baseline = y;
  else if (align & TA_BOTTOM)
    baseline = y - face.Descent();
  // Left-aligned text moves the position to its right end and right-aligned text to its left end,
  // while centred text leaves x alone.
  if (align & TA_UPDATECP)
    m_state.current.x = (align & TA_CENTER) == TA_CENTER ? x : ((align & TA_RIGHT) ? left : left + width);
  POINT at = ToTarget(left, baseline);
  Region clip = Clip();
  // Filled before the clip is narrowed and before the text, which has to end up on top.
  if (rect && (options & ETO_OPAQUE))
    FillSpans(clip, ToTarget(*rect), StoredPixel(Target(), m_state.bkColor));
  if (rect && (options & ETO_CLIPPED))
    clip = clip.Intersected(ToTarget(*rect));
  // Paints the text cell from ascent to descent, within the narrowed clip when ETO_CLIPPED is
  // given.
  if (m_state.bkMode == OPAQUE && !text.empty())
    FillSpans(clip, RECT{at.x, at.y - face.Ascent(), at.x + width, at.y + face.Descent()},
              StoredPixel(Target(), m_state.bkColor));
  DrawString(clip, at.x, at.y, text);
}

int DeviceContext::DrawText(std::u16string_view text, RECT* rect, UINT format) {
  if (!rect)
    return 0;
  FontFace& face = m_state.font->Face();
  int lineHeight = face.Height();
  int width = rect->right - rect->left;
  int height = rect->bottom - rect->top;
  // In measuring mode nothing is drawn, and the layout gets a height of 0 in place of the
  // rectangle's.
  bool calc = format & DT_CALCRECT;
  TextLayout::Measure measure = [&face](std::u16string_view ch) { return StringWidth(face, ch); };
  std::vector<TextLine> lines = TextLayout::Lines(text, format, width, lineHeight, calc ? 0 : height, measure);
  int total = int(lines.size()) * lineHeight;
  if (calc) {
    int widest = 0;
    for (const TextLine& line : lines)
      widest = std::max(widest, line.width);
    // Left and top stay fixed; the right and bottom edges move to fit the widest line and the line
    // count.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int top = rect->top;
  // Vertical alignment applies to single-line text alone. A 16 pixel line centred in a height of
  // 30 starts 7 below the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = rect->top + (height - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = rect->bottom - lineHeight;
  }
  Region clip = Clip();
  // DT_NOCLIP lifts the limit of the rectangle, while the DC's own clip still applies.
  if (!(format & DT_NOCLIP))
    clip = clip.Intersected(ToTarget(*rect));
  DWORD bkPixel = StoredPixel(Target(), m_state.bkColor);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextLine& line = lines[i];
    int left = rect->left;
    if (format & DT_CENTER)
      left = rect->left + (width - line.width) / 2;
    else if (format & DT_RIGHT)
      left = rect->right - line.width;
    POINT at = ToTarget(left, top + int(i) * lineHeight);
    // The background covers the line's own width, not that of the rectangle.
    if (m_state.bkMode == OPAQUE)
      FillSpans(clip, RECT{at.x, at.y, at.x + line.width, at.y + lineHeight}, bkPixel);
    DrawString(clip, at.x, at.y + face.Ascent(), line.text);
  }
  // Measured from the rectangle's top to the end of the text, so it includes the alignment offset:
  // 7 + 16 = 23 in the example above.
  return top - rect->top + total;
}
