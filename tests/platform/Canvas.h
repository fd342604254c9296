/*
 * Drawing through dc() and access through Pixel() and bits() reach the same memory, so a test can
 * draw one way and check the other. Pixel() and Color() count y from the top in both row orders,
 * while bits() exposes the rows as stored. The object owns its DC and bitmap, hence no copying.
 */
#pragma once
// Test helper: a memory DC holding a 32-bit DIB section (top-down unless
// asked for bottom-up) whose bits the test reads and writes directly.

#include "platform/win32/DibSection32.h"
#include "platform/win32/Surface.h"
#include "platform/win32/WinGdi.h"

class Canvas {
public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255), bool bottomUp = false)
      : m_width(width), m_height(height) {
    void* bits = nullptr;
    m_bitmap = CreateDibSection32(width, bottomUp ? height : -height, &bits);
    m_bits = static_cast<DWORD*>(bits);
    m_bottomUp = bottomUp;
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    Fill(fill);
  }
  ~Canvas() {
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return m_dc; }
  DWORD* bits() const { return m_bits; }
  DWORD& Pixel(int x, int y) const {
    // Bottom-up storage starts with the last row: at height 10, y 0 is row 9.
    int row = m_bottomUp ? m_height - 1 - y : y;
    return m_bits[row * m_width + x];
  }
  COLORREF Color(int x, int y) const { return ColorFromPixel(Pixel(x, y)); }
  void Fill(COLORREF color) const {
    for (int i = 0; i < m_width * m_height; ++i)
      m_bits[i] = PixelFromColor(color);
  }
  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        n += Color(x, y) == color;
    return n;
  }

private:
  int m_width;
  int m_height;
  bool m_bottomUp = false;
  HBITMAP m_bitmap = nullptr;
  DWORD* m_bits = nullptr;
  HDC m_dc = nullptr;
  HGDIOBJ m_old = nullptr;
};
