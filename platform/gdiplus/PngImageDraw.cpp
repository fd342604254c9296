/*
 * Loads pictures, answers for their size and draws them through GDI+. Both loaders pass through
 * KeepIfOk, so a caller gets either a decoded picture, which it must delete, or null. Draw and
 * DrawAlpha share DrawWith and differ only in the attributes they hand it.
 */
#include "platform/gdiplus/PngImageDraw.h"

#include "platform/mfc/CDC.h"
#include "platform/win32/WinResource.h"

namespace PngImageDraw {

namespace {

// Takes ownership: a failed image is deleted here. The pointer must not be null, as its status is
// read at once.
Gdiplus::Image* KeepIfOk(Gdiplus::Image* image) {
  if (image->GetLastStatus() == Gdiplus::Ok)
    return image;
  delete image;
  return nullptr;
}

bool DrawWith(Gdiplus::Image* image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
              int cySrc, const Gdiplus::ImageAttributes* attributes) {
  if (!image)
    return false;
  Gdiplus::Graphics graphics(dc ? dc->GetSafeHdc() : nullptr);
  return graphics.DrawImage(image, Gdiplus::Rect(x, y, cx, cy), xSrc, ySrc, cxSrc, cySrc, Gdiplus::UnitPixel,
                            attributes) == Gdiplus::Ok;
}

} // namespace

Gdiplus::Image* LoadFile(LPCWSTR path) {
  if (!path)
    return nullptr;
  return KeepIfOk(Gdiplus::Image::FromFile(path));
}

Gdiplus::Image* LoadResource(HINSTANCE module, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, u"PNG");
  if (!found)
    return nullptr;
  HGLOBAL data = ::LoadResource(module, found);
  return KeepIfOk(Gdiplus::Image::FromMemory(LockResource(data), SizeofResource(module, found)));
}

// The null test comes first, so Width and Height accept a null image and give 0.
bool IsNull(Gdiplus::Image* image) { return !image || image->GetLastStatus() != Gdiplus::Ok; }

int Width(Gdiplus::Image* image) { return IsNull(image) ? 0 : int(image->GetWidth()); }

int Height(Gdiplus::Image* image) { return IsNull(image) ? 0 : int(image->GetHeight()); }

bool Draw(Gdiplus::Image* image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc) {
  return DrawWith(image, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, nullptr);
}

bool DrawAlpha(Gdiplus::Image* image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
               int cySrc, BYTE alpha) {
  Gdiplus::ColorMatrix matrix{};
  for (int i = 0; i < 5; ++i)
    matrix.m[i][i] = 1.0f;
  // Row 3, column 3 scales alpha alone; the other ones on the diagonal keep the colours. With
  // alpha 128, a pixel alpha of 200 becomes 200 * 128 / 255, rounded to 100.
  matrix.m[3][3] = float(alpha) / 255.0f;
  Gdiplus::ImageAttributes attributes;
  attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
  return DrawWith(image, dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, &attributes);
}

} // namespace PngImageDraw
