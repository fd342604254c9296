/*
 * Checks CString's formatting, its conversions to and from UTF-8 and GBK, and its editing calls.
 * The format table runs each case twice, through CString::Format and through the C library's
 * snprintf, and compares the two as UTF-16. Cases that snprintf cannot mirror, such as wide
 * non-ASCII text, have their expected results written out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/mfc/CString.h"

namespace {

std::u16string Widen(const std::string& narrow) {
  return CString::FromUtf8(narrow).Str();
}

// Both sides are closures, so the table only describes the calls and the loop at the end of the
// test runs them.
struct FormatCase {
  const char* name;
  std::function<CString()> wide;
  std::function<std::string()> narrow;
};

// The arguments are captured by value. A string argument is captured as a pointer, so it must
// outlive the call, as a literal does.
template <typename... Args>
std::function<CString()> Wide(const TCHAR* format, Args... args) {
  return [=] { CString s; s.Format(format, args...); return s; };
}

// Output beyond 255 characters would be cut off, so a case must stay shorter than that.
template <typename... Args>
std::function<std::string()> Narrow(const char* format, Args... args) {
  return [=] {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer);
  };
}

TEST(CStringFormat, MatchesPrintfOnTableOfFormats) {
  // Some pairs differ in their format on purpose. The wide %ld takes a 32-bit LONG, which the C
  // library prints with %d, and %I64d is matched by %lld.
  const FormatCase cases[] = {
      {"int", Wide(u"%d", -42), Narrow("%d", -42)},
      {"int width", Wide(u"[%5d]", 42), Narrow("[%5d]", 42)},
      {"int left", Wide(u"[%-5d]", 42), Narrow("[%-5d]", 42)},
      {"int zero pad", Wide(u"%05d", -42), Narrow("%05d", -42)},
      {"int plus", Wide(u"%+d", 7), Narrow("%+d", 7)},
      {"int precision", Wide(u"%.4d", 7), Narrow("%.4d", 7)},
      {"int star width", Wide(u"[%*d]", 6, 13), Narrow("[%*d]", 6, 13)},
      {"int min", Wide(u"%d", INT_MIN), Narrow("%d", INT_MIN)},
      {"unsigned", Wide(u"%u", 4000000000u), Narrow("%u", 4000000000u)},
      {"hex", Wide(u"%x", 0xBEEFu), Narrow("%x", 0xBEEFu)},
      {"hex upper alt", Wide(u"%#X", 0xBEEFu), Narrow("%#X", 0xBEEFu)},
      {"hex padded", Wide(u"%08x", 0x1234u), Narrow("%08x", 0x1234u)},
      {"long as 32-bit", Wide(u"%ld", LONG(-123456)), Narrow("%d", -123456)},
      {"long unsigned dword", Wide(u"%lu", DWORD(4000000000u)), Narrow("%u", 4000000000u)},
      {"int64", Wide(u"%I64d", LONGLONG(-9000000000LL)), Narrow("%lld", -9000000000LL)},
      {"int64 width", Wide(u"[%12I64d]", LONGLONG(123456789012LL)), Narrow("[%12lld]", 123456789012LL)},
      {"long long", Wide(u"%lld", LONGLONG(LLONG_MAX)), Narrow("%lld", LLONG_MAX)},
      {"double", Wide(u"%f", 3.14159), Narrow("%f", 3.14159)},
      {"double precision", Wide(u"%.2f", 2.005), Narrow("%.2f", 2.005)},
      {"double width", Wide(u"[%8.3f]", -1.5), Narrow("[%8.3f]", -1.5)},
      {"general", Wide(u"%g", 0.0001234), Narrow("%g", 0.0001234)},
      {"percent", Wide(u"100%%"), Narrow("100%%")},
      {"string", Wide(u"<%s>", u"abc"), Narrow("<%s>", "abc")},
      {"string width", Wide(u"<%6s>", u"abc"), Narrow("<%6s>", "abc")},
      {"string left", Wide(u"<%-6s>", u"abc"), Narrow("<%-6s>", "abc")},
      {"string precision", Wide(u"<%.2s>", u"abc"), Narrow("<%.2s>", "abc")},
      {"char", Wide(u"%c%c", TCHAR(u'o'), TCHAR(u'k')), Narrow("%c%c", 'o', 'k')},
      {"mixed", Wide(u"%s\\ChatLog\\%ld\\%ld.cl", u"/work", DWORD(17), DWORD(99)),
       Narrow("%s\\ChatLog\\%u\\%u.cl", "/work", 17u, 99u)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.wide().Str(), Widen(c.narrow())) << c.name;
  }
}

TEST(CStringFormat, WideTextKeepsNonAsciiAndAppendFormatAppends) {
  CString s(u"银两");
  s.AppendFormat(u":%s=%d", u"黑方", 5);
  EXPECT_EQ(s.Str(), u"银两:黑方=5");
  // The width counts UTF-16 units: one character in a field of 4 gets three spaces. Counted in
  // UTF-8 bytes it would get one.
  s.Format(u"[%4s]", u"棋");
  EXPECT_EQ(s.Str(), u"[   棋]");
  // In a wide format both %hs and %S take narrow text, which is read as UTF-8.
  s.Format(u"%hs|%S", "utf8 é", "x");
  EXPECT_EQ(s.Str(), u"utf8 é|x");
}

TEST(CStringConversion, Utf8RoundTripsIncludingSurrogatePairs) {
  const std::string utf8 = "Renju 五子棋 \xF0\x9F\x98\x80 end";
  const CString s = CString::FromUtf8(utf8);
  // 6 units for "Renju ", 3 for the Chinese text, 1 space, 2 for the emoji and 4 for " end" make
  // 16.
  EXPECT_EQ(s.GetLength(), 16);  // the emoji takes two UTF-16 units
  EXPECT_EQ(s.ToUtf8(), utf8);
}

TEST(CStringConversion, MalformedUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape would swallow a following b or c as another digit.
  // The cut-off sequence E4 B8 gives one replacement character, not two.
  const CString s = CString::FromUtf8("a\xC3" "b\xFF" "c\xE4\xB8");
  EXPECT_EQ(s.Str(), u"a\uFFFDb\uFFFDc\uFFFD");
}

TEST(CStringConversion, GbkRoundTripsChineseText) {
  const CString pass(u"放弃一手");
  const std::string gbk = pass.ToGbk();
  // GBK for 放弃一手.
  EXPECT_EQ(gbk, std::string("\xB7\xC5\xC6\xFA\xD2\xBB\xCA\xD6"));
  EXPECT_EQ(CString::FromGbk(gbk), pass);

  const CString mixed(u"黑棋 Black 五手两打，禁手！");
  EXPECT_EQ(CString::FromGbk(mixed.ToGbk()), mixed);
}

// GBK marks bad input with '?' where UTF-8 uses U+FFFD. The emoji is two UTF-16 units but becomes
// a single '?'.
TEST(CStringConversion, UnconvertibleGbkBytesAreMarkedNotDropped) {
  // 0xFF is never a GBK byte, and a lead byte needs its trail byte.
  EXPECT_EQ(CString::FromGbk(std::string("a\xFF" "b\xB7", 4)).Str(), u"a?b?");
  // A character outside GBK becomes '?'.
  EXPECT_EQ(CString(u"x\U0001F600y").ToGbk(), "x?y");
}

TEST(CStringEditing, SubstringsSearchesAndBuffers) {
  CString s(u"  Hello, World  ");
  s.Trim();
  EXPECT_EQ(s.Str(), u"Hello, World");
  EXPECT_EQ(s.Left(5).Str(), u"Hello");
  EXPECT_EQ(s.Right(5).Str(), u"World");
  // A count past the end is clipped: 5 characters remain from index 7. A start past the end gives
  // an empty string.
  EXPECT_EQ(s.Mid(7, 100).Str(), u"World");
  EXPECT_EQ(s.Mid(50).Str(), u"");
  EXPECT_EQ(s.Find(u'o'), 4);
  // The search begins at index 5, past the 'o' at 4, so it finds the one at 8.
  EXPECT_EQ(s.Find(u'o', 5), 8);
  EXPECT_EQ(s.Find(u"World"), 7);
  EXPECT_EQ(s.Find(u'z'), -1);
  EXPECT_EQ(s.ReverseFind(u'o'), 8);
  // The result is the number of replacements. The text itself changes, and the next two checks
  // rely on that.
  EXPECT_EQ(s.Replace(u"o", u"00"), 2);
  EXPECT_EQ(s.Str(), u"Hell00, W00rld");
  EXPECT_EQ(s.CompareNoCase(u"HELL00, w00RLD"), 0);
  EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);

  CString buffer;
  TCHAR* raw = buffer.GetBuffer(8);
  raw[0] = u'h';
  raw[1] = u'i';
  // ReleaseBuffer is called without a length, so this NUL marks where the text ends.
  raw[2] = 0;
  buffer.ReleaseBuffer();
  EXPECT_EQ(buffer.Str(), u"hi");
  EXPECT_EQ(buffer.GetAt(5), 0);  // out of range reads NUL, never past the text
}

}  // namespace
