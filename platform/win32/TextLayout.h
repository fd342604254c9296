#pragma once
// Line layout of DrawText: prefix characters, line ends, word breaks,
// end ellipses and the lines an edit control would show. Widths come from a
// caller's measure of one character (a UTF-16 unit, or a surrogate pair),
// so the layout is the same for every font and testable without one.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

struct TextLine {
  std::u16string text;
  int width = 0;
};

class TextLayout {
public:
  using Measure = std::function<int(std::u16string_view character)>;

  // maxHeight <= 0 means no limit (as when only calculating the rectangle).
  static std::vector<TextLine> Lines(std::u16string_view text, UINT format, int width, int lineHeight,
                                     int maxHeight, const Measure& measure);
  // "&&" becomes "&", a single '&' is dropped.
  static std::u16string StripPrefixes(std::u16string_view text);
  // line when it fits (and always is false); else its longest start that
  // fits width together with "...".
  static std::u16string Ellipsize(std::u16string_view line, int width, const Measure& measure, bool always = false);
  static int Width(std::u16string_view text, const Measure& measure);
};
