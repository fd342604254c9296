// Notification-area icons on the freedesktop system tray: a tray of the
// test's own docks them; clicks made through XTest reach the window's
// callback message. Without a display only the calls' results are checked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/MessageLoop.h"
#include "platform/win32/Surface.h"
#include "platform/win32/SurfacePng.h"
#include "platform/win32/WinMenu.h"
#include "platform/win32/WinNotifyIcon.h"
#include "platform/win32/WinResource.h"
#include "platform/win32/WinUser.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/extensions/XTest.h>

#include "tests/platform/FakeTray.h"
#include "tests/StateWait.h"

namespace {

constexpr UINT WM_TRAY_TEST = WM_APP + 7;
constexpr UINT kIconId = 303;
constexpr long kRed = 0xFF0000;
constexpr long kBlue = 0x0000FF;
constexpr long kGreen = 0x00FF00;

struct Callback {
  WPARAM id;
  LPARAM mouse;
  bool operator==(const Callback&) const = default;
};
std::vector<Callback> g_callbacks;
// Called after each callback is recorded, when set.
std::function<void(LPARAM mouse)> g_onCallback;

LRESULT TrayTestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TRAY_TEST && lParam != WM_MOUSEMOVE) {
    g_callbacks.push_back(Callback{wParam, lParam});
    if (g_onCallback) g_onCallback(lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool OnX11() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

class TrayIconTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (OnX11()) setenv("SDL_VIDEODRIVER", "x11", 1);
    WNDCLASS wc{};
    wc.lpfnWndProc = TrayTestProc;
    wc.lpszClassName = u"TrayTestWindow";
    RegisterClass(&wc);
  }

  void SetUp() override {
    g_callbacks.clear();
    m_window = CreateWindowEx(0, u"TrayTestWindow", u"tray-owner", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
  }

  void TearDown() override {
    g_onCallback = nullptr;
    if (IsWindow(m_window)) DestroyWindow(m_window);
    for (HICON icon : m_iconHandles) DestroyIcon(icon);
    PumpPendingMessages();
  }

  // An icon of 32 x 32 pixels: left half `left`, right half `right`.
  HICON MakeIcon(long left, long right) {
    Surface picture(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) picture.At(x, y) = 0xFF000000u | static_cast<DWORD>(x < 16 ? left : right);
    const std::string path = testing::TempDir() + "tray-icon-" + std::to_string(m_iconHandles.size()) + ".png";
    EXPECT_TRUE(WriteSurfacePng(picture, path));
    const std::u16string wide(path.begin(), path.end());
    HICON icon = static_cast<HICON>(LoadImage(nullptr, wide.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    EXPECT_NE(icon, nullptr);
    m_iconHandles.push_back(icon);
    return icon;
  }

  NOTIFYICONDATAW Data(UINT flags, HICON icon, const char16_t* tip) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_window;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = WM_TRAY_TEST;
    data.hIcon = icon;
    if (tip) std::char_traits<char16_t>::copy(data.szTip, tip, std::char_traits<char16_t>::length(tip) + 1);
    return data;
  }

  // Pumps the program and the tray until `holds`.
  static bool Eventually(FakeTray* tray, const std::function<bool()>& holds) {
    return PollUntil(holds, [tray] {
      PumpPendingMessages();
      if (tray) tray->Pump();
    });
  }

  // A click on the icon as a person makes it; the press that follows within
  // the double-click time counts as a double click.
  static void Click(FakeTray& tray, ::Window icon, unsigned button) {
    int x = 0, y = 0;
    tray.Centre(icon, x, y);
    ::Display* d = tray.Connection();
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
    XSync(d, False);
  }

  // Opens the tray, adds the red icon and waits until the tray shows it; the
  // owner window is shown.
  bool DockRedIconOfShownWindow(FakeTray& tray, NOTIFYICONDATAW& data) {
    if (!tray.Open() || !Shell_NotifyIcon(NIM_ADD, &data)) return false;
    ShowWindow(m_window, SW_SHOW);
    return Eventually(&tray, [&] { return tray.Icons().size() == 1 && tray.Pixel(tray.Latest(), 5, 5) == kRed; });
  }

  HWND m_window = nullptr;
  std::vector<HICON> m_iconHandles;
};

TEST_F(TrayIconTest, AddModifyAndDeleteAnswerAsTheShellDoesWithOrWithoutATray) {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, MakeIcon(kRed, kBlue), u"tip");
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data)) << "no such icon yet";
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data)) << "the same icon twice";
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
  // An icon goes with its window.
  EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  DestroyWindow(m_window);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &data)) << "a window that is gone";
}

TEST_F(TrayIconTest, TheIconDocksIsDrawnAtTheTraysSizeAndItsClicksReachTheCallback) {
  if (!OnX11()) GTEST_SKIP() << "needs an X display";
  FakeTray tray(22);
  ASSERT_TRUE(tray.Open());
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, MakeIcon(kRed, kBlue), u"托盘 tip");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  ASSERT_TRUE(Eventually(&tray, [&] { return tray.Icons().size() == 1; })) << "no dock request";
  const ::Window icon = tray.Latest();
  EXPECT_TRUE(Eventually(&tray, [&] { return tray.Pixel(icon, 2, 11) == kRed && tray.Pixel(icon, 19, 11) == kBlue; }))
      << std::hex << tray.Pixel(icon, 2, 11) << " " << tray.Pixel(icon, 19, 11);
  EXPECT_EQ(tray.Name(icon), "托盘 tip");

  Click(tray, icon, 1);
  Click(tray, icon, 1);
  Click(tray, icon, 3);
  const std::vector<Callback> expected = {{kIconId, WM_LBUTTONDOWN}, {kIconId, WM_LBUTTONUP},
                                          {kIconId, WM_LBUTTONDBLCLK}, {kIconId, WM_LBUTTONUP},
                                          {kIconId, WM_RBUTTONDOWN}, {kIconId, WM_RBUTTONUP}};
  EXPECT_TRUE(Eventually(&tray, [&] { return g_callbacks.size() >= expected.size(); }));
  EXPECT_EQ(g_callbacks, expected);
  // A menu opened from the callback appears where the mouse is.
  int x = 0, y = 0;
  tray.Centre(icon, x, y);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, x);
  EXPECT_EQ(cursor.y, y);

  // A new picture and tip are shown in place.
  data = Data(NIF_ICON | NIF_TIP, MakeIcon(kGreen, kGreen), u"second");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &data));
  EXPECT_TRUE(Eventually(&tray, [&] { return tray.Pixel(icon, 2, 11) == kGreen && tray.Name(icon) == "second"; }));

  ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
  EXPECT_TRUE(Eventually(&tray, [&] { return tray.Gone().size() == 1; })) << "the icon stayed in the tray";
}

TEST_F(TrayIconTest, TheTipShowsWhileThePointerRestsOnTheIcon) {
  if (!OnX11()) GTEST_SKIP() << "needs an X display";
  FakeTray tray(24);
  ASSERT_TRUE(tray.Open());
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, MakeIcon(kRed, kRed), u"Kestrimo 提示");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  ASSERT_TRUE(Eventually(&tray, [&] { return tray.Icons().size() == 1 && tray.Pixel(tray.Latest(), 5, 5) == kRed; }));
  int x = 0, y = 0;
  tray.Centre(tray.Latest(), x, y);
  ::Display* d = tray.Connection();
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XSync(d, False);
  HWND tip = nullptr;
  ASSERT_TRUE(Eventually(&tray, [&] {
    tip = FindWindow(u"NotifyIconTip", nullptr);
    return tip != nullptr && IsWindowVisible(tip);
  })) << "no tip";
  WCHAR text[64] = {};
  GetWindowText(tip, text, 64);
  EXPECT_EQ(std::u16string(text), u"Kestrimo 提示");
  RECT where{};
  GetWindowRect(tip, &where);
  EXPECT_LE(std::abs(where.top - y), 40) << "the tip is not by the pointer";
  // The pointer leaves: the tip goes.
  XTestFakeMotionEvent(d, DefaultScreen(d), 20, 600, CurrentTime);
  XSync(d, False);
  EXPECT_TRUE(Eventually(&tray, [&] { return !IsWindowVisible(tip); }));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
}

TEST_F(TrayIconTest, APressWhileTheProgramHoldsTheCaptureEndsItAndIsReportedAfterwards) {
  if (!OnX11()) GTEST_SKIP() << "needs an X display";
  FakeTray tray(24);
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON, MakeIcon(kRed, kRed), nullptr);
  ASSERT_TRUE(DockRedIconOfShownWindow(tray, data));
  SetCapture(m_window);
  ASSERT_EQ(GetCapture(), m_window);
  Click(tray, tray.Latest(), 3);
  const std::vector<Callback> expected = {{kIconId, WM_RBUTTONDOWN}, {kIconId, WM_RBUTTONUP}};
  EXPECT_TRUE(Eventually(&tray, [&] { return g_callbacks.size() >= expected.size(); }));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(g_callbacks, expected);
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
}

// A right press on the icon while the menu it opened is still up closes
// that menu and opens the next one: every right click shows a menu.
TEST_F(TrayIconTest, EachRightClickOnTheIconOpensItsMenuWhileOneIsOpen) {
  if (!OnX11()) GTEST_SKIP() << "needs an X display";
  FakeTray tray(24);
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON, MakeIcon(kRed, kRed), nullptr);
  ASSERT_TRUE(DockRedIconOfShownWindow(tray, data));
  const ::Window icon = tray.Latest();
  constexpr int kClicks = 3;
  int menus = 0;
  // Each press opens a menu away from the icon, as long as clicks remain;
  // the next click is made while that menu is up.
  g_onCallback = [&](LPARAM mouse) {
    if (mouse != WM_RBUTTONDOWN || ++menus >= kClicks) return;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, u"显示界面");
    int x = 0, y = 0;
    tray.Centre(icon, x, y);
    PostTaskToUiThread([&tray, icon] { Click(tray, icon, 3); });
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x + 80, y + 80, 0, m_window, nullptr);
    DestroyMenu(menu);
  };
  Click(tray, icon, 3);
  EXPECT_TRUE(Eventually(&tray, [&] { return menus == kClicks; })) << menus << " menus for " << kClicks << " clicks";
  EXPECT_EQ(GetCapture(), nullptr);
  g_onCallback = nullptr;
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &data));
}

TEST_F(TrayIconTest, AnIconWaitsForATrayDocksInALaterOneAndGoesWithItsWindow) {
  if (!OnX11()) GTEST_SKIP() << "needs an X display";
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, MakeIcon(kBlue, kBlue), u"waiting");
  // No tray runs: no icon, no failure.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &data));
  {
    FakeTray first(22);
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(Eventually(&first, [&] { return first.Icons().size() == 1; })) << "not docked in a tray started later";
    EXPECT_TRUE(Eventually(&first, [&] { return first.Pixel(first.Latest(), 10, 10) == kBlue; }));
  }
  // That tray ended; the next one gets the icon again, drawn at its size.
  FakeTray second(32);
  ASSERT_TRUE(second.Open());
  ASSERT_TRUE(Eventually(&second, [&] { return second.Icons().size() == 1; })) << "not docked again";
  EXPECT_TRUE(Eventually(&second, [&] { return second.Pixel(second.Latest(), 30, 30) == kBlue; }));
  EXPECT_EQ(second.Name(second.Latest()), "waiting");
  DestroyWindow(m_window);
  EXPECT_TRUE(Eventually(&second, [&] { return second.Gone().size() == 1; })) << "the icon outlived its window";
}

}  // namespace
