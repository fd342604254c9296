// CDFontEx without the engine: Chinese and Latin text drawn with GDI in a
// rectangle and at a point, placed as the alignment flags say (checked by
// the extent of the drawn pixels), the one-shot "宋体" forms, and the
// width estimate of the engine's line breaking.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/CDFontEx.h"
#include "image/CDrawlith.h"
#include "platform/mfc/CWnd.h"
#include "tests/image/ImageTestSupport.h"

namespace {

// Ink is whatever differs from this background, so every canvas that is measured starts out filled
// with it.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kWidth = 240;
constexpr int kHeight = 80;
constexpr int kFontHeight = 16;
// The point is the middle of the 240 by 80 canvas, which leaves room for the text on whichever
// side of it the alignment puts it.
constexpr int kPointX = 120;
constexpr int kPointY = 40;
// The box keeps a margin of 20 at the sides and 10 above and below, so text that strays outside it
// still lands on the canvas and is caught.
const RECT kBox{20, 10, 220, 70};

const char16_t kChinese[] = u"五子棋大厅";
const char16_t kLatin[] = u"Renju 15x15";

// The bounding box of every pixel that is not white; empty when none.
RECT Ink(const Canvas& canvas) {
  // The box starts inside out, so the first inked pixel sets all four edges and a blank canvas
  // stays empty by the test in Empty. Right and bottom are exclusive: a single pixel at 5, 7 gives
  // 5, 7, 6, 8.
  RECT box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (canvas.Color(x, y) != kWhite) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The advance width of text in the face "宋体" at kFontHeight.
int ExtentOf(const char16_t* text) {
  // Nothing is drawn on this canvas; it only provides a DC to measure with.
  Canvas canvas(4, 4);
  CFont font;
  font.CreateFont(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"宋体");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  SIZE size{};
  // The call wants a length without the terminator, which the string view supplies.
  GetTextExtentPoint32W(canvas.dc(), text, int(std::u16string_view(text).size()), &size);
  // The old font goes back before CFont is destroyed, because GDI objects must not be deleted
  // while selected into a DC.
  SelectObject(canvas.dc(), old);
  return size.cx;
}

struct Placement {
  const char* what;
  UINT format;
  // Checks the ink box against the rectangle and the text's extent.
  void (*check)(const RECT& ink, int extent);
};

// The checks allow a few pixels because glyph strokes seldom fill their whole advance width or
// cell height. Sideways the slack is 3 pixels; vertically it is a quarter or half of the font
// height.
const Placement kPlacements[] = {
    {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE,
     [](const RECT& ink, int) {
       EXPECT_LE(ink.left - kBox.left, 3);
       EXPECT_GE(ink.left, kBox.left);
       EXPECT_GE(ink.top, kBox.top);
       EXPECT_LT(ink.top, kBox.top + kFontHeight / 2);
     }},
    {"right", DT_RIGHT | DT_SINGLELINE,
     [](const RECT& ink, int) {
       EXPECT_LE(ink.right, kBox.right);
       EXPECT_LE(kBox.right - ink.right, 3);
     }},
    {"centre", DT_CENTER | DT_SINGLELINE,
     [](const RECT& ink, int) { EXPECT_NEAR((ink.left + ink.right) / 2.0, (kBox.left + kBox.right) / 2.0, 3.0); }},
    {"vertical centre", DT_CENTER | DT_VCENTER | DT_SINGLELINE,
     [](const RECT& ink, int) {
       EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (kBox.top + kBox.bottom) / 2.0, kFontHeight / 4.0);
     }},
    {"bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
     [](const RECT& ink, int) {
       EXPECT_LE(ink.bottom, kBox.bottom);
       // With a bottom of 70 and a font height of 16, the ink has to end below 62 and no lower
       // than 70.
       EXPECT_GT(ink.bottom, kBox.bottom - kFontHeight / 2);
     }},
};

void ExpectRedInk(const Canvas& canvas, const std::string& what) {
  int strong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      COLORREF c = canvas.Color(x, y);
      if (c == kWhite)
        continue;
      // Red and white both have a red channel of 255, so any smoothed mix of them keeps it, and a
      // lower value means another colour was drawn.
      ASSERT_EQ(GetRValue(c), 255) << what << ": red over white keeps the red channel";
      // Green falls as red covers the pixel. Under 128 the pixel is more than half red, and at
      // least one such pixel shows that real strokes were drawn and not just faint edges.
      strong += GetGValue(c) < 128;
    }
  EXPECT_GT(strong, 0) << what;
}

} // namespace

TEST(DFontEx, CharLengthCountsHalfBelow160) {
  struct Case {
    WCHAR c;
    int height;
    int length;
  };
  // The switch lies between 159 and 160, where the length goes from 6 to 12 at height 12. Halving
  // is integer division, so 13 gives 6 and a height of 1 gives 0.
  const Case cases[] = {
      {u'\u4E00', 12, 12}, {u'A', 12, 6}, {u'A', 13, 6}, {WCHAR(159), 12, 6},
      {WCHAR(160), 12, 12}, {u'五', 15, 15}, {u' ', 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDFontEx::GetCharLength(c.c, c.height), c.length) << int(c.c) << " at " << c.height;
}

TEST(DFontEx, ChineseAndLatinTextPlacedByTheFormat) {
  // With an engine present the text would go there and the canvas would stay blank, so the test
  // stops here in that case.
  ASSERT_EQ(CDrawlith::GetDrawlith(), nullptr);
  CWnd owner;
  CDFontEx font;
  font.CreateFontW(&owner, u"宋体", kFontHeight, FW_NORMAL);
  for (const char16_t* text : {kChinese, kLatin}) {
    int extent = ExtentOf(text);
    for (const Placement& p : kPlacements) {
      // This compares addresses, not characters; it works because the loop hands over the arrays
      // themselves.
      std::string what = std::string(p.what) + (text == kChinese ? " chinese" : " latin");
      // A fresh canvas for each case keeps the ink box to a single drawing.
      Canvas canvas(kWidth, kHeight, kWhite);
      SetBkMode(canvas.dc(), TRANSPARENT);
      RECT box = kBox;
      font.DrawTextW(DcOf(canvas), text, &box, kRed, p.format);
      RECT ink = Ink(canvas);
      ASSERT_FALSE(Empty(ink)) << what;
      // The advance width is measured separately with the same face and height, so a wrong font or
      // a cut text shows up as a wrong width.
      EXPECT_NEAR(ink.right - ink.left, extent, 4) << what;
      EXPECT_LE(ink.bottom - ink.top, kFontHeight + 2) << what;
      p.check(ink, extent);
      ExpectRedInk(canvas, what);
    }
  }
  // A Chinese character is as wide as the font is high, a Latin one narrower.
  EXPECT_NEAR(ExtentOf(kChinese), 5 * kFontHeight, 5 * 2);
  // Equal counts are compared, five against five, so only the width per character can differ.
  EXPECT_LT(ExtentOf(u"AAAAA"), ExtentOf(u"五五五五五"));
}

TEST(DFontEx, WordBreakWrapsIntoMoreLines) {
  CWnd owner;
  CDFontEx font;
  font.CreateFontW(&owner, u"宋体", kFontHeight, FW_NORMAL);
  Canvas canvas(kWidth, kHeight, kWhite);
  // The width is 3 * 16 + 2 = 50, just enough for three Chinese characters. The last two words
  // need 64 without their space, so each of the three words takes its own line.
  RECT narrow{10, 5, 10 + 3 * kFontHeight + 2, 75};
  font.DrawTextW(DcOf(canvas), u"五子棋 大厅 对局", &narrow, kRed, DT_LEFT | DT_WORDBREAK);
  RECT ink = Ink(canvas);
  ASSERT_FALSE(Empty(ink));
  // Two lines of height 16 come to about 32, so more than that needs the third line.
  EXPECT_GT(ink.bottom - ink.top, 2 * kFontHeight);
  EXPECT_LE(ink.right, narrow.right);
}

TEST(DFontEx, RestoresTheDcAndNeedsAnOwner) {
  Canvas canvas(kWidth, kHeight, kWhite);
  CDC* dc = DcOf(canvas);
  // Alignment and colour are set to unusual values first; with the defaults, a DC reset to
  // defaults could not be told from one that was restored.
  dc->SetTextAlign(TA_BOTTOM | TA_RIGHT);
  dc->SetTextColor(RGB(1, 2, 3));
  HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_FONT);
  RECT box = kBox;

  CDFontEx unmade;
  // Both forms are tried on a font that was never created and so has no owner.
  unmade.DrawTextW(dc, kLatin, &box, kRed, DT_LEFT);
  unmade.DrawTextW(dc, kLatin, 30, 30, kRed, DT_LEFT);
  EXPECT_TRUE(Empty(Ink(canvas))) << "no owner: nothing drawn";

  CDFontEx font;
  font.CreateFontW(nullptr, u"宋体", kFontHeight, FW_NORMAL);
  font.DrawTextW(dc, kLatin, &box, kRed, DT_LEFT);
  EXPECT_TRUE(Empty(Ink(canvas))) << "created without an owner: nothing drawn";

  CWnd owner;
  CDFontEx owned;
  owned.CreateFontW(&owner, u"宋体", kFontHeight, FW_BOLD);
  // Both forms run before the state is compared, so each has to put back the alignment, colour and
  // font it changed.
  owned.DrawTextW(dc, kLatin, &box, kRed, DT_LEFT);
  owned.DrawTextW(dc, kChinese, 100, 60, kRed, DT_CENTER | DT_BOTTOM);
  EXPECT_FALSE(Empty(Ink(canvas)));
  EXPECT_EQ(dc->GetTextAlign(), UINT(TA_BOTTOM | TA_RIGHT));
  EXPECT_EQ(dc->GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), before);
  owned.DeleteFont();
  // Deleting again, and then drawing with no font and no DC, has no result to compare: the test
  // passes if the calls return.
  owned.DeleteFont();
  owned.DrawTextW(nullptr, kLatin, &box, kRed, DT_LEFT);
}

TEST(DFontEx, PointFormAlignsOnThePoint) {
  CWnd owner;
  CDFontEx font;
  font.CreateFontW(&owner, u"宋体", kFontHeight, FW_NORMAL);
  struct Case {
    const char* what;
    UINT format;
    void (*check)(const RECT& ink);
  };
  // The point acts as the edge or middle named by the flags: left text starts there, right text
  // ends there, and DT_BOTTOM puts the text above it.
  const Case cases[] = {
      {"left top", DT_LEFT,
       [](const RECT& ink) {
         // The distance is taken both ways, since a glyph may begin slightly to the left of its
         // origin.
         EXPECT_LE(std::abs(int(ink.left) - kPointX), 3);
         EXPECT_GE(ink.top, kPointY);
       }},
      {"centre", DT_CENTER, [](const RECT& ink) { EXPECT_NEAR((ink.left + ink.right) / 2.0, kPointX, 3.0); }},
      {"right", DT_RIGHT,
       [](const RECT& ink) {
         EXPECT_LE(ink.right, kPointX);
         EXPECT_LE(kPointX - int(ink.right), 3);
       }},
      {"right bottom", DT_RIGHT | DT_BOTTOM,
       [](const RECT& ink) {
         EXPECT_LE(ink.right, kPointX);
         EXPECT_LE(ink.bottom, kPointY);
         EXPECT_GT(ink.bottom, kPointY - kFontHeight / 2);
       }},
  };
  for (const char16_t* text : {kChinese, kLatin})
    for (const Case& c : cases) {
      Canvas canvas(kWidth, kHeight, kWhite);
      SetBkMode(canvas.dc(), TRANSPARENT);
      font.DrawTextW(DcOf(canvas), text, kPointX, kPointY, kRed, c.format);
      RECT ink = Ink(canvas);
      ASSERT_FALSE(Empty(ink)) << c.what;
      EXPECT_NEAR(ink.right - ink.left, ExtentOf(text), 4) << c.what;
      c.check(ink);
      ExpectRedInk(canvas, c.what);
    }
}

TEST(DFontEx, OneShotFormsDrawInSongTi) {
  CWnd owner;
  for (const Placement& p : kPlacements) {
    Canvas canvas(kWidth, kHeight, kWhite);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box = kBox;
    // These are the same placements as for a font object, so both ways of drawing must give the
    // same layout.
    CDFontEx::DrawTextW(&owner, DcOf(canvas), kFontHeight, FW_NORMAL, kChinese, &box, kRed, p.format);
    RECT ink = Ink(canvas);
    ASSERT_FALSE(Empty(ink)) << p.what;
    EXPECT_NEAR(ink.right - ink.left, ExtentOf(kChinese), 4) << p.what;
    p.check(ink, ExtentOf(kChinese));
  }
  // Without the engine the rectangle form needs only the DC.
  Canvas ownerless(kWidth, kHeight, kWhite);
  RECT box = kBox;
  CDFontEx::DrawTextW(nullptr, DcOf(ownerless), kFontHeight, FW_NORMAL, kLatin, &box, kRed, DT_LEFT);
  EXPECT_FALSE(Empty(Ink(ownerless)));
  // No DC and no engine leaves nowhere to draw; the call only has to return.
  CDFontEx::DrawTextW(&owner, nullptr, kFontHeight, FW_NORMAL, kLatin, &box, kRed, DT_LEFT);

  Canvas point(kWidth, kHeight, kWhite);
  CDFontEx::DrawTextW(nullptr, DcOf(point), kFontHeight, FW_NORMAL, kLatin, 10, 10, kRed, DT_LEFT);
  EXPECT_TRUE(Empty(Ink(point))) << "the point form needs an owner";
  // The same canvas serves again, because the call without an owner left it blank.
  CDFontEx::DrawTextW(&owner, DcOf(point), kFontHeight, FW_NORMAL, kLatin, 10, 10, kRed, DT_LEFT);
  RECT ink = Ink(point);
  ASSERT_FALSE(Empty(ink));
  EXPECT_NEAR(ink.right - ink.left, ExtentOf(kLatin), 4);
}
