#pragma once
// How DrawImage changes pixels: a 5 x 5 colour matrix on (r, g, b, a, 1)
// in 0..1, and a colour key range whose pixels become transparent.

#include <optional>
#include <utility>

#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

class ImageAttributes {
public:
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault);
  Status SetColorKey(const Color& low, const Color& high, ColorAdjustType type = ColorAdjustTypeDefault);

  // One pixel (B, G, R, A, not premultiplied) as drawing changes it.
  DWORD Apply(DWORD pixel) const;
  bool Changes() const { return m_matrix.has_value() || m_key.has_value(); }

private:
  std::optional<ColorMatrix> m_matrix;
  std::optional<std::pair<Color, Color>> m_key;
};

} // namespace Gdiplus
