#pragma once
// Drawing of pictures onto a device context, blended by their alpha.
// Scaling picks the nearest source pixel.

#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

class Image;
class ImageAttributes;

class Graphics {
public:
  // A null or dead HDC gives a Graphics whose calls fail.
  explicit Graphics(HDC dc);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                   const ImageAttributes* attributes = nullptr, void* abortCallback = nullptr,
                   void* callbackData = nullptr);

private:
  Status Remember(Status status) { return m_lastStatus = status; }

  HDC m_dc;
  Status m_lastStatus = Ok;
};

} // namespace Gdiplus
