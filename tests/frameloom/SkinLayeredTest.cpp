// The layered pop-up over its owner: its picture, the pointer passing
// through its clear area, its pixels over the owner's, and its following
// of the owner.

#include <gtest/gtest.h>

#include "platform/frameloom/CSkinLayered.h"
#include "platform/gdiplus/Bitmap.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/RepaintCheck.h"

namespace {

// A window in one colour that counts the presses it takes.
class CPlainWindow : public CWnd {
public:
  explicit CPlainWindow(COLORREF color) : m_color(color) {}
  // Invalidate(FALSE) asks for a repaint without an erase, which is enough because OnPaint covers
  // the whole client area. The new colour reaches the screen only once messages are pumped.
  void SetColor(COLORREF color) {
    m_color = color;
    Invalidate(FALSE);
  }
  int presses = 0;

protected:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_color);
  }
  // Returning TRUE tells Windows that the background is done, so no other colour shows before
  // OnPaint fills the window.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT, CPoint) override { ++presses; }

private:
  COLORREF m_color;
};

constexpr COLORREF kOwnerColor = RGB(10, 20, 30);
constexpr COLORREF kChildColor = RGB(0, 0, 255);
// Screen coordinates with exclusive right and bottom edges, so the window is 200 by 150 and its
// last pixel is (199, 149).
const CRect kOwnerRect(100, 100, 300, 250);
// Relative to the picture's top-left corner, not to the screen. It leaves an edge 5 pixels wide on
// each side of the 200 by 150 picture.
const CRect kClearArea(5, 5, 195, 145);

class SkinLayeredTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    // The owner has to exist before the child and the pop-up, since both are created against it.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, kOwnerRect, nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 80, 50), &owner, 7));
    // An opaque frame with a half-transparent outer ring.
    for (int y = 0; y < kOwnerRect.Height(); ++y) {
      for (int x = 0; x < kOwnerRect.Width(); ++x) {
        // The ring is two pixels wide: columns 0, 1, 198 and 199, and rows 0, 1, 148 and 149.
        const bool ring = x < 2 || y < 2 || x >= kOwnerRect.Width() - 2 || y >= kOwnerRect.Height() - 2;
        picture.SetPixel(x, y, Gdiplus::Color(ring ? 128 : 255, 200, 100, 50));
      }
    }
    ASSERT_TRUE(layered.CreateLayered(&owner, kOwnerRect));
    // The picture is painted over its full size, middle included. The clear area passed here is
    // what opens the view to the owner.
    layered.InitLayeredArea(&picture, 255, kClearArea, CPoint(7, 7));
    layered.ShowLayered(TRUE);
    PumpPendingMessages();
  }
  void TearDown() override {
    // Destroying the owner also takes down its child and the pop-up it owns, so neither needs a
    // call of its own.
    owner.DestroyWindow();
    PumpPendingMessages();
  }
  // Coordinates count from the pop-up's corner. Both windows share kOwnerRect after SetUp, so the
  // same x and y in OwnerShows name the same screen point.
  DWORD Shown(int x, int y) const { return WindowPicture(layered.m_hWnd).At(x, y); }
  DWORD OwnerShows(int x, int y) const { return WindowPicture(owner.m_hWnd).At(x, y); }

  CPlainWindow owner{kOwnerColor};
  CPlainWindow child{kChildColor};
  Gdiplus::Bitmap picture{kOwnerRect.Width(), kOwnerRect.Height()};
  // Declared last and so destroyed first, while the owner and the picture it was given still
  // exist.
  CSkinLayered layered;
};

TEST_F(SkinLayeredTest, PictureIsClearInsideTheRoundedAreaAndFadedOutside) {
  Gdiplus::Bitmap small(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) small.SetPixel(x, y, Gdiplus::Color(200, 100, 50));
  // A second call replaces the picture from SetUp, here with a smaller one and with half opacity
  // for the whole picture.
  layered.InitLayeredArea(&small, 128, CRect(5, 5, 35, 25), CPoint(7, 7));
  const CImage& shown = layered.GetLayeredImage();
  // Reads one pixel as 0xAARRGGBB, with the colours already multiplied by alpha.
  const auto at = [&](int x, int y) { return *static_cast<const DWORD*>(shown.GetPixelAddress(x, y)); };
  EXPECT_EQ(at(20, 15), 0u);                                            // inside the area
  // Each channel is scaled by 128/255: 200 gives 100, 100 gives 50 and 50 gives 25.
  EXPECT_EQ(at(0, 0), (128u << 24) | (100u << 16) | (50u << 8) | 25u);  // outside, at half opacity
  EXPECT_NE(at(5, 5), 0u);                                              // a curved-off corner
  // Three pixels along the same top row the curve has ended, so this pair pins down how far the
  // rounding reaches.
  EXPECT_EQ(at(8, 5), 0u);
  // A null picture is a valid argument and empties the layered image.
  layered.InitLayeredArea(nullptr, 255, CRect(5, 5, 35, 25), CPoint(7, 7));
  EXPECT_TRUE(layered.GetLayeredImage().IsNull());
}

TEST_F(SkinLayeredTest, ClicksPassThroughTheClearAreaOnly) {
  ASSERT_TRUE(layered.IsWindowVisible());
  // The point is in the child's own coordinates. The child starts at (20, 20) in the owner, so the
  // click lands at (30, 30), well inside the clear area.
  InjectClick(child.m_hWnd, {10, 10});
  PumpPendingMessages();
  EXPECT_EQ(child.presses, 1);
  // (100, 100) lies outside the child, which ends at (80, 50), so the owner itself must be found.
  EXPECT_EQ(::WindowFromPoint(CPoint(kOwnerRect.left + 100, kOwnerRect.top + 100)), owner.m_hWnd);
  // The edge belongs to the pop-up, which takes no clicks.
  for (const CPoint edge : {CPoint(0, 0), CPoint(3, 70), CPoint(199, 149), CPoint(5, 5)}) {
    // Packs the point into one number for the failure message: (199, 149) reads as 199149.
    SCOPED_TRACE(edge.x * 1000 + edge.y);
    // The result is null rather than the owner, so the edge hides the window below from the
    // pointer. The four points cover the ring, the opaque edge, the last pixel and a rounded
    // corner.
    EXPECT_EQ(::WindowFromPoint(CPoint(kOwnerRect.left + edge.x, kOwnerRect.top + edge.y)), nullptr);
  }
  // These are screen coordinates, one pixel inside the ring, where a half-transparent picture must
  // still keep the press from the owner.
  InjectMouseButton(VK_LBUTTON, true, {kOwnerRect.left + 1, kOwnerRect.top + 1});
  InjectMouseButton(VK_LBUTTON, false, {kOwnerRect.left + 1, kOwnerRect.top + 1});
  PumpPendingMessages();
  EXPECT_EQ(owner.presses, 0);
}

TEST_F(SkinLayeredTest, EdgeIsThePictureOverWhatTheOwnerShows) {
  const auto over = [](DWORD under) {
    // Premultiplied (128, 200, 100, 50) over an opaque pixel.
    const auto channel = [&](int shift, DWORD top) {
      // The share of the lower pixel is 255 - 128 = 127, and the added 127 rounds the division.
      // For the owner's blue of 30, (30 * 127 + 127) / 255 is 15, and 25 + 15 gives 40.
      return (top + (((under >> shift) & 0xFF) * 127 + 127) / 255) << shift;
    };
    return channel(24, 128) | channel(16, 100) | channel(8, 50) | channel(0, 25);
  };
  EXPECT_EQ(Shown(0, 0), over(OwnerShows(0, 0)));
  // (3, 3) is past the two-pixel ring but before the clear area at 5, so the picture's own colour
  // shows unmixed.
  EXPECT_EQ(Shown(3, 3), 0xFFC86432u);           // opaque edge
  EXPECT_EQ(Shown(100, 100), OwnerShows(100, 100));  // clear: the owner
  EXPECT_EQ(Shown(30, 30), OwnerShows(30, 30));      // and its child
  // Makes sure the comparison above really met the child: the point shows its blue, not the
  // owner's colour.
  EXPECT_EQ(OwnerShows(30, 30), 0xFF0000FFu);
  // Only the owner is told to change. The pop-up gets no call, yet its blended edge and clear
  // middle must both show the new colour.
  owner.SetColor(RGB(250, 250, 250));
  PumpPendingMessages();
  EXPECT_EQ(OwnerShows(0, 0), 0xFFFAFAFAu);
  EXPECT_EQ(Shown(0, 0), over(0xFFFAFAFAu));
  EXPECT_EQ(Shown(100, 100), 0xFFFAFAFAu);
}

TEST_F(SkinLayeredTest, FollowsTheOwnerShownHiddenMovedAndDestroyed) {
  // SWP_NOSIZE makes the two zero sizes count for nothing, so the owner keeps its 200 by 150.
  owner.SetWindowPos(nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  layered.FollowOwner();
  CRect placed;
  // Read before any messages are pumped, so FollowOwner must have moved the pop-up by the time it
  // returns.
  layered.GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(400, 300, 600, 450));
  PumpPendingMessages();
  EXPECT_EQ(Shown(100, 100), OwnerShows(100, 100));
  // A window without height leaves the pop-up where it was.
  owner.SetWindowPos(nullptr, 0, 0, 200, 0, SWP_NOMOVE | SWP_NOZORDER);
  layered.FollowOwner();
  layered.GetWindowRect(&placed);
  EXPECT_EQ(placed, CRect(400, 300, 600, 450));
  layered.ShowLayered(FALSE);
  EXPECT_FALSE(layered.IsWindowVisible());
  layered.ShowLayered(TRUE);
  EXPECT_TRUE(layered.IsWindowVisible());
  // The handle is kept in a local because the object's own m_hWnd may no longer hold it after the
  // window is destroyed.
  const HWND popup = layered.m_hWnd;
  owner.DestroyWindow();
  PumpPendingMessages();
  EXPECT_FALSE(::IsWindow(popup));
}

}  // namespace
