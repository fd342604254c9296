#pragma once
// Pixel work on views done by pixman: fills, copies and alpha blends, scaled
// with nearest-pixel sampling. Raster operations and colour keys have no
// pixman operator and stay with the device context's own loop.

#include "platform/win32/PixelView.h"
#include "platform/win32/WinGdi.h"

namespace PixelCompositor {

// Sets every pixel of part (view coordinates, inside the view) to pixel.
void Fill(const PixelView& view, const RECT& part, DWORD pixel);

// Where the source of a blit lies and how it maps onto the target: the
// source rectangle (its view's coordinates) is scaled onto target.
struct Mapping {
  PixelView source;
  RECT sourceRect{0, 0, 0, 0};
  RECT target{0, 0, 0, 0};
};

// Copies the mapped source onto part (a piece of the target inside the
// destination view); pixels are sampled at their centres.
void Copy(const PixelView& dest, const RECT& part, const Mapping& mapping);

// Blends the mapped source over part as AlphaBlend does: premultiplied source
// when AC_SRC_ALPHA is set, else the constant opacity alone.
void Blend(const PixelView& dest, const RECT& part, const Mapping& mapping, const BLENDFUNCTION& blend);

} // namespace PixelCompositor
