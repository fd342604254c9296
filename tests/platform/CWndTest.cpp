// CWnd message cracking, self-deleting windows and the application pump.

#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

namespace {

constexpr UINT WM_TEST_HIT = WM_USER + 100;

class RecordingWnd : public CWnd {
public:
  std::vector<CString> events;
  bool deleteOnClick = false;
  int* deletions = nullptr;

protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    events.push_back(u"create");
    return CWnd::OnCreate(cs);
  }
  void OnSize(UINT, int cx, int cy) override {
    CString e;
    e.Format(u"size %d %d", cx, cy);
    events.push_back(e);
  }
  void OnLButtonDown(UINT, CPoint point) override {
    CString e;
    e.Format(u"down %d %d", point.x, point.y);
    events.push_back(e);
    if (deleteOnClick) {
      DestroyWindow();
      events.push_back(m_hWnd == nullptr ? u"handle cleared" : u"handle kept");
    }
  }
  void OnTimer(UINT_PTR id) override {
    CString e;
    e.Format(u"timer %d", static_cast<int>(id));
    events.push_back(e);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    CString e;
    e.Format(u"command %d", LOWORD(wParam));
    events.push_back(e);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_HIT) {
      events.push_back(u"hit");
      return 42;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override {
    if (deletions) {
      ++*deletions;
      delete this;
    }
  }
};

class CWndTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    PumpPendingMessages();
  }
};

TEST_F(CWndTest, HandlersReceiveCrackedMessagesAndUserMessages) {
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  RecordingWnd child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 11));
  EXPECT_EQ(CWnd::FromHandle(child.m_hWnd), &child);
  EXPECT_EQ(parent.GetDlgItem(11), &child);
  EXPECT_EQ(child.GetParent(), &parent);
  ASSERT_GE(child.events.size(), 2u);
  EXPECT_EQ(child.events[0], CString(u"create"));
  EXPECT_EQ(child.events[1], CString(u"size 100 50"));

  InjectClick(child.m_hWnd, POINT{3, 4});
  child.SetTimer(5, 100, nullptr);
  AdvanceVirtualClock(100);
  EXPECT_EQ(child.SendMessage(WM_TEST_HIT), 42);
  ::SendMessage(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(11, 0), reinterpret_cast<LPARAM>(child.m_hWnd));
  PumpPendingMessages();
  const std::vector<CString> expected{u"create", u"size 100 50", u"hit", u"down 3 4", u"timer 5"};
  EXPECT_EQ(child.events, expected);
  EXPECT_EQ(parent.events.back(), CString(u"command 11"));

  CString text;
  parent.SetWindowText(u"棋盘");
  parent.GetWindowText(text);
  EXPECT_EQ(text, CString(u"棋盘"));
}

TEST_F(CWndTest, ASelfDeletingWindowDestroyedInItsOwnHandlerIsDeletedOnTheNextTurn) {
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  int deletions = 0;
  auto* child = new RecordingWnd;
  child->deleteOnClick = true;
  child->deletions = &deletions;
  ASSERT_TRUE(child->Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 3));
  const HWND hwnd = child->m_hWnd;
  InjectMouseButton(VK_LBUTTON, true, POINT{5, 5});
  // Under ASan, a handler touching its object after a too-early delete fails.
  PumpPendingMessages();
  EXPECT_EQ(deletions, 1);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
  InjectMouseButton(VK_LBUTTON, false, POINT{5, 5});
  PumpPendingMessages();
  EXPECT_EQ(deletions, 1);
}

class TestApp : public CWinApp {
public:
  bool exited = false;
  RecordingWnd* main = nullptr;
  BOOL InitInstance() override {
    main = new RecordingWnd;
    main->CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    m_pMainWnd = main;
    main->PostMessage(WM_CLOSE);
    return TRUE;
  }
  int ExitInstance() override {
    exited = true;
    delete main;
    return 7;
  }
};

TEST_F(CWndTest, TheAppPumpEndsWhenTheMainWindowCloses) {
  TestApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxWinMain(), 7);
  EXPECT_TRUE(app.exited);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

}  // namespace
