// The window system through its USER32-style calls, headless, on the
// virtual clock.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"

namespace {

// Checks window calls by the messages that reach the window procedure. Each message to a window of
// the test class goes into one global log, then to the handler a test has set for that window, or
// else to DefWindowProc. The fixture turns on the virtual clock and empties log and handlers
// around each test. Tests usually create windows, pump to flush the creation and first paint
// messages, clear the log, act, pump again and read the log. Posted messages, injected input and
// due timers reach the log during the pump; sent messages reach it at once.
struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Logged> g_log;
// A handler set here replaces DefWindowProc for its window, so it has to call DefWindowProc itself
// for whatever it leaves to the default.
std::map<HWND, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>> g_handlers;

LRESULT CALLBACK_Test(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the handler runs, so a message sent from inside a handler stands after the one
  // that caused it.
  g_log.push_back({hwnd, message, wParam, lParam});
  if (auto it = g_handlers.find(hwnd); it != g_handlers.end() && it->second) {
    // The copy keeps the callable alive while it runs, even if the map entry is replaced or erased
    // during the call.
    auto handler = it->second;
    return handler(hwnd, message, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    // The class stays registered for the whole process while SetUp runs before each test;
    // registering the same name again would fail the assertion.
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      // Without this style a second quick press arrives as a plain WM_LBUTTONDOWN, and the
      // double-click test could not pass.
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = CALLBACK_Test;
      wc.lpszClassName = u"TestWindow";
      ASSERT_TRUE(RegisterClass(&wc));
      registered = true;
    }
    // Delivers whatever is still queued from before, so that clearing the log next leaves nothing
    // to turn up in this test.
    PumpPendingMessages();
    g_log.clear();
    g_handlers.clear();
  }
  void TearDown() override {
    // Some tests destroy a top window themselves and leave its handle in the list. Handles are not
    // reused, so the second call does not hit another window.
    for (HWND h : m_created) DestroyWindow(h);
    // WM_NCDESTROY waits for a loop turn after DestroyWindow; this pump delivers it before the
    // handlers and the log are cleared.
    PumpPendingMessages();
    g_handlers.clear();
    g_log.clear();
  }

  // A popup has no frame here, so its client area is the whole window and a screen point is simply
  // x, y plus the client point. The handle is recorded for TearDown.
  HWND Top(int x, int y, int w, int h, const char16_t* title = u"top") {
    HWND hwnd = CreateWindowEx(0, u"TestWindow", title, WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                               nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    m_created.push_back(hwnd);
    return hwnd;
  }
  // For a child window CreateWindowEx takes the id in the menu parameter. `extra` replaces
  // WS_VISIBLE instead of adding to it: 0 gives a hidden child, and a visible disabled one must
  // pass both flags. Children are not recorded, since they die with their parent.
  static HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD extra = WS_VISIBLE) {
    HWND hwnd = CreateWindowEx(0, u"TestWindow", u"", WS_CHILD | extra, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }
  // Collects from all windows in log order. The result is a copy, so it outlives g_log.clear();
  // indexing it needs at least one match.
  static std::vector<Logged> Of(UINT message) {
    std::vector<Logged> out;
    for (const Logged& l : g_log) {
      if (l.message == message) out.push_back(l);
    }
    return out;
  }
  static int Count(HWND hwnd, UINT message) {
    int n = 0;
    for (const Logged& l : g_log) n += l.hwnd == hwnd && l.message == message;
    return n;
  }

  std::vector<HWND> m_created;
};

TEST_F(WindowSystemTest, CreationSendsCreateSizeMoveAndHandlesDieWithTheWindow) {
  HWND top = Top(10, 20, 300, 200);
  ASSERT_TRUE(IsWindow(top));
  std::vector<UINT> order;
  for (const Logged& l : g_log) {
    if (l.hwnd == top) order.push_back(l.message);
  }
  // Stops the test here if messages are missing, as the lines below index up to order[3].
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[0], WM_NCCREATE);
  EXPECT_EQ(order[1], WM_CREATE);
  EXPECT_EQ(order[2], WM_SIZE);
  EXPECT_EQ(order[3], WM_MOVE);
  // The low word holds the width and the high word the height.
  EXPECT_EQ(Of(WM_SIZE)[0].lParam, MAKELPARAM(300, 200));

  HWND child = Child(top, 7, 5, 5, 50, 50);
  EXPECT_EQ(GetDlgItem(top, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_EQ(FindWindow(u"TestWindow", u"top"), top);
  EXPECT_EQ(FindWindow(nullptr, u"no such title"), nullptr);

  g_log.clear();
  EXPECT_TRUE(DestroyWindow(top));
  m_created.clear();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  // Parent first for WM_DESTROY; WM_NCDESTROY waits for the next loop turn.
  ASSERT_EQ(Of(WM_DESTROY).size(), 2u);
  EXPECT_EQ(Of(WM_DESTROY)[0].hwnd, top);
  EXPECT_EQ(Of(WM_DESTROY)[1].hwnd, child);
  EXPECT_TRUE(Of(WM_NCDESTROY).empty());
  PumpPendingMessages();
  ASSERT_EQ(Of(WM_NCDESTROY).size(), 2u);
  // The order is the reverse of WM_DESTROY: the child goes first, so the parent's final message
  // comes after its child's.
  EXPECT_EQ(Of(WM_NCDESTROY)[0].hwnd, child);
  EXPECT_EQ(Of(WM_NCDESTROY)[1].hwnd, top);

  // A new window does not reuse the old handle.
  HWND again = Top(0, 0, 10, 10);
  EXPECT_NE(again, top);
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowSystemTest, AChildMovedUnderAnotherParentTakesItsPlaceThereAndRepaintsBoth) {
  HWND top = Top(0, 0, 200, 200);
  HWND bar = Child(top, 1, 100, 0, 20, 200);
  HWND button = Child(top, 2, 10, 10, 8, 40);
  HWND other = Child(bar, 3, 0, 150, 20, 20);
  PumpPendingMessages();
  g_log.clear();

  // A successful call returns the former parent, which tells it apart from the null of the
  // refusals below.
  EXPECT_EQ(SetParent(button, bar), top);
  EXPECT_EQ(GetParent(button), bar);
  // GetDlgItem looks at direct children, so the id is now found under `bar` and no longer under
  // `top`.
  EXPECT_EQ(GetDlgItem(top, 2), nullptr);
  EXPECT_EQ(GetDlgItem(bar, 2), button);
  EXPECT_EQ(GetWindow(bar, GW_CHILD), button);  // on top of its new siblings
  EXPECT_EQ(GetWindow(button, GW_HWNDNEXT), other);
  RECT rc{};
  GetWindowRect(button, &rc);  // the same place in the new parent's client area
  // The button keeps its client position (10, 10); `bar` starts at x = 100, so the left edge is
  // now at 100 + 10.
  EXPECT_EQ(rc.left, 110);
  EXPECT_EQ(rc.top, 10);
  PumpPendingMessages();
  EXPECT_EQ(Count(top, WM_PAINT), 1);  // where it was
  EXPECT_EQ(Count(button, WM_PAINT), 1);
  // Its clicks now come through the new parent's place.
  MoveWindow(button, 0, 0, 8, 40, FALSE);
  // At (0, 0) in `bar` the button covers x from 100 to 107 and y from 0 to 39 on the screen, so
  // (104, 20) lies inside it.
  EXPECT_EQ(WindowFromPoint(POINT{104, 20}), button);

  // Refused: a top-level window, a parent inside the window, the window itself.
  HWND second = Top(300, 0, 50, 50);
  EXPECT_EQ(SetParent(second, top), nullptr);
  EXPECT_EQ(GetParent(second), nullptr);
  // `other` is a child of `bar`; accepting it as the parent would close a loop in the window tree.
  EXPECT_EQ(SetParent(bar, other), nullptr);
  EXPECT_EQ(SetParent(bar, bar), nullptr);
  EXPECT_EQ(GetParent(bar), top);
  // A null parent does not turn a child into a top-level window here: the call is refused and the
  // parent stays.
  EXPECT_EQ(SetParent(button, nullptr), nullptr);
  EXPECT_EQ(GetParent(button), bar);

  // It dies with its new parent.
  DestroyWindow(bar);
  EXPECT_FALSE(IsWindow(button));
}

TEST_F(WindowSystemTest, ClicksGoToTheDeepestVisibleEnabledChildAndCaptureWins) {
  HWND top = Top(100, 100, 400, 300);
  HWND panel = Child(top, 1, 10, 10, 200, 200);
  HWND button = Child(panel, 2, 20, 20, 50, 30);
  HWND hidden = Child(panel, 3, 100, 100, 50, 50, 0);
  HWND disabled = Child(panel, 4, 100, 20, 50, 30, WS_VISIBLE | WS_DISABLED);
  HWND overlap = Child(top, 5, 300, 10, 80, 80);
  HWND onTop = Child(top, 6, 340, 50, 50, 50);  // created later: above `overlap`
  PumpPendingMessages();

  struct Case {
    POINT screen;
    HWND expected;
    LPARAM client;
  };
  // The sums spell out the nesting: 100 for `top`, 10 for `panel`, 20 for `button`, then the point
  // inside. The first case is (135, 136) on the screen and (5, 6) in the button. A skipped child
  // leaves the click to its parent, in the parent's coordinates. (345, 55) in `top` lies in both
  // `overlap` and `onTop`, and the later created one gets it.
  const Case cases[] = {
      {{100 + 10 + 20 + 5, 100 + 10 + 20 + 6}, button, MAKELPARAM(5, 6)},
      {{100 + 10 + 100 + 1, 100 + 10 + 100 + 1}, panel, MAKELPARAM(101, 101)},  // hidden child skipped
      {{100 + 10 + 100 + 1, 100 + 10 + 20 + 1}, panel, MAKELPARAM(101, 21)},    // disabled child skipped
      {{100 + 250, 100 + 250}, top, MAKELPARAM(250, 250)},
      {{100 + 345, 100 + 55}, onTop, MAKELPARAM(5, 5)},
      {{100 + 305, 100 + 15}, overlap, MAKELPARAM(5, 5)},
  };
  for (const Case& c : cases) {
    g_log.clear();
    InjectMouseButton(VK_LBUTTON, true, c.screen);
    InjectMouseButton(VK_LBUTTON, false, c.screen);
    PumpPendingMessages();
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u) << c.screen.x << "," << c.screen.y;
    EXPECT_EQ(downs[0].hwnd, c.expected) << c.screen.x << "," << c.screen.y;
    EXPECT_EQ(downs[0].lParam, c.client);
    EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);
    AdvanceVirtualClock(1000);  // no double clicks between cases
  }
  EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 20 + 5, 100 + 10 + 20 + 6}), button);

  // Raising `overlap` puts it above `onTop`.
  SetWindowPos(overlap, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The same point went to `onTop` in the cases above. The zeros passed as position and size are
  // ignored because of the two SWP_NO flags.
  EXPECT_EQ(WindowFromPoint(POINT{100 + 345, 100 + 55}), overlap);

  // With capture, everything goes to the capturing window in its own
  // coordinates, even far outside it.
  SetCapture(button);
  EXPECT_EQ(GetCapture(), button);
  g_log.clear();
  InjectMouseMove(POINT{100 + 250, 100 + 250});
  InjectMouseButton(VK_LBUTTON, false, POINT{100 + 250, 100 + 250});
  PumpPendingMessages();
  ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].hwnd, button);
  // The button starts at 10 + 20 = 30 in the client area of `top`, so 250 there is 220 in the
  // button, far beyond its 50 x 30 pixels.
  EXPECT_EQ(Of(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(250 - 30, 250 - 30));
  EXPECT_EQ(Of(WM_LBUTTONUP)[0].hwnd, button);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // The window that loses the capture is told so, once.
  EXPECT_EQ(Count(button, WM_CAPTURECHANGED), 1);
  (void)hidden;
  (void)disabled;
}

// The interval is the one between the presses as they were made, not as
// they were read (a busy program reads late).
TEST_F(WindowSystemTest, DoubleClickNeedsTheClassStyleTheIntervalAndTheSameSpot) {
  HWND top = Top(0, 0, 200, 200);
  PumpPendingMessages();
  const POINT p{50, 50};
  // `madeApartMs` separates the time stamps of the two presses; `readApartMs` is how far the clock
  // moves between the two pumps.
  struct Case {
    DWORD madeApartMs;
    DWORD readApartMs;
    POINT second;
    UINT expected;
  };
  // The limit is 500 ms inclusive, so 501 gives a plain press. The last two rows set the times
  // against each other: made 600 ms apart but read together is a plain press, made 100 ms apart
  // but read 900 ms later is a double click.
  const Case cases[] = {
      {100, 100, p, WM_LBUTTONDBLCLK},
      {500, 500, p, WM_LBUTTONDBLCLK},
      {501, 501, p, WM_LBUTTONDOWN},
      {100, 100, POINT{p.x + 10, p.y}, WM_LBUTTONDOWN},
      {600, 0, p, WM_LBUTTONDOWN},
      {100, 900, p, WM_LBUTTONDBLCLK},
  };
  for (const Case& c : cases) {
    // Longer than the double-click time, so the last press of one case cannot pair with the first
    // of the next.
    AdvanceVirtualClock(2000);
    const DWORD first = timeGetTime();
    InjectMouseButtonMadeAt(VK_LBUTTON, true, p, first);
    InjectMouseButtonMadeAt(VK_LBUTTON, false, p, first);
    PumpPendingMessages();
    AdvanceVirtualClock(c.readApartMs);
    // Drops the first click, so that just the second press is counted below.
    g_log.clear();
    InjectMouseButtonMadeAt(VK_LBUTTON, true, c.second, first + c.madeApartMs);
    InjectMouseButtonMadeAt(VK_LBUTTON, false, c.second, first + c.madeApartMs);
    PumpPendingMessages();
    EXPECT_EQ(Count(top, c.expected), 1) << c.madeApartMs << " ms apart, read " << c.readApartMs << " ms apart";
  }
  // A third press after a double click is a plain press.
  AdvanceVirtualClock(2000);
  for (int i = 0; i < 3; ++i) {
    InjectMouseButton(VK_LBUTTON, true, p);
    InjectMouseButton(VK_LBUTTON, false, p);
  }
  // The injected clicks are still queued, so clearing the log here loses none of them.
  g_log.clear();
  PumpPendingMessages();
  // All three presses carry the same time and spot. The second pairs with the first and uses it
  // up, so the third has no partner: down, double click, down.
  EXPECT_EQ(Count(top, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Count(top, WM_LBUTTONDBLCLK), 1);
}

TEST_F(WindowSystemTest, SendIsImmediatePostWaitsForTheLoopInOrder) {
  HWND top = Top(0, 0, 100, 100);
  PumpPendingMessages();
  g_log.clear();
  PostMessage(top, WM_USER + 1, 1, 0);
  PostMessage(top, WM_USER + 2, 2, 0);
  SendMessage(top, WM_USER + 3, 3, 0);
  // The sent message overtakes the two posted before it, which have not been handled at all yet.
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0].message, WM_USER + 3u);
  PumpPendingMessages();
  ASSERT_EQ(g_log.size(), 3u);
  EXPECT_EQ(g_log[1].message, WM_USER + 1u);
  EXPECT_EQ(g_log[2].message, WM_USER + 2u);

  // A handler that sends while handling a posted message runs nested, and
  // messages it posts come after those already queued.
  g_log.clear();
  g_handlers[top] = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 10) {
      SendMessage(h, WM_USER + 11, 0, 0);
      PostMessage(h, WM_USER + 13, 0, 0);
    }
    return DefWindowProc(h, m, w, l);
  };
  PostMessage(top, WM_USER + 10, 0, 0);
  PostMessage(top, WM_USER + 12, 0, 0);
  PumpPendingMessages();
  std::vector<UINT> order;
  for (const Logged& l : g_log) {
    if (l.message >= WM_USER) order.push_back(l.message - WM_USER);
  }
  // Message 10 sends 11 from inside its handler, so 11 runs before 12. It also posts 13, but 12 is
  // already queued and goes first.
  EXPECT_EQ(order, (std::vector<UINT>{10, 11, 12, 13}));
}

TEST_F(WindowSystemTest, TheLoopRunsItsIdleStepOnlyOnceTheQueueHasEmptied) {
  HWND top = Top(0, 0, 100, 100);
  PumpPendingMessages();
  g_log.clear();
  PostMessage(top, WM_USER + 1, 0, 0);
  PostMessage(top, WM_USER + 2, 0, 0);
  std::vector<std::size_t> handledAtIdle;
  // Each idle step notes how many messages were handled so far. The two posts give 2 at the first
  // step; the message posted there is handled before the next step, giving 3, and the code passed
  // to the quit becomes the result of the loop.
  const int code = RunMessageLoop([&] {
    handledAtIdle.push_back(g_log.size());
    // The first idle step posts more work, the second ends the loop.
    if (handledAtIdle.size() == 1) PostMessage(top, WM_USER + 3, 0, 0);
    else PostQuitMessage(7);
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(handledAtIdle, (std::vector<std::size_t>{2, 3}));
}

TEST_F(WindowSystemTest, PostsFromOtherThreadsArriveAndMessagesToDestroyedWindowsAreDropped) {
  HWND keep = Top(0, 0, 100, 100);
  HWND gone = Top(0, 0, 100, 100);
  PumpPendingMessages();
  g_log.clear();
  PostMessage(gone, WM_USER + 1, 0, 0);
  PostMessage(keep, WM_USER + 2, 0, 0);
  std::thread worker([&] {
    PostMessage(keep, WM_USER + 3, 0, 0);
    PostMessage(gone, WM_USER + 4, 0, 0);
  });
  // With the thread joined, its posts are surely queued before the window is destroyed and the
  // pump runs.
  worker.join();
  int taskRuns = 0;
  std::thread([&] { PostTaskToUiThread([&] { ++taskRuns; }); }).join();
  // Destroyed while messages 1 and 4 are still queued for it; the pump has to drop them and still
  // deliver those for `keep`.
  DestroyWindow(gone);
  PumpPendingMessages();
  EXPECT_EQ(Count(gone, WM_USER + 1), 0);
  EXPECT_EQ(Count(gone, WM_USER + 4), 0);
  EXPECT_EQ(Count(keep, WM_USER + 2), 1);
  EXPECT_EQ(Count(keep, WM_USER + 3), 1);
  EXPECT_EQ(taskRuns, 1);
  // A send to a dead handle returns 0 and does not reach the window procedure.
  EXPECT_EQ(SendMessage(gone, WM_USER + 5, 0, 0), 0);
  EXPECT_EQ(Count(gone, WM_USER + 5), 0);
}

TEST_F(WindowSystemTest, AWindowDestroyingItselfInItsHandlerIsFreedLater) {
  HWND top = Top(0, 0, 100, 100);
  HWND child = Child(top, 1, 0, 0, 50, 50);
  PumpPendingMessages();
  bool ncDestroyDuringHandler = false;
  bool handlerReturned = false;
  g_handlers[child] = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_LBUTTONDOWN) {
      DestroyWindow(h);
      PumpPendingMessages();  // a nested loop turn inside the handler
      // The nested pump must hold WM_NCDESTROY back, because the handler of this very window is
      // still on the stack. The outer pump delivers it later, which the count of 1 below shows.
      ncDestroyDuringHandler = Count(h, WM_NCDESTROY) > 0;
      EXPECT_FALSE(IsWindow(h));
      handlerReturned = true;
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  // Press and release are both queued before the handler runs, so the release is still waiting
  // when the window destroys itself.
  InjectClick(child, POINT{5, 5});
  PumpPendingMessages();
  EXPECT_TRUE(handlerReturned);
  EXPECT_FALSE(ncDestroyDuringHandler);
  EXPECT_EQ(Count(child, WM_NCDESTROY), 1);
  EXPECT_EQ(GetDlgItem(top, 1), nullptr);
  // The button-up posted before the destroy is dropped.
  EXPECT_EQ(Count(child, WM_LBUTTONUP), 0);
}

TEST_F(WindowSystemTest, TimersFireInDueOrderOnTheVirtualClockAndCoalesce) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(0, 0, 10, 10);
  PumpPendingMessages();
  SetTimer(a, 1, 300, nullptr);
  SetTimer(b, 2, 100, nullptr);
  SetTimer(a, 3, 200, nullptr);
  g_log.clear();
  PumpPendingMessages();
  // No time has passed on the virtual clock, so the pump returns with no timer due.
  EXPECT_TRUE(Of(WM_TIMER).empty());
  AdvanceVirtualClock(99);
  PumpPendingMessages();
  EXPECT_TRUE(Of(WM_TIMER).empty());
  // 99 + 1 reaches exactly 100 ms, the period of timer 2: a timer is due at its time, not just
  // after it.
  AdvanceVirtualClock(1);
  PumpPendingMessages();
  ASSERT_EQ(Of(WM_TIMER).size(), 1u);
  EXPECT_EQ(Of(WM_TIMER)[0].wParam, 2u);

  // Each due timer fires once, earliest due first; missed periods collapse.
  g_log.clear();
  // The clock is now 1100 ms past the start. Timer 2 has let ten periods pass (200 to 1100), timer
  // 3 five and timer 1 three, yet each reports once. Timer 1 comes last, being due since 300 while
  // the others were due since 200.
  AdvanceVirtualClock(1000);
  PumpPendingMessages();
  std::vector<WPARAM> ids;
  for (const Logged& l : Of(WM_TIMER)) ids.push_back(l.wParam);
  EXPECT_EQ(ids, (std::vector<WPARAM>{2, 3, 1}));

  KillTimer(b, 2);
  g_log.clear();
  // At least one full period for both remaining timers, so both are due again while the killed one
  // stays silent.
  AdvanceVirtualClock(300);
  PumpPendingMessages();
  ids.clear();
  for (const Logged& l : Of(WM_TIMER)) ids.push_back(l.wParam);
  EXPECT_EQ(ids, (std::vector<WPARAM>{3, 1}));

  // A destroyed window's timers are gone.
  DestroyWindow(a);
  g_log.clear();
  AdvanceVirtualClock(1000);
  PumpPendingMessages();
  EXPECT_TRUE(Of(WM_TIMER).empty());
  EXPECT_EQ(timeGetTime(), GetTickCount());
}

TEST_F(WindowSystemTest, InvalidationsMergeIntoOnePaintAfterAnEraseAndChildrenPaintAfterParents) {
  HWND top = Top(0, 0, 200, 200);
  HWND child = Child(top, 1, 50, 50, 40, 40);
  PumpPendingMessages();
  g_log.clear();
  RECT r1{0, 0, 10, 10};
  RECT r2{20, 20, 30, 30};
  InvalidateRect(top, &r1, FALSE);
  InvalidateRect(top, &r2, FALSE);
  InvalidateRect(top, &r1, FALSE);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_EQ(update.left, 0);
  // The update area is the box around both rectangles, (0, 0) to (30, 30), including the gap
  // between them.
  EXPECT_EQ(update.bottom, 30);
  // Invalidating only marks the area; nothing is sent until the loop runs.
  EXPECT_TRUE(g_log.empty());
  PumpPendingMessages();
  EXPECT_EQ(Count(top, WM_PAINT), 1);
  EXPECT_EQ(Count(top, WM_ERASEBKGND), 0);
  EXPECT_EQ(Count(child, WM_PAINT), 0);  // not under the dirty area
  // Handling WM_PAINT has emptied the update area; otherwise the window would be painted again and
  // again.
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));

  // With erase: WM_ERASEBKGND comes from BeginPaint, before drawing; a
  // dirty area over the child repaints the child after its parent.
  g_log.clear();
  RECT overChild{40, 40, 60, 60};
  // The next call widens the area to the whole window without asking for an erase, but the erase
  // requested here stays pending in the merged area.
  InvalidateRect(top, &overChild, TRUE);
  InvalidateRect(top, nullptr, FALSE);
  PumpPendingMessages();
  std::vector<std::pair<HWND, UINT>> order;
  for (const Logged& l : g_log) {
    if (l.message == WM_PAINT || l.message == WM_ERASEBKGND) order.push_back({l.hwnd, l.message});
  }
  const std::vector<std::pair<HWND, UINT>> expected{
      {top, WM_PAINT}, {top, WM_ERASEBKGND}, {child, WM_PAINT}, {child, WM_ERASEBKGND}};
  EXPECT_EQ(order, expected);

  // UpdateWindow paints at once; a hidden window is not painted.
  g_log.clear();
  InvalidateRect(child, nullptr, FALSE);
  // Called on the parent, it also paints the dirty child, with no pump in between.
  UpdateWindow(top);
  EXPECT_EQ(Count(child, WM_PAINT), 1);
  ShowWindow(child, SW_HIDE);
  g_log.clear();
  InvalidateRect(child, nullptr, FALSE);
  PumpPendingMessages();
  EXPECT_EQ(Count(child, WM_PAINT), 0);
  EXPECT_EQ(Count(top, WM_PAINT), 1);  // the hidden child's area, uncovered
}

TEST_F(WindowSystemTest, MovingSizingAndDeferredBatchesReportSizeAndMove) {
  HWND top = Top(0, 0, 300, 300);
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 0, 0, 10, 10);
  PumpPendingMessages();
  g_log.clear();
  MoveWindow(a, 5, 6, 70, 80, TRUE);
  EXPECT_EQ(Count(a, WM_SIZE), 1);
  EXPECT_EQ(Count(a, WM_MOVE), 1);
  EXPECT_EQ(Of(WM_SIZE)[0].lParam, MAKELPARAM(70, 80));
  RECT rc{};
  GetClientRect(a, &rc);
  EXPECT_EQ(rc.right, 70);
  EXPECT_EQ(rc.bottom, 80);
  GetWindowRect(a, &rc);
  EXPECT_EQ(rc.left, 5);
  POINT p{1, 1};
  ClientToScreen(a, &p);
  // `a` sits at (5, 6) in a top window at (0, 0), so client x = 1 is screen x = 6, and the way
  // back gives 1 again.
  EXPECT_EQ(p.x, 6);
  ScreenToClient(a, &p);
  EXPECT_EQ(p.x, 1);

  g_log.clear();
  HDWP batch = BeginDeferWindowPos(2);
  // The returned handle has to be carried on to the next call, as it may differ from the one
  // passed in.
  batch = DeferWindowPos(batch, a, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  batch = DeferWindowPos(batch, b, nullptr, 0, 0, 20, 30, SWP_NOMOVE | SWP_NOZORDER);
  // The batch only collects changes; both windows move and size in EndDeferWindowPos.
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(EndDeferWindowPos(batch));
  // Just the part that changed is reported: `a` moved without sizing, `b` sized without moving.
  EXPECT_EQ(Count(a, WM_MOVE), 1);
  EXPECT_EQ(Count(a, WM_SIZE), 0);
  EXPECT_EQ(Count(b, WM_SIZE), 1);
  EXPECT_EQ(Count(b, WM_MOVE), 0);

  // Z-order walk: the last created child is on top.
  EXPECT_EQ(GetWindow(top, GW_CHILD), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
  SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
}

TEST_F(WindowSystemTest, FocusTextLongsAndEnumeration) {
  HWND top = Top(0, 0, 100, 100, u"first");
  HWND other = Top(0, 0, 100, 100, u"second");
  HWND edit = Child(top, 9, 0, 0, 10, 10);
  PumpPendingMessages();
  g_log.clear();
  SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  SetFocus(other);
  EXPECT_EQ(Count(edit, WM_KILLFOCUS), 1);
  EXPECT_EQ(Count(other, WM_SETFOCUS), 1);
  // Giving the focus to a top-level window also makes it the active one.
  EXPECT_EQ(GetActiveWindow(), other);

  // Keys go to the focus window; control keys become characters too.
  g_log.clear();
  SetFocus(edit);
  InjectKey(VK_RETURN, true);
  InjectKey(VK_RETURN, false);
  // Text arrives as WM_CHAR alone, which is why one WM_KEYDOWN stands against three characters:
  // the return key's own and these two.
  InjectText(u"棋a");
  PumpPendingMessages();
  EXPECT_EQ(Count(edit, WM_KEYDOWN), 1);
  EXPECT_EQ(Count(edit, WM_KEYUP), 1);
  std::u16string chars;
  for (const Logged& l : Of(WM_CHAR)) chars += static_cast<char16_t>(l.wParam);
  EXPECT_EQ(chars, u"\r棋a");

  EXPECT_TRUE(SetWindowText(top, u"renamed"));
  TCHAR buffer[32];
  EXPECT_EQ(GetWindowText(top, buffer, 32), 7);
  EXPECT_EQ(std::u16string(buffer), u"renamed");
  // The size counts the terminating null, so a buffer of 4 takes "ren" and the call returns 3. The
  // full length stays available from GetWindowTextLength.
  EXPECT_EQ(GetWindowText(top, buffer, 4), 3);
  EXPECT_EQ(GetWindowTextLength(top), 7);
  EXPECT_EQ(FindWindow(nullptr, u"renamed"), top);

  SetWindowLongPtr(edit, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(edit, GWLP_USERDATA), 1234);
  SetWindowLongPtr(edit, GWLP_ID, 77);
  EXPECT_EQ(GetDlgItem(top, 77), edit);

  std::vector<HWND> seen;
  // EnumWindows takes a plain function, so the lambda captures nothing and gets the vector through
  // the LPARAM. Returning FALSE would stop the walk.
  EnumWindows([](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  // Exactly the two windows of this test: children are not listed, and windows of earlier tests
  // must be gone.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), top), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), other), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), edit), seen.end());

  EnableWindow(edit, FALSE);
  EXPECT_FALSE(IsWindowEnabled(edit));
  // A disabled window cannot keep the focus, and no other window receives it in its place.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSystemTest, MouseLeaveIsSentOnceWhenTheMouseGoesElsewhere) {
  HWND top = Top(0, 0, 200, 200);
  HWND hot = Child(top, 1, 10, 10, 50, 50);
  PumpPendingMessages();
  InjectMouseMoveTo(hot, POINT{5, 5});
  PumpPendingMessages();
  // The request is good for one WM_MOUSELEAVE. Moves inside the window do not use it up, and the
  // second move outside finds it already spent.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hot, 0};
  EXPECT_TRUE(TrackMouseEvent(&track));
  g_log.clear();
  InjectMouseMoveTo(hot, POINT{6, 6});
  PumpPendingMessages();
  EXPECT_EQ(Count(hot, WM_MOUSELEAVE), 0);
  InjectMouseMove(POINT{150, 150});
  InjectMouseMove(POINT{151, 150});
  PumpPendingMessages();
  EXPECT_EQ(Count(hot, WM_MOUSELEAVE), 1);
  // The child passes WM_SETCURSOR up first: once for (6, 6), then twice over
  // the parent itself.
  EXPECT_EQ(Count(top, WM_SETCURSOR), 3);
  EXPECT_EQ(Count(hot, WM_SETCURSOR), 1);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// Injected input is routed and changes the key state when the loop takes
// it, so one step may depend on the handling of the step before.
TEST_F(WindowSystemTest, InjectedInputIsRoutedWhenTakenFromTheQueue) {
  HWND top = Top(0, 0, 300, 200);
  HWND left = Child(top, 1, 0, 0, 100, 100);
  HWND right = Child(top, 2, 150, 0, 100, 100);
  HWND field = Child(top, 3, 0, 150, 100, 40);
  PumpPendingMessages();

  // The key state follows the message being handled, not the injection.
  std::vector<std::pair<UINT, bool>> shiftSeen;
  // Records for each key press whether shift counts as held while that press is being handled; the
  // high bit 0x8000 means down.
  g_handlers[field] = [&](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN) shiftSeen.emplace_back(static_cast<UINT>(w), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return DefWindowProc(h, m, w, l);
  };
  SetFocus(field);
  InjectKey(VK_SHIFT, true);
  InjectKey('A', true);
  InjectKey('A', false);
  InjectKey(VK_SHIFT, false);
  InjectKey('B', true);
  InjectKey('B', false);
  // GetKeyState follows the messages handled so far, and none of the injected ones has been.
  // GetAsyncKeyState follows the injection itself, so the next shift press shows there at once.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState('B') & 0x8000, 0);
  InjectKey(VK_SHIFT, true);
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  PumpPendingMessages();
  // Shift already counts as held in its own press and for 'A'. It is released before 'B', and the
  // last entry is the second shift press.
  const std::vector<std::pair<UINT, bool>> expectedShift{{VK_SHIFT, true}, {'A', true}, {'B', false}, {VK_SHIFT, true}};
  EXPECT_EQ(shiftSeen, expectedShift);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // Lets go of shift again, so that the mouse and key steps below start with no key held.
  InjectKey(VK_SHIFT, false);
  PumpPendingMessages();

  // A press that takes capture gets the rest of the drag, even though the
  // move and the release were injected before the press was handled.
  g_handlers[left] = [](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) SetCapture(h);
    if (m == WM_LBUTTONUP) ReleaseCapture();
    return DefWindowProc(h, m, w, l);
  };
  g_log.clear();
  InjectMouseButton(VK_LBUTTON, true, POINT{50, 50});
  InjectMouseMove(POINT{200, 50});
  InjectMouseButton(VK_LBUTTON, false, POINT{200, 50});
  PumpPendingMessages();
  EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 1);
  ASSERT_EQ(Of(WM_LBUTTONUP).size(), 1u);
  EXPECT_EQ(Of(WM_LBUTTONUP)[0].hwnd, left);
  // `left` lies at the screen origin, so its client point equals the screen point, here outside
  // its width of 100.
  EXPECT_EQ(Of(WM_LBUTTONUP)[0].lParam, MAKELPARAM(200, 50));
  // (200, 50) lies inside `right`, which spans x from 150 to 249; without the capture it would
  // have received the move and the release.
  EXPECT_EQ(Count(right, WM_MOUSEMOVE), 0);
  EXPECT_EQ(Count(right, WM_LBUTTONUP), 0);
  EXPECT_EQ(GetCapture(), nullptr);

  // A click that moves the focus decides where the keys typed after it go.
  g_handlers[right] = [field](HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) SetFocus(field);
    return DefWindowProc(h, m, w, l);
  };
  // The focus starts on `left`, so keys routed at injection time would go there; routed when taken
  // from the queue, they follow the click to `field`.
  SetFocus(left);
  g_log.clear();
  // Keeps the coming press from being taken as the second half of a double click.
  AdvanceVirtualClock(1000);
  InjectClick(right, POINT{10, 10});
  InjectKey('C', true);
  InjectText(u"c");
  InjectKey('C', false);
  PumpPendingMessages();
  EXPECT_EQ(Count(field, WM_KEYDOWN), 1);
  EXPECT_EQ(Count(field, WM_CHAR), 1);
  EXPECT_EQ(Count(field, WM_KEYUP), 1);
  EXPECT_EQ(Count(left, WM_KEYDOWN) + Count(left, WM_CHAR) + Count(left, WM_KEYUP), 0);
}

TEST_F(WindowSystemTest, NestedLoopRunsUntilItsFlagAndQuitEndsTheLoop) {
  HWND top = Top(0, 0, 10, 10);
  PumpPendingMessages();
  bool done = false;
  g_handlers[top] = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 1) done = true;
    return DefWindowProc(h, m, w, l);
  };
  PostMessage(top, WM_USER + 2, 0, 0);
  PostMessage(top, WM_USER + 1, 0, 0);
  PostMessage(top, WM_USER + 3, 0, 0);
  // The condition is checked between messages: 2 and then 1 are handled, the flag is set, and the
  // loop returns true with 3 not yet taken.
  EXPECT_TRUE(RunNestedLoop([&] { return done; }));
  EXPECT_EQ(Count(top, WM_USER + 2), 1);
  EXPECT_EQ(Count(top, WM_USER + 3), 0);  // still queued for the outer loop

  PostQuitMessage(3);
  // The condition never holds, so false means that a quit ended the loop. The nested loop does not
  // swallow the quit, and the main loop still returns its code.
  EXPECT_FALSE(RunNestedLoop([] { return false; }));
  EXPECT_EQ(RunMessageLoop(), 3);  // the quit was passed on
  EXPECT_EQ(Count(top, WM_USER + 3), 1);
}

TEST_F(WindowSystemTest, WatchedDescriptorsCallBackOnTheLoop) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int calls = 0;
  // The callback reads the byte, which leaves the pipe empty again, so one write gives one call.
  const int id = WatchFd(fds[0], kFdReadable, [&](int fd, short ready) {
    char c;
    EXPECT_EQ(read(fd, &c, 1), 1);
    EXPECT_TRUE(ready & kFdReadable);
    ++calls;
  });
  // Nothing has been written yet: the pump returns without waiting for the descriptor.
  PumpPendingMessages();
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  PumpPendingMessages();
  EXPECT_EQ(calls, 1);
  // Unwatched before the descriptors are closed, so the loop does not go on polling a closed one.
  // The byte written next stays unread.
  UnwatchFd(id);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  PumpPendingMessages();
  EXPECT_EQ(calls, 1);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
