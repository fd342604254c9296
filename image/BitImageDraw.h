#pragma once
// The GDI drawing of the bitmap classes: keyed, constant-opacity and
// key-sparing blends, tiling and key regions of a CImage, each drawing only
// the part inside the target DC's clip box.

#include <optional>
#include <vector>

#include "image/tagImageRender.h"
#include "platform/atl/CImage.h"
#include "platform/mfc/CRect.h"

class CDC;
class CRgn;

namespace BitImageDraw {

// False when a rectangle (x, y, cx, cy) lies wholly beside r; touching counts.
bool IsRectIntersect(const CRect& r, int x, int y, int cx, int cy);
// The destination cut to clip and the source origin moved with it.
void ClipArea(int x, int y, int cx, int cy, int xSrc, int ySrc, const CRect& clip, tagImageRender& area);

bool DrawKeyed(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, COLORREF key);
bool DrawKeyedStretched(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                        int cySrc, COLORREF key);
// With a key, pixels of that colour leave the target unchanged.
bool DrawBlended(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc,
                 std::optional<COLORREF> key, BYTE alpha);
bool DrawBlendedStretched(const CImage& image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                          int cySrc, std::optional<COLORREF> key, BYTE alpha);

// The tiles of an image of the given size over (x, y, cx, cy), the last
// column and row cut to the area; with a clip box, only those touching it.
std::vector<CRect> Tiles(int imageWidth, int imageHeight, int x, int y, int cx, int cy, const CRect* clip);
bool DrawTiles(const CImage& image, CDC* dc, int x, int y, int cx, int cy);

// The pixels of the part (x, y, cx, cy) whose colour is not key, in
// coordinates of the part.
bool CreateKeyRegion(const CImage& image, CRgn& region, int x, int y, int cx, int cy, COLORREF key);

} // namespace BitImageDraw
