// Picture loading and drawing: PNG, GIF frames, JPEG and BMP made in the
// test; damaged data; GDI+ drawing with attributes; ATL's CImage.

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/atl/CImage.h"
#include "platform/gdiplus/GdiPlus.h"
#include "platform/win32/WinResource.h"
#include "tests/platform/Canvas.h"

namespace {

using Bytes = std::vector<unsigned char>;

// COLORREF keeps red in the low byte (0x00BBGGRR), while the pictures here are written as
// 0xAARRGGBB. Red is therefore 0x000000FF when read from a canvas and 0xFFFF0000 when read from a
// bitmap, and the two kinds must not be compared directly.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// rgba: width * height pixels as 0xAARRGGBB.
Bytes EncodePng(int width, int height, const std::vector<DWORD>& argb) {
  // PNG_FORMAT_RGBA wants bytes in the order R, G, B, A. The shifts 16, 8, 0, 24 pick them from
  // 0xAARRGGBB, so 0x800000FF becomes 00 00 FF 80. Alpha stays straight, not multiplied into the
  // colours.
  std::vector<unsigned char> rgba;
  for (DWORD p : argb)
    for (int shift : {16, 8, 0, 24})
      rgba.push_back(static_cast<unsigned char>(p >> shift));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out how many bytes are needed and puts that in size; the
  // second call then writes into a buffer of that length. The row stride of 0 means tightly packed
  // rows.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  // The writing call sets size to the bytes it really used, so the vector is cut to that and
  // carries no stray tail.
  out.resize(size);
  return out;
}

// Makes a picture of a single colour. JPEG is lossy, and a flat area keeps the decoded colour
// close enough to compare within a small tolerance.
Bytes EncodeJpeg(int width, int height, BYTE r, BYTE g, BYTE b) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error, so a failure here is not
  // returned to the caller.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from null and 0 makes libjpeg allocate the output itself and enlarge it as needed.
  // Both variables must outlive the compression, because the library stores the final pointer and
  // length through these addresses.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so the colour space is set before this call, and the
  // quality after it, since the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int x = 0; x < width; ++x)
    row.insert(row.end(), {r, g, b});
  // The library advances next_scanline as it accepts rows. One row buffer serves for the whole
  // picture because its rows are identical.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the last bytes and settles buffer and size, so the copy below has to come
  // after it. Destroying the compressor does not release the memory destination's buffer; that is
  // left to the caller, hence the separate free.
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// One GIF image placed at (left, top) on the shared screen, which may be smaller than that screen.
// The delay is in hundredths of a second, and disposal says what happens to the frame's area
// before the next frame is drawn.
struct GifFrame {
  int left, top, width, height;
  int delay;
  int disposal;
  std::vector<GifByteType> indices; // width * height
};

// Output callback for giflib. UserData is the pointer handed to EGifOpen, here the Bytes being
// filled; returning less than count would tell giflib that the write failed.
int WriteBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

// Palette: 0 red, 1 blue, 2 green, 3 white; index 3 is transparent.
Bytes EncodeGif(int width, int height, const std::vector<GifFrame>& frames, int loops) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
  // Asks for the 89a signature, the GIF version that defines the extension blocks written below.
  EGifSetGifVersion(gif, true);
  GifColorType colors[4] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
  // The number of colours in a GIF colour map must be a power of two; four colours need 2 bits for
  // an index. The screen descriptor takes its own copy of the map, so this one is freed separately
  // at the end.
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifPutScreenDesc(gif, width, height, 2, 0, map);
  unsigned char netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // The loop block holds the sub-block id 1 and then a 16-bit count, low byte first. The high byte
  // is fixed at 0, so loops must lie between 0 and 255.
  unsigned char loopBlock[] = {1, static_cast<unsigned char>(loops), 0};
  EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
  EGifPutExtensionBlock(gif, 11, netscape);
  EGifPutExtensionBlock(gif, 3, loopBlock);
  EGifPutExtensionTrailer(gif);
  for (const GifFrame& frame : frames) {
    // A graphics control block applies to the image that follows it, so it has to be written
    // before that image's descriptor.
    GraphicsControlBlock control{};
    control.DisposalMode = frame.disposal;
    control.DelayTime = frame.delay;
    control.TransparentColor = 3;
    GifByteType extension[4];
    size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr);
    // EGifPutLine takes a non-const pointer and may alter the pixels while packing them, so it
    // works on a copy. Lines go out from top to bottom because the image is not interlaced.
    std::vector<GifByteType> indices = frame.indices;
    for (int y = 0; y < frame.height; ++y)
      EGifPutLine(gif, indices.data() + y * frame.width, frame.width);
  }
  // Closing writes the trailer byte through WriteBytes and frees gif. It must happen before out is
  // returned, or the file would lack its end.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Both helpers write the low byte first, as BMP headers require: Put16 of 24 gives 18 00.
void Put16(Bytes& out, unsigned v) { out.insert(out.end(), {BYTE(v), BYTE(v >> 8)}); }
void Put32(Bytes& out, DWORD v) { out.insert(out.end(), {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}); }

// A bottom-up .bmp of bpp 8 (palette of the given colours), 24 or 32.
Bytes EncodeBmp(int width, int height, int bpp, const std::vector<DWORD>& argb, bool topDown = false) {
  // The palette lists each distinct colour once, in order of first appearance. The samples'
  // 0xFF102030, 0xFF405060, 0xFF102030 give two entries and the indices 0, 1, 0. More than 256
  // colours would not fit the one-byte index.
  std::vector<DWORD> palette;
  if (bpp == 8)
    for (DWORD p : argb)
      if (std::find(palette.begin(), palette.end(), p) == palette.end())
        palette.push_back(p);
  // BMP rows are padded to a multiple of 4 bytes. Two pixels at 24 bits are 48 bits: (48 + 31) /
  // 32 = 2 words, so 8 bytes, of which 6 are pixels and 2 padding.
  int stride = ((width * bpp + 31) / 32) * 4;
  // Pixels start after the 14-byte file header, the 40-byte info header and the palette. With two
  // palette colours that is 54 + 8 = 62.
  DWORD offset = 14 + 40 + DWORD(palette.size()) * 4;
  Bytes out{'B', 'M'};
  Put32(out, offset + DWORD(stride * height));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, DWORD(width));
  // A negative height in the header marks a picture whose first stored row is the top one.
  Put32(out, DWORD(topDown ? -height : height));
  Put16(out, 1);
  Put16(out, unsigned(bpp));
  Put32(out, 0);
  Put32(out, DWORD(stride * height));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, DWORD(palette.size()));
  Put32(out, 0);
  for (DWORD p : palette)
    Put32(out, p & 0xFFFFFF);
  for (int row = 0; row < height; ++row) {
    // argb is given top row first. For a bottom-up file of height 2, stored row 0 takes y = 1 and
    // stored row 1 takes y = 0.
    int y = topDown ? row : height - 1 - row;
    Bytes line;
    for (int x = 0; x < width; ++x) {
      DWORD p = argb[std::size_t(y * width + x)];
      if (bpp == 8)
        line.push_back(BYTE(std::find(palette.begin(), palette.end(), p) - palette.begin()));
      else if (bpp == 24)
        line.insert(line.end(), {BYTE(p), BYTE(p >> 8), BYTE(p >> 16)});
      else
        line.insert(line.end(), {BYTE(p), BYTE(p >> 8), BYTE(p >> 16), BYTE(p >> 24)});
    }
    line.resize(std::size_t(stride), 0);
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// GDI+ started for the test's lifetime.
class GdiplusTest : public ::testing::Test {
protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

  // A failed decode is still expected to give an object, whose status tells what went wrong, so
  // callers check GetLastStatus and not the pointer. Bitmaps held in locals are gone before
  // TearDown shuts GDI+ down.
  static std::unique_ptr<Gdiplus::Bitmap> Load(const Bytes& bytes) {
    return std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromMemory(bytes.data(), bytes.size()));
  }

private:
  ULONG_PTR m_token = 0;
};

// Red and green on top, blue and white below. The four differ, so a picture that comes out flipped
// or mirrored shows at once.
const std::vector<DWORD> kFourPixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// A picture to decode together with what must come out. topLeft is 0xAARRGGBB, and tolerance is
// the largest difference accepted in a single channel.
struct Sample {
  const char* name;
  Bytes bytes;
  int width;
  int height;
  DWORD topLeft;
  int tolerance;
};

// The JPEG colour 40, 120, 200 is 0xFF2878C8 in hex, and only that sample needs a tolerance. The
// 8-bit BMP is three pixels wide so that its rows need a padding byte, and the top-down one
// expects its alpha of 0x80 back unchanged.
std::vector<Sample> Samples() {
  return {
      {"png", EncodePng(2, 2, kFourPixels), 2, 2, 0xFFFF0000, 0},
      {"jpeg", EncodeJpeg(16, 8, 40, 120, 200), 16, 8, 0xFF2878C8, 4},
      {"gif", EncodeGif(2, 2, {{0, 0, 2, 2, 5, DISPOSAL_UNSPECIFIED, {0, 2, 1, 3}}}, 0), 2, 2, 0xFFFF0000, 0},
      {"bmp 24", EncodeBmp(2, 2, 24, kFourPixels), 2, 2, 0xFFFF0000, 0},
      {"bmp 8", EncodeBmp(3, 1, 8, {0xFF102030, 0xFF405060, 0xFF102030}), 3, 1, 0xFF102030, 0},
      {"bmp 32 top-down", EncodeBmp(2, 2, 32, {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}, true), 2, 2,
       0x80FF0000, 0},
  };
}

// Gives the largest difference among the four channels, not their sum: 0xFF2878C8 against
// 0xFF2A78C5 differs by 2 in red and 3 in blue, so the result is 3.
int Distance(DWORD a, DWORD b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24})
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

std::filesystem::path TempFile(const char* name, const Bytes& bytes) {
  // The process id keeps test runs going on at the same time out of each other's files. Within one
  // process the same name gives the same path, and the caller removes the file.
  auto path = std::filesystem::temp_directory_path() / (std::string("kestrimo-") + std::to_string(::getpid()) + name);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

std::u16string Wide(const std::filesystem::path& path) {
  std::u16string out;
  // Widens byte by byte without decoding, which suits ASCII paths. The cast through unsigned char
  // keeps a byte above 0x7F from being sign-extended.
  for (char c : path.string())
    out += char16_t(static_cast<unsigned char>(c));
  return out;
}

} // namespace

// A plain TEST, because the fixture would already have started GDI+. The same bytes are loaded
// before, during and after, so only the library's state can explain the different results.
TEST(Gdiplus, PicturesLoadOnlyWhileStarted) {
  Bytes png = EncodePng(2, 2, kFourPixels);
  std::unique_ptr<Gdiplus::Image> before(Gdiplus::Image::FromMemory(png.data(), png.size()));
  EXPECT_EQ(before->GetLastStatus(), Gdiplus::GdiplusNotInitialized);
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  std::unique_ptr<Gdiplus::Image> during(Gdiplus::Image::FromMemory(png.data(), png.size()));
  EXPECT_EQ(during->GetLastStatus(), Gdiplus::Ok);
  Gdiplus::GdiplusShutdown(token);
  std::unique_ptr<Gdiplus::Image> after(Gdiplus::Image::FromMemory(png.data(), png.size()));
  EXPECT_EQ(after->GetLastStatus(), Gdiplus::GdiplusNotInitialized);
}

TEST_F(GdiplusTest, EveryFormatDecodes) {
  for (const Sample& sample : Samples()) {
    auto bitmap = Load(sample.bytes);
    ASSERT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok) << sample.name;
    EXPECT_EQ(bitmap->GetWidth(), UINT(sample.width)) << sample.name;
    EXPECT_EQ(bitmap->GetHeight(), UINT(sample.height)) << sample.name;
    Gdiplus::Color color;
    ASSERT_EQ(bitmap->GetPixel(0, 0, &color), Gdiplus::Ok) << sample.name;
    EXPECT_LE(Distance(color.GetValue(), sample.topLeft), sample.tolerance)
        << sample.name << " got " << std::hex << color.GetValue();
  }
  // The loop looks at the top-left pixel alone; these two others catch swapped rows or columns,
  // since (1, 0) is green and (0, 1) would be blue.
  auto png = Load(EncodePng(2, 2, kFourPixels));
  Gdiplus::Color color;
  png->GetPixel(1, 1, &color);
  EXPECT_EQ(color.GetValue(), 0xFFFFFFFFu);
  png->GetPixel(1, 0, &color);
  EXPECT_EQ(color.GetValue(), 0xFF00FF00u);
}

TEST_F(GdiplusTest, DamagedDataFailsCleanly) {
  for (const Sample& sample : Samples()) {
    const Bytes& whole = sample.bytes;
    // Each entry is a true prefix of a valid file; the size - 1 bound keeps even a file of 20
    // bytes or fewer from being passed whole.
    std::vector<std::pair<std::string, Bytes>> damaged = {
        {"empty", {}},
        {"signature only", Bytes(whole.begin(), whole.begin() + 6)},
        {"first 20 bytes", Bytes(whole.begin(), whole.begin() + std::min<std::size_t>(20, whole.size() - 1))},
        {"half", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2))},
    };
    for (const auto& [what, bytes] : damaged) {
      auto bitmap = Load(bytes);
      EXPECT_NE(bitmap->GetLastStatus(), Gdiplus::Ok) << sample.name << ": " << what;
      EXPECT_EQ(bitmap->GetWidth(), 0u) << sample.name << ": " << what;
    }
  }
  Bytes garbage(300, 0x5A);
  EXPECT_EQ(Load(garbage)->GetLastStatus(), Gdiplus::UnknownImageFormat);
  Bytes bmp = EncodeBmp(2, 2, 24, kFourPixels);
  Bytes badBpp = bmp;
  // Byte 28 is the low byte of the bit count: 14 bytes of file header, then size, width and height
  // at 4 bytes each and planes at 2.
  badBpp[28] = 7;
  EXPECT_NE(Load(badBpp)->GetLastStatus(), Gdiplus::Ok) << "7 bits per pixel";
  Bytes farOffset = bmp;
  // Bytes 10 and 11 are the low half of the pixel offset. They become 0xFFF0, or 65520, in a file
  // of 70 bytes.
  farOffset[10] = 0xF0;
  farOffset[11] = 0xFF;
  EXPECT_NE(Load(farOffset)->GetLastStatus(), Gdiplus::Ok) << "pixels past the end";
  Bytes png = EncodePng(2, 2, kFourPixels);
  // XOR with 0xFF flips every bit, so the byte is sure to change whatever its value was.
  png[png.size() / 2] ^= 0xFF;
  EXPECT_NE(Load(png)->GetLastStatus(), Gdiplus::Ok) << "a changed byte breaks a checksum";
}

// Reading the status also resets it to Ok, so code that needs it twice must keep it. The order of
// the checks matters: it is the width query on the failed bitmap that sets InvalidParameter for
// the last read.
TEST_F(GdiplusTest, LastStatusIsReadOnce) {
  Bytes garbage(64, 0x11);
  auto bitmap = Load(garbage);
  EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::UnknownImageFormat);
  EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(bitmap->GetWidth(), 0u);
  EXPECT_EQ(bitmap->GetLastStatus(), Gdiplus::InvalidParameter);
}

TEST_F(GdiplusTest, GifFramesComposeWithDelaysAndDisposal) {
  // 0 red, 1 blue, 2 green, 3 transparent.
  std::vector<GifFrame> frames = {
      {0, 0, 4, 4, 10, DISPOSAL_UNSPECIFIED, std::vector<GifByteType>(16, 0)},
      {0, 0, 2, 2, 20, DISPOSE_PREVIOUS, {1, 1, 1, 1}},
      {3, 3, 1, 1, 30, DISPOSE_BACKGROUND, {2}},
      {1, 1, 2, 1, 40, DISPOSE_DO_NOT, {3, 1}},
  };
  // On a 4 by 4 screen, frame 0 paints all red. Frame 1 puts blue in the top-left 2 by 2 and is
  // then undone, frame 2 puts green at (3, 3) and is then cleared, and frame 3 covers (1, 1) and
  // (2, 1), with a transparent index on the first.
  auto gif = Load(EncodeGif(4, 4, frames, 5));
  ASSERT_EQ(gif->GetLastStatus(), Gdiplus::Ok);
  ASSERT_EQ(gif->GetFrameDimensionsCount(), 1u);
  GUID dimension{};
  gif->GetFrameDimensionsList(&dimension, 1);
  EXPECT_TRUE(dimension == Gdiplus::FrameDimensionTime);
  ASSERT_EQ(gif->GetFrameCount(&dimension), 4u);

  UINT size = gif->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
  ASSERT_GT(size, 0u);
  // The reported size covers the PropertyItem header and the values behind it, so the item lives
  // in a raw byte buffer and item->value points at the data.
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  ASSERT_EQ(gif->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item), Gdiplus::Ok);
  ASSERT_EQ(item->length, 4 * sizeof(LONG));
  const LONG expectedDelays[] = {10, 20, 30, 40};
  for (int i = 0; i < 4; ++i) {
    LONG delay = 0;
    std::memcpy(&delay, static_cast<BYTE*>(item->value) + i * sizeof(LONG), sizeof(LONG));
    EXPECT_EQ(delay, expectedDelays[i]) << i;
  }
  size = gif->GetPropertyItemSize(Gdiplus::PropertyTagLoopCount);
  // assign may move the buffer, so the item pointer is taken anew; the old one must not be used
  // after this.
  buffer.assign(size, 0);
  item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  ASSERT_EQ(gif->GetPropertyItem(Gdiplus::PropertyTagLoopCount, size, item), Gdiplus::Ok);
  SHORT loops = 0;
  // The loop count is a 16-bit value, unlike the delays, which are 32-bit.
  std::memcpy(&loops, item->value, sizeof(SHORT));
  EXPECT_EQ(loops, 5);

  struct Expect {
    UINT frame;
    int x, y;
    DWORD argb;
  };
  // Each row names a frame, a pixel and the colour of the composed picture there, not of the
  // frame's own small image. That is why frame 2 can be asked about (0, 0), which it does not
  // cover.
  const Expect expected[] = {
      {0, 0, 0, 0xFFFF0000}, {0, 3, 3, 0xFFFF0000},
      {1, 0, 0, 0xFF0000FF}, {1, 2, 2, 0xFFFF0000},
      {2, 0, 0, 0xFFFF0000}, // frame 1 restored to what was before it
      {2, 3, 3, 0xFF00FF00},
      {3, 3, 3, 0x00000000}, // frame 2 cleared to the background
      {3, 1, 1, 0xFFFF0000}, // a transparent index keeps the pixel below
      {3, 2, 1, 0xFF0000FF},
  };
  for (const Expect& e : expected) {
    ASSERT_EQ(gif->SelectActiveFrame(&dimension, e.frame), Gdiplus::Ok);
    Gdiplus::Color color;
    gif->GetPixel(e.x, e.y, &color);
    EXPECT_EQ(color.GetValue(), e.argb) << "frame " << e.frame << " at " << e.x << "," << e.y;
  }
  // Frames count from 0, so with four of them index 4 is the first one out of range.
  EXPECT_NE(gif->SelectActiveFrame(&dimension, 4), Gdiplus::Ok);
}

TEST_F(GdiplusTest, DrawImageBlendsScalesAndAppliesAttributes) {
  auto picture = Load(EncodePng(2, 1, {0xFFFF0000, 0x800000FF}));
  ASSERT_EQ(picture->GetLastStatus(), Gdiplus::Ok);
  {
    Canvas canvas(2, 1);
    Gdiplus::Graphics graphics(canvas.dc());
    ASSERT_EQ(graphics.DrawImage(picture.get(), 0, 0), Gdiplus::Ok);
    EXPECT_EQ(canvas.Color(0, 0), kRed);
    // Alpha 0x80 is 128/255, about 0.502. Over white, red is 255 * 0.498, about 127, while blue
    // gets its share from both layers and stays at 255.
    COLORREF half = canvas.Color(1, 0);
    EXPECT_NEAR(GetRValue(half), 127, 2);
    EXPECT_NEAR(GetBValue(half), 255, 1);
  }
  {
    Canvas canvas(4, 2);
    Gdiplus::Graphics graphics(canvas.dc());
    // The source rectangle is just the red pixel. All 8 target pixels must be pure red, so scaling
    // may not mix in the neighbour outside that rectangle.
    ASSERT_EQ(graphics.DrawImage(picture.get(), Gdiplus::Rect(0, 0, 4, 2), 0, 0, 1, 1, Gdiplus::UnitPixel), Gdiplus::Ok);
    EXPECT_EQ(canvas.Count(kRed), 8) << "one source pixel stretched over the whole";
  }
  {
    Canvas canvas(1, 1);
    Gdiplus::Graphics graphics(canvas.dc());
    // Ones on the diagonal leave colours as they are. Entry [3][3] scales alpha, so 0.5 makes
    // opaque red half-opaque, and green over white becomes about 127.
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
      matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = 0.5f;
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeBitmap);
    ASSERT_EQ(graphics.DrawImage(picture.get(), Gdiplus::Rect(0, 0, 1, 1), 0, 0, 1, 1, Gdiplus::UnitPixel, &attributes),
              Gdiplus::Ok);
    COLORREF got = canvas.Color(0, 0);
    EXPECT_EQ(GetRValue(got), 255);
    EXPECT_NEAR(GetGValue(got), 127, 2) << "half-opaque red over white";
  }
  {
    Canvas canvas(1, 1);
    Gdiplus::Graphics graphics(canvas.dc());
    Gdiplus::ImageAttributes attributes;
    // The key is a range from a low to a high colour; equal ends select exactly one colour.
    attributes.SetColorKey(Gdiplus::Color(255, 0, 0), Gdiplus::Color(255, 0, 0));
    graphics.DrawImage(picture.get(), Gdiplus::Rect(0, 0, 1, 1), 0, 0, 1, 1, Gdiplus::UnitPixel, &attributes);
    EXPECT_EQ(canvas.Color(0, 0), kWhite) << "the key colour is left out";
  }
  // Without a device context there is nothing to draw on, and the call must report that through
  // its status.
  Gdiplus::Graphics dead(nullptr);
  EXPECT_NE(dead.DrawImage(picture.get(), 0, 0), Gdiplus::Ok);
}

// Draws the same bitmap twice with a change in between, so pixels prepared for the first drawing
// must not be reused unchanged for the second.
TEST_F(GdiplusTest, DrawingAfterSetPixelShowsTheNewPixel) {
  Gdiplus::Bitmap bitmap(2, 1);
  bitmap.SetPixel(0, 0, Gdiplus::Color(255, 255, 0, 0));
  Canvas canvas(2, 1);
  Gdiplus::Graphics graphics(canvas.dc());
  ASSERT_EQ(graphics.DrawImage(&bitmap, 0, 0), Gdiplus::Ok);
  EXPECT_EQ(canvas.Color(0, 0), kRed);
  EXPECT_EQ(canvas.Color(1, 0), kWhite) << "a transparent pixel leaves the canvas";
  bitmap.SetPixel(1, 0, Gdiplus::Color(255, 0, 0, 255));
  ASSERT_EQ(graphics.DrawImage(&bitmap, 0, 0), Gdiplus::Ok);
  EXPECT_EQ(canvas.Color(1, 0), RGB(0, 0, 255)) << "the drawn pixels follow the change";
}

TEST_F(GdiplusTest, FilesLoadByPath) {
  auto path = TempFile("picture.png", EncodePng(2, 2, kFourPixels));
  std::u16string wide = Wide(path);
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(wide.c_str()));
  EXPECT_EQ(image->GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(image->GetWidth(), 2u);
  std::filesystem::remove(path);
  // The same path is used after the file's removal, so the missing file is the only difference
  // from the successful load.
  std::unique_ptr<Gdiplus::Image> missing(Gdiplus::Image::FromFile(wide.c_str()));
  EXPECT_EQ(missing->GetLastStatus(), Gdiplus::FileNotFound);
  // A folder is no picture file: a status, not an exception.
  const std::u16string folder = Wide(path.parent_path());
  std::unique_ptr<Gdiplus::Image> fromFolder;
  EXPECT_NO_THROW(fromFolder.reset(Gdiplus::Image::FromFile(folder.c_str())));
  ASSERT_NE(fromFolder, nullptr);
  EXPECT_EQ(fromFolder->GetLastStatus(), Gdiplus::FileNotFound);
  EXPECT_EQ(fromFolder->GetWidth(), 0u);
  // The constructor is a second way to open a path and must not throw either.
  EXPECT_NO_THROW(Gdiplus::Image(folder.c_str()));
}

// Where a picture file is expected, a folder or a pipe gives a failure from
// every reader: no exception, and no wait for a writer.
TEST_F(GdiplusTest, AFolderOrAPipeIsNoPictureFile) {
  // TempFile is called for its unique name; the empty file it creates is removed to make room for
  // a folder, and below for a pipe.
  const std::filesystem::path folder = TempFile("folder.bmp", {});
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  const std::filesystem::path pipe = TempFile("pipe.png", {});
  std::filesystem::remove(pipe);
  // Opening a pipe for reading normally blocks until a writer appears. A reader that does not
  // check the file type first would hang this test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {folder, pipe}) {
    SCOPED_TRACE(path.string());
    const std::u16string wide = Wide(path);
    CImage image;
    EXPECT_TRUE(FAILED(image.Load(wide.c_str())));
    EXPECT_TRUE(image.IsNull());
    EXPECT_EQ(LoadImageW(nullptr, wide.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageW(nullptr, wide.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    std::unique_ptr<Gdiplus::Image> picture(Gdiplus::Image::FromFile(wide.c_str()));
    EXPECT_EQ(picture->GetLastStatus(), Gdiplus::FileNotFound);
  }
  std::filesystem::remove(folder);
  std::filesystem::remove(pipe);
}

TEST(CImage, BottomUpByDefaultWithNegativePitch) {
  CImage image;
  EXPECT_TRUE(image.IsNull());
  ASSERT_TRUE(image.Create(4, 3, 32));
  EXPECT_EQ(image.GetBPP(), 32);
  // Four pixels of 4 bytes make 16 bytes a row. The pitch is negative because the top row lies
  // last in memory, so moving down the picture means moving to lower addresses.
  EXPECT_EQ(image.GetPitch(), -16);
  EXPECT_EQ(image.GetBits(), image.GetPixelAddress(0, 0));
  image.SetPixel(1, 2, kRed);
  // The pitch is in bytes and the pointer counts DWORDs: -16 / 4 = -4, so row 2 starts 8 DWORDs
  // before the top row.
  auto* row2 = static_cast<DWORD*>(image.GetBits()) + 2 * (image.GetPitch() / 4);
  EXPECT_EQ(ColorFromPixel(row2[1]), kRed);
  HDC dc = image.GetDC();
  EXPECT_EQ(GetPixel(dc, 1, 2), kRed) << "the DC sees the same rows";
  image.ReleaseDC();

  CImage topDown;
  ASSERT_TRUE(topDown.Create(4, -3, 32));
  EXPECT_EQ(topDown.GetPitch(), 16);
  // A zero width is refused, and the bitmap the object held before is gone as well.
  EXPECT_FALSE(topDown.Create(0, 3, 32));
  EXPECT_TRUE(topDown.IsNull());
}

// GetDC calls are counted, and each needs its own ReleaseDC. The handle is still a memory DC after
// the first release, and its type reads as 0, meaning no valid object, after the second.
TEST(CImage, DcIsSharedUntilTheLastRelease) {
  CImage image;
  image.Create(2, 2, 32);
  HDC first = image.GetDC();
  HDC second = image.GetDC();
  EXPECT_EQ(first, second);
  image.ReleaseDC();
  EXPECT_EQ(GetObjectType(first), OBJ_MEMDC);
  image.ReleaseDC();
  EXPECT_EQ(GetObjectType(first), 0u);
}

TEST(CImage, DrawCopiesKeysOrBlends) {
  struct Case {
    const char* what;
    bool alpha;
    COLORREF transparent;
    DWORD pixel;
    COLORREF expected;
  };
  // CLR_INVALID means no key colour. The pixels are 0xAARRGGBB, so 0xFF0000FF is blue; the
  // all-zero premultiplied pixel adds nothing and lets the red canvas show.
  const Case cases[] = {
      {"plain copy", false, CLR_INVALID, 0xFF0000FF, kBlue},
      {"key colour left out", false, kBlue, 0xFF0000FF, kRed},
      {"other colour kept", false, kBlue, 0xFF00FF00, RGB(0, 255, 0)},
      {"premultiplied alpha", true, CLR_INVALID, 0x00000000, kRed},
      {"opaque alpha", true, CLR_INVALID, 0xFF0000FF, kBlue},
  };
  for (const Case& c : cases) {
    CImage image;
    ASSERT_TRUE(image.Create(1, 1, 32, c.alpha ? CImage::createAlphaChannel : 0));
    *static_cast<DWORD*>(image.GetBits()) = c.pixel;
    image.SetTransparentColor(c.transparent);
    // The canvas is larger than the 1 by 1 image, so the pixel at (0, 0) shows whether drawing
    // stays within its target.
    Canvas canvas(3, 3, kRed);
    EXPECT_TRUE(image.Draw(canvas.dc(), 1, 1)) << c.what;
    EXPECT_EQ(canvas.Color(1, 1), c.expected) << c.what;
    EXPECT_EQ(canvas.Color(0, 0), kRed) << c.what;
  }
}

TEST(CImage, LoadsPicturesFromFiles) {
  auto path = TempFile("image.png", EncodePng(2, 2, {0xFFFF0000, 0x00000000, 0x80808080, 0xFF0000FF}));
  CImage image;
  ASSERT_EQ(image.Load(Wide(path).c_str()), S_OK);
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_TRUE(image.HasAlphaChannel());
  EXPECT_EQ(image.GetPixel(0, 0), kRed);
  // Pixel (0, 1) is the third in the list, 0x80808080. Each colour is multiplied by its alpha: 128
  // * 128 / 255 is about 64, or 0x40.
  EXPECT_EQ(*static_cast<DWORD*>(image.GetPixelAddress(0, 1)), 0x80404040u) << "kept premultiplied";
  std::filesystem::remove(path);

  // A correct PNG signature followed by two bytes gets past a check of the file type and fails
  // only in decoding.
  auto broken = TempFile("broken.png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  CImage bad;
  EXPECT_TRUE(FAILED(bad.Load(Wide(broken).c_str())));
  EXPECT_TRUE(bad.IsNull());
  std::filesystem::remove(broken);
  EXPECT_TRUE(FAILED(bad.Load(u"/nonexistent/picture.png")));
}
