/*
 * Describes an uncompressed 32-bit bitmap and creates it with memory for its pixels; the caller
 * owns the handle.
 */
#include "platform/win32/DibSection32.h"

HBITMAP CreateDibSection32(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // DIB_RGB_COLORS takes no palette from a DC, so a null one will do.
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}
