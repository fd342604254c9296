// The view tab bar's edge cases: deleting tabs around the active one, the
// close box of an inactive tab, and a press and release on different tabs.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lobby/base/CWndViewItemCtrl.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/MessageLoop.h"

namespace {

// A view of one tab; it notes the close commands it gets.
class CViewWindow : public CWnd {
public:
  CViewWindow(CWnd* parent, int name) {
    CreateEx(0, nullptr, u"view", WS_CHILD, CRect(0, 0, 10, 10), parent, UINT(name));
  }
  int closes = 0;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) == CMD_CLOSE_ROOM) ++closes;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ActiveLog : public IViewItemEvent {
public:
  void OnViewItemActive(WORD index, void*, BYTE) override { actives.push_back(index); }
  std::vector<WORD> actives;
};

class ViewItemCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_Parent.CreateEx(0, nullptr, u"main", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
    ASSERT_TRUE(m_Tabs.Create(&m_Parent, 310));
    m_Tabs.SetViewItemEvent(&m_Log);
    for (int i = 0; i < 3; ++i) {
      m_Views.push_back(std::make_unique<CViewWindow>(&m_Parent, 400 + i));
      m_Tabs.InsertViewItem(m_Views.back().get(), u"房间", VIEW_ITEM_ROOM, m_Views.back().get());
    }
  }
  void TearDown() override {
    m_Tabs.DestroyWindow();
    m_Views.clear();
    m_Parent.DestroyWindow();
    PumpPendingMessages();
  }
  void Press(int x) { m_Tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5)); }
  void Release(int x) { m_Tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5)); }
  int TabX(int index, int offset) const { return index * m_Tabs.GetItemWidth() + offset; }

  CWnd m_Parent;
  CWndViewItemCtrl m_Tabs;
  ActiveLog m_Log;
  std::vector<std::unique_ptr<CViewWindow>> m_Views;
};

TEST_F(ViewItemCtrlTest, DeletingTabsAroundTheActiveOne) {
  m_Tabs.ActiveViewItem(m_Views[2].get());
  ASSERT_EQ(m_Tabs.GetActiveItem(), 2);
  // A tab left of the active one goes: the same tab stays active.
  m_Tabs.DeleteViewItem(m_Views[0].get());
  EXPECT_EQ(m_Tabs.GetActiveItem(), 1);
  EXPECT_EQ(m_Tabs.GetViewItem(m_Tabs.GetActiveItem())->pItemKey, m_Views[2].get());
  // The active tab goes: none is active until another is activated.
  m_Tabs.DeleteViewItem(m_Views[2].get());
  EXPECT_EQ(m_Tabs.GetActiveItem(), INVALID_VIEW_ITEM);
  EXPECT_EQ(m_Tabs.GetViewItemCount(), 1);
  m_Tabs.ActiveViewItem(m_Views[1].get());
  EXPECT_EQ(m_Tabs.GetActiveItem(), 0);
}

TEST_F(ViewItemCtrlTest, TheCloseBoxOfAnInactiveTabActivatesIt) {
  m_Tabs.ActiveViewItem(m_Views[0].get());
  m_Log.actives.clear();
  const int closeBox = TabX(1, m_Tabs.GetItemWidth() - 4);
  Press(closeBox);
  Release(closeBox);
  PumpPendingMessages();
  EXPECT_EQ(m_Tabs.GetActiveItem(), 1);
  EXPECT_EQ(m_Log.actives, (std::vector<WORD>{1}));
  EXPECT_EQ(m_Views[1]->closes, 0);
  // On the active tab the same press closes its room.
  Press(closeBox);
  PumpPendingMessages();
  EXPECT_EQ(m_Views[1]->closes, 1);
  EXPECT_EQ(m_Tabs.GetActiveItem(), 1);
}

TEST_F(ViewItemCtrlTest, APressAndAReleaseOnDifferentTabsActivateNeither) {
  m_Tabs.ActiveViewItem(m_Views[0].get());
  m_Log.actives.clear();
  Press(TabX(1, 20));
  Release(TabX(2, 20));
  EXPECT_EQ(m_Tabs.GetActiveItem(), 0);
  EXPECT_TRUE(m_Log.actives.empty());
  // Pressed and released on one tab, it is.
  Press(TabX(2, 20));
  Release(TabX(2, 30));
  EXPECT_EQ(m_Tabs.GetActiveItem(), 2);
  EXPECT_EQ(m_Log.actives, (std::vector<WORD>{2}));
}

}  // namespace
