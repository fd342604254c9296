/*
 * Draws a bitmap through the engine that CDrawlith::GetDrawlith returns, or through the GDI
 * functions of BitImageDraw when it returns null. The choice is made anew on each draw.
 * LoadFromResource comes first: it stores the owner and the image key that the engine calls use,
 * and loads the GDI bitmap that supplies the sizes. On the engine path the DC is not drawn to, and
 * a true result means the call was passed on, not that pixels were seen to change.
 */
#include "image/CBitImageEx.h"

#include "image/BitImageDraw.h"
#include "image/CDrawlith.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRgn.h"

// The owner and key are stored only if the engine is there at load time; otherwise they stay as
// they were.
void CBitImageEx::LoadFromResource(CWnd* owner, HINSTANCE module, UINT id) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    m_pOwner = owner;
    engine->LoadBitmapResource(owner, module, id, m_szImageKey);
  }
  // The engine path needs this copy as well: the short overloads and the tiling read its width and
  // height, and regions are made from its pixels.
  CImage::LoadFromResource(module, id);
}

int CBitImageEx::BitBlt(HDC dc, int x, int y, DWORD rop) {
  return BitBlt(dc, x, y, GetWidth(), GetHeight(), 0, 0, rop);
}

int CBitImageEx::BitBlt(HDC dc, const POINT& point, DWORD rop) { return BitBlt(dc, point.x, point.y, rop); }

// The other BitBlt overloads end here. With the engine, rop has no effect, dc may be null and the
// result is 1; the last argument, 255, is full opacity.
int CBitImageEx::BitBlt(HDC dc, int x, int y, int cx, int cy, int xSrc, int ySrc, DWORD rop) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImagePart(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, 255);
    return 1;
  }
  if (!dc)
    return 0;
  // The qualifier is essential: an unqualified BitBlt would pick this same overload and call
  // itself without end.
  return CImage::BitBlt(dc, x, y, cx, cy, xSrc, ySrc, rop);
}

// Only the top left corner of the source is given; the size comes from dest, so nothing is scaled.
int CBitImageEx::BitBlt(HDC dc, const RECT& dest, const POINT& source, DWORD rop) {
  return BitBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.x, source.y, rop);
}

bool CBitImageEx::TransDrawImage(CDC* dc, int x, int y, COLORREF key) {
  return TransDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, key);
}

// The engine's keyed call takes separate destination and source sizes. Passing cx, cy for both
// keeps the scale at 1:1, and 255 makes the non-key pixels opaque.
bool CBitImageEx::TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageKeyed(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cx, cy, key, 255);
    return true;
  }
  return BitImageDraw::DrawKeyed(*this, dc, x, y, cx, cy, xSrc, ySrc, key);
}

// The engine receives both sizes and needs no scaled working copy from here, unlike the GDI path.
bool CBitImageEx::TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                                 COLORREF key) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageKeyed(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key, 255);
    return true;
  }
  return BitImageDraw::DrawKeyedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key);
}

bool CBitImageEx::AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha) {
  return AlphaDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, alpha);
}

// Uses the same engine call as BitBlt, with the caller's alpha in place of 255.
bool CBitImageEx::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImagePart(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, alpha);
    return true;
  }
  return BitImageDraw::DrawBlended(*this, dc, x, y, cx, cy, xSrc, ySrc, std::nullopt, alpha);
}

bool CBitImageEx::AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                                 BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageStretched(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, alpha);
    return true;
  }
  return BitImageDraw::DrawBlendedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, std::nullopt, alpha);
}

bool CBitImageEx::BlendDrawImage(CDC* dc, int x, int y, COLORREF key, BYTE alpha) {
  return BlendDrawImage(dc, x, y, GetWidth(), GetHeight(), 0, 0, key, alpha);
}

// Differs from the keyed draw on the engine path only in passing alpha on.
bool CBitImageEx::BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key,
                                 BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageKeyed(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cx, cy, key, alpha);
    return true;
  }
  return BitImageDraw::DrawBlended(*this, dc, x, y, cx, cy, xSrc, ySrc, key, alpha);
}

bool CBitImageEx::BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                                 COLORREF key, BYTE alpha) {
  if (ID2DInterface* engine = CDrawlith::GetDrawlith()) {
    engine->DrawImageKeyed(m_pOwner, m_szImageKey, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key, alpha);
    return true;
  }
  return BitImageDraw::DrawBlendedStretched(*this, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, key, alpha);
}

bool CBitImageEx::DrawImageTile(CDC* dc, CRect& area) {
  return DrawImageTile(dc, area.left, area.top, area.Width(), area.Height());
}

// Repeats the image at its own size over the area, with one engine call for each visible tile.
bool CBitImageEx::DrawImageTile(CDC* dc, int x, int y, int cx, int cy) {
  ID2DInterface* engine = CDrawlith::GetDrawlith();
  if (!engine)
    return BitImageDraw::DrawTiles(*this, dc, x, y, cx, cy);
  // The tile size comes from the GDI bitmap, so without one there is nothing to repeat.
  if (IsNull())
    return false;
  // The DC only tells which tiles are visible; the engine draws them.
  CRect clip;
  // If there is no usable DC or its clip box cannot be read, clipped is false and the null passed
  // to Tiles means that no tile is left out. The GDI path returns false without a DC unless cx is
  // zero or less.
  bool clipped = dc && dc->GetSafeHdc() && dc->GetClipBox(&clip) != RGN_ERROR;
  for (const CRect& tile : BitImageDraw::Tiles(GetWidth(), GetHeight(), x, y, cx, cy, clipped ? &clip : nullptr))
    engine->DrawImagePart(m_pOwner, m_szImageKey, tile.left, tile.top, tile.Width(), tile.Height(), 0, 0, 255);
  return true;
}

bool CBitImageEx::CreateImageRegion(CRgn& region, COLORREF key) {
  return CreateImageRegion(region, 0, 0, GetWidth(), GetHeight(), key);
}

// The engine is not asked, as a window region needs a GDI handle.
bool CBitImageEx::CreateImageRegion(CRgn& region, int x, int y, int cx, int cy, COLORREF key) {
  return BitImageDraw::CreateKeyRegion(*this, region, x, y, cx, cy, key);
}

// Draws pixels from the caller's memory, independent of any loaded image. There is no GDI
// fallback: false means that nothing was drawn and the caller has to use another way.
bool CBitImageEx::D2DDrawCustomImage(CWnd* owner, int x, int y, int cx, int cy, DWORD* pixels, int width,
                                     int height, BYTE alpha) {
  ID2DInterface* engine = CDrawlith::GetDrawlith();
  if (!engine)
    return false;
  engine->DrawCustomImage(owner, x, y, cx, cy, pixels, width, height, alpha);
  return true;
}

// The pointer is temporary in MFC and must not be kept; it refers to the GDI bitmap, not to the
// engine's image.
CBitImageEx::operator CBitmap*() { return CBitmap::FromHandle(static_cast<HBITMAP>(*this)); }

bool CBitImageEx::IsRectIntersect(const CRect& r, int x, int y, int cx, int cy) {
  return BitImageDraw::IsRectIntersect(r, x, y, cx, cy);
}

// Always returns true, so callers test area.cx and area.cy for an empty result.
bool CBitImageEx::GetDrawImageArea(int x, int y, int cx, int cy, int xSrc, int ySrc, CRect& clip,
                                   tagImageRender& area) {
  BitImageDraw::ClipArea(x, y, cx, cy, xSrc, ySrc, clip, area);
  return true;
}
