#pragma once
// A bitmap drawn with a colour key, with constant opacity, with a blend
// that spares the key colour, as a tiling, or turned into a region of its
// non-key pixels. Draws return true also when nothing was visible, false
// without a bitmap.

#include "image/tagImageRender.h"
#include "platform/atl/CImage.h"
#include "platform/mfc/CRect.h"

class CBitmap;
class CDC;
class CRgn;

class CBitImage : public ATL::CImage {
public:
  CBitImage() = default;
  ~CBitImage() override = default;

  bool TransDrawImage(CDC* dc, int x, int y, COLORREF key);
  bool TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key);
  bool TransDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                      COLORREF key);

  bool AlphaDrawImage(CDC* dc, int x, int y, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, BYTE alpha);
  bool AlphaDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, BYTE alpha);

  bool BlendDrawImage(CDC* dc, int x, int y, COLORREF key, BYTE alpha);
  bool BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key, BYTE alpha);
  bool BlendDrawImage(CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                      COLORREF key, BYTE alpha);

  bool DrawImageTile(CDC* dc, CRect& area);
  bool DrawImageTile(CDC* dc, int x, int y, int cx, int cy);

  bool CreateImageRegion(CRgn& region, COLORREF key);
  bool CreateImageRegion(CRgn& region, int x, int y, int cx, int cy, COLORREF key);

  // The bitmap as a temporary CBitmap; null without one.
  operator CBitmap*();
  bool IsRectIntersect(const CRect& r, int x, int y, int cx, int cy);
  bool GetDrawImageArea(int x, int y, int cx, int cy, int xSrc, int ySrc, CRect& clip, tagImageRender& area);
};
