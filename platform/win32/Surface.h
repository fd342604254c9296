#pragma once
// A 32-bit picture in memory: rows from the top, each pixel one DWORD laid
// out as B, G, R, A bytes (0xAARRGGBB when read as a DWORD). Top-level
// windows, memory bitmaps and DIB sections all draw into one of these.

#include "platform/win32/PixelMemory.h"
#include "platform/win32/WinTypes.h"

class Surface {
public:
  Surface() = default;
  Surface(int width, int height, DWORD fill = 0) { Resize(width, height, fill); }

  void Resize(int width, int height, DWORD fill = 0) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill);
  }

  // Gives the pixel memory back; the surface is then empty.
  void Release() {
    m_width = m_height = 0;
    PixelBuffer().swap(m_pixels);
  }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Pitch() const { return m_width * 4; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  DWORD* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width); }
  const DWORD* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width); }
  DWORD& At(int x, int y) { return Row(y)[x]; }
  DWORD At(int x, int y) const { return Row(y)[x]; }
  DWORD* Data() { return m_pixels.data(); }
  const DWORD* Data() const { return m_pixels.data(); }

private:
  int m_width = 0;
  int m_height = 0;
  PixelBuffer m_pixels;
};

// COLORREF (0x00BBGGRR) to a surface pixel and back.
constexpr DWORD PixelFromColor(COLORREF color, BYTE alpha = 0xFF) {
  return (DWORD(alpha) << 24) | (DWORD(GetRValue(color)) << 16) | (DWORD(GetGValue(color)) << 8) | GetBValue(color);
}
constexpr COLORREF ColorFromPixel(DWORD pixel) {
  return RGB(BYTE((pixel >> 16) & 0xFF), BYTE((pixel >> 8) & 0xFF), BYTE(pixel & 0xFF));
}
