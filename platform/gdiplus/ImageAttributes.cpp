/*
 * Records an optional colour matrix and key range, then applies them to one pixel at a time.
 * Setting either again replaces the earlier value. Apply tests the key first, so a keyed pixel
 * skips the matrix.
 */
#include "platform/gdiplus/ImageAttributes.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags, ColorAdjustType) {
  if (!matrix)
    return InvalidParameter;
  m_matrix = *matrix;
  return Ok;
}

Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType) {
  m_key = std::make_pair(low, high);
  return Ok;
}

DWORD ImageAttributes::Apply(DWORD pixel) const {
  BYTE b = BYTE(pixel);
  BYTE g = BYTE(pixel >> 8);
  BYTE r = BYTE(pixel >> 16);
  BYTE a = BYTE(pixel >> 24);
  if (m_key) {
    const Color& low = m_key->first;
    const Color& high = m_key->second;
    // Both ends of the range count; alpha is not compared.
    if (r >= low.GetR() && r <= high.GetR() && g >= low.GetG() && g <= high.GetG() && b >= low.GetB() &&
        b <= high.GetB())
      return 0;
  }
  if (!m_matrix)
    return pixel;
  const REAL in[5] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f, 1.0f};
  BYTE out[4];
  for (int column = 0; column < 4; ++column) {
    REAL sum = 0;
    for (int row = 0; row < 5; ++row)
      sum += in[row] * m_matrix->m[row][column];
    // Clamping first keeps the rounded value within 0..255, so the cast cannot wrap: 0.5 gives
    // 127.5, stored as 128.
    out[column] = BYTE(std::lround(std::clamp(sum, 0.0f, 1.0f) * 255.0f));
  }
  return (DWORD(out[3]) << 24) | (DWORD(out[0]) << 16) | (DWORD(out[1]) << 8) | out[2];
}

} // namespace Gdiplus
