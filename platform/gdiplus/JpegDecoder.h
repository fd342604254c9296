/*
 * Turns JPEG bytes into a one-frame Picture, written only on success.
 */
#pragma once

#include <cstddef>

#include "platform/gdiplus/Picture.h"

class JpegDecoder {
public:
  static bool Decode(const void* data, std::size_t size, Picture* out);
};
