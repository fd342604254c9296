#pragma once
// Decodes BMP, PNG, GIF and JPEG data, told apart by their signatures.
// Bad, truncated or oversized data is a failure, never a crash.

#include <cstddef>

#include "platform/gdiplus/Picture.h"

class PictureDecoder {
public:
  static constexpr long long kMaxPixels = 1LL << 26;
  static bool Decode(const void* data, std::size_t size, Picture* out);
  static bool DecodeFile(const char* path, Picture* out);
};
