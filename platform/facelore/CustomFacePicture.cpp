/*
 * Copies a picture into a temporary 32-bit bitmap and blits that to the target. Opacity and
 * greying are applied to the copy, so the caller's pixels stay as they are. No state is kept
 * between calls.
 */
#include "platform/facelore/CustomFacePicture.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/win32/DibSection32.h"
#include "platform/win32/WinGdi.h"

namespace CustomFacePicture {

DWORD GreyPixel(DWORD pixel) {
  const DWORD blue = pixel & 0xFF;
  const DWORD green = (pixel >> 8) & 0xFF;
  const DWORD red = (pixel >> 16) & 0xFF;
  // The weights add up to 100, so luma stays within 0 to 255. Black ends as grey 64, pure red has
  // luma 76 and ends as 109, and white ends as 217.
  const DWORD luma = (red * 30 + green * 59 + blue * 11) / 100;
  // Faded towards white so that an offline face reads as absent.
  const DWORD grey = std::min<DWORD>(255, luma * 6 / 10 + 64);
  return (pixel & 0xFF000000) | (grey << 16) | (grey << 8) | grey;
}

bool Draw(CDC* dc, int x, int y, int cx, int cy, const DWORD* pixels, bool grey) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr || pixels == nullptr || cx <= 0 || cy <= 0)
    return false;
  void* bits = nullptr;
  // The negative height makes the rows run from the top, as in the picture, so one index serves
  // both buffers.
  HBITMAP bitmap = CreateDibSection32(CUSTOM_PICTURE_SIZE, -CUSTOM_PICTURE_SIZE, &bits);
  if (bitmap == nullptr || bits == nullptr)
    return false;
  DWORD* out = static_cast<DWORD*>(bits);
  for (int i = 0; i < CUSTOM_PICTURE_PIXELS; ++i) {
    // The fourth byte is not an opacity here: the picture is always opaque.
    const DWORD pixel = pixels[i] | 0xFF000000;
    out[i] = grey ? GreyPixel(pixel) : pixel;
  }
  HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
  HGDIOBJ old = SelectObject(memory, bitmap);
  BOOL drawn = FALSE;
  if (cx == CUSTOM_PICTURE_SIZE && cy == CUSTOM_PICTURE_SIZE) {
    drawn = BitBlt(dc->GetSafeHdc(), x, y, cx, cy, memory, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
    drawn = StretchBlt(dc->GetSafeHdc(), x, y, cx, cy, memory, 0, 0, CUSTOM_PICTURE_SIZE, CUSTOM_PICTURE_SIZE,
                       SRCCOPY);
  }
  // A bitmap cannot be deleted while selected into a device context, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return drawn != FALSE;
}

}  // namespace CustomFacePicture
