/*
 * Gives a bitmap its drawing methods by handing itself to the functions of BitImageDraw. The short
 * overloads fill in the whole bitmap at its own size and call the longer ones, which choose
 * between the plain and the stretched function. No drawing state is kept between calls.
 */
#include "image/CBitImage.h"

#include "image/BitImageDraw.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRgn.h"

bool CBitImage::TransDrawImage(CDC* dc, int x, int y, COLORREF key) {
  return TransDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, key);
}

// The source part has the same size as the destination, so nothing is scaled.
bool CBitImage::TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key) {
  return BitImageDraw::DrawKeyed(*this, dc, x, y, cx, cy, xSrc, ySrc, key);
}

// Scaling happens before the key is compared, so the key is matched against the pixels of the
// stretched copy.
bool CBitImage::TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                               COLORREF key) {
  return BitImageDraw::DrawKeyedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key);
}

bool CBitImage::AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha) {
  return AlphaDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, alpha);
}

// Passing nullopt as the key blends each visible pixel, whatever its colour.
bool CBitImage::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha) {
  return BitImageDraw::DrawBlended(*this, dc, x, y, cx, cy, xSrc, ySrc, std::nullopt, alpha);
}

bool CBitImage::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                               BYTE alpha) {
  return BitImageDraw::DrawBlendedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, std::nullopt, alpha);
}

bool CBitImage::BlendDrawImage(CDC* dc, int x, int y, COLORREF key, BYTE alpha) {
  return BlendDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, key, alpha);
}

// The key converts to a filled optional here, so even black, value 0, counts as a key.
bool CBitImage::BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key,
                               BYTE alpha) {
  return BitImageDraw::DrawBlended(*this, dc, x, y, cx, cy, xSrc, ySrc, key, alpha);
}

bool CBitImage::BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                               COLORREF key, BYTE alpha) {
  return BitImageDraw::DrawBlendedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key, alpha);
}

bool CBitImage::DrawImageTile(CDC* dc, CRect& area) {
  return DrawImageTile(dc, area.left, area.top, area.Width(), area.Height());
}

bool CBitImage::DrawImageTile(CDC* dc, int x, int y, int cx, int cy) {
  return BitImageDraw::DrawTiles(*this, dc, x, y, cx, cy);
}

// The part starts at 0, 0, so the region's coordinates are those of the bitmap.
bool CBitImage::CreateImageRegion(CRgn& region, COLORREF key) {
  return CreateImageRegion(region, 0, 0, GetWidth(), GetHeight(), key);
}

bool CBitImage::CreateImageRegion(CRgn& region, int x, int y, int cx, int cy, COLORREF key) {
  return BitImageDraw::CreateKeyRegion(*this, region, x, y, cx, cy, key);
}

// MFC may discard temporary objects during idle time, so use the pointer at once and do not store
// it. The bitmap handle still belongs to this image.
CBitImage::operator CBitmap*() { return CBitmap::FromHandle(static_cast<HBITMAP>(*this)); }

bool CBitImage::IsRectIntersect(const CRect& r, int x, int y, int cx, int cy) {
  return BitImageDraw::IsRectIntersect(r, x, y, cx, cy);
}

// The result is true even without an overlap; a zero or negative cx or cy in area is what tells
// the caller that nothing is visible.
bool CBitImage::GetDrawImageArea(int x, int y, int cx, int cy, int xSrc, int ySrc, CRect& clip,
                                 tagImageRender& area) {
  BitImageDraw::ClipArea(x, y, cx, cy, xSrc, ySrc, clip, area);
  return true;
}
