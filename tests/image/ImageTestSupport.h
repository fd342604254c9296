#pragma once
// Test helpers: small generated images, a canvas to draw on as a CDC, and
// the expected colour of a constant-opacity mix.

#include <functional>

#include "platform/atl/CImage.h"
#include "platform/mfc/CDC.h"
#include "tests/platform/Canvas.h"

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGrey = RGB(90, 90, 90);

// A 24-bit image whose pixel (x, y) is color(x, y).
inline void PaintImage(ATL::CImage& image, int width, int height, const std::function<COLORREF(int, int)>& color) {
  image.Create(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, color(x, y));
}

// A pattern with key pixels scattered through it and distinct colours elsewhere.
inline COLORREF Pattern(int x, int y) {
  if ((x * 7 + y * 3) % 5 == 0)
    return kKey;
  return RGB(BYTE(20 + x * 9), BYTE(40 + y * 11), BYTE((x * y * 13) % 200));
}

// Distinct opaque colours without the key.
inline COLORREF Opaque(int x, int y) { return RGB(BYTE(200 - x * 20), BYTE(100 + y * 30), BYTE(30 + x * y * 5)); }

inline CDC* DcOf(const Canvas& canvas) { return CDC::FromHandle(canvas.dc()); }

// One channel of source over target at opacity alpha / 255.
inline int Mixed(int source, int target, int alpha) { return (source * alpha + target * (255 - alpha)) / 255; }
