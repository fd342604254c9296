// CWnd message cracking, self-deleting windows and the application pump.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinControls.h"

namespace {

// RecordingWnd answers this message with 42 and RawControlProc with 5, so the reply shows which of
// them handled it.
constexpr UINT WM_TEST_HIT = WM_USER + 100;

// Logs each handler call as text in order of arrival, so that a test can compare whole sequences.
class RecordingWnd : public CWnd {
public:
  std::vector<CString> events;
  bool deleteOnClick = false;
  // Null for an object on the stack. When set, the object must come from new, because
  // PostNcDestroy then counts the deletion and deletes it.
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
      // This writes to a member after the window is destroyed, so the object has to outlive its
      // own handler. The text records whether DestroyWindow had already cleared m_hWnd.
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
  // Runs before the message is split up for the On... handlers. All but the test message goes to
  // the base class, which calls them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_HIT) {
      events.push_back(u"hit");
      return 42;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override {
    if (deletions) {
      // The count comes first, since the members are gone after the delete.
      ++*deletions;
      delete this;
    }
  }
};

class CWndTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With the virtual clock a timer comes due when the test advances the time, not by real
    // waiting. The pump then clears messages left over from an earlier test.
    SetVirtualClock(true);
    PumpPendingMessages();
  }
};

TEST_F(CWndTest, HandlersReceiveCrackedMessagesAndUserMessages) {
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  RecordingWnd child;
  // The rectangle runs from 10 to 110 and from 10 to 60, which gives the "size 100 50" event. The
  // last argument, 11, is the id that GetDlgItem looks up.
  ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 11));
  EXPECT_EQ(CWnd::FromHandle(child.m_hWnd), &child);
  EXPECT_EQ(parent.GetDlgItem(11), &child);
  EXPECT_EQ(child.GetParent(), &parent);
  ASSERT_GE(child.events.size(), 2u);
  EXPECT_EQ(child.events[0], CString(u"create"));
  EXPECT_EQ(child.events[1], CString(u"size 100 50"));

  // The injected click and the timer wait for the pump, while SendMessage calls the window
  // procedure at once. That is why "hit" comes before "down 3 4" and "timer 5" in the expected
  // list.
  InjectClick(child.m_hWnd, POINT{3, 4});
  child.SetTimer(5, 100, nullptr);
  AdvanceVirtualClock(100);
  EXPECT_EQ(child.SendMessage(WM_TEST_HIT), 42);
  ::SendMessage(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(11, 0), reinterpret_cast<LPARAM>(child.m_hWnd));
  PumpPendingMessages();
  const std::vector<CString> expected{u"create", u"size 100 50", u"hit", u"down 3 4", u"timer 5"};
  EXPECT_EQ(child.events, expected);
  // The parent also logs its own creation and size, so just the last entry is compared.
  EXPECT_EQ(parent.events.back(), CString(u"command 11"));

  CString text;
  parent.SetWindowText(u"棋盘");
  parent.GetWindowText(text);
  EXPECT_EQ(text, CString(u"棋盘"));
}

// The click handler destroys its own window. The object may be deleted only after that handler has
// returned, and exactly once.
TEST_F(CWndTest, ASelfDeletingWindowDestroyedInItsOwnHandlerIsDeletedOnTheNextTurn) {
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  int deletions = 0;
  auto* child = new RecordingWnd;
  child->deleteOnClick = true;
  child->deletions = &deletions;
  ASSERT_TRUE(child->Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 3));
  // The handle is copied now because child dangles once the pump has run.
  const HWND hwnd = child->m_hWnd;
  InjectMouseButton(VK_LBUTTON, true, POINT{5, 5});
  // Under ASan, a handler touching its object after a too-early delete fails.
  PumpPendingMessages();
  EXPECT_EQ(deletions, 1);
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
  // The release arrives when the window is already gone and must not cause a second deletion.
  InjectMouseButton(VK_LBUTTON, false, POINT{5, 5});
  PumpPendingMessages();
  EXPECT_EQ(deletions, 1);
}

// A parent that records which of its handlers a child's notification
// reached, and a child object that takes the notifications it is told to.
class NotifiedParent : public CWnd {
public:
  std::vector<UINT> reached;

protected:
  BOOL OnNotify(WPARAM, LPARAM, LRESULT* result) override {
    reached.push_back(WM_NOTIFY);
    *result = 1;
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind) override {
    // kind is the message's distance from WM_CTLCOLORMSGBOX, so the sum restores the message: for
    // an edit control, 0x132 + 1 is WM_CTLCOLOREDIT, 0x133.
    reached.push_back(WM_CTLCOLORMSGBOX + kind);
    return reinterpret_cast<HBRUSH>(std::uintptr_t{1});
  }
  void OnVScroll(UINT, UINT, CScrollBar*) override { reached.push_back(WM_VSCROLL); }
  void OnHScroll(UINT, UINT, CScrollBar*) override { reached.push_back(WM_HSCROLL); }
  void OnDrawItem(int, DRAWITEMSTRUCT*) override { reached.push_back(WM_DRAWITEM); }
  void OnMeasureItem(int, MEASUREITEMSTRUCT*) override { reached.push_back(WM_MEASUREITEM); }
};

class NotifyingChild : public CWnd {
public:
  std::vector<UINT> offered;
  std::vector<UINT> take;  // messages answered here, with 77
  std::vector<UINT> passOn;  // messages handed on to the parent's handlers

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // Recorded before the choice, so declined messages are listed too. passOn is looked at before
    // take, so a message in both would be forwarded.
    offered.push_back(message);
    if (std::find(passOn.begin(), passOn.end(), message) != passOn.end()) {
      *result = ForwardToParent(message, wParam, lParam);
      return TRUE;
    }
    if (std::find(take.begin(), take.end(), message) == take.end()) return FALSE;
    *result = 77;
    return TRUE;
  }
};

// Sends the parent one notification of each kind as `from` would.
LRESULT Notify(HWND parent, HWND from, UINT message) {
  // The id goes into wParam and into the structure, so both name the same sender.
  const int id = ::GetDlgCtrlID(from);
  NMHDR header{from, static_cast<UINT_PTR>(id), 0};
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_STATIC;
  draw.CtlID = static_cast<UINT>(id);
  draw.hwndItem = from;
  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_STATIC;
  measure.CtlID = static_cast<UINT>(id);
  switch (message) {
    case WM_NOTIFY: return ::SendMessage(parent, message, WPARAM(id), reinterpret_cast<LPARAM>(&header));
    case WM_DRAWITEM: return ::SendMessage(parent, message, WPARAM(id), reinterpret_cast<LPARAM>(&draw));
    case WM_MEASUREITEM: return ::SendMessage(parent, message, WPARAM(id), reinterpret_cast<LPARAM>(&measure));
    // The colour and scroll messages carry the sender's handle in lParam. wParam is 0, so there is
    // no device context behind the colour messages.
    default: return ::SendMessage(parent, message, 0, reinterpret_cast<LPARAM>(from));
  }
}

// Each notification is sent to the parent, which must first offer it to the child's object and run
// its own handler only if the child declines it or passes it on.
TEST_F(CWndTest, ChildNotificationsAreOfferedToTheChildsObjectFirst) {
  NotifiedParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  NotifyingChild child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(10, 10, 110, 60), &parent, 12));
  NotifyingChild grandchild;
  ASSERT_TRUE(grandchild.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 20, 20), &child, 13));

  const UINT kinds[] = {WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT,
                        WM_CTLCOLORBTN, WM_VSCROLL, WM_HSCROLL};
  struct Case {
    const char* what;
    bool taken;
    bool passedOn;
  };
  const Case cases[] = {{"declined", false, false}, {"taken", true, false}, {"passed on", false, true}};
  for (const Case& c : cases) {
    for (UINT message : kinds) {
      SCOPED_TRACE(testing::Message() << c.what << " 0x" << std::hex << message);
      // Both logs are emptied each round, so the comparisons below also catch a message that
      // arrives twice.
      child.offered.clear();
      child.take = c.taken ? std::vector<UINT>{message} : std::vector<UINT>{};
      child.passOn = c.passedOn ? std::vector<UINT>{message} : std::vector<UINT>{};
      parent.reached.clear();
      const LRESULT result = Notify(parent.m_hWnd, child.m_hWnd, message);
      // One entry is expected even when the child passes the message on. A second would mean that
      // the forwarded message had been offered to the child again.
      EXPECT_EQ(child.offered, std::vector<UINT>{message});
      EXPECT_EQ(parent.reached, c.taken ? std::vector<UINT>{} : std::vector<UINT>{message});
      // Only the child's own answer is a fixed 77. Otherwise the result depends on which parent
      // handler ran, so it is not compared.
      if (c.taken) {
        EXPECT_EQ(result, 77);
      }
    }
  }

  // A grandchild's notification passed up is the child's business, not
  // offered again to the grandchild by the grandparent.
  child.take.clear();
  child.passOn.clear();
  // Here the message goes to the top window but names the grandchild as its sender. That is not a
  // direct child, so the top window's handler runs and neither object below is asked.
  for (UINT message : kinds) {
    SCOPED_TRACE(testing::Message() << "from further down 0x" << std::hex << message);
    grandchild.offered.clear();
    child.offered.clear();
    parent.reached.clear();
    Notify(parent.m_hWnd, grandchild.m_hWnd, message);
    EXPECT_TRUE(grandchild.offered.empty());
    EXPECT_TRUE(child.offered.empty());
    EXPECT_EQ(parent.reached, std::vector<UINT>{message});
  }
}

// A window class whose procedure keeps per-window state until WM_NCDESTROY.
std::vector<HWND> g_rawAlive;

LRESULT RawControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A handle stays listed from WM_NCCREATE to WM_NCDESTROY. One left over after DestroyWindow
  // shows that this procedure missed its last message.
  if (message == WM_NCCREATE) g_rawAlive.push_back(hwnd);
  if (message == WM_NCDESTROY) std::erase(g_rawAlive, hwnd);
  if (message == WM_TEST_HIT) return 5;
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(CWndTest, ASubclassedControlsOwnProcedureStillGetsWmNcDestroy) {
  // A static local registers the class once per process, so repeating the test does not register
  // the same name twice.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RawControlProc;
    wc.lpszClassName = u"RawControl";
    return ::RegisterClass(&wc) != FALSE;
  }();
  ASSERT_TRUE(registered);
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  struct Case {
    const char* how;
    bool byId;
    bool unsubclass;
  };
  // The control is wrapped by handle, then by its id 21 in the parent, then by handle and released
  // again before it is destroyed.
  for (const Case& c : {Case{"window", false, false}, Case{"dialog item", true, false}, Case{"given back", false, true}}) {
    SCOPED_TRACE(c.how);
    HWND raw = ::CreateWindowEx(0, u"RawControl", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
                                reinterpret_cast<HMENU>(std::uintptr_t{21}), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    // deletions stays null, so the destroyed window does not delete this stack object. The wrapper
    // goes out of scope after its window is gone.
    RecordingWnd wrapper;
    ASSERT_TRUE(c.byId ? wrapper.SubclassDlgItem(21, &parent) : wrapper.SubclassWindow(raw));
    EXPECT_EQ(CWnd::FromHandle(raw), &wrapper);
    EXPECT_EQ(::SendMessage(raw, WM_TEST_HIT, 0, 0), 42) << "the object's handler first";
    if (c.unsubclass) {
      // Once released, the handle maps to no object and the test message gets 5 from the class's
      // own procedure instead of 42.
      EXPECT_EQ(wrapper.UnsubclassWindow(), raw);
      EXPECT_EQ(CWnd::FromHandle(raw), nullptr);
      EXPECT_EQ(::SendMessage(raw, WM_TEST_HIT, 0, 0), 5);
    }
    ::DestroyWindow(raw);
    PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(raw));
    // Must hold in all three cases: a wrapper still attached has to pass WM_NCDESTROY on to the
    // original procedure.
    EXPECT_EQ(std::count(g_rawAlive.begin(), g_rawAlive.end(), raw), 0);
  }
}

class TestApp : public CWinApp {
public:
  bool exited = false;
  RecordingWnd* main = nullptr;
  BOOL InitInstance() override {
    // Allocated with new but with deletions left null, so the window does not delete itself;
    // ExitInstance does.
    main = new RecordingWnd;
    main->CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    m_pMainWnd = main;
    // Posted rather than sent, so the window closes once the pump runs, after InitInstance has
    // returned.
    main->PostMessage(WM_CLOSE);
    return TRUE;
  }
  int ExitInstance() override {
    exited = true;
    delete main;
    // AfxWinMain hands this value back, which shows that the pump ended by way of ExitInstance.
    return 7;
  }
};

TEST_F(CWndTest, TheAppPumpEndsWhenTheMainWindowCloses) {
  TestApp app;
  // Constructing the CWinApp object is enough to make it the current application; AfxWinMain finds
  // it that way.
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxWinMain(), 7);
  EXPECT_TRUE(app.exited);
  // The main window object is deleted by now, so a pointer still kept here would dangle.
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

}  // namespace
