// The text model of the rich edit: runs split and merge as text and styles
// change, links are found whole, and URL detection marks only addresses.

#include <gtest/gtest.h>

#include "platform/win32/RichTextDocument.h"

namespace {

CharStyle Colored(COLORREF color) {
  CharStyle style;
  style.autoColor = false;
  style.color = color;
  return style;
}

TEST(RichTextDocumentTest, ReplaceSplitsAndMergesRuns) {
  RichTextDocument document;
  document.Replace(0, 0, u"aaaa", Colored(1));
  document.Replace(4, 4, u"bb", Colored(2));
  document.Replace(6, 6, u"cc", Colored(2));
  ASSERT_EQ(document.Runs().size(), 2u);
  EXPECT_EQ(document.Runs()[1].start, 4);
  EXPECT_EQ(document.Runs()[1].length, 4);
  // Into the middle of the first run.
  EXPECT_EQ(document.Replace(2, 2, u"X", Colored(3)), 3);
  EXPECT_EQ(document.Text(), u"aaXaabbcc");
  ASSERT_EQ(document.Runs().size(), 4u);
  EXPECT_EQ(document.StyleAt(2).color, 3u);
  EXPECT_EQ(document.StyleAt(3).color, 1u);
  // Removing the middle run joins its equal neighbours again.
  document.Replace(2, 3, u"", Colored(9));
  EXPECT_EQ(document.Text(), u"aaaabbcc");
  EXPECT_EQ(document.Runs().size(), 2u);
  // Out-of-range positions are clamped.
  document.Replace(50, 70, u"!", Colored(2));
  EXPECT_EQ(document.Text(), u"aaaabbcc!");
  document.Replace(-5, 2, u"", Colored(2));
  EXPECT_EQ(document.Text(), u"aabbcc!");
  int covered = 0;
  for (const auto& run : document.Runs()) {
    EXPECT_EQ(run.start, covered);
    covered += run.length;
  }
  EXPECT_EQ(covered, document.Length());
}

TEST(RichTextDocumentTest, FormatChangesOnlyTheMaskedFieldsOfTheRange) {
  RichTextDocument document;
  document.Replace(0, 0, u"hello world", Colored(RGB(1, 2, 3)));
  CHARFORMAT2W bold{};
  bold.cbSize = sizeof(bold);
  bold.dwMask = CFM_BOLD | CFM_LINK;
  bold.dwEffects = CFE_BOLD | CFE_LINK;
  document.Format(6, 11, bold);
  EXPECT_TRUE(document.StyleAt(6).bold);
  EXPECT_TRUE(document.StyleAt(10).link);
  EXPECT_EQ(document.StyleAt(10).color, RGB(1, 2, 3));
  EXPECT_FALSE(document.StyleAt(5).bold);
  CHARRANGE range{};
  ASSERT_TRUE(document.LinkAt(8, range));
  EXPECT_EQ(range.cpMin, 6);
  EXPECT_EQ(range.cpMax, 11);
  EXPECT_FALSE(document.LinkAt(2, range));
  EXPECT_FALSE(document.LinkAt(11, range));
}

TEST(RichTextDocumentTest, UrlDetectionMarksAddressesOnly) {
  RichTextDocument document;
  document.Replace(0, 0, u"a http://x.cn b www.y.org c http:// d", CharStyle());
  document.DetectUrls();
  CHARRANGE range{};
  ASSERT_TRUE(document.LinkAt(4, range));
  EXPECT_EQ(range.cpMin, 2);
  EXPECT_EQ(range.cpMax, 13);
  ASSERT_TRUE(document.LinkAt(16, range));
  EXPECT_EQ(range.cpMin, 16);
  EXPECT_FALSE(document.LinkAt(0, range));
  EXPECT_FALSE(document.LinkAt(30, range));  // a bare scheme is no address
  // Editing the address away drops the mark at the next detection.
  document.Replace(2, 13, u"plain", CharStyle());
  document.DetectUrls();
  EXPECT_FALSE(document.LinkAt(3, range));
}

TEST(RichTextDocumentTest, ObjectsLiveWithTheirCharacter) {
  RichTextDocument document;
  document.Replace(0, 0, u"ab", CharStyle());
  const int id = document.InsertObject(1, REOBJECTSPAN{SIZE{10, 10}, nullptr}, CharStyle());
  EXPECT_EQ(document.Text(), std::u16string(u"a") + WCH_EMBEDDING + u"b");
  EXPECT_EQ(document.StyleAt(1).object, id);
  ASSERT_NE(document.Object(id), nullptr);
  const int other = document.InsertObject(2, REOBJECTSPAN{SIZE{5, 5}, nullptr}, CharStyle());
  EXPECT_NE(other, id);
  EXPECT_EQ(document.Runs().size(), 4u);  // objects never merge
  document.Replace(0, 2, u"", CharStyle());
  EXPECT_EQ(document.Object(id), nullptr);
  EXPECT_NE(document.Object(other), nullptr);
}

}  // namespace
