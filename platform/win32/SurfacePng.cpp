/*
 * Converts between Surface pixels and PNG data through libpng. Both writers go through WritePart,
 * which reorders one row at a time and streams it to a file. The reader uses libpng's simplified
 * API instead and decodes straight into a new Surface, which replaces the caller's only on
 * success.
 */
#include "platform/win32/SurfacePng.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win32/WindowManager.h"

namespace {

// The part is half-open, in surface coordinates, and must lie inside the surface, because Row and
// the column offset are not range-checked.
bool WritePart(const Surface& surface, const RECT& part, bool opaque, const std::string& path) {
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  if (width <= 0 || height <= 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump back from libpng does not bypass its construction and it is
  // still freed on return.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
  // A libpng error in any call below jumps back here, so every write failure ends in this cleanup
  // and returns false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = part.top; y < part.bottom; ++y) {
    const DWORD* source = surface.Row(y) + part.left;
    for (int x = 0; x < width; ++x) {
      // The pixel 0x80112233 becomes the bytes 11 22 33 80, or 11 22 33 FF when opaque.
      const DWORD p = source[x];
      png_byte* out = &row[static_cast<std::size_t>(x) * 4];
      out[0] = static_cast<png_byte>((p >> 16) & 0xFF);
      out[1] = static_cast<png_byte>((p >> 8) & 0xFF);
      out[2] = static_cast<png_byte>(p & 0xFF);
      out[3] = opaque ? 0xFF : static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the file only now, and the result of the closing fclose is
  // lost in the unique_ptr.
  return std::fflush(file.get()) == 0;
}

}  // namespace

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
  return WritePart(surface, RECT{0, 0, surface.Width(), surface.Height()}, false, path);
}

bool WriteWindowPng(HWND hwnd, const std::string& path) {
  WindowManager& wm = WindowManager::Instance();
  Window* w = wm.Get(hwnd);
  if (!w) return false;
  Window* top = wm.TopLevelOf(w);
  return WritePart(*top->surface, wm.VisibleRectInTop(w), true, path);
}

bool ReadSurfacePng(const void* data, std::size_t size, long long maxPixels, Surface* out, bool* hasAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  // Checked before any pixel memory is allocated, and multiplied as long long so that large
  // dimensions do not wrap in 32 bits.
  if (image.width == 0 || image.height == 0 || static_cast<long long>(image.width) * image.height > maxPixels) {
    png_image_free(&image);
    return false;
  }
  if (hasAlpha) *hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // This makes libpng convert whatever the file holds to the byte order of Surface. It overwrites
  // the file's own format, so hasAlpha has to be read first.
  image.format = PNG_FORMAT_BGRA;
  Surface pixels(int(image.width), int(image.height));
  if (!png_image_finish_read(&image, nullptr, pixels.Data(), pixels.Pitch(), nullptr)) {
    png_image_free(&image);
    return false;
  }
  *out = std::move(pixels);
  return true;
}
