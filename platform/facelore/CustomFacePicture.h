#pragma once
// Custom pictures of 48 x 48 pixels of 32 bits (blue, green, red, fourth
// byte; rows from the top), as faces and logos travel.

#include "platform/win32/WinTypes.h"

class CDC;

constexpr int CUSTOM_PICTURE_SIZE = 48;
constexpr int CUSTOM_PICTURE_PIXELS = CUSTOM_PICTURE_SIZE * CUSTOM_PICTURE_SIZE;

namespace CustomFacePicture {

// Draws the picture at (x, y) stretched to cx x cy; grey draws it faded to
// grey. False for a null picture or device context.
bool Draw(CDC* dc, int x, int y, int cx, int cy, const DWORD* pixels, bool grey);

// The grey of one pixel, as the offline variants show it.
DWORD GreyPixel(DWORD pixel);

}  // namespace CustomFacePicture
