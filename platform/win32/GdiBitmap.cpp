/*
 * Creates pixel blocks of a checked size and describes them to drawing code and API callers. View
 * hides the row order behind a pointer to the top row and a signed stride, while the descriptions
 * report the memory as it lies.
 */
#include "platform/win32/GdiBitmap.h"

namespace {
constexpr long long kMaxPixels = 1LL << 26; // 64 M pixels, 256 MB
}

std::shared_ptr<GdiBitmap> GdiBitmap::Make(int width, int height, bool monochrome, bool bottomUp, bool dib) {
  // The product is widened first; as an int, 65536 by 65536 would overflow.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels)
    return nullptr;
  return std::make_shared<GdiBitmap>(width, height, monochrome, bottomUp, dib);
}

GdiBitmap::GdiBitmap(int width, int height, bool monochrome, bool bottomUp, bool dib)
    : GdiObject(OBJ_BITMAP), m_width(width), m_height(height), m_monochrome(monochrome), m_bottomUp(bottomUp), m_dib(dib),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), monochrome ? kMonoBlack : 0) {}

PixelView GdiBitmap::View() {
  PixelView view;
  view.width = m_width;
  view.height = m_height;
  view.monochrome = m_monochrome;
  if (m_bottomUp) {
    // The top row is last in memory: in a 4 by 3 bitmap it starts at pixel 8, and a stride of -4
    // leads down.
    view.top = m_pixels.data() + static_cast<std::ptrdiff_t>(m_height - 1) * m_width;
    view.stride = -m_width;
  } else {
    view.top = m_pixels.data();
    view.stride = m_width;
  }
  return view;
}

BITMAP GdiBitmap::Describe() {
  BITMAP info{};
  info.bmWidth = m_width;
  info.bmHeight = m_height;
  // Monochrome pixels also occupy four bytes each.
  info.bmWidthBytes = m_width * 4;
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(BitsPerPixel());
  info.bmBits = m_dib ? Bits() : nullptr;
  return info;
}

DIBSECTION GdiBitmap::DescribeDib() {
  DIBSECTION info{};
  info.dsBm = Describe();
  info.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  info.dsBmih.biWidth = m_width;
  info.dsBmih.biHeight = m_bottomUp ? m_height : -m_height;
  info.dsBmih.biPlanes = 1;
  info.dsBmih.biBitCount = WORD(BitsPerPixel());
  info.dsBmih.biCompression = BI_RGB;
  info.dsBmih.biSizeImage = DWORD(m_width) * DWORD(m_height) * 4;
  return info;
}
