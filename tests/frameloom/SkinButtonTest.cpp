// Skinned buttons: pictures from a bitmap id or a PNG name, cut into four
// cells, and the cell shown for each state.

#include "platform/win32/WinResource.h"

#include <gtest/gtest.h>

#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CClientDC.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

namespace {

// Size of one cell, not of the whole picture; a fitted button takes this size.
constexpr int kCellWidth = 72;
constexpr int kCellHeight = 26;

class SkinButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    module = GetModuleHandleW(u"FrameloomTest");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    // 30 by 20 on purpose, unlike the cell's 72 by 26, so that a fit to the picture can be seen.
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 30), &parent, 50));
  }
  void TearDown() override {
    // The child goes before its parent, and the pump clears the messages both leave behind.
    button.DestroyWindow();
    parent.DestroyWindow();
    PumpPendingMessages();
  }

  CSize WindowSize() const {
    CRect rect;
    button.GetWindowRect(&rect);
    return rect.Size();
  }

  HINSTANCE module = nullptr;
  CWnd parent;
  CSkinButton button;
};

TEST_F(SkinButtonTest, PicturesComeFromABitmapIdOrAPngName) {
  struct Case {
    const char* what;
    // A plain function pointer lets one table call different overloads; the lambdas convert to it
    // because they capture nothing.
    bool (*set)(CSkinButton&, HINSTANCE);
    bool found;
  };
  const Case cases[] = {
      {"bitmap id", [](CSkinButton& b, HINSTANCE m) { return b.SetButtonImage(300, m); }, true},
      {"png name", [](CSkinButton& b, HINSTANCE m) { return b.SetButtonImage(0, u"BT_SKIN_TEST", m); }, true},
      {"missing png, bitmap", [](CSkinButton& b, HINSTANCE m) { return b.SetButtonImage(300, u"NO_SUCH", m); }, true},
      {"missing both", [](CSkinButton& b, HINSTANCE m) { return b.SetButtonImage(999, u"NO_SUCH", m); }, false},
  };
  for (const Case& c : cases) {
    // Back to 30 by 20 for each case, or the size fitted by the case before would hide a missing
    // resize.
    button.MoveWindow(10, 10, 30, 20);
    EXPECT_EQ(c.set(button, module), c.found) << c.what;
    // In the last case neither source exists, and the picture set by the earlier cases must be
    // gone too.
    EXPECT_EQ(button.HasButtonImage(), c.found) << c.what;
    EXPECT_EQ(WindowSize(), c.found ? CSize(kCellWidth, kCellHeight) : CSize(30, 20)) << c.what;
  }
}

TEST_F(SkinButtonTest, FitFlagOffKeepsTheButtonSize) {
  ASSERT_TRUE(button.SetButtonImage(300, module, false));
  // The picture is loaded and cut as usual; the flag only keeps the window from following the cell
  // size.
  EXPECT_EQ(WindowSize(), CSize(30, 20));
  EXPECT_EQ(button.GetCellSize(), CSize(kCellWidth, kCellHeight));
}

TEST_F(SkinButtonTest, EachStateShowsItsCell) {
  ASSERT_TRUE(button.SetButtonImage(300, module));
  PumpPendingMessages();
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kNormal);
  InjectMouseMoveTo(button.m_hWnd, CPoint(20, 10));
  // The injected move takes effect once the messages are pumped.
  PumpPendingMessages();
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kHover);
  button.SetState(TRUE);
  // The mouse is still over the button here, so pressed ranks above hover, and below disabled does
  // as well.
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kPressed);
  button.SetState(FALSE);
  button.EnableWindow(FALSE);
  EXPECT_EQ(button.GetCurrentCell(), CSkinButton::kDisabled);

  // The disabled cell of the strip is grey; its face is what shows.
  button.Invalidate();
  // Runs the repaint asked for above, so that the pixel read next shows the disabled cell.
  PumpPendingMessages();
  CClientDC dc(&button);
  EXPECT_EQ(dc.GetPixel(kCellWidth / 2, kCellHeight / 2), RGB(220, 220, 220));
}

}  // namespace
