// Pixel tests of the device context: blits and raster operations, colour
// keys, alpha blending, stretching, clipping, pens and shapes, regions.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/mfc/CDC.h"
#include "tests/platform/Canvas.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Surface.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinRoundRegion.h"

namespace {

// These are COLORREF values, with red in the low byte, while the 32-bit bitmap pixels hold red in
// bits 16 to 23. Comparisons therefore go through PixelFromColor, ColorFromPixel or Canvas::Color.
// Only tests that also check the top byte read raw pixels.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The key colour marks pixels to leave out. It has to differ from every picture and target colour
// used beside it, or a skipped pixel could not be told from a drawn one.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Shifts 0, 8, 16 and 24 give blue, green, red and alpha. The result is an int so that it can be
// compared with fractional expectations.
int Channel(DWORD pixel, int shift) { return int((pixel >> shift) & 0xFF); }

} // namespace

// Each operation gets a fresh target, and a 2x2 blit at (1,1) leaves a border of one pixel.
// Checking both corners of the blit and the two pixels diagonally beyond them catches a wrong size
// or offset as well as a wrong operation.
TEST(Blits, RasterOperationsCombineSourceDestinationAndPattern) {
  struct Case {
    DWORD rop;
    // The full 32 bits, because the operation also runs over the alpha byte. SRCINVERT gives 0xFF
    // ^ 0xFF = 0x00 there, and SRCERASE, source AND NOT destination, gives 0x33 & 0xF0 = 0x30 for
    // red and 0xFF & 0x00 = 0x00 for alpha.
    DWORD expected;
  };
  // Source 0xFF336699, destination 0xFF0F0F0F, brush RGB(1, 2, 3).
  const Case cases[] = {
      {SRCCOPY, 0xFF336699},   {SRCAND, 0xFF030609},    {SRCPAINT, 0xFF3F6F9F},   {SRCINVERT, 0x003C6996},
      {NOTSRCCOPY, 0x00CC9966}, {DSTINVERT, 0x00F0F0F0}, {BLACKNESS, 0x00000000}, {WHITENESS, 0xFFFFFFFF},
      {PATCOPY, 0xFF010203},   {SRCERASE, 0x00306090},
  };
  Canvas source(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      source.Pixel(x, y) = 0xFF336699;
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  for (const Case& c : cases) {
    Canvas target(4, 4);
    for (int i = 0; i < 16; ++i)
      target.bits()[i] = 0xFF0F0F0F;
    // Among these operations only PATCOPY reads the brush. Selecting it for every case also shows
    // that the others ignore it.
    HGDIOBJ old = SelectObject(target.dc(), brush);
    ASSERT_TRUE(BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop));
    // The brush is deselected before this target goes away, since the same handle serves the next
    // case and is deleted only after the last.
    SelectObject(target.dc(), old);
    EXPECT_EQ(target.Pixel(1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(target.Pixel(2, 2), c.expected) << std::hex << c.rop;
    EXPECT_EQ(target.Pixel(0, 0), 0xFF0F0F0Fu) << "outside the blit, rop " << std::hex << c.rop;
    EXPECT_EQ(target.Pixel(3, 3), 0xFF0F0F0Fu) << "outside the blit, rop " << std::hex << c.rop;
  }
  DeleteObject(brush);
}

// Source and destination share five columns, shifted by one. A plain left-to-right copy would read
// pixels it had just written and smear column 0 along the row. The right result has red values 0,
// 10, 20, 30, 40 in columns 1 to 5.
TEST(Blits, OverlappingCopyWithinOneBitmapUsesTheOriginalPixels) {
  Canvas canvas(6, 1);
  for (int x = 0; x < 6; ++x)
    canvas.Pixel(x, 0) = PixelFromColor(RGB(BYTE(x * 10), 0, 0));
  ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY));
  for (int x = 1; x < 6; ++x)
    EXPECT_EQ(canvas.Color(x, 0), RGB(BYTE((x - 1) * 10), 0, 0)) << x;
}

TEST(Blits, ColourKeyLeavesKeyPixelsAndCopiesTheRest) {
  Canvas source(4, 1);
  const COLORREF row[4] = {kKey, kRed, kKey, kBlue};
  for (int x = 0; x < 4; ++x)
    source.Pixel(x, 0) = PixelFromColor(row[x]);
  // A key pixel with another alpha byte is still the key colour.
  source.Pixel(2, 0) &= 0x00FFFFFF;

  // Row 0 takes the copy at equal size and row 1 the stretched one. The green ground shows where
  // key pixels were skipped.
  Canvas target(8, 2, kGreen);
  ASSERT_TRUE(TransparentBlt(target.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 4, 1, kKey));
  const COLORREF expected[4] = {kGreen, kRed, kGreen, kBlue};
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(target.Color(x, 0), expected[x]) << x;

  // Stretched to twice the size: every source pixel covers two columns.
  ASSERT_TRUE(TransparentBlt(target.dc(), 0, 1, 8, 1, source.dc(), 0, 0, 4, 1, kKey));
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(target.Color(x, 1), expected[x / 2]) << x;
}

TEST(Blits, MonochromeMaskDrawsKeyedAsThreeBlits) {
  // The keyed draw of the image library: mask from the picture with the key
  // as background, then XOR, AND with the mask, XOR again.
  Canvas picture(3, 1);
  const COLORREF row[3] = {kKey, kRed, kKey};
  for (int x = 0; x < 3; ++x)
    picture.Pixel(x, 0) = PixelFromColor(row[x]);
  // A memory DC for the mask. The bitmap made next has one bit per pixel, so the blit into it must
  // reduce colours to two.
  HDC maskDc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // When a colour picture is blitted to a monochrome bitmap, pixels equal to the source DC's
  // background colour become white and all others black. Setting the key as background is what
  // turns the blit into a mask.
  SetBkColor(picture.dc(), kKey);
  ASSERT_TRUE(BitBlt(maskDc, 0, 0, 3, 1, picture.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(maskDc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(maskDc, 1, 0), kBlack);

  Canvas target(3, 1, kBlue);
  // Going the other way, black mask bits take the target's text colour and white bits its
  // background colour. With any other pair the AND below would tint the result instead of keeping
  // or clearing pixels.
  SetTextColor(target.dc(), kBlack);
  SetBkColor(target.dc(), kWhite);
  // In column 0 the mask is white, so blue ^ key ^ key gives blue again. In column 1 the mask is
  // black, so the AND clears blue ^ red to 0 and the last XOR leaves red. The order of the three
  // blits matters.
  BitBlt(target.dc(), 0, 0, 3, 1, picture.dc(), 0, 0, SRCINVERT);
  BitBlt(target.dc(), 0, 0, 3, 1, maskDc, 0, 0, SRCAND);
  BitBlt(target.dc(), 0, 0, 3, 1, picture.dc(), 0, 0, SRCINVERT);
  EXPECT_EQ(target.Color(0, 0), kBlue);
  EXPECT_EQ(target.Color(1, 0), kRed);
  EXPECT_EQ(target.Color(2, 0), kBlue);
  // The mask has to leave its DC before it is deleted, and the DC goes last.
  SelectObject(maskDc, oldMask);
  DeleteObject(mask);
  DeleteDC(maskDc);
}

TEST(Blits, ConstantAlphaMixesWithinOne) {
  struct Case {
    COLORREF src;
    COLORREF dst;
    BYTE alpha;
  };
  const Case cases[] = {
      {RGB(200, 100, 50), RGB(0, 0, 0), 128},
      {RGB(255, 255, 255), RGB(10, 20, 30), 64},
      {RGB(12, 240, 99), RGB(250, 3, 77), 255},
      {RGB(12, 240, 99), RGB(250, 3, 77), 0},
  };
  for (const Case& c : cases) {
    Canvas source(1, 1, c.src);
    Canvas target(1, 1, c.dst);
    // The last field is 0, so the source's own alpha byte plays no part and only the constant
    // weighs the two colours.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.alpha, 0};
    ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, blend));
    DWORD s = PixelFromColor(c.src);
    DWORD d = PixelFromColor(c.dst);
    DWORD got = target.Pixel(0, 0);
    // Only the colour bytes are compared; the resulting alpha byte is left open.
    for (int shift : {0, 8, 16}) {
      // For white over RGB(10, 20, 30) at alpha 64, red is 255 * 64 / 255 + 10 * 191 / 255, about
      // 71.5. The tolerance of one lets the blend round either way.
      double expected = Channel(s, shift) * c.alpha / 255.0 + Channel(d, shift) * (255 - c.alpha) / 255.0;
      EXPECT_NEAR(Channel(got, shift), expected, 1.0) << "alpha " << int(c.alpha) << " shift " << shift;
    }
  }
}

// Premultiplied means the source colour already contains its alpha, so it is added as it stands
// and only the destination is scaled down. Multiplying by the source alpha again would make the
// half transparent case too dark.
TEST(Blits, PerPixelAlphaTreatsTheSourceAsPremultiplied) {
  struct Case {
    DWORD src; // premultiplied
    COLORREF dst;
    BYTE constant;
  };
  const Case cases[] = {
      {0x80643219, RGB(200, 200, 200), 255}, // half transparent
      {0x00000000, RGB(9, 99, 199), 255},     // fully transparent
      {0xFF102030, RGB(200, 0, 100), 255},    // opaque
      {0x80643219, RGB(200, 200, 200), 128},  // half, then half again
  };
  for (const Case& c : cases) {
    Canvas source(1, 1);
    source.Pixel(0, 0) = c.src;
    Canvas target(1, 1, c.dst);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, blend));
    DWORD d = PixelFromColor(c.dst);
    double k = c.constant / 255.0;
    // The constant scales the source's alpha as well as its colour. For 0x80643219 with constant
    // 128, k is about 0.502 and this about 0.252, so red is 100 * 0.502 + 200 * 0.748, about
    // 199.8.
    double srcAlpha = Channel(c.src, 24) * k / 255.0;
    for (int shift : {0, 8, 16}) {
      double expected = Channel(c.src, shift) * k + Channel(d, shift) * (1 - srcAlpha);
      EXPECT_NEAR(Channel(target.Pixel(0, 0), shift), expected, 1.0) << std::hex << c.src << " shift " << shift;
    }
  }
}

TEST(Blits, StretchingPicksTheNearestSourcePixel) {
  Canvas source(2, 2);
  const COLORREF quad[2][2] = {{kRed, kGreen}, {kBlue, kBlack}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      source.Pixel(x, y) = PixelFromColor(quad[y][x]);

  Canvas grown(4, 4);
  // Each source pixel becomes a 2x2 block, which is why the expected colour is found by halving
  // both coordinates.
  ASSERT_TRUE(StretchBlt(grown.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(grown.Color(x, y), quad[y / 2][x / 2]) << x << "," << y;

  Canvas shrunk(1, 1);
  ASSERT_TRUE(StretchBlt(shrunk.dc(), 0, 0, 1, 1, grown.dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(shrunk.Color(0, 0), kBlack) << "the centre of a 4x4 source lies in its lower right quarter";

  Canvas mirrored(2, 2);
  // A negative width runs leftwards from x = 2, covering columns 1 and 0, so source column 0 lands
  // in column 1.
  ASSERT_TRUE(StretchBlt(mirrored.dc(), 2, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(mirrored.Color(0, 0), kGreen);
  EXPECT_EQ(mirrored.Color(1, 0), kRed);
}

TEST(DibSections, BottomUpBitsStartWithTheBottomRow) {
  for (bool bottomUp : {false, true}) {
    Canvas canvas(3, 2, kWhite, bottomUp);
    SetPixel(canvas.dc(), 0, 0, kRed);
    // A row is three 32-bit pixels with no padding, and in a bottom-up bitmap the bottom row
    // occupies indexes 0 to 2. The top row then starts at index 3.
    int topRowAt = bottomUp ? 3 : 0;
    EXPECT_EQ(ColorFromPixel(canvas.bits()[topRowAt]), kRed) << "bottomUp " << bottomUp;
    DIBSECTION info{};
    // Asking for a whole DIBSECTION succeeds in full only for a bitmap made as a DIB section, so
    // the returned size is part of the check.
    ASSERT_EQ(GetObject(GetCurrentObject(canvas.dc(), OBJ_BITMAP), sizeof(info), &info), int(sizeof(info)));
    // The sign of the height carries the row order: positive for bottom-up, negative for top-down.
    EXPECT_EQ(info.dsBmih.biHeight > 0, bottomUp);
    EXPECT_EQ(info.dsBm.bmBits, canvas.bits());
  }
}

TEST(Clipping, IntersectedRectangleBoundsEveryDrawing) {
  Canvas canvas(10, 10);
  CDC dc;
  dc.Attach(canvas.dc());
  // Right and bottom edges are exclusive, so columns 2 to 5 and rows 3 to 7 stay open. That is the
  // 4 * 5 pixels counted below, and (6,3) is the first column outside.
  EXPECT_EQ(dc.IntersectClipRect(2, 3, 6, 8), SIMPLEREGION);
  RECT box{};
  dc.GetClipBox(&box);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 8);
  dc.FillSolidRect(0, 0, 10, 10, kRed);
  EXPECT_EQ(canvas.Count(kRed), 4 * 5);
  EXPECT_EQ(canvas.Color(2, 3), kRed);
  EXPECT_EQ(canvas.Color(6, 3), kWhite);
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID) << "outside the clip";
  // A null region removes the clip, so the corner that was shut off can be drawn again.
  dc.SelectClipRgn(nullptr);
  dc.FillSolidRect(0, 0, 1, 1, kBlue);
  EXPECT_EQ(canvas.Color(0, 0), kBlue);
  // The DC belongs to the canvas. It is detached so that the wrapper no longer holds it when it
  // goes out of scope.
  dc.Detach();
}

TEST(Clipping, RegionOfTwoRectanglesKeepsBothAndNothingElse) {
  Canvas canvas(12, 4);
  HRGN left = CreateRectRgn(0, 0, 3, 4);
  HRGN right = CreateRectRgn(8, 1, 12, 3);
  // CombineRgn writes into an existing region, so an empty one is made first to receive the
  // result.
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(both, left, right, RGN_OR), COMPLEXREGION);
  SelectClipRgn(canvas.dc(), both);
  HBRUSH brush = CreateSolidBrush(kGreen);
  RECT all{0, 0, 12, 4};
  FillRect(canvas.dc(), &all, brush);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      // The second rectangle is one row shorter at top and bottom, so filling the bounding box, or
      // the full height of each part, would fail here.
      bool inside = x < 3 || (x >= 8 && y >= 1 && y < 3);
      EXPECT_EQ(canvas.Color(x, y) == kGreen, inside) << x << "," << y;
    }
  DeleteObject(brush);
  DeleteObject(left);
  DeleteObject(right);
  DeleteObject(both);
}

// Small corner ellipses cut only the corner pixels; larger ones cut more of
// the rows nearer the edges; the middle rows stay whole.
TEST(Clipping, RoundRectangleRegionCutsItsCorners) {
  // Each case names two neighbouring points on either side of the cut, which pins the curve to the
  // pixel. With ellipse 4 only (0,0) is missing from the top row; with ellipse 8 (1,0) is missing
  // too.
  struct Case {
    int ellipse;
    POINT outside;
    POINT inside;
  };
  for (const Case& c : {Case{4, {0, 0}, {1, 0}}, Case{4, {19, 9}, {18, 9}}, Case{4, {0, 9}, {0, 8}},
                        Case{8, {1, 0}, {2, 0}}, Case{8, {0, 1}, {1, 1}}, Case{8, {18, 9}, {17, 9}}}) {
    HRGN round = CreateRoundRectRgn(0, 0, 20, 10, c.ellipse, c.ellipse);
    EXPECT_FALSE(PtInRegion(round, c.outside.x, c.outside.y)) << c.ellipse << ": " << c.outside.x << "," << c.outside.y;
    EXPECT_TRUE(PtInRegion(round, c.inside.x, c.inside.y)) << c.ellipse << ": " << c.inside.x << "," << c.inside.y;
    // Row 5 lies between the corner curves, so it reaches column 0. The right edge is exclusive,
    // so column 20 is already outside.
    EXPECT_TRUE(PtInRegion(round, 0, 5));
    EXPECT_FALSE(PtInRegion(round, 20, 5));
    DeleteObject(round);
  }
}

TEST(Clipping, SurfaceDcDrawsAtTheOriginWithinItsVisiblePart) {
  Surface surface(20, 10, PixelFromColor(kWhite));
  // The visible region is given in surface coordinates, while drawing through the DC counts from
  // the origin (5,2).
  HDC dc = CreateSurfaceDC(&surface, POINT{5, 2}, Region(RECT{5, 2, 12, 6}));
  ASSERT_NE(dc, nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  // This rectangle reaches past the surface on all sides, so whatever stays white was held back by
  // the visible region alone.
  RECT whole{-10, -10, 30, 30};
  FillRect(dc, &whole, brush);
  SetPixel(dc, 1, 1, kBlue);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      bool inside = x >= 5 && x < 12 && y >= 2 && y < 6;
      // The pixel set at (1,1) appears at (1 + 5, 1 + 2) = (6,3) on the surface.
      COLORREF expected = !inside ? kWhite : (x == 6 && y == 3 ? kBlue : kRed);
      EXPECT_EQ(ColorFromPixel(surface.At(x, y)), expected) << x << "," << y;
    }
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  // The clip box comes back in the DC's own coordinates: 12 - 5 = 7 wide and 6 - 2 = 4 high,
  // starting at 0.
  EXPECT_EQ(box.right, 7);
  EXPECT_EQ(box.bottom, 4);
  DeleteObject(brush);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc)) << "a deleted DC is no longer valid";
}

TEST(Coordinates, ViewportOriginMovesDrawing) {
  Canvas canvas(6, 6);
  CDC dc;
  dc.Attach(canvas.dc());
  dc.SetViewportOrg(2, 3);
  dc.SetPixel(0, 0, kRed);
  EXPECT_EQ(canvas.Color(2, 3), kRed);
  // A device point is the logical point minus the window origin plus the viewport origin. Logical
  // (1,1) now maps to 1 - 1 + 2 and 1 - 1 + 3, the pixel drawn red before, so blue must replace
  // it.
  dc.SetWindowOrg(1, 1);
  dc.SetPixel(1, 1, kBlue);
  EXPECT_EQ(canvas.Color(2, 3), kBlue);
  dc.Detach();
}

TEST(Pens, LineWidthsCoverTheirRows) {
  struct Case {
    int width;
    int firstRow;
    int lastRow;
  };
  // For a line at y = 10 the first row is 10 - (width - 1) / 2 in whole numbers. An even width
  // puts its extra row below: width 2 covers 10 and 11, width 5 covers 8 to 12.
  const Case cases[] = {{1, 10, 10}, {2, 10, 11}, {3, 9, 11}, {5, 8, 12}};
  for (const Case& c : cases) {
    Canvas canvas(40, 24);
    HPEN pen = CreatePen(PS_SOLID, c.width, kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 5, 10, nullptr);
    LineTo(canvas.dc(), 30, 10);
    // Column 15 is far from both ends, so the shape of the line's ends cannot affect the count of
    // rows.
    for (int y = 0; y < 24; ++y)
      EXPECT_EQ(canvas.Color(15, y) == kRed, y >= c.firstRow && y <= c.lastRow) << "width " << c.width << " y " << y;
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
  }
}

TEST(Pens, ThinLinesLeaveOutTheirEndPoint) {
  Canvas canvas(10, 10);
  MoveToEx(canvas.dc(), 1, 1, nullptr);
  LineTo(canvas.dc(), 6, 6);
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(canvas.Color(i, i), kBlack) << i;
  EXPECT_EQ(canvas.Color(6, 6), kWhite);
  // The last point of the whole polyline is left out, as with LineTo. The upright segment inks
  // rows 9, 8 and 7 and stops before (4,6).
  POINT points[] = {{0, 9}, {4, 9}, {4, 6}};
  Polyline(canvas.dc(), points, 3);
  EXPECT_EQ(canvas.Color(0, 9), kBlack);
  EXPECT_EQ(canvas.Color(4, 9), kBlack) << "the corner is the next segment's start";
  EXPECT_EQ(canvas.Color(4, 7), kBlack);
  EXPECT_EQ(canvas.Color(4, 6), kWhite);
}

TEST(Pens, DashedAndNullPens) {
  Canvas canvas(60, 3);
  HPEN dashed = CreatePen(PS_DASH, 1, kBlack);
  HGDIOBJ old = SelectObject(canvas.dc(), dashed);
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  LineTo(canvas.dc(), 60, 1);
  int inked = 0;
  for (int x = 0; x < 60; ++x)
    inked += canvas.Color(x, 1) == kBlack;
  // The bounds ask for ink with gaps in it and leave the exact dash pattern open.
  EXPECT_GT(inked, 20);
  EXPECT_LT(inked, 60);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 60, 0);
  EXPECT_EQ(canvas.Count(kBlack), inked) << "a null pen draws nothing";
  // The dashed pen was already replaced by the null pen; this puts the canvas's first pen back
  // before the dashed one is deleted.
  SelectObject(canvas.dc(), old);
  DeleteObject(dashed);
}

TEST(Shapes, RectangleFrameLiesInsideAndBrushFillsTheRest) {
  Canvas canvas(12, 12);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  HBRUSH brush = CreateSolidBrush(kBlue);
  SelectObject(canvas.dc(), pen);
  HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
  // The exclusive edges give pixels 1 to 10. The pen, two wide, lies wholly inside and takes 1, 2,
  // 9 and 10, leaving 3 to 8 for the brush, which is the 6 * 6 counted below.
  Rectangle(canvas.dc(), 1, 1, 11, 11);
  EXPECT_EQ(canvas.Color(0, 0), kWhite);
  EXPECT_EQ(canvas.Color(1, 1), kRed);
  EXPECT_EQ(canvas.Color(2, 5), kRed);
  EXPECT_EQ(canvas.Color(3, 5), kBlue);
  EXPECT_EQ(canvas.Color(10, 10), kRed);
  EXPECT_EQ(canvas.Color(11, 11), kWhite);
  EXPECT_EQ(canvas.Count(kBlue), 6 * 6);
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  // Repainting in green removes the blue of the first rectangle, so an inside that is still green
  // proves nothing was painted there.
  canvas.Fill(kGreen);
  Rectangle(canvas.dc(), 1, 1, 11, 11);
  EXPECT_EQ(canvas.Color(5, 5), kGreen) << "a null brush leaves the inside";
  SelectObject(canvas.dc(), oldBrush);
  // The first SelectObject did not keep the earlier pen, so the stock black pen takes the place of
  // this one before it is deleted.
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Shapes, EllipseAndRoundRectSpareTheCorners) {
  Canvas canvas(21, 21);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ old = SelectObject(canvas.dc(), brush);
  Ellipse(canvas.dc(), 0, 0, 21, 21);
  EXPECT_EQ(canvas.Color(10, 10), kBlue);
  EXPECT_EQ(canvas.Color(0, 10), kBlack) << "outline at the left middle";
  EXPECT_EQ(canvas.Color(10, 20), kBlack) << "outline at the bottom middle";
  EXPECT_EQ(canvas.Color(1, 1), kWhite);
  EXPECT_EQ(canvas.Color(20, 20), kWhite);
  // Roughly pi r^2 pixels are covered.
  int covered = 21 * 21 - canvas.Count(kWhite);
  // The 21 pixels across make a radius of 10.5 and an area of about 346. Outline and filling both
  // count as covered, and the margin of 20 allows for the stepped edge.
  EXPECT_NEAR(covered, 3.14159 * 10.5 * 10.5, 20);

  // Without this the ellipse's pixels would still be there and could satisfy the checks on the
  // round rectangle.
  canvas.Fill(kWhite);
  RoundRect(canvas.dc(), 0, 0, 21, 21, 10, 10);
  EXPECT_EQ(canvas.Color(0, 0), kWhite);
  EXPECT_EQ(canvas.Color(0, 10), kBlack);
  EXPECT_EQ(canvas.Color(10, 0), kBlack);
  EXPECT_EQ(canvas.Color(3, 3), kBlue);
  SelectObject(canvas.dc(), old);
  DeleteObject(brush);
}

TEST(Shapes, Draw3dRectColoursTheEdges) {
  Canvas canvas(8, 8);
  CDC dc;
  dc.Attach(canvas.dc());
  // The last numbers before the colours are width and height, so the frame covers 1 to 6 each way.
  // The top right and bottom left corners go to the second colour, and the outline has 4 * 5 = 20
  // pixels.
  dc.Draw3dRect(1, 1, 6, 6, kRed, kBlue);
  EXPECT_EQ(canvas.Color(1, 1), kRed);
  EXPECT_EQ(canvas.Color(5, 1), kRed);
  EXPECT_EQ(canvas.Color(1, 5), kRed);
  EXPECT_EQ(canvas.Color(6, 1), kBlue);
  EXPECT_EQ(canvas.Color(6, 6), kBlue);
  EXPECT_EQ(canvas.Color(1, 6), kBlue);
  EXPECT_EQ(canvas.Color(3, 3), kWhite);
  EXPECT_EQ(canvas.Count(kRed) + canvas.Count(kBlue), 20);
  dc.Detach();
}

TEST(Regions, CombinationsCoverTheExpectedPoints) {
  struct Case {
    int mode;
    int complexity;
    // States membership in the result from membership in each operand, so one loop can check every
    // mode point by point.
    bool (*inside)(bool a, bool b);
  };
  const Case cases[] = {
      {RGN_OR, COMPLEXREGION, [](bool a, bool b) { return a || b; }},
      {RGN_AND, SIMPLEREGION, [](bool a, bool b) { return a && b; }},
      {RGN_DIFF, COMPLEXREGION, [](bool a, bool b) { return a && !b; }},
      {RGN_XOR, COMPLEXREGION, [](bool a, bool b) { return a != b; }},
  };
  HRGN a = CreateRectRgn(0, 0, 6, 6);
  HRGN b = CreateRectRgn(3, 3, 9, 9);
  for (const Case& c : cases) {
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, a, b, c.mode), c.complexity) << c.mode;
    // The range goes one pixel beyond the union on each side, which catches a result that is too
    // large.
    for (int y = -1; y < 10; ++y)
      for (int x = -1; x < 10; ++x) {
        bool inA = x >= 0 && x < 6 && y >= 0 && y < 6;
        bool inB = x >= 3 && x < 9 && y >= 3 && y < 9;
        EXPECT_EQ(PtInRegion(result, x, y) != 0, c.inside(inA, inB)) << "mode " << c.mode << " at " << x << "," << y;
      }
    DeleteObject(result);
  }
  HRGN same = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(same, a, b, RGN_OR);
  RECT box{};
  EXPECT_EQ(GetRgnBox(same, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 9);
  EXPECT_EQ(box.bottom, 9);
  HRGN split = CreateRectRgn(0, 0, 3, 6);
  HRGN otherHalf = CreateRectRgn(3, 0, 6, 6);
  // The destination is also an operand, so the combination must read its old contents before
  // replacing them. The joined halves must also compare equal to a region made in one piece.
  CombineRgn(split, split, otherHalf, RGN_OR);
  EXPECT_TRUE(EqualRgn(split, a)) << "two halves joined are the whole";
  for (HRGN r : {a, b, same, split, otherHalf})
    DeleteObject(r);
}

TEST(Regions, ColourKeyedPictureGivesTheRegionOfOtherPixels) {
  Canvas picture(5, 4, kKey);
  // This is the picture's own selected bitmap, borrowed and not deleted here. Each later region is
  // built from whatever pixels the picture holds at that moment.
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(picture.dc(), OBJ_BITMAP));
  HRGN empty = CreateColorKeyRgn(bitmap, nullptr, kKey);
  RECT box{};
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  picture.Pixel(2, 1) = PixelFromColor(kRed);
  HRGN dot = CreateColorKeyRgn(bitmap, nullptr, kKey);
  EXPECT_EQ(GetRgnBox(dot, &box), SIMPLEREGION);
  // A single pixel at (2,1) gives the box 2, 1, 3, 2, because right and bottom are exclusive.
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 2);
  // A key of pure red: red pixels are key, blue ones are not.
  picture.Fill(kRed);
  // Red and blue sit at opposite ends in a COLORREF and a pixel. Comparing them without conversion
  // would take the blue pixel for the key and keep the red ones.
  picture.Pixel(4, 3) = PixelFromColor(kBlue);
  HRGN blue = CreateColorKeyRgn(bitmap, nullptr, kRed);
  EXPECT_TRUE(PtInRegion(blue, 4, 3));
  EXPECT_FALSE(PtInRegion(blue, 0, 0));
  for (HRGN r : {empty, dot, blue})
    DeleteObject(r);
}

TEST(Objects, StaleHandlesFailAndSelectedObjectsStayUsable) {
  Canvas canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), brush);
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  // Deletion succeeds while the brush is selected. The handle dies at once, but the DC keeps the
  // brush itself until another is selected.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush)) << "a handle is deleted once";
  EXPECT_EQ(GetObjectType(brush), 0u);
  // Still selected: drawing with it works until it is deselected.
  PatBlt(canvas.dc(), 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(canvas.Color(1, 1), kRed);
  SelectObject(canvas.dc(), old);
  // Once deselected, the dead handle cannot be selected again, and the failed call returns null.
  EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
  EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects ignore deletion";
  EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(canvas.dc()), OBJ_MEMDC);
}

TEST(Objects, CompatibleBitmapOfAFreshMemoryDcIsMonochrome) {
  HDC memory = CreateCompatibleDC(nullptr);
  // A new memory DC starts out with a monochrome bitmap, and a compatible bitmap follows it. Code
  // that wants colour must pass a DC that has colour, as the surface DC below does.
  HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
  BITMAP info{};
  GetObject(mono, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  Surface surface(4, 4);
  HDC window = CreateSurfaceDC(&surface, POINT{0, 0}, Region(RECT{0, 0, 4, 4}));
  HBITMAP color = CreateCompatibleBitmap(window, 4, 4);
  GetObject(color, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(SelectObject(window, color), nullptr) << "a window DC holds no bitmap";
  DeleteObject(mono);
  DeleteObject(color);
  DeleteDC(window);
  DeleteDC(memory);
}

TEST(Objects, SaveAndRestoreBringBackTheAttributes) {
  Canvas canvas(2, 2);
  SetTextColor(canvas.dc(), kRed);
  // The number returned names this saved state and is what RestoreDC needs to find it.
  int saved = SaveDC(canvas.dc());
  SetTextColor(canvas.dc(), kBlue);
  IntersectClipRect(canvas.dc(), 0, 0, 1, 1);
  EXPECT_TRUE(RestoreDC(canvas.dc(), saved));
  EXPECT_EQ(GetTextColor(canvas.dc()), kRed);
  RECT box{};
  GetClipBox(canvas.dc(), &box);
  // The clip had been narrowed to one pixel, so a right edge of 2 shows that the clip is restored
  // along with the text colour.
  EXPECT_EQ(box.right, 2);
  EXPECT_FALSE(RestoreDC(canvas.dc(), saved)) << "a save is restored once";
}
