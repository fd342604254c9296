// A web pane where pages cannot be shown (no X display): the address, and a
// click that opens it in the user's browser when it is a web address.

#include <gtest/gtest.h>

#include "platform/mfc/CWnd.h"
#include "platform/webview/CWebPane.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Utf.h"
#include "platform/win32/WinShell.h"

namespace {

class HeadlessWebPane : public ::testing::Test {
protected:
  void SetUp() override {
    SetWebAddressOpener([this](std::u16string_view address) { opened.emplace_back(address); });
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"页面", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(pane.CreatePane(&parent, 100, WS_CHILD | WS_VISIBLE));
    pane.MoveWindow(0, 0, 400, 300);
  }
  void TearDown() override {
    pane.DestroyWindow();
    parent.DestroyWindow();
    SetWebAddressOpener(nullptr);
  }

  CWnd parent;
  CWebPane pane;
  std::vector<std::u16string> opened;
};

TEST_F(HeadlessWebPane, AClickOpensOnlyWebAddresses) {
  const struct {
    const char16_t* address;
    bool opens;
  } cases[] = {
      {u"http://127.0.0.1:8299/notice", true},
      {u"https://site.example/plaza", true},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    opened.clear();
    pane.Navigate(c.address);
    EXPECT_EQ(pane.GetBrowseAddress(), CString(c.address));
    InjectClick(pane.GetSafeHwnd(), POINT{20, 20});
    PumpPendingMessages();
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << Utf8FromUtf16(c.address);
  }
}

// A page is cut by the windows its pane sits in, up to its top-level
// window; the window that owns that one stands elsewhere and cuts nothing.
TEST(WebPanePlace, ThePageIsCutByItsParentsNotByTheOwnerOfItsWindow) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, u"规则", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 400), nullptr, 0));
  CWnd browser;
  ASSERT_TRUE(browser.CreateEx(0, nullptr, u"玩法说明", WS_POPUP | WS_VISIBLE, CRect(50, 150, 650, 650), &owner, 0));
  CWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &browser, 1));
  CWebPane pane;
  ASSERT_TRUE(pane.CreatePane(&frame, 100, WS_CHILD | WS_VISIBLE));
  pane.MoveWindow(10, 20, 400, 300);

  CRect page;
  CRect visible;
  pane.GetPageRects(page, visible);
  EXPECT_EQ(page, CRect(60, 170, 460, 470));
  EXPECT_EQ(visible, CRect(60, 170, 350, 350));

  frame.MoveWindow(0, 0, 600, 500);
  pane.GetPageRects(page, visible);
  EXPECT_EQ(visible, page);

  pane.DestroyWindow();
  frame.DestroyWindow();
  browser.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
