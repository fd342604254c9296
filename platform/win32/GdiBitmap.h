#pragma once
// A bitmap object: 32-bit pixels, or a monochrome bitmap kept as black and
// white 32-bit pixels. A DIB section may lie bottom-up in memory, as the
// callers of its bits expect.

#include <memory>

#include "platform/win32/GdiObject.h"
#include "platform/win32/PixelMemory.h"
#include "platform/win32/PixelView.h"
#include "platform/win32/WinGdi.h"

class GdiBitmap : public GdiObject {
public:
  // Null when the size is not positive or too large.
  // A DIB section exposes its bits; other bitmaps keep them private.
  static std::shared_ptr<GdiBitmap> Make(int width, int height, bool monochrome, bool bottomUp, bool dib = false);

  GdiBitmap(int width, int height, bool monochrome, bool bottomUp, bool dib);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Monochrome() const { return m_monochrome; }
  bool BottomUp() const { return m_bottomUp; }
  bool IsDib() const { return m_dib; }
  int BitsPerPixel() const { return m_monochrome ? 1 : 32; }
  // Start of the memory block: the bottom row first when bottom-up.
  void* Bits() { return m_pixels.data(); }
  PixelView View();
  BITMAP Describe();
  DIBSECTION DescribeDib();

private:
  int m_width;
  int m_height;
  bool m_monochrome;
  bool m_bottomUp;
  bool m_dib;
  PixelBuffer m_pixels;
};
