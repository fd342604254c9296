/*
 * Wraps the pixels read by ReadSurfacePng in a one-frame Picture, passing on the shared pixel
 * limit; *out is assigned only after the read succeeds.
 */
#include "platform/gdiplus/PngDecoder.h"

#include "platform/gdiplus/PictureDecoder.h"
#include "platform/win32/SurfacePng.h"

bool PngDecoder::Decode(const void* data, std::size_t size, Picture* out) {
  PictureFrame frame;
  bool hasAlpha = false;
  if (!ReadSurfacePng(data, size, PictureDecoder::kMaxPixels, &frame.pixels, &hasAlpha))
    return false;
  Picture picture;
  picture.format = PictureFormat::Png;
  // The size is taken before the move below gives the pixels away.
  picture.width = frame.pixels.Width();
  picture.height = frame.pixels.Height();
  picture.hasAlpha = hasAlpha;
  picture.frames.push_back(std::move(frame));
  *out = std::move(picture);
  return true;
}
