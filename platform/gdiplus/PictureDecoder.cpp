/*
 * Chooses a decoder by the first bytes of the data, and wraps BMP pixels in a one-frame Picture
 * itself. A matched signature is final: if that decoder fails, no other is tried. DecodeFile reads
 * the whole file and goes the same way.
 */
#include "platform/gdiplus/PictureDecoder.h"

#include <cstring>
#include <string>

#include "platform/gdiplus/GifDecoder.h"
#include "platform/gdiplus/JpegDecoder.h"
#include "platform/gdiplus/PngDecoder.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/BmpFile.h"

bool PictureDecoder::Decode(const void* data, std::size_t size, Picture* out) {
  // Four bytes cover the JPEG and BMP tests below; the longer PNG and GIF signatures check the
  // size again.
  if (!data || !out || size < 4)
    return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
    return PngDecoder::Decode(data, size, out);
  if (size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0))
    return GifDecoder::Decode(data, size, out);
  if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return JpegDecoder::Decode(data, size, out);
  if (bytes[0] == 'B' && bytes[1] == 'M') {
    // Built locally, so a failed BMP decode leaves *out as it was.
    Picture picture;
    picture.format = PictureFormat::Bmp;
    PictureFrame frame;
    if (!BmpFile::Decode(data, size, &frame.pixels, &picture.hasAlpha))
      return false;
    picture.width = frame.pixels.Width();
    picture.height = frame.pixels.Height();
    picture.frames.push_back(std::move(frame));
    *out = std::move(picture);
    return true;
  }
  return false;
}

bool PictureDecoder::DecodeFile(const char* path, Picture* out) {
  std::string bytes;
  if (!path || !ReadWholeFile(path, bytes))
    return false;
  return Decode(bytes.data(), bytes.size(), out);
}
