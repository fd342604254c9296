// CBitImageEx without the engine: every draw lands as CBitImage's does,
// the BitBlt forms copy the right rectangles, and engine-only calls fail.

#include <gtest/gtest.h>

#include "image/CBitImage.h"
#include "image/CBitImageEx.h"
#include "image/CDrawlith.h"
#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CRgn.h"
#include "platform/win32/WinResource.h"
#include "tests/image/ImageTestSupport.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 18;

// Names for the failure messages, in the order of the cases in Apply. The test loops over this
// array, so a new case needs a name at the same index or it never runs.
const char* const kOperations[] = {
    "TransDrawImage whole", "TransDrawImage part", "TransDrawImage stretched", "AlphaDrawImage whole",
    "AlphaDrawImage part",  "AlphaDrawImage stretched", "BlendDrawImage whole", "BlendDrawImage part",
    "BlendDrawImage stretched", "DrawImageTile", "DrawImageTile rect", "TransDrawImage clipped",
};

// A template, so that both image classes get the very same calls with the same numbers.
template <typename Image>
bool Apply(std::size_t operation, Image& image, CDC* dc) {
  CRect area(1, 2, 23, 17);
  switch (operation) {
  case 0: return image.TransDrawImage(dc, 2, 3, kKey);
  case 1: return image.TransDrawImage(dc, 5, 1, 4, 3, 1, 2, kKey);
  // With ten values the draw is stretched. Position and size of the target come first, then
  // position and size of the source, here a 4 by 3 part onto 15 by 11.
  case 2: return image.TransDrawImage(dc, 0, 0, 15, 11, 1, 1, 4, 3, kKey);
  case 3: return image.AlphaDrawImage(dc, 4, 4, 90);
  case 4: return image.AlphaDrawImage(dc, 7, 2, 3, 3, 2, 1, 180);
  case 5: return image.AlphaDrawImage(dc, 1, 1, 20, 9, 0, 0, 6, 5, 60);
  case 6: return image.BlendDrawImage(dc, 3, 3, kKey, 128);
  case 7: return image.BlendDrawImage(dc, 10, 6, 4, 4, 1, 0, kKey, 30);
  case 8: return image.BlendDrawImage(dc, 2, 5, 13, 7, 0, 1, 6, 4, kKey, 220);
  case 9: return image.DrawImageTile(dc, 1, 2, 22, 15);
  case 10: return image.DrawImageTile(dc, area);
  default:
    // The clip stays on the device context after the call. That does no harm as long as each
    // operation gets a canvas of its own.
    IntersectClipRect(dc->GetSafeHdc(), 4, 4, 8, 6);
    return image.TransDrawImage(dc, 2, 3, kKey);
  }
}

} // namespace

TEST(BitImageEx, WithoutTheEngineDrawsAsBitImage) {
  // The comparison means something only while no engine exists. With one, the routed image could
  // take another path.
  ASSERT_EQ(CDrawlith::GetDrawlith(), nullptr);
  CBitImage plain;
  CBitImageEx routed;
  PaintImage(plain, 6, 5, Pattern);
  PaintImage(routed, 6, 5, Pattern);
  for (std::size_t operation = 0; operation < std::size(kOperations); ++operation) {
    Canvas expected(kWidth, kHeight, kGrey);
    Canvas got(kWidth, kHeight, kGrey);
    EXPECT_TRUE(Apply(operation, plain, DcOf(expected))) << kOperations[operation];
    EXPECT_TRUE(Apply(operation, routed, DcOf(got))) << kOperations[operation];
    // Counts pixels that left the background. Otherwise two draws that both did nothing would pass
    // as equal.
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(got.Color(x, y), expected.Color(x, y)) << kOperations[operation] << " at " << x << "," << y;
        changed += expected.Color(x, y) != kGrey;
      }
    EXPECT_GT(changed, 0) << kOperations[operation] << " drew nothing";
  }
}

// The regions are compared as shapes with EqualRgn, first for a part and then against single
// points of the whole image.
TEST(BitImageEx, RegionIsTheBitImageRegion) {
  CBitImage plain;
  CBitImageEx routed;
  PaintImage(plain, 6, 5, Pattern);
  PaintImage(routed, 6, 5, Pattern);
  CRgn a;
  CRgn b;
  ASSERT_TRUE(plain.CreateImageRegion(a, 1, 1, 4, 3, kKey));
  ASSERT_TRUE(routed.CreateImageRegion(b, 1, 1, 4, 3, kKey));
  EXPECT_TRUE(a.EqualRgn(&b));
  CRgn whole;
  ASSERT_TRUE(routed.CreateImageRegion(whole, kKey));
  EXPECT_FALSE(whole.PtInRegion(0, 0)) << "pattern (0, 0) is the key";
  EXPECT_TRUE(whole.PtInRegion(1, 0));
  CBitImageEx empty;
  // An image without a bitmap can't give a region, even though the target already holds one from
  // the call before.
  EXPECT_FALSE(empty.CreateImageRegion(whole, kKey));
}

TEST(BitImageEx, BitBltFormsCopyTheRightRectangle) {
  CBitImageEx image;
  PaintImage(image, 6, 5, Opaque);
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers.
    int (*blit)(CBitImageEx&, HDC);
    // Where the copy must land, right and bottom excluded. The source point is the image pixel
    // that belongs at its top left corner.
    RECT dest;
    POINT source;
  };
  const Case cases[] = {
      {"whole at a point", [](CBitImageEx& i, HDC dc) { return i.BitBlt(dc, 3, 2); }, {3, 2, 9, 7}, {0, 0}},
      {"whole at a POINT", [](CBitImageEx& i, HDC dc) { return i.BitBlt(dc, POINT{1, 4}); }, {1, 4, 7, 9}, {0, 0}},
      {"part", [](CBitImageEx& i, HDC dc) { return i.BitBlt(dc, 10, 3, 3, 2, 2, 1, SRCCOPY); }, {10, 3, 13, 5},
       {2, 1}},
      {"rect and source point", [](CBitImageEx& i, HDC dc) { return i.BitBlt(dc, RECT{4, 6, 8, 9}, POINT{1, 2}); },
       {4, 6, 8, 9}, {1, 2}},
  };
  for (const Case& c : cases) {
    Canvas canvas(kWidth, kHeight, kGrey);
    EXPECT_NE(c.blit(image, canvas.dc()), 0) << c.what;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
        // For the part form the canvas pixel 11, 4 comes from 2 + 11 - 10 = 3 and 1 + 4 - 3 = 2 in
        // the image. Outside the rectangle the background must be untouched.
        COLORREF want = inside ? Opaque(c.source.x + x - c.dest.left, c.source.y + y - c.dest.top) : kGrey;
        ASSERT_EQ(canvas.Color(x, y), want) << c.what << " at " << x << "," << y;
      }
  }
  // Without a device context both forms return 0, the failure value of the Win32 BitBlt.
  EXPECT_EQ(image.BitBlt(nullptr, 0, 0), 0);
  EXPECT_EQ(image.BitBlt(nullptr, 0, 0, 2, 2, 0, 0, SRCCOPY), 0);
}

TEST(BitImageEx, EngineOnlyCallsFailAndResourcesLoadWithGdi) {
  DWORD pixels[4] = {1, 2, 3, 4};
  EXPECT_FALSE(CBitImageEx::D2DDrawCustomImage(nullptr, 0, 0, 2, 2, pixels, 2, 2, 255));
  CBitImageEx image;
  // The test module holds a 4 by 2 bitmap under this number, and it loads with no engine present.
  image.LoadFromResource(nullptr, GetModuleHandleW(u"PictorelTests"), 141);
  ASSERT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 4);
  Canvas canvas(4, 2, kGrey);
  EXPECT_EQ(image.BitBlt(canvas.dc(), 0, 0), 1);
  EXPECT_EQ(canvas.Color(1, 0), RGB(10, 20, 30));
  EXPECT_NE(static_cast<CBitmap*>(image), nullptr);

  CBitImageEx missing;
  // A missing resource leaves the image null without further notice, so callers have to ask
  // IsNull. Draws on it return false.
  missing.LoadFromResource(nullptr, GetModuleHandleW(u"PictorelTests"), 999);
  EXPECT_TRUE(missing.IsNull());
  EXPECT_FALSE(missing.TransDrawImage(DcOf(canvas), 0, 0, kKey));
  EXPECT_FALSE(missing.DrawImageTile(DcOf(canvas), 0, 0, 4, 2));
}
