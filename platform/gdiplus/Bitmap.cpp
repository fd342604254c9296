/*
 * Makes pictures from a size, a file or memory and gives access to single pixels of the active
 * frame. Failures are kept as a status on the object, and a bitmap without a picture answers pixel
 * calls with InvalidParameter.
 */
#include "platform/gdiplus/Bitmap.h"

#include "platform/gdiplus/Picture.h"
#include "platform/gdiplus/PictureDecoder.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/WinGdi.h"

namespace Gdiplus {

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  // The product is taken in 64 bits, since 65536 by 65536 would overflow an int and slip under the
  // limit.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > PictureDecoder::kMaxPixels) {
    Remember(InvalidParameter);
    return;
  }
  m_picture = std::make_unique<Picture>();
  m_picture->width = width;
  m_picture->height = height;
  m_picture->hasAlpha = format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
  // Formats with alpha start fully transparent, the others opaque black.
  m_picture->frames.push_back(PictureFrame{Surface(width, height, m_picture->hasAlpha ? 0 : 0xFF000000), 0});
}

Bitmap::Bitmap(const WCHAR* filename, BOOL) { LoadFile(filename); }

Bitmap* Bitmap::FromMemory(const void* data, std::size_t size) {
  // The caller owns the object and gets one even when loading fails, so the status must be asked.
  auto* bitmap = new Bitmap();
  bitmap->Load(data, size);
  return bitmap;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) {
  const Surface* pixels = ActivePixels();
  if (!pixels || !color || !pixels->Contains(x, y))
    return Remember(InvalidParameter);
  *color = Color(pixels->At(x, y));
  return Remember(Ok);
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!m_picture || m_active >= m_picture->frames.size())
    return Remember(InvalidParameter);
  Surface& pixels = m_picture->frames[m_active].pixels;
  if (!pixels.Contains(x, y))
    return Remember(InvalidParameter);
  pixels.At(x, y) = color.GetValue();
  // Marks the premultiplied copy as stale; without this the next drawing would show the old pixel.
  m_picture->frames[m_active].premultipliedCurrent = false;
  if (color.GetA() != 255)
    m_picture->hasAlpha = true;
  return Remember(Ok);
}

} // namespace Gdiplus
