// Image lists cut from colour-keyed strips and drawn with the key colour
// transparent.

#include "platform/mfc/CDC.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/TemporaryWrappers.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Paints strips of 16×16 images off screen, cuts them with CImageList and judges the drawing by
// reading single pixels back from a white canvas. Neighbouring images in a strip have different
// inks, so one pixel tells which image was drawn. SetUp makes the canvas context, but a test that
// draws must call MakeCanvas first to put a real bitmap into it.
constexpr COLORREF kKey = RGB(255, 0, 255);
const COLORREF kInks[] = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200)};

class ImageListTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(canvas.CreateCompatibleDC(nullptr)); }
  void TearDown() override {
    // A bitmap still selected into a context cannot be deleted, so the old one goes back before
    // the members are destroyed. The pointer stays null in tests that never call MakeCanvas.
    if (oldCanvas) canvas.SelectObject(oldCanvas);
    DeleteTemporaryWrappers();
  }
  // A strip of 16×16 images: key colour around a 10×10 square of ink i.
  void MakeStrip(CBitmap& strip, int width) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(strip.CreateBitmap(width, 16, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&strip);
    dc.FillSolidRect(0, 0, width, 16, kKey);
    // Image i has ink from x = i * 16 + 3 to i * 16 + 12. With a width of 40 the third square
    // starts at 35 and is cut off at the edge.
    for (int i = 0; i * 16 < width; ++i) dc.FillSolidRect(i * 16 + 3, 3, 10, 10, kInks[i % 3]);
    // Selected out again so that the list can use the strip after this context is gone.
    dc.SelectObject(old);
  }
  void MakeCanvas() {
    ASSERT_TRUE(canvasBitmap.CreateBitmap(64, 32, 1, 32, nullptr));
    oldCanvas = canvas.SelectObject(&canvasBitmap);
    canvas.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
  }

  CDC canvas;
  CBitmap canvasBitmap;
  CBitmap* oldCanvas = nullptr;
};

TEST_F(ImageListTest, StripIsCutAndTheKeyColourIsTransparent) {
  CBitmap strip;
  MakeStrip(strip, 48);
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 0));
  EXPECT_EQ(images.Add(&strip, kKey), 0);
  EXPECT_EQ(images.GetImageCount(), 3);
  // Add returns the index of the first new image: 48 / 16 gives 0 to 2 first, so the second strip
  // starts at 3.
  EXPECT_EQ(images.Add(&strip, kKey), 3);
  EXPECT_EQ(images.GetImageCount(), 6);

  MakeCanvas();
  for (int i = 0; i < 3; ++i) {
    canvas.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
    ASSERT_TRUE(images.Draw(&canvas, i, CPoint(4, 4), ILD_TRANSPARENT));
    // Canvas pixel 12,12 is pixel 8,8 of the image, inside the ink square. Pixels 1,1 and 15,15 of
    // the image lie in the key border.
    EXPECT_EQ(canvas.GetPixel(4 + 8, 4 + 8), kInks[i]) << i;
    EXPECT_EQ(canvas.GetPixel(4 + 1, 4 + 1), RGB(255, 255, 255)) << i;  // key: the canvas shows
    EXPECT_EQ(canvas.GetPixel(4 + 15, 4 + 15), RGB(255, 255, 255)) << i;
    EXPECT_EQ(canvas.GetPixel(4 + 17, 4 + 8), RGB(255, 255, 255)) << i;  // nothing drawn past the image
  }
  EXPECT_FALSE(images.Draw(&canvas, 6, CPoint(0, 0), ILD_NORMAL));
  EXPECT_FALSE(images.Draw(&canvas, -1, CPoint(0, 0), ILD_NORMAL));
}

TEST_F(ImageListTest, WithoutAMaskEveryPixelIsDrawnAndPartialImagesAreDropped) {
  CBitmap strip;
  MakeStrip(strip, 40);  // two whole images and a part
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  EXPECT_EQ(images.Add(&strip, kKey), 0);
  // 40 / 16 leaves two whole images, and the last 8 columns are dropped.
  EXPECT_EQ(images.GetImageCount(), 2);
  MakeCanvas();
  images.Draw(&canvas, 1, CPoint(0, 0), ILD_NORMAL);
  // The list has no ILC_MASK, so the key passed to Add hides nothing and is drawn like other
  // colours.
  EXPECT_EQ(canvas.GetPixel(1, 1), kKey);
  EXPECT_EQ(canvas.GetPixel(8, 8), kInks[1]);
  EXPECT_TRUE(images.Remove(0));
  EXPECT_EQ(images.GetImageCount(), 1);
  canvas.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
  images.Draw(&canvas, 0, CPoint(0, 0), ILD_NORMAL);
  // Removing image 0 moves the second one down to index 0.
  EXPECT_EQ(canvas.GetPixel(8, 8), kInks[1]);
}

TEST_F(ImageListTest, BadInputFailsQuietly) {
  CImageList images;
  EXPECT_FALSE(images.Create(0, 16, ILC_MASK, 0, 0));
  ASSERT_TRUE(images.Create(16, 16, ILC_MASK, 0, 0));
  // An object that already holds a list refuses a second Create.
  EXPECT_FALSE(images.Create(16, 16, ILC_MASK, 0, 0));
  EXPECT_EQ(images.Add(nullptr, kKey), -1);
  CBitmap narrow;
  MakeStrip(narrow, 10);
  // 10 pixels do not make one whole image, so nothing is added.
  EXPECT_EQ(images.Add(&narrow, kKey), -1);
  EXPECT_EQ(images.GetImageCount(), 0);
  // Kept so that the dead handle can be tried after DeleteImageList.
  HIMAGELIST handle = images.GetSafeHandle();
  EXPECT_TRUE(images.DeleteImageList());
  EXPECT_EQ(ImageList_GetImageCount(handle), 0);
  EXPECT_FALSE(ImageList_Destroy(handle));
}

}  // namespace
