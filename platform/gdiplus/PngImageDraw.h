#pragma once
// Loading pictures and drawing them through GDI+ onto a device context,
// for the picture classes and the face controls.

#include "platform/gdiplus/GdiPlus.h"

class CDC;

namespace PngImageDraw {

// A decoded picture, or null when the file or resource of type "PNG" is
// missing or does not decode.
Gdiplus::Image* LoadFile(LPCWSTR path);
Gdiplus::Image* LoadResource(HINSTANCE module, LPCWSTR name);

// Reading the picture's last status resets it, as GDI+ does.
bool IsNull(Gdiplus::Image* image);
int Width(Gdiplus::Image* image);
int Height(Gdiplus::Image* image);

// The source rectangle into the destination rectangle, at opacity
// alpha / 255; true when GDI+ reports Ok.
bool Draw(Gdiplus::Image* image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc);
bool DrawAlpha(Gdiplus::Image* image, CDC* dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
               int cySrc, BYTE alpha);

} // namespace PngImageDraw
