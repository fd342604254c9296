#pragma once
// A decoded picture: one or more whole frames of the picture's size, pixels
// B, G, R, A (not premultiplied) with rows from the top.

#include <vector>

#include "platform/win32/Surface.h"

enum class PictureFormat { Bmp, Png, Gif, Jpeg };

struct PictureFrame {
  Surface pixels;
  UINT delay = 0; // hundredths of a second (GIF)
};

struct Picture {
  PictureFormat format = PictureFormat::Bmp;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  UINT loopCount = 0; // GIF: 0 = forever
  std::vector<PictureFrame> frames;
};
