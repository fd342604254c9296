/*
 * Draws parts of a CImage onto a device context with GDI and builds regions from its pixels. The
 * draw functions first reject a missing bitmap or DC, then cut the destination to the clip box, so
 * working bitmaps are no larger than the visible part. The stretched variants make a scaled copy
 * first and pass it to the unstretched function, which does the keying or blending. A draw that is
 * wholly clipped away counts as success; false means that something needed was absent or could not
 * be created.
 */
#include "image/BitImageDraw.h"

#include <algorithm>
#include <new>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CRgn.h"

namespace BitImageDraw {

namespace {

bool HasTarget(CDC* dc) { return dc && dc->GetSafeHdc(); }

CRect ClipBoxOf(CDC* dc) {
  CRect clip;
  dc->GetClipBox(&clip);
  return clip;
}

// Shared edges count as touching, so a true result can still leave an empty intersection.
bool TouchesClip(const CRect& clip, int x, int y, int cx, int cy) {
  return clip.right >= x && clip.bottom >= y && x + cx >= clip.left && y + cy >= clip.top;
}

// The part of (x, y, cx, cy) inside the DC's clip box; false when none.
bool VisiblePart(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, tagImageRender& area) {
  // The cheap test comes first; the size check after ClipArea then drops rectangles that only
  // share an edge with the clip box and would give a zero width or height.
  CRect clip = ClipBoxOf(dc);
  if (!TouchesClip(clip, x, y, cx, cy))
    return false;
  ClipArea(x, y, cx, cy, xSrc, ySrc, clip, area);
  return area.cx > 0 && area.cy > 0;
}

// A working image holding the source rectangle stretched to cx x cy.
bool Stretched(const CImage& image, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, CImage& work) {
  if (!work.Create(cx, cy, 32))
    return false;
  image.StretchBlt(work.GetDC(), 0, 0, cx, cy, xSrc, ySrc, cxSrc, cySrc, SRCCOPY);
  work.ReleaseDC();
  return true;
}

// Blends one 8-bit channel, picked by shift. With source 200, target 100 and alpha 128 the sum is
// 25600 + 12700 = 38300, and 38300 / 255 gives 150. Alpha 255 gives the source exactly and alpha 0
// the target.
BYTE Mix(DWORD source, DWORD target, int shift, BYTE alpha) {
  unsigned s = (source >> shift) & 0xFF;
  unsigned t = (target >> shift) & 0xFF;
  // Exact truncation of s * a + t * (1 - a), a = alpha / 255.
  return BYTE((s * alpha + t * (255u - alpha)) / 255u);
}

} // namespace

bool IsRectIntersect(const CRect& r, int x, int y, int cx, int cy) {
  return !(r.right < x || r.bottom < y || x + cx < r.left || y + cy < r.top);
}

// For x = -10, cx = 50, xSrc = 5 and a clip from 0 to 30, the result is xDest 0, cx 30 and xSource
// 15: the ten columns cut off on the left are skipped in the source too. Without an overlap cx or
// cy comes out zero or negative, which callers have to check.
void ClipArea(int x, int y, int cx, int cy, int xSrc, int ySrc, const CRect& clip, tagImageRender& area) {
  int left = std::max(int(clip.left), x);
  int top = std::max(int(clip.top), y);
  area.xDest = left;
  area.yDest = top;
  area.cx = std::min(x + cx, int(clip.right)) - left;
  area.cy = std::min(y + cy, int(clip.bottom)) - top;
  area.xSource = xSrc + left - x;
  area.ySource = ySrc + top - y;
}

// Draws without scaling and leaves the target as it was under key-coloured pixels. It uses a
// one-bit mask and three raster operations, so no pixel loop is needed.
bool DrawKeyed(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key) {
  if (image.IsNull() || !HasTarget(dc))
    return false;
  tagImageRender a;
  if (!VisiblePart(dc, x, y, cx, cy, xSrc, ySrc, a))
    return true;
  HDC source = image.GetDC();
  HDC target = dc->GetSafeHdc();
  // One bit per pixel matters: when GDI copies colour to monochrome, pixels equal to the source
  // DC's background colour turn white and the others black.
  HBITMAP mask = CreateBitmap(a.cx, a.cy, 1, 1, nullptr);
  HDC maskDc = CreateCompatibleDC(target);
  bool drawn = mask && maskDc;
  if (drawn) {
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // The mask is white where the image has the key colour.
    COLORREF oldSourceBk = SetBkColor(source, key);
    ::BitBlt(maskDc, 0, 0, a.cx, a.cy, source, a.xSource, a.ySource, SRCCOPY);
    SetBkColor(source, oldSourceBk);
    // Copying the mask back to a colour DC paints its black bits in the text colour and its white
    // bits in the background colour, so these must be pure black and white. The first XOR leaves
    // target ^ source; the AND keeps that under white and clears it under black; the second XOR
    // then gives back the target for key pixels and the source for the others.
    COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(target, RGB(255, 255, 255));
    ::BitBlt(target, a.xDest, a.yDest, a.cx, a.cy, source, a.xSource, a.ySource, SRCINVERT);
    ::BitBlt(target, a.xDest, a.yDest, a.cx, a.cy, maskDc, 0, 0, SRCAND);
    ::BitBlt(target, a.xDest, a.yDest, a.cx, a.cy, source, a.xSource, a.ySource, SRCINVERT);
    SetBkColor(target, oldBk);
    SetTextColor(target, oldText);
    // The mask has to leave its DC before it is deleted, as GDI does not delete a bitmap that is
    // still selected.
    SelectObject(maskDc, oldMask);
  }
  if (maskDc)
    DeleteDC(maskDc);
  if (mask)
    DeleteObject(mask);
  image.ReleaseDC();
  return drawn;
}

bool DrawKeyedStretched(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                        int cySrc, COLORREF key) {
  if (image.IsNull() || !HasTarget(dc))
    return false;
  // Equal sizes need no scaled copy. Otherwise the copy already starts at the source origin, which
  // is why the final call passes 0, 0.
  if (cxSrc == cx && cySrc == cy)
    return DrawKeyed(image, dc, x, y, cx, cy, xSrc, ySrc, key);
  if (cx <= 0 || cy <= 0 || !TouchesClip(ClipBoxOf(dc), x, y, cx, cy))
    return true;
  CImage work;
  if (!Stretched(image, cx, cy, xSrc, ySrc, cxSrc, cySrc, work))
    return false;
  return DrawKeyed(work, dc, x, y, cx, cy, 0, 0, key);
}

// Copies the visible image part and the target pixels beneath it into two 32-bit images, mixes
// them in memory and writes the result back, so the target DC must be readable.
bool DrawBlended(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc,
                 std::optional<COLORREF> key, BYTE alpha) {
  if (image.IsNull() || !HasTarget(dc))
    return false;
  tagImageRender a;
  if (!VisiblePart(dc, x, y, cx, cy, xSrc, ySrc, a))
    return true;
  CImage source;
  CImage target;
  if (!source.Create(a.cx, a.cy, 32) || !target.Create(a.cx, a.cy, 32))
    return false;
  image.BitBlt(source.GetDC(), 0, 0, a.cx, a.cy, a.xSource, a.ySource, SRCCOPY);
  source.ReleaseDC();
  HDC work = target.GetDC();
  ::BitBlt(work, 0, 0, a.cx, a.cy, dc->GetSafeHdc(), a.xDest, a.yDest, SRCCOPY);
  // A COLORREF keeps red in its low byte, while a 32-bit pixel here keeps blue there. RGB(255, 0,
  // 128) is 0x8000FF as a COLORREF and becomes 0xFF0080 for the comparison, which ignores the
  // pixel's top byte.
  DWORD keyRgb = key ? (DWORD(GetRValue(*key)) << 16) | (DWORD(GetGValue(*key)) << 8) | GetBValue(*key) : 0;
  for (int row = 0; row < a.cy; ++row) {
    const auto* s = static_cast<const DWORD*>(source.GetPixelAddress(0, row));
    auto* t = static_cast<DWORD*>(target.GetPixelAddress(0, row));
    for (int col = 0; col < a.cx; ++col) {
      if (key && (s[col] & 0xFFFFFF) == keyRgb)
        continue;
      t[col] = (t[col] & 0xFF000000) | (DWORD(Mix(s[col], t[col], 16, alpha)) << 16) |
               (DWORD(Mix(s[col], t[col], 8, alpha)) << 8) | Mix(s[col], t[col], 0, alpha);
    }
  }
  ::BitBlt(dc->GetSafeHdc(), a.xDest, a.yDest, a.cx, a.cy, work, 0, 0, SRCCOPY);
  target.ReleaseDC();
  return true;
}

bool DrawBlendedStretched(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                          int cySrc, std::optional<COLORREF> key, BYTE alpha) {
  if (image.IsNull() || !HasTarget(dc))
    return false;
  if (cxSrc == cx && cySrc == cy)
    return DrawBlended(image, dc, x, y, cx, cy, xSrc, ySrc, key, alpha);
  if (cx <= 0 || cy <= 0 || !TouchesClip(ClipBoxOf(dc), x, y, cx, cy))
    return true;
  CImage work;
  // A working image that cannot be created ends in an exception here, while DrawKeyedStretched
  // returns false for it.
  if (!Stretched(image, cx, cy, xSrc, ySrc, cxSrc, cySrc, work))
    throw std::bad_alloc();
  return DrawBlended(work, dc, x, y, cx, cy, 0, 0, key, alpha);
}

// Goes column by column, each from top to bottom. A 100 x 50 image over a 250 x 60 area gives
// columns of 100, 100 and 50 and rows of 50 and 10, six tiles in all. The early return also keeps
// a zero image size from looping forever.
std::vector<CRect> Tiles(int imageWidth, int imageHeight, int x, int y, int cx, int cy, const CRect* clip) {
  std::vector<CRect> tiles;
  if (imageWidth <= 0 || imageHeight <= 0 || cx <= 0 || cy <= 0)
    return tiles;
  for (int left = x; left < x + cx; left += imageWidth) {
    int width = std::min(imageWidth, x + cx - left);
    for (int top = y; top < y + cy; top += imageHeight) {
      CRect tile(left, top, left + width, top + std::min(imageHeight, y + cy - top));
      if (clip && (tile.left > clip->right || tile.top > clip->bottom || tile.right < clip->left ||
                   tile.bottom < clip->top))
        continue;
      tiles.push_back(tile);
    }
  }
  return tiles;
}

bool DrawTiles(const CImage& image, CDC* dc, int x, int y, int cx, int cy) {
  if (image.IsNull())
    return false;
  // An empty width succeeds even without a DC, because this test precedes the DC check.
  if (cx <= 0)
    return true;
  if (!HasTarget(dc))
    return false;
  CRect clip = ClipBoxOf(dc);
  HDC source = image.GetDC();
  for (const CRect& tile : Tiles(image.GetWidth(), image.GetHeight(), x, y, cx, cy, &clip))
    ::BitBlt(dc->GetSafeHdc(), tile.left, tile.top, tile.Width(), tile.Height(), source, 0, 0, SRCCOPY);
  image.ReleaseDC();
  return true;
}

// Makes a fresh region and hands it over through region. An empty part gives an empty region and
// still returns true.
bool CreateKeyRegion(const CImage& image, CRgn& region, int x, int y, int cx, int cy, COLORREF key) {
  if (image.IsNull())
    return false;
  // Only pixels of the image count: the part is cut to it on every side.
  int left = std::max(x, 0);
  int top = std::max(y, 0);
  int right = std::min(x + cx, image.GetWidth());
  int bottom = std::min(y + cy, image.GetHeight());
  HRGN made = nullptr;
  CImage work;
  if (left < right && top < bottom && work.Create(right - left, bottom - top, 32)) {
    image.BitBlt(work.GetDC(), 0, 0, right - left, bottom - top, left, top, SRCCOPY);
    work.ReleaseDC();
    // The new region is relative to the cut part. With x = -5 the cut starts at 0, so it moves
    // right by 5 to fit the requested part.
    made = CreateColorKeyRgn(work, nullptr, key);
    if (made)
      OffsetRgn(made, left - x, top - y);
  }
  if (!made)
    made = CreateRectRgn(0, 0, 0, 0);
  // An existing region object keeps its handle and receives a copy, so the new handle is deleted;
  // an empty one takes ownership of it.
  if (region.GetSafeHandle()) {
    CombineRgn(region, made, nullptr, RGN_COPY);
    DeleteObject(made);
  } else {
    region.Attach(made);
  }
  return true;
}

} // namespace BitImageDraw
