// CBitImage on generated bitmaps: keyed, constant-opacity and key-sparing
// draws (whole, part, stretched, clipped), tiling, key regions and the
// rectangle helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "image/BitImageDraw.h"
#include "image/CBitImage.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CRgn.h"
#include "platform/win32/WinResource.h"
#include "tests/image/ImageTestSupport.h"

namespace {

constexpr int kCanvasWidth = 20;
constexpr int kCanvasHeight = 16;
constexpr int kImageWidth = 6;
constexpr int kImageHeight = 5;

// A draw of the image and where it lands: the destination rectangle, the
// source origin and an integer enlargement.
struct Form {
  // The draw is a std::function and not a plain pointer because the opacity forms capture their
  // alpha. The rectangle is the visible part of the draw, so a form that hangs over an edge also
  // needs its source origin moved.
  const char* what;
  std::function<bool(CBitImage&, CDC*)> draw;
  RECT dest;
  int xSrc;
  int ySrc;
  int scale;
};

// The source pixel a canvas pixel takes from, or false outside the draw.
bool SourceOf(const Form& form, int x, int y, int* sx, int* sy) {
  // Right and bottom are excluded, and integer division gives the pixel its enlarged block. For
  // the form stretched twice, with target 1, 1 and source 1, 1, the canvas pixel 4, 3 takes from 1
  // + 3 / 2 = 2 and 1 + 2 / 2 = 2.
  if (x < form.dest.left || x >= form.dest.right || y < form.dest.top || y >= form.dest.bottom)
    return false;
  *sx = form.xSrc + (x - form.dest.left) / form.scale;
  *sy = form.ySrc + (y - form.dest.top) / form.scale;
  return true;
}

// Checks every canvas pixel against expected(source x, source y) inside the
// draw and against the untouched background outside it.
void ExpectDrawn(const Canvas& canvas, const Form& form, const std::function<COLORREF(int, int)>& expected,
                 int tolerance = 0) {
  // Looks at the whole canvas, so a draw that spills over its rectangle fails as surely as a wrong
  // colour inside it. The ASSERT ends this helper at the first bad pixel, and the test goes on
  // with the next form.
  for (int y = 0; y < kCanvasHeight; ++y)
    for (int x = 0; x < kCanvasWidth; ++x) {
      int sx = 0;
      int sy = 0;
      COLORREF want = SourceOf(form, x, y, &sx, &sy) ? expected(sx, sy) : kGrey;
      COLORREF got = canvas.Color(x, y);
      // The tolerance holds for each channel separately. With the default 0 the colours must be
      // identical.
      bool close = std::abs(GetRValue(got) - GetRValue(want)) <= tolerance &&
                   std::abs(GetGValue(got) - GetGValue(want)) <= tolerance &&
                   std::abs(GetBValue(got) - GetBValue(want)) <= tolerance;
      ASSERT_TRUE(close) << form.what << " at (" << x << ", " << y << "): got " << std::hex << got << ", want "
                         << want;
    }
}

// Mixes the three channels independently, source over target, to get the colour expected from an
// opacity draw.
COLORREF MixedColor(COLORREF source, COLORREF target, int alpha) {
  return RGB(Mixed(GetRValue(source), GetRValue(target), alpha), Mixed(GetGValue(source), GetGValue(target), alpha),
             Mixed(GetBValue(source), GetBValue(target), alpha));
}

} // namespace

TEST(BitImageKeyed, KeyPixelsKeepTheTargetInEveryForm) {
  // The last form is placed at -2, -1, so two columns and one row fall off the canvas. What
  // remains is 4 by 4 pixels and starts at source pixel 2, 1. The form with 8 values takes the
  // stretching overload with equal sizes, which must copy without scaling.
  const Form forms[] = {
      {"whole image", [](CBitImage& i, CDC* dc) { return i.TransDrawImage(dc, 3, 2, kKey); }, {3, 2, 9, 7}, 0, 0, 1},
      {"part", [](CBitImage& i, CDC* dc) { return i.TransDrawImage(dc, 4, 5, 3, 2, 2, 1, kKey); }, {4, 5, 7, 7}, 2, 1,
       1},
      {"stretched twice",
       [](CBitImage& i, CDC* dc) { return i.TransDrawImage(dc, 1, 1, 8, 6, 1, 1, 4, 3, kKey); },
       {1, 1, 9, 7},
       1,
       1,
       2},
      {"8 values, same size",
       [](CBitImage& i, CDC* dc) { return i.TransDrawImage(dc, 10, 9, 3, 3, 3, 2, 3, 3, kKey); },
       {10, 9, 13, 12},
       3,
       2,
       1},
      {"beyond the canvas edge", [](CBitImage& i, CDC* dc) { return i.TransDrawImage(dc, -2, -1, kKey); },
       {0, 0, 4, 4}, 2, 1, 1},
  };
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Pattern);
  for (const Form& form : forms) {
    // A new canvas for each form, as leftovers of the last one would count as spilled pixels.
    Canvas canvas(kCanvasWidth, kCanvasHeight, kGrey);
    EXPECT_TRUE(form.draw(image, DcOf(canvas))) << form.what;
    // A key pixel shows the grey that was there before, any other pixel its own colour.
    ExpectDrawn(canvas, form, [](int x, int y) { return Pattern(x, y) == kKey ? kGrey : Pattern(x, y); });
  }
}

TEST(BitImageKeyed, DrawsOnlyInsideTheClipBox) {
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Pattern);
  Canvas canvas(kCanvasWidth, kCanvasHeight, kGrey);
  IntersectClipRect(canvas.dc(), 5, 4, 7, 20);
  EXPECT_TRUE(image.TransDrawImage(DcOf(canvas), 3, 2, kKey));
  // The image covers 3, 2 to 9, 7 and the clip 5, 4 to 7, 20, so 5, 4 to 7, 7 is left and the
  // source starts at 2, 2. The form describes only the landing place, and its draw is never
  // called.
  Form visible{"clipped", nullptr, {5, 4, 7, 7}, 2, 2, 1};
  ExpectDrawn(canvas, visible, [](int x, int y) { return Pattern(x, y) == kKey ? kGrey : Pattern(x, y); });

  Canvas outside(kCanvasWidth, kCanvasHeight, kGrey);
  IntersectClipRect(outside.dc(), 15, 12, 20, 16);
  EXPECT_TRUE(image.TransDrawImage(DcOf(outside), 0, 0, kKey)) << "nothing visible is still success";
  EXPECT_EQ(outside.Count(kGrey), kCanvasWidth * kCanvasHeight);
}

// GDI uses the text and background colours when it turns a monochrome mask into colour. A draw
// that sets them has to put them back, or the caller's next text comes out wrong. The plain and
// the stretching overload are both tried.
TEST(BitImageKeyed, RestoresTheTargetColours) {
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Pattern);
  Canvas canvas(kCanvasWidth, kCanvasHeight, kGrey);
  SetTextColor(canvas.dc(), RGB(1, 2, 3));
  SetBkColor(canvas.dc(), RGB(4, 5, 6));
  EXPECT_TRUE(image.TransDrawImage(DcOf(canvas), 0, 0, kKey));
  EXPECT_TRUE(image.TransDrawImage(DcOf(canvas), 0, 0, 12, 10, 0, 0, 6, 5, kKey));
  EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(canvas.dc()), RGB(4, 5, 6));
}

TEST(BitImageOpacity, ChannelsMixByTheConstantAlpha) {
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Opaque);
  // Includes both ends and their neighbours, where rounding mistakes show up first.
  for (int alpha : {0, 1, 77, 128, 200, 254, 255}) {
    const Form forms[] = {
        {"whole", [alpha](CBitImage& i, CDC* dc) { return i.AlphaDrawImage(dc, 2, 3, BYTE(alpha)); }, {2, 3, 8, 8},
         0, 0, 1},
        {"part", [alpha](CBitImage& i, CDC* dc) { return i.AlphaDrawImage(dc, 9, 1, 4, 3, 1, 2, BYTE(alpha)); },
         {9, 1, 13, 4}, 1, 2, 1},
        {"stretched",
         [alpha](CBitImage& i, CDC* dc) { return i.AlphaDrawImage(dc, 4, 4, 12, 10, 0, 0, 6, 5, BYTE(alpha)); },
         {4, 4, 16, 14},
         0,
         0,
         2},
    };
    for (const Form& form : forms) {
      Canvas canvas(kCanvasWidth, kCanvasHeight, kGrey);
      EXPECT_TRUE(form.draw(image, DcOf(canvas))) << form.what;
      SCOPED_TRACE("alpha " + std::to_string(alpha));
      // One level per channel is allowed for rounding in the mix.
      ExpectDrawn(canvas, form, [alpha](int x, int y) { return MixedColor(Opaque(x, y), kGrey, alpha); }, 1);
    }
  }
}

// Mixing a colour with itself must give that colour at every alpha. A rounding loss, such as white
// falling to 254, would show as a faint rectangle, so no tolerance is given here.
TEST(BitImageOpacity, EqualColoursStayExactlyTheSame) {
  for (BYTE level : {BYTE(1), BYTE(128), BYTE(255)}) {
    COLORREF color = RGB(level, level, level);
    CBitImage image;
    PaintImage(image, 4, 4, [color](int, int) { return color; });
    // The counter is an int because a BYTE could never go past 255 and the loop would not end.
    for (int alpha = 0; alpha <= 255; ++alpha) {
      Canvas canvas(4, 4, color);
      ASSERT_TRUE(image.AlphaDrawImage(DcOf(canvas), 0, 0, BYTE(alpha)));
      ASSERT_EQ(canvas.Count(color), 16) << "level " << int(level) << " alpha " << alpha;
    }
  }
}

// Key pixels must keep the target fully and not at a reduced share, also where each source pixel
// is enlarged to 2 by 2.
TEST(BitImageBlend, KeyPixelsAreLeftOutOfTheMix) {
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Pattern);
  const Form forms[] = {
      {"whole", [](CBitImage& i, CDC* dc) { return i.BlendDrawImage(dc, 1, 2, kKey, 100); }, {1, 2, 7, 7}, 0, 0, 1},
      {"part", [](CBitImage& i, CDC* dc) { return i.BlendDrawImage(dc, 8, 8, 3, 4, 2, 1, kKey, 100); },
       {8, 8, 11, 12}, 2, 1, 1},
      {"stretched", [](CBitImage& i, CDC* dc) { return i.BlendDrawImage(dc, 6, 2, 12, 10, 0, 0, 6, 5, kKey, 100); },
       {6, 2, 18, 12}, 0, 0, 2},
  };
  for (const Form& form : forms) {
    Canvas canvas(kCanvasWidth, kCanvasHeight, kGrey);
    EXPECT_TRUE(form.draw(image, DcOf(canvas))) << form.what;
    ExpectDrawn(
        canvas, form,
        [](int x, int y) { return Pattern(x, y) == kKey ? kGrey : MixedColor(Pattern(x, y), kGrey, 100); }, 1);
  }
}

TEST(BitImageBlend, RedKeyLeavesRedOutButNotBlue) {
  constexpr COLORREF kRed = RGB(255, 0, 0);
  constexpr COLORREF kBlue = RGB(0, 0, 255);
  // A COLORREF has red in its lowest byte, while the pixels of a 32-bit DIB have blue there. A key
  // compared without swapping the two would spare blue and draw red, which greys and other
  // symmetric colours don't reveal.
  ASSERT_EQ(kRed, COLORREF(0x0000FF));
  CBitImage image;
  PaintImage(image, 2, 1, [&](int x, int) { return x == 0 ? kRed : kBlue; });
  Canvas canvas(2, 1, kGrey);
  // At alpha 255 the blue pixel must arrive unmixed, so the colours can be compared exactly.
  EXPECT_TRUE(image.BlendDrawImage(DcOf(canvas), 0, 0, kRed, 255));
  EXPECT_EQ(canvas.Color(0, 0), kGrey);
  EXPECT_EQ(canvas.Color(1, 0), kBlue);

  CRgn region;
  // The region uses the same key and has to read its channels in the same order.
  EXPECT_TRUE(image.CreateImageRegion(region, kRed));
  EXPECT_FALSE(region.PtInRegion(0, 0));
  EXPECT_TRUE(region.PtInRegion(1, 0));
}

TEST(BitImageTile, RepeatsTheImageExactlyOverTheArea) {
  CBitImage image;
  // The largest values are 29 * 8 = 232 and 19 * 12 = 228, so nothing wraps in a byte and each of
  // the 600 tile pixels has its own colour. A tile shifted by one pixel is therefore noticed.
  auto tileColor = [](int x, int y) { return RGB(BYTE(x * 8), BYTE(y * 12), 77); };
  PaintImage(image, 30, 20, tileColor);
  auto check = [&](const Canvas& canvas, const RECT& area, const RECT& clip) {
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom && x >= clip.left &&
                      x < clip.right && y >= clip.top && y < clip.bottom;
        // The pattern is counted from the corner of the area, not from the clip. Canvas pixel 40,
        // 30 shows tile pixel 35 % 30 = 5 and 23 % 20 = 3, whether or not a clip is set.
        COLORREF want = inside ? tileColor((x - area.left) % 30, (y - area.top) % 20) : kGrey;
        ASSERT_EQ(canvas.Color(x, y), want) << "(" << x << ", " << y << ")";
      }
  };
  Canvas canvas(100, 80, kGrey);
  // 70 by 50 is no multiple of 30 by 20, so the last column and the last row are cut.
  EXPECT_TRUE(image.DrawImageTile(DcOf(canvas), 5, 7, 70, 50));
  check(canvas, RECT{5, 7, 75, 57}, RECT{0, 0, 100, 80});

  Canvas byRect(100, 80, kGrey);
  CRect area(5, 7, 75, 57);
  EXPECT_TRUE(image.DrawImageTile(DcOf(byRect), area));
  check(byRect, area, RECT{0, 0, 100, 80});

  Canvas clipped(100, 80, kGrey);
  IntersectClipRect(clipped.dc(), 40, 30, 60, 45);
  EXPECT_TRUE(image.DrawImageTile(DcOf(clipped), 5, 7, 70, 50));
  check(clipped, RECT{5, 7, 75, 57}, RECT{40, 30, 60, 45});

  Canvas empty(100, 80, kGrey);
  // An area with no width, or a negative one, is a success that draws nothing.
  EXPECT_TRUE(image.DrawImageTile(DcOf(empty), 5, 7, 0, 50));
  EXPECT_TRUE(image.DrawImageTile(DcOf(empty), 5, 7, -3, 50));
  EXPECT_EQ(empty.Count(kGrey), 100 * 80);
}

TEST(BitImageTile, TilesAreCutAtTheAreaAndSkippedOutsideTheClip) {
  // A null clip keeps all the tiles: three columns of 30, 30 and 10 pixels and three rows of 20,
  // 20 and 10.
  std::vector<CRect> tiles = BitImageDraw::Tiles(30, 20, 0, 0, 70, 50, nullptr);
  ASSERT_EQ(tiles.size(), 9u);
  const int lefts[] = {0, 30, 60};
  const int widths[] = {30, 30, 10};
  const int tops[] = {0, 20, 40};
  const int heights[] = {20, 20, 10};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) {
      // The tiles come column by column, top to bottom. Index 7 is column 2, row 1, the rectangle
      // 60, 20 to 70, 40.
      const CRect& tile = tiles[std::size_t(column * 3 + row)];
      EXPECT_EQ(tile, CRect(lefts[column], tops[row], lefts[column] + widths[column], tops[row] + heights[row]))
          << "column " << column << " row " << row;
    }
  struct Case {
    CRect clip;
    std::size_t tiles;
  };
  // Edges that merely touch count as meeting. A clip of 0, 0 to 30, 20 is exactly the first tile
  // and still keeps four, and one that ends at 0, 0 keeps the tile at that corner. One pixel
  // further away there is none.
  const Case cases[] = {
      {CRect(0, 0, 10, 10), 1},   {CRect(0, 0, 30, 20), 4},    {CRect(61, 41, 65, 45), 1},
      {CRect(71, 51, 90, 90), 0}, {CRect(-20, -20, -1, -1), 0}, {CRect(-20, -20, 0, 0), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BitImageDraw::Tiles(30, 20, 0, 0, 70, 50, &c.clip).size(), c.tiles)
        << c.clip.left << "," << c.clip.top << "," << c.clip.right << "," << c.clip.bottom;
}

TEST(BitImageRegion, HoldsExactlyTheNonKeyPixels) {
  CBitImage image;
  PaintImage(image, kImageWidth, kImageHeight, Pattern);
  struct Case {
    const char* what;
    int x, y, cx, cy; // the part; -1 for the whole image
    // A part that reaches past the image is cut. From 4, 2 a request for 10 by 10 leaves 2 by 3 of
    // the 6 by 5 image.
    int width, height; // the part after cutting to the image
  };
  const Case cases[] = {
      {"whole image", -1, 0, 0, 0, kImageWidth, kImageHeight},
      {"part", 2, 1, 3, 3, 3, 3},
      {"part cut at the right and bottom", 4, 2, 10, 10, 2, 3},
  };
  for (const Case& c : cases) {
    CRgn region;
    // A negative x is the test's own sign for the overload without a part, and is not passed on to
    // the image.
    bool made = c.x < 0 ? image.CreateImageRegion(region, kKey) : image.CreateImageRegion(region, c.x, c.y, c.cx, c.cy, kKey);
    ASSERT_TRUE(made) << c.what;
    int x0 = c.x < 0 ? 0 : c.x;
    int y0 = c.x < 0 ? 0 : c.y;
    // Looks two pixels beyond the image on each side, to catch a region that is too large.
    for (int y = -2; y < kImageHeight + 2; ++y)
      for (int x = -2; x < kImageWidth + 2; ++x) {
        bool inPart = x >= 0 && y >= 0 && x < c.width && y < c.height;
        // The region starts at 0, 0 whatever part was asked for, so the part's origin is added
        // back to find the image pixel.
        bool want = inPart && Pattern(x0 + x, y0 + y) != kKey;
        EXPECT_EQ(bool(region.PtInRegion(x, y)), want) << c.what << " at (" << x << ", " << y << ")";
      }
  }
}

TEST(BitImageRegion, AllKeyIsEmptyAndOneDotIsOnePixel) {
  CBitImage allKey;
  PaintImage(allKey, 5, 4, [](int, int) { return kKey; });
  CRgn empty;
  ASSERT_TRUE(allKey.CreateImageRegion(empty, kKey));
  RECT box{};
  // An image made up of key pixels alone is still a success, and the region is valid but empty.
  EXPECT_EQ(empty.GetRgnBox(&box), NULLREGION);

  CBitImage dot;
  PaintImage(dot, 5, 4, [](int x, int y) { return x == 3 && y == 2 ? RGB(1, 1, 1) : kKey; });
  CRgn region;
  region.CreateRectRgn(0, 0, 50, 50); // replaced, not added to
  ASSERT_TRUE(dot.CreateImageRegion(region, kKey));
  EXPECT_EQ(region.GetRgnBox(&box), SIMPLEREGION);
  // Right and bottom are excluded, so the single pixel at 3, 2 has a box ending at 4, 3.
  EXPECT_EQ(CRect(box), CRect(3, 2, 4, 3));
}

// Each kind of draw reports false, the bitmap operator gives null and the canvas keeps its
// background.
TEST(BitImage, WithoutABitmapEveryDrawFails) {
  CBitImage image;
  Canvas canvas(4, 4, kGrey);
  CDC* dc = DcOf(canvas);
  CRect area(0, 0, 4, 4);
  CRgn region;
  EXPECT_FALSE(image.TransDrawImage(dc, 0, 0, kKey));
  EXPECT_FALSE(image.TransDrawImage(dc, 0, 0, 4, 4, 0, 0, 2, 2, kKey));
  EXPECT_FALSE(image.AlphaDrawImage(dc, 0, 0, 100));
  EXPECT_FALSE(image.AlphaDrawImage(dc, 0, 0, 4, 4, 0, 0, 2, 2, 100));
  EXPECT_FALSE(image.BlendDrawImage(dc, 0, 0, kKey, 100));
  EXPECT_FALSE(image.BlendDrawImage(dc, 0, 0, 4, 4, 0, 0, 2, 2, kKey, 100));
  EXPECT_FALSE(image.DrawImageTile(dc, area));
  EXPECT_FALSE(image.CreateImageRegion(region, kKey));
  EXPECT_EQ(static_cast<CBitmap*>(image), nullptr);
  EXPECT_EQ(canvas.Count(kGrey), 16);
}

// Two cases that must not be confused: a missing device context is a failure, while a target
// without any size is a success with nothing to draw.
TEST(BitImage, NullDcOrEmptyDestinationDrawsNothing) {
  CBitImage image;
  PaintImage(image, 3, 3, Opaque);
  EXPECT_FALSE(image.TransDrawImage(nullptr, 0, 0, kKey));
  EXPECT_FALSE(image.AlphaDrawImage(nullptr, 0, 0, 10));
  EXPECT_FALSE(image.DrawImageTile(nullptr, 0, 0, 5, 5));
  Canvas canvas(4, 4, kGrey);
  EXPECT_TRUE(image.AlphaDrawImage(DcOf(canvas), 0, 0, 0, 0, 0, 0, 3, 3, 10));
  // StretchBlt would mirror the image for a negative width. Here the size counts as empty.
  EXPECT_TRUE(image.TransDrawImage(DcOf(canvas), 0, 0, -2, 3, 0, 0, 3, 3, kKey));
  EXPECT_EQ(canvas.Count(kGrey), 16);
}

TEST(BitImage, BitmapOperatorGivesTheImagesBitmap) {
  CBitImage image;
  PaintImage(image, 7, 3, Opaque);
  CBitmap* bitmap = image;
  ASSERT_NE(bitmap, nullptr);
  // Both conversions must lead to the same GDI handle, so the bitmap object stands for the image's
  // own pixels and not for a copy.
  EXPECT_EQ(bitmap->GetSafeHandle(), static_cast<HGDIOBJ>(static_cast<HBITMAP>(image)));
  BITMAP info{};
  ASSERT_NE(bitmap->GetBitmap(&info), 0);
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 3);
}

// Differs from the Win32 rectangle functions, where right and bottom are excluded. A box from 0, 0
// to 10, 10 meets this one at its corner, and one starting at 20, 20 does too. One starting at 21,
// or ending at 9, does not.
TEST(BitImage, RectIntersectCountsTouchingEdges) {
  CBitImage image;
  const CRect r(10, 10, 20, 20);
  struct Case {
    int x, y, cx, cy;
    bool meets;
  };
  const Case cases[] = {
      {0, 0, 5, 5, false}, {0, 0, 10, 10, true}, {21, 10, 5, 5, false}, {20, 20, 5, 5, true},
      {15, 15, 1, 1, true}, {12, 0, 2, 9, false}, {0, 21, 40, 3, false}, {0, 0, 40, 40, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(image.IsRectIntersect(r, c.x, c.y, c.cx, c.cy), c.meets) << c.x << "," << c.y << "," << c.cx << "," << c.cy;
}

TEST(BitImage, DrawImageAreaCutsTheDestinationAndMovesTheSource) {
  CBitImage image;
  CRect clip(10, 10, 20, 20);
  struct Case {
    int x, y, cx, cy, xSrc, ySrc;
    // Filled by position: source x and y, destination x and y, then width and height. Reordering
    // the members of the structure would quietly change what the rows mean.
    tagImageRender want;
  };
  // In the first row x runs from 5 to 15 and the clip starts at 10, so 5 pixels go: the source
  // moves from 1 to 6 and the width falls to 5. In y two pixels go, giving source 4 and height 8.
  // The last row lies outside the clip and gets 20 - 30 = -10 for both sizes.
  const Case cases[] = {
      {5, 8, 10, 10, 1, 2, {6, 4, 10, 10, 5, 8}},
      {12, 13, 4, 4, 0, 0, {0, 0, 12, 13, 4, 4}},
      {15, 18, 10, 10, 3, 3, {3, 3, 15, 18, 5, 2}},
      {30, 30, 5, 5, 0, 0, {0, 0, 30, 30, -10, -10}},
  };
  for (const Case& c : cases) {
    tagImageRender got{};
    // True even when nothing is left, so a caller has to look for sizes of zero or less before
    // drawing.
    EXPECT_TRUE(image.GetDrawImageArea(c.x, c.y, c.cx, c.cy, c.xSrc, c.ySrc, clip, got));
    EXPECT_EQ(got.xSource, c.want.xSource);
    EXPECT_EQ(got.ySource, c.want.ySource);
    EXPECT_EQ(got.xDest, c.want.xDest);
    EXPECT_EQ(got.yDest, c.want.yDest);
    EXPECT_EQ(got.cx, c.want.cx);
    EXPECT_EQ(got.cy, c.want.cy);
  }
}

TEST(BitImage, LoadsFromTheNamedModulesResources) {
  HINSTANCE module = GetModuleHandleW(u"PictorelTests");
  ASSERT_NE(module, nullptr);
  CBitImage image;
  image.LoadFromResource(module, 141);
  ASSERT_FALSE(image.IsNull());
  ASSERT_EQ(image.GetWidth(), 4);
  ASSERT_EQ(image.GetHeight(), 2);
  Canvas canvas(4, 2, kGrey);
  EXPECT_TRUE(image.TransDrawImage(DcOf(canvas), 0, 0, kKey));
  // The grey places are key pixels that let the canvas through. Two unlike rows and pure red,
  // green and blue also show up an image loaded upside down or with its channels swapped.
  const COLORREF want[2][4] = {{kGrey, RGB(10, 20, 30), kGrey, RGB(200, 100, 50)},
                               {RGB(0, 0, 255), kGrey, RGB(255, 0, 0), RGB(0, 255, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(canvas.Color(x, y), want[y][x]) << x << "," << y;

  CBitImage missing;
  // A number with no bitmap behind it leaves the image null, and drawing it fails.
  missing.LoadFromResource(module, 142);
  EXPECT_TRUE(missing.IsNull());
  EXPECT_FALSE(missing.TransDrawImage(DcOf(canvas), 0, 0, kKey));
}
