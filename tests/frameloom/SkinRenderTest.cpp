// Re-tinting colours and pictures to the skin hue.

#include <gtest/gtest.h>

#include "platform/frameloom/CSkinRenderManager.h"

namespace {

// One case: a hue in degrees, a colour, and the colour expected after re-tinting.
struct HueCase {
  WORD hue;
  COLORREF in;
  COLORREF out;
};

TEST(SkinRenderManager, ColoursTakeTheHueAndKeepTheirLightness) {
  const HueCase cases[] = {
      {120, RGB(255, 0, 0), RGB(0, 255, 0)},      // pure red to pure green
      {240, RGB(200, 40, 40), RGB(40, 40, 200)},  // saturation and lightness kept
      {0, RGB(40, 40, 200), RGB(200, 40, 40)},
      {200, RGB(128, 128, 128), RGB(128, 128, 128)},  // greys stay grey
      {200, RGB(0, 0, 0), RGB(0, 0, 0)},
  };
  for (const HueCase& c : cases) {
    // A new manager for each case keeps the previous hue from leaking into the next.
    CSkinRenderManager render;
    // After the hue come the saturation offset and the brightness offset. Zero for both isolates
    // the change of hue.
    render.SetSkinRenderInfo(tagSkinRenderInfo{c.hue, 0.0, 0.0});
    EXPECT_EQ(render.RenderColor(c.in), c.out) << "hue " << c.hue;
  }
}

TEST(SkinRenderManager, NothingChangesBeforeASkinColourIsSet) {
  CSkinRenderManager render;
  EXPECT_FALSE(render.IsRendering());
  EXPECT_EQ(render.RenderColor(RGB(255, 0, 0)), RGB(255, 0, 0));
}

TEST(SkinRenderManager, BrightnessAndSaturationOffsetsAreAdded) {
  CSkinRenderManager render;
  render.SetSkinRenderInfo(tagSkinRenderInfo{0, 0.0, 0.5});
  // Black has lightness 0, so adding 0.5 gives mid-grey: 0.5 * 255 rounds to 128.
  EXPECT_EQ(render.RenderColor(RGB(0, 0, 0)), RGB(128, 128, 128));
  render.SetSkinRenderInfo(tagSkinRenderInfo{0, -1.0, 0.0});
  // The saturation of about 0.67 minus 1 stops at 0, leaving a grey at the old lightness: (200 +
  // 40) / 2 = 120.
  EXPECT_EQ(render.RenderColor(RGB(200, 40, 40)), RGB(120, 120, 120));
  render.SetSkinRenderInfo(tagSkinRenderInfo{400, 0.0, 0.0});
  // A hue above the range is held at 360 and not wrapped round to 40.
  EXPECT_EQ(render.GetSkinRenderInfo().wHue, 360);
}

TEST(SkinRenderManager, PictureIsRetintedExceptItsSeeThroughParts) {
  CImage image;
  ASSERT_TRUE(image.Create(3, 1, 24));
  image.SetPixel(0, 0, RGB(255, 0, 0));
  image.SetPixel(1, 0, RGB(255, 0, 255));
  image.SetPixel(2, 0, RGB(90, 90, 90));
  // A 24-bit picture has no alpha, so this key colour alone marks the see-through pixels.
  // Re-tinting them would break the match and make them visible.
  image.SetTransparentColor(RGB(255, 0, 255));
  CSkinRenderManager render;
  render.SetSkinRenderInfo(tagSkinRenderInfo{240, 0.0, 0.0});
  render.RenderImage(image);
  EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(image.GetPixel(1, 0), RGB(255, 0, 255));
  EXPECT_EQ(image.GetPixel(2, 0), RGB(90, 90, 90));
}

TEST(SkinRenderManager, AlphaPictureKeepsItsAlpha) {
  CImage image;
  ASSERT_TRUE(image.Create(2, 1, 32, CImage::createAlphaChannel));
  // The bytes of a pixel lie in the order blue, green, red, alpha, so px[2] is red and px[3] is
  // alpha.
  auto* px = static_cast<BYTE*>(image.GetPixelAddress(0, 0));
  // Half-transparent red, premultiplied; then a fully clear pixel.
  px[0] = 0, px[1] = 0, px[2] = 128, px[3] = 128;
  px[4] = 0, px[5] = 0, px[6] = 0, px[7] = 0;
  CSkinRenderManager render;
  render.SetSkinRenderInfo(tagSkinRenderInfo{120, 0.0, 0.0});
  render.RenderImage(image);
  EXPECT_EQ(px[3], 128);
  EXPECT_EQ(px[0], 0);
  // Red at full strength and half opacity is stored as 128. Turned to green it must be stored as
  // 128 again, since a premultiplied channel can't exceed its alpha.
  EXPECT_EQ(px[1], 128);
  EXPECT_EQ(px[2], 0);
  EXPECT_EQ(px[7], 0);
  EXPECT_EQ(px[5], 0);
}

}  // namespace
