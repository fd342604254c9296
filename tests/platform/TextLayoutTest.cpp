// Line layout of DrawText with a fixed measure: ASCII 10 px, CJK 20 px.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/TextLayout.h"
#include "platform/win32/WinGdi.h"

namespace {

// Runs the line layout without fonts: this measure gives fixed widths, so the expected breaks can
// be worked out by hand. One table feeds text, format flags and limits through TextLayout::Lines
// and compares the resulting texts, and a second test calls the shortening step directly.
int Measure(std::u16string_view ch) { return ch[0] >= 0x2E80 ? 20 : 10; }

std::vector<std::u16string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::u16string> out;
  for (const TextLine& line : lines)
    out.push_back(line.text);
  return out;
}

using Lines = std::vector<std::u16string>;

} // namespace

TEST(TextLayout, LinesForFormats) {
  // Widths and heights are in pixels. A maxHeight of 0 sets no limit in these cases.
  struct Case {
    const char* what;
    std::u16string text;
    UINT format;
    int width;
    int maxHeight;
    Lines expected;
  };
  const Case cases[] = {
      {"single line drops line ends", u"ab\r\ncd", DT_SINGLELINE, 100, 0, {u"abcd"}},
      {"line ends split", u"ab\r\ncd\nef", 0, 100, 0, {u"ab", u"cd", u"ef"}},
      {"no break without word break", u"one two three", 0, 50, 0, {u"one two three"}},
      {"break after spaces", u"one two three", DT_WORDBREAK, 75, 0, {u"one two", u"three"}},
      {"spaces at a break are dropped", u"ab    cd", DT_WORDBREAK, 30, 0, {u"ab", u"cd"}},
      {"a word wider than the line is cut", u"abcdefgh", DT_WORDBREAK, 30, 0, {u"abc", u"def", u"gh"}},
      {"CJK breaks between characters", u"中文字符测试", DT_WORDBREAK, 60, 0, {u"中文字", u"符测试"}},
      {"CJK after ASCII", u"ab中文", DT_WORDBREAK, 40, 0, {u"ab中", u"文"}},
      {"ellipsis on a long single line", u"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 60, 0, {u"abc..."}},
      {"no ellipsis when it fits", u"abcdef", DT_SINGLELINE | DT_END_ELLIPSIS, 60, 0, {u"abcdef"}},
      {"prefixes", u"&File && more", DT_SINGLELINE, 500, 0, {u"File & more"}},
      {"no prefix", u"&File", DT_SINGLELINE | DT_NOPREFIX, 500, 0, {u"&File"}},
      {"partial last line shown", u"a\nb\nc", 0, 100, 25, {u"a", u"b", u"c"}},
      {"edit control drops the partial line", u"a\nb\nc", DT_EDITCONTROL, 100, 25, {u"a", u"b"}},
      {"cut text ends in ellipsis", u"one two three four", DT_WORDBREAK | DT_END_ELLIPSIS, 80, 20,
       {u"one two", u"three..."}},
  };
  for (const Case& c : cases) {
    std::vector<TextLine> lines = TextLayout::Lines(c.text, c.format, c.width, 10, c.maxHeight, Measure);
    EXPECT_EQ(Texts(lines), c.expected) << c.what;
    // The stored width must match the final text, after prefixes and spaces were removed or dots
    // added.
    for (const TextLine& line : lines)
      EXPECT_EQ(line.width, TextLayout::Width(line.text, Measure)) << c.what;
  }
}

TEST(TextLayout, EllipsisFitsTheWidthOrIsAllThatIsLeft) {
  // The dots take 30 of the 55, and the remaining 25 hold two letters.
  EXPECT_EQ(TextLayout::Ellipsize(u"abcdefgh", 55, Measure), u"ab...");
  // The dots are returned even though their 30 exceeds the width of 10.
  EXPECT_EQ(TextLayout::Ellipsize(u"abcdefgh", 10, Measure), u"...");
  // The text fits in 55, so the last argument is what adds the dots.
  EXPECT_EQ(TextLayout::Ellipsize(u"ab", 55, Measure, true), u"ab...");
  // 70 - 30 leaves 40, room for two characters of 20.
  EXPECT_EQ(TextLayout::Ellipsize(u"中文字符", 70, Measure), u"中文...");
}
