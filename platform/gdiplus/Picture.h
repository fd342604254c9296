#pragma once
// A decoded picture: one or more whole frames of the picture's size, pixels
// B, G, R, A (not premultiplied) with rows from the top.

#include <vector>

#include "platform/win32/Surface.h"

enum class PictureFormat { Bmp, Png, Gif, Jpeg };

struct PictureFrame {
  Surface pixels;
  UINT delay = 0; // hundredths of a second (GIF)
  // The pixels premultiplied by their alpha, made when the frame is first
  // drawn and again after its pixels change.
  Surface premultiplied;
  bool premultipliedCurrent = false;
};

// A pixel with its colour channels multiplied by its alpha, rounded.
constexpr DWORD PremultipliedPixel(DWORD pixel) {
  DWORD a = pixel >> 24;
  auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * a + 127) / 255 << shift; };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

struct Picture {
  PictureFormat format = PictureFormat::Bmp;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  UINT loopCount = 0; // GIF: 0 = forever
  std::vector<PictureFrame> frames;
};
