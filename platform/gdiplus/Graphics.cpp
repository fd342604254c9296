/*
 * Draws the active frame of an image onto a device context, scaled and blended by alpha. The short
 * DrawImage passes the full picture size to the long one, which cuts the source to the picture,
 * picks ready premultiplied pixels or makes recoloured ones, and hands them to the context's
 * blend. Each outcome is also kept as the last status.
 */
#include "platform/gdiplus/Graphics.h"

#include <algorithm>

#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/ImageAttributes.h"
#include "platform/gdiplus/Picture.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Surface.h"
#include "platform/win32/WinGdi.h"

namespace Gdiplus {

Graphics::Graphics(HDC dc) : m_dc(dc) {
  DWORD type = GetObjectType(dc);
  if (type != OBJ_DC && type != OBJ_MEMDC)
    Remember(InvalidParameter);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image)
    return Remember(InvalidParameter);
  // An image without a picture gives 0 here, and the long form then refuses it because it has no
  // pixels.
  INT width = INT(image->GetWidth());
  INT height = INT(image->GetHeight());
  return DrawImage(image, Rect(x, y, width, height), 0, 0, width, height, UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
                           Unit unit, const ImageAttributes* attributes, void*, void*) {
  // Checked again at each drawing, since the context may have been deleted after the constructor
  // ran.
  DWORD type = GetObjectType(m_dc);
  if (type != OBJ_DC && type != OBJ_MEMDC)
    return Remember(Win32Error);
  const Surface* pixels = image ? image->ActivePixels() : nullptr;
  if (!pixels || (unit != UnitPixel && unit != UnitWorld))
    return Remember(InvalidParameter);
  if (dest.Width <= 0 || dest.Height <= 0 || srcWidth <= 0 || srcHeight <= 0)
    return Remember(Ok);

  // Cut the source to the picture, moving the destination edges with it.
  int left = std::max(srcX, 0);
  int top = std::max(srcY, 0);
  int right = std::min(srcX + srcWidth, pixels->Width());
  int bottom = std::min(srcY + srcHeight, pixels->Height());
  if (left >= right || top >= bottom)
    return Remember(Ok);
  auto scale = [](int offset, int destSize, int srcSize) {
    // Multiplies in 64 bits before dividing. A source 10 wide starting at -2, drawn 20 wide at
    // 100, loses 2 columns, so its left edge moves to 100 + 2 * 20 / 10 = 104.
    return int(static_cast<long long>(offset) * destSize / srcSize);
  };
  int dx0 = dest.X + scale(left - srcX, dest.Width, srcWidth);
  int dy0 = dest.Y + scale(top - srcY, dest.Height, srcHeight);
  int dx1 = dest.X + scale(right - srcX, dest.Width, srcWidth);
  int dy1 = dest.Y + scale(bottom - srcY, dest.Height, srcHeight);
  // A sliver of the source can shrink to no pixels at all, which counts as success.
  if (dx0 >= dx1 || dy0 >= dy1)
    return Remember(Ok);

  // The picture keeps its premultiplied pixels; changed pixels are made
  // for this one drawing.
  RECT part{left, top, right, bottom};
  const Surface* source = image->ActivePremultipliedPixels();
  Surface changed;
  if (attributes && attributes->Changes()) {
    // Attributes work on the plain colours, so they are applied first and the result premultiplied
    // afterwards. The buffer covers just the cut part, which is why part then starts at 0, 0.
    changed.Resize(right - left, bottom - top);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        changed.At(x - left, y - top) = PremultipliedPixel(attributes->Apply(pixels->At(x, y)));
    source = &changed;
    part = RECT{0, 0, right - left, bottom - top};
  }
  DeviceContext* dc = DeviceContext::Find(m_dc);
  // A constant alpha of 255 leaves the blending to each pixel's own alpha, and AC_SRC_ALPHA
  // expects premultiplied colours.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  bool drawn = dc && dc->BlendPixels(RECT{dx0, dy0, dx1, dy1}, *source, part, blend);
  return Remember(drawn ? Ok : Win32Error);
}

} // namespace Gdiplus
