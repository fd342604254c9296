#include "platform/gdiplus/PngDecoder.h"

#include <png.h>

#include <cstring>

#include "platform/gdiplus/PictureDecoder.h"

bool PngDecoder::Decode(const void* data, std::size_t size, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    return false;
  if (image.width == 0 || image.height == 0 ||
      static_cast<long long>(image.width) * image.height > PictureDecoder::kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  PictureFrame frame;
  frame.pixels.Resize(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, frame.pixels.Data(), frame.pixels.Pitch(), nullptr)) {
    png_image_free(&image);
    return false;
  }
  Picture picture;
  picture.format = PictureFormat::Png;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.hasAlpha = hasAlpha;
  picture.frames.push_back(std::move(frame));
  *out = std::move(picture);
  return true;
}
