#pragma once
// A picture whose pixels can be read and written, or made empty.

#include "platform/gdiplus/Image.h"

namespace Gdiplus {

class Bitmap : public Image {
public:
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);

  static Bitmap* FromMemory(const void* data, std::size_t size);

  Status GetPixel(INT x, INT y, Color* color);
  Status SetPixel(INT x, INT y, const Color& color);

private:
  Bitmap() = default;
};

} // namespace Gdiplus
