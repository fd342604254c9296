#pragma once
// A window onto 32-bit pixels owned elsewhere: a surface, a bitmap's bits
// top-down, or a bottom-up DIB section (negative stride). Drawing code works
// on views only, so it does not care how the rows lie in memory.

#include <cstddef>

#include "platform/win32/Surface.h"
#include "platform/win32/WinTypes.h"

struct PixelView {
  DWORD* top = nullptr;      // first pixel of the top row
  std::ptrdiff_t stride = 0; // DWORDs from one row to the next one down
  int width = 0;
  int height = 0;
  bool monochrome = false;   // pixels are only 0xFF000000 or 0xFFFFFFFF

  static PixelView Of(Surface& surface) {
    return PixelView{surface.Data(), surface.Width(), surface.Width(), surface.Height(), false};
  }
  bool Empty() const { return top == nullptr || width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  DWORD* Row(int y) const { return top + stride * y; }
  DWORD& At(int x, int y) const { return Row(y)[x]; }
};

constexpr DWORD kMonoBlack = 0xFF000000;
constexpr DWORD kMonoWhite = 0xFFFFFFFF;

// The pixel that a colour becomes on a view: itself, or black or white.
constexpr DWORD StoredPixel(const PixelView& view, COLORREF color) {
  if (!view.monochrome)
    return PixelFromColor(color);
  return (int(GetRValue(color)) + GetGValue(color) + GetBValue(color)) >= 384 ? kMonoWhite : kMonoBlack;
}
