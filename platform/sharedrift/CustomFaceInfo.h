#pragma once
// A custom face: its size in bytes (0 when there is none, else 9220) and
// 48 x 48 pixels of 32 bits, rows from the top.

#include "platform/win32/WinTypes.h"

constexpr int CUSTOM_FACE_WIDTH = 48;
constexpr int CUSTOM_FACE_HEIGHT = 48;

struct tagCustomFaceInfo {
  DWORD dwDataSize;
  DWORD dwCustomFace[CUSTOM_FACE_WIDTH * CUSTOM_FACE_HEIGHT];
};

static_assert(sizeof(tagCustomFaceInfo) == 9220);
