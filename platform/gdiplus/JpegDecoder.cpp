/*
 * Decodes a JPEG through libjpeg into a single BGRA frame. A fatal library error reaches OnError,
 * which jumps back to the setjmp in Decode, where the library state and the surface are released.
 * The output is written only after the last library call.
 */
#include "platform/gdiplus/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/gdiplus/PictureDecoder.h"

namespace {

// manager must stay first: OnError casts the library's pointer to it back to the whole trap.
struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void OnMessage(j_common_ptr) {}

// Data that ends early is padded by the library with a warning; here it
// is a failure like any other damage.
void OnWarning(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    OnError(info);
}

} // namespace

// NOTE: nothing with a destructor lives between setjmp and a longjmp.
bool JpegDecoder::Decode(const void* data, std::size_t size, Picture* out) {
  jpeg_decompress_struct info;
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = OnError;
  trap.manager.output_message = OnMessage;
  trap.manager.emit_message = OnWarning;
  // A raw pointer, as the jump runs no destructors; it is not changed after setjmp, so the error
  // branch can still delete through it.
  Surface* pixels = new Surface;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    delete pixels;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  // Bounds the size the header claims before Resize takes memory for it; the long long product
  // avoids 32-bit overflow.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      static_cast<long long>(info.image_width) * info.image_height > PictureDecoder::kMaxPixels ||
      info.image_width == 0 || info.image_height == 0) {
    jpeg_destroy_decompress(&info);
    delete pixels;
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  pixels->Resize(int(info.output_width), int(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels->Row(int(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);

  // No library call follows, so objects with destructors may exist from here on.
  Picture picture;
  picture.format = PictureFormat::Jpeg;
  picture.width = pixels->Width();
  picture.height = pixels->Height();
  PictureFrame frame;
  frame.pixels = std::move(*pixels);
  delete pixels;
  picture.frames.push_back(std::move(frame));
  *out = std::move(picture);
  return true;
}
