#pragma once
// The look shared by every standard control: colours of faces, borders,
// text, selection and disabled parts, and the default GUI font. Controls of
// both halves of the control set include this, so they match.

#include "platform/win32/WinGdi.h"

namespace ControlTheme {

// Faces of buttons, dialogs, tabs and scroll bars.
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kFaceHot = RGB(229, 241, 251);
constexpr COLORREF kFacePressed = RGB(204, 228, 247);
// Background of edits, lists and other text fields.
constexpr COLORREF kWindow = RGB(255, 255, 255);
// Outer borders, light and dark bevel edges.
constexpr COLORREF kBorder = RGB(122, 122, 122);
constexpr COLORREF kBorderFocus = RGB(0, 120, 215);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(160, 160, 160);
constexpr COLORREF kDarkShadow = RGB(105, 105, 105);
// Text on faces and fields; disabled text.
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kTextDisabled = RGB(131, 131, 131);
// Selected items and text; the text on a selection.
constexpr COLORREF kHighlight = RGB(0, 120, 215);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
// A selection in a window without focus.
constexpr COLORREF kHighlightInactive = RGB(204, 204, 204);
// Check marks, radio dots and arrows.
constexpr COLORREF kGlyph = RGB(32, 32, 32);
// Menu and tooltip backgrounds.
constexpr COLORREF kMenu = RGB(242, 242, 242);
constexpr COLORREF kInfo = RGB(255, 255, 225);

// The default GUI font: face and cell height in pixels (negative, as a
// LOGFONT character height).
inline constexpr char16_t kFontFace[] = u"宋体";
constexpr LONG kFontHeight = -12;

// The default GUI font (the stock DEFAULT_GUI_FONT); never delete it.
inline HFONT DefaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Width in pixels of a standard vertical scroll bar and height of a
// horizontal one.
constexpr int kScrollBarSize = 17;

// Room a header cell keeps on each side of its heading.
constexpr int kHeaderTextMargin = 5;

} // namespace ControlTheme
