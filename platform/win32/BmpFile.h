#pragma once
// Reader of .bmp files: uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel,
// bit-field masks for 16 and 32, top-down or bottom-up. Every size and
// offset is checked against the data; a bad or short file is a failure.

#include <cstddef>

#include "platform/win32/Surface.h"

class BmpFile {
public:
  // out receives the picture with rows from the top; hasAlpha tells whether
  // the file had any non-zero alpha (else every alpha is 0xFF).
  static bool Decode(const void* data, std::size_t size, Surface* out, bool* hasAlpha);
};
