#pragma once
// Colours of the view controls (list, header, tree, rich edit, tooltip,
// scroll strip) beyond the shared ones of ControlTheme.h.

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ControlTheme.h"

namespace view_colors {
constexpr COLORREF kGridLine = RGB(223, 223, 223);
constexpr COLORREF kFocusFrame = RGB(100, 100, 100);
constexpr COLORREF kTreeLine = RGB(160, 160, 160);
constexpr COLORREF kScrollTrack = RGB(235, 235, 235);
constexpr COLORREF kScrollThumb = RGB(190, 190, 190);
constexpr COLORREF kTipFrame = RGB(118, 118, 118);
constexpr COLORREF kLink = RGB(0, 0, 238);
// A colour the caller set, or the fallback for CLR_DEFAULT and CLR_NONE.
constexpr COLORREF Resolve(COLORREF color, COLORREF fallback) {
  return color == CLR_DEFAULT || color == CLR_NONE ? fallback : color;
}
}  // namespace view_colors
