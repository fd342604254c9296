#pragma once
// A custom face as the wire carries it: 48 x 48 pixels of 32 bits, rows from
// the top; where it travels with its size, a DWORD size comes first.

#include <cstddef>

constexpr std::size_t LEN_CUSTOM_FACE_PIXELS = 48 * 48;
constexpr std::size_t LEN_CUSTOM_FACE_BLOCK = 4 + 4 * LEN_CUSTOM_FACE_PIXELS;

static_assert(LEN_CUSTOM_FACE_BLOCK == 9220);
