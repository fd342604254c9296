/*
 * Decodes a GIF held in memory into full-screen frames using giflib. The library reads through
 * ReadMemory and takes in the whole file, after which Decode draws the images one after another
 * onto a single canvas. A copy of the canvas becomes each frame, and the image's disposal then
 * prepares the canvas for the next. The result is built in a local picture and handed over at the
 * end, so a failure leaves the caller's picture untouched.
 */
#include "platform/gdiplus/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gdiplus/PictureDecoder.h"

namespace {

struct MemoryInput {
  const unsigned char* data;
  std::size_t size;
  std::size_t at;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  std::size_t left = input->size - input->at;
  // Near the end fewer bytes are returned than asked for, which tells giflib that the data ran
  // out. The position never passes the size, so the subtraction above cannot wrap.
  std::size_t n = std::min(left, static_cast<std::size_t>(count < 0 ? 0 : count));
  std::memcpy(buffer, input->data + input->at, n);
  input->at += n;
  return int(n);
}

// The loop count of a NETSCAPE2.0 application extension among blocks.
std::optional<UINT> LoopIn(const ExtensionBlock* blocks, int count) {
  // Stops one short of the end, because the loop count is in the block after the one holding the
  // name.
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& block = blocks[i];
    const ExtensionBlock& next = blocks[i + 1];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount >= 3)
      return UINT(next.Bytes[1]) | (UINT(next.Bytes[2]) << 8);
  }
  return std::nullopt;
}

// 0 (forever) when the file names no loop count.
UINT LoopCount(const GifFileType* gif) {
  // Blocks held by the file itself are searched first, then those of each image in order, and the
  // first count found wins.
  if (auto loops = LoopIn(gif->ExtensionBlocks, gif->ExtensionBlockCount))
    return *loops;
  for (int f = 0; f < gif->ImageCount; ++f)
    if (auto loops = LoopIn(gif->SavedImages[f].ExtensionBlocks, gif->SavedImages[f].ExtensionBlockCount))
      return *loops;
  return 0;
}

} // namespace

bool GifDecoder::Decode(const void* data, std::size_t size, Picture* out) {
  MemoryInput input{static_cast<const unsigned char*>(data), size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadMemory, &error);
  if (!gif)
    return false;
  // The screen size is checked before a canvas is allocated, with the product in 64 bits so that
  // large sides cannot overflow.
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SWidth > 0 && gif->SHeight > 0 &&
            static_cast<long long>(gif->SWidth) * gif->SHeight <= PictureDecoder::kMaxPixels;
  Picture picture;
  if (ok) {
    picture.format = PictureFormat::Gif;
    picture.width = gif->SWidth;
    picture.height = gif->SHeight;
    picture.hasAlpha = true;
    picture.loopCount = LoopCount(gif);
    Surface canvas(picture.width, picture.height, 0);
    for (int f = 0; f < gif->ImageCount && ok; ++f) {
      const SavedImage& image = gif->SavedImages[f];
      const GifImageDesc& desc = image.ImageDesc;
      // An image's own colour table takes the place of the shared one.
      const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
      GraphicsControlBlock control{};
      // An image without a control block keeps these values: no delay, no disposal and no
      // transparent index. Left at zero, colour 0 would count as transparent.
      control.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, f, &control);
      // One image without colours, pixels or a real size makes the whole decode fail.
      if (!colors || !image.RasterBits || desc.Width <= 0 || desc.Height <= 0) {
        ok = false;
        break;
      }
      // The copy must be taken before this image is drawn, as it is what the canvas returns to
      // afterwards.
      Surface before;
      if (control.DisposalMode == DISPOSE_PREVIOUS)
        before = canvas;
      for (int y = 0; y < desc.Height; ++y) {
        int cy = desc.Top + y;
        // An image may reach past the screen; those rows and columns are skipped.
        if (cy < 0 || cy >= picture.height)
          continue;
        for (int x = 0; x < desc.Width; ++x) {
          int cx = desc.Left + x;
          if (cx < 0 || cx >= picture.width)
            continue;
          int index = image.RasterBits[std::size_t(y) * std::size_t(desc.Width) + std::size_t(x)];
          // Transparent pixels and indexes outside the colour table leave what earlier images
          // drew.
          if (index == control.TransparentColor || index >= colors->ColorCount)
            continue;
          const GifColorType& c = colors->Colors[index];
          canvas.At(cx, cy) = 0xFF000000 | (DWORD(c.Red) << 16) | (DWORD(c.Green) << 8) | c.Blue;
        }
      }
      // Stored after drawing but before disposal, so the frame still contains this image.
      picture.frames.push_back(PictureFrame{canvas, UINT(std::max(control.DelayTime, 0))});
      if (control.DisposalMode == DISPOSE_BACKGROUND) {
        // The image's area is cut to the screen before clearing: Left -5 with Width 20 clears
        // columns 0 to 14.
        for (int y = std::max(0, desc.Top); y < std::min(picture.height, desc.Top + desc.Height); ++y)
          for (int x = std::max(0, desc.Left); x < std::min(picture.width, desc.Left + desc.Width); ++x)
            canvas.At(x, y) = 0;
      } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
        canvas = std::move(before);
      }
    }
  }
  // Reached on success and failure alike; the frames own their pixels and do not need the file any
  // more.
  DGifCloseFile(gif, &error);
  if (!ok)
    return false;
  *out = std::move(picture);
  return true;
}
