// Tooltips show after their delay on the virtual clock and hide when the
// mouse leaves the tool, a button goes down or the auto-pop time ends.

#include "platform/mfc/CToolTipCtrl.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

class ToolTipTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(tool.Create(nullptr, u"", WS_VISIBLE, CRect(20, 20, 120, 60), &parent, 5));
    ASSERT_TRUE(tip.Create(&parent));
    ASSERT_TRUE(tip.AddTool(&tool, u"Enter the room"));
    CRect area(200, 200, 260, 240);
    ASSERT_TRUE(tip.AddTool(&parent, u"Parent area", &area, 9));
  }
  void Relay(CWnd& window, UINT message, POINT client) {
    MSG msg{window.m_hWnd, message, 0, MAKELPARAM(WORD(client.x), WORD(client.y)), 0, {}};
    POINT screen = client;
    ::ClientToScreen(window.m_hWnd, &screen);
    InjectMouseMove(screen);
    Pump();
    tip.RelayEvent(&msg);
  }
  void Wait(DWORD ms) {
    AdvanceVirtualClock(ms);
    Pump();
  }

  CWnd tool;
  CToolTipCtrl tip;
};

TEST_F(ToolTipTest, ShowsAfterTheInitialDelayAndHidesOnLeave) {
  EXPECT_EQ(tip.GetToolCount(), 2);
  Relay(tool, WM_MOUSEMOVE, POINT{10, 10});
  Wait(499);
  EXPECT_FALSE(tip.IsWindowVisible());
  Wait(2);
  ASSERT_TRUE(tip.IsWindowVisible());
  CRect shown;
  tip.GetWindowRect(&shown);
  CRect toolRect;
  tool.GetWindowRect(&toolRect);
  EXPECT_GT(shown.Width(), 20);
  EXPECT_GE(shown.top, toolRect.top + 10);  // below the pointer

  // Moving within the tool keeps it; leaving to no tool hides it.
  Relay(tool, WM_MOUSEMOVE, POINT{30, 12});
  EXPECT_TRUE(tip.IsWindowVisible());
  Relay(parent, WM_MOUSEMOVE, POINT{400, 400});
  EXPECT_FALSE(tip.IsWindowVisible());
  Wait(1000);
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ToolTipTest, RectangleToolsButtonsAndAutoPop) {
  Relay(parent, WM_MOUSEMOVE, POINT{210, 210});
  Wait(500);
  ASSERT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(std::u16string(tip.GetText(&parent, 9).GetString()), u"Parent area");
  Wait(5000);
  EXPECT_FALSE(tip.IsWindowVisible());

  // A click hides the tip until the mouse comes to a tool anew.
  Relay(tool, WM_MOUSEMOVE, POINT{10, 10});
  Wait(500);
  ASSERT_TRUE(tip.IsWindowVisible());
  Relay(tool, WM_LBUTTONDOWN, POINT{10, 10});
  EXPECT_FALSE(tip.IsWindowVisible());
  Wait(600);
  EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ToolTipTest, UpdatedTextDelaysAndDeactivation) {
  tip.UpdateTipText(u"Leave the room", &tool);
  EXPECT_EQ(std::u16string(tip.GetText(&tool).GetString()), u"Leave the room");
  tip.SetDelayTime(TTDT_INITIAL, 50);
  Relay(tool, WM_MOUSEMOVE, POINT{10, 10});
  Wait(50);
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.Activate(FALSE);
  EXPECT_FALSE(tip.IsWindowVisible());
  Relay(parent, WM_MOUSEMOVE, POINT{400, 400});
  Relay(tool, WM_MOUSEMOVE, POINT{10, 10});
  Wait(1000);
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.DelTool(&tool);
  EXPECT_EQ(tip.GetToolCount(), 1);
}

}  // namespace
