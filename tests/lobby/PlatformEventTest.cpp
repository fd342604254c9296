/*
 * Registers small hidden windows with the event object and checks which of them receive an event,
 * in what order and with what data. Each window appends its name and the event to a log shared by
 * the test's windows, so one comparison covers both receipt and order. Sent events are logged
 * before the call returns, posted ones only once the message loop is pumped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lobby/base/CPlatformEvent.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/MessageLoop.h"

namespace {

class CEventWindow : public CWnd {
public:
  explicit CEventWindow(std::vector<std::pair<int, WPARAM>>* log, int name) : m_log(log), m_name(name) {
    CreateEx(0, nullptr, u"events", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
  }
  ~CEventWindow() override {
    // A test may already have destroyed the window.
    if (m_hWnd)
      DestroyWindow();
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT) {
      // Event and data share one number, the data shifted above the low 16 bits. An event sent
      // without data therefore logs as its bare number.
      m_log->push_back({m_name, wParam + (WPARAM(lParam) << 16)});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  // Not owned; the tests declare the log before the windows, so it outlives them.
  std::vector<std::pair<int, WPARAM>>* m_log;
  int m_name;
};

using Log = std::vector<std::pair<int, WPARAM>>;

TEST(PlatformEvent, SendReachesEveryRegisteredWindowInOrder) {
  CPlatformEvent events;
  EXPECT_EQ(CPlatformEvent::GetInstance(), &events);
  Log log;
  CEventWindow first(&log, 1), second(&log, 2), unregistered(&log, 3);
  EXPECT_TRUE(events.RegisterEventWnd(second));
  EXPECT_TRUE(events.RegisterEventWnd(first));
  EXPECT_FALSE(events.RegisterEventWnd(second));
  EXPECT_FALSE(events.RegisterEventWnd(nullptr));
  events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
  // Window 2 registered first and so comes first. Its repeated registration adds no second entry,
  // and window 3 gets nothing.
  EXPECT_EQ(log, (Log{{2, 1}, {1, 1}}));
}

TEST(PlatformEvent, PostArrivesThroughTheLoopWithItsData) {
  CPlatformEvent events;
  Log log;
  CEventWindow window(&log, 1);
  events.RegisterEventWnd(window);
  events.PostPlatformEvent(PLATFORM_EVENT_KIND_UPDATED, 0x00050002);
  EXPECT_TRUE(log.empty());
  PumpPendingMessages();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].second, WPARAM(20) + (WPARAM(0x00050002) << 16));
}

TEST(PlatformEvent, DestroyedWindowsAreSkipped) {
  CPlatformEvent events;
  Log log;
  CEventWindow kept(&log, 1), gone(&log, 2);
  events.RegisterEventWnd(gone);
  events.RegisterEventWnd(kept);
  // Destroyed while still registered, so both the send and the post below meet a dead entry ahead
  // of the live one.
  gone.DestroyWindow();
  PumpPendingMessages();
  events.SendPlatformEvent(PLATFORM_EVENT_LOGOFF);
  events.PostPlatformEvent(PLATFORM_EVENT_SKIN, 0);
  PumpPendingMessages();
  EXPECT_EQ(log, (Log{{1, 2}, {1, 21}}));
}

} // namespace
