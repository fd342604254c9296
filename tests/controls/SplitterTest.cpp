// Splitter bars follow the mouse inside their range and tell the parent.

#include "tests/controls/ControlTestWindow.h"

namespace {

// Drives splitter bars with injected mouse input and checks both where they end up and what the
// parent is told. Make creates a bar as a child of the fixture's parent, Drag presses, moves and
// releases with messages pumped between, and LeftInParent and TopInParent read the resulting place
// in parent coordinates. Notifications gather in parent.notes, so a test clears them before
// counting a new step.
class SplitterTest : public ControlTest {
protected:
  HWND Make(DWORD style, RECT rect) {
    HWND bar = ::CreateWindowEx(0, WC_SPLITTER, u"", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                                reinterpret_cast<HMENU>(std::uintptr_t(1071)), nullptr, nullptr);
    Pump();
    return bar;
  }
  void Drag(HWND bar, POINT from, POINT by) {
    // The start is converted once, before the bar moves. Converting again during the drag would
    // add the bar's own movement to each point.
    POINT screen = from;
    ::ClientToScreen(bar, &screen);
    InjectMouseMove(screen);
    InjectMouseButton(VK_LBUTTON, true, screen);
    // The press takes the capture when it is handled; later moves follow it.
    Pump();
    InjectMouseMove(POINT{screen.x + by.x / 2, screen.y + by.y / 2});
    InjectMouseMove(POINT{screen.x + by.x, screen.y + by.y});
    InjectMouseButton(VK_LBUTTON, false, POINT{screen.x + by.x, screen.y + by.y});
    Pump();
  }
  static int LeftInParent(HWND bar) {
    RECT rect{};
    ::GetWindowRect(bar, &rect);
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(::GetParent(bar), &corner);
    return corner.x;
  }
  static int TopInParent(HWND bar) {
    RECT rect{};
    ::GetWindowRect(bar, &rect);
    POINT corner{rect.left, rect.top};
    ::ScreenToClient(::GetParent(bar), &corner);
    return corner.y;
  }
};

TEST_F(SplitterTest, UprightBarMovesSidewaysWithinItsRange) {
  HWND bar = Make(SPS_VERTICAL, RECT{300, 0, 308, 400});
  ::SendMessage(bar, SPM_SETRANGE, 100, 500);
  // Only the sideways part counts: 300 + 60 = 360, and the 30 downwards is ignored.
  Drag(bar, POINT{4, 200}, POINT{60, 30});
  EXPECT_EQ(LeftInParent(bar), 360);
  EXPECT_EQ(TopInParent(bar), 0);
  const auto moved = parent.Only(SPN_MOVED);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].id, 1071u);
  EXPECT_GE(parent.Only(SPN_TRACKING).size(), 1u);
  EXPECT_EQ(::SendMessage(bar, SPM_GETPOSITION, 0, 0), 360);

  parent.notes.clear();
  // 360 - 400 would be -40, so the bar stops at the minimum of 100. The next drag asks for 100 +
  // 900 and stops at 500.
  Drag(bar, POINT{4, 200}, POINT{-400, 0});
  EXPECT_EQ(LeftInParent(bar), 100);
  Drag(bar, POINT{4, 200}, POINT{900, 0});
  EXPECT_EQ(LeftInParent(bar), 500);
  EXPECT_EQ(parent.Only(SPN_MOVED).size(), 2u);
}

TEST_F(SplitterTest, LevelBarMovesUpAndDownAndADisabledBarStays) {
  HWND bar = Make(SPS_HORIZONTAL, RECT{0, 250, 600, 258});
  // 250 - 70 = 180, and the 10 sideways is ignored.
  Drag(bar, POINT{100, 4}, POINT{10, -70});
  EXPECT_EQ(TopInParent(bar), 180);
  EXPECT_EQ(LeftInParent(bar), 0);
  ::EnableWindow(bar, FALSE);
  parent.notes.clear();
  Drag(bar, POINT{100, 4}, POINT{0, 50});
  EXPECT_EQ(TopInParent(bar), 180);
  EXPECT_TRUE(parent.Only(SPN_MOVED).empty());
  // A click without a move reports nothing.
  ::EnableWindow(bar, TRUE);
  InjectClick(bar, POINT{50, 4});
  Pump();
  EXPECT_TRUE(parent.Only(SPN_MOVED).empty());
}

}  // namespace
