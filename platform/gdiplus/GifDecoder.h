#pragma once
// GIF frames composed onto the logical screen as a viewer shows them: each
// frame is the whole screen after drawing that image, and its disposal
// (restore to background: transparent; restore to previous) is applied
// before the next one.

#include <cstddef>

#include "platform/gdiplus/Picture.h"

class GifDecoder {
public:
  static bool Decode(const void* data, std::size_t size, Picture* out);
};
