// Top-level windows on a desktop: stacking of owned windows, modal loops,
// decorations, the work area and keyboard focus. Without a display the
// window order is checked; under X11 (desktop_xvfb.sh runs this program on
// Xvfb, alone and with a window manager) the X server's order and
// properties are checked as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/MessageLoop.h"
#include "tests/DesktopDisplay.h"
#include "tests/StateWait.h"
#include "platform/win32/RepaintCheck.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinRoundRegion.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinUser.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The X side, read through a connection of the test's own.
class XServer {
public:
  XServer() : m_display(OnX11() ? XOpenDisplay(nullptr) : nullptr) {
    // Windows listed a moment ago may be gone when their properties are read.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~XServer() {
    if (m_display) XCloseDisplay(m_display);
  }
  bool Open() const { return m_display != nullptr; }
  ::Window Root() const { return DefaultRootWindow(m_display); }

  bool HasWindowManager() {
    return !Cardinals(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
  }

  // The client window with this title, or 0.
  ::Window Find(const std::string& title) {
    for (::Window w : Stacking()) {
      if (Title(w) == title) return w;
    }
    return 0;
  }

  // Client windows from bottom to top.
  std::vector<::Window> Stacking() {
    const ::Window root = DefaultRootWindow(m_display);
    if (HasWindowManager()) {
      std::vector<::Window> out;
      for (long w : Cardinals(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) out.push_back(static_cast<::Window>(w));
      return out;
    }
    ::Window rootOut = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (XQueryTree(m_display, root, &rootOut, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable) out.push_back(children[i]);
      }
      XFree(children);
    }
    return out;
  }

  std::string Title(::Window w) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(m_display, w, &name) && name) title = name;
    if (name) XFree(name);
    return title;
  }

  std::vector<long> Cardinals(::Window w, const char* property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    const Atom atom = XInternAtom(m_display, property, False);
    if (XGetWindowProperty(m_display, w, atom, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
      const auto* values = reinterpret_cast<const long*>(data);
      out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
  }

  bool HasState(::Window w, const char* state) {
    const Atom wanted = XInternAtom(m_display, state, False);
    for (long atom : Cardinals(w, "_NET_WM_STATE", XA_ATOM)) {
      if (static_cast<Atom>(atom) == wanted) return true;
    }
    return false;
  }

  // Left, right, top and bottom of the frame a window manager puts around w.
  std::vector<long> FrameExtents(::Window w) { return Cardinals(w, "_NET_FRAME_EXTENTS", XA_CARDINAL); }

  ::Window Focus() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
  }

  void Sync() { XSync(m_display, False); }

  // The desktop (the root window) in one colour, where no window lies.
  void PaintDesktop(DWORD rgb) {
    XSetWindowBackground(m_display, Root(), rgb);
    XClearWindow(m_display, Root());
    XSync(m_display, False);
  }

  // The red, green and blue that the screen shows at a point.
  DWORD ScreenPixel(int x, int y) {
    XImage* image = XGetImage(m_display, Root(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const DWORD pixel = DWORD(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  // The red, green and blue of a window's pixels as the X server holds
  // them, row by row; empty when they cannot be read.
  std::vector<DWORD> Pixels(::Window w, int width, int height) {
    std::vector<DWORD> out;
    XImage* image = XGetImage(m_display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(DWORD(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
  }

  // Another program's top-level window.
  ::Window MakeWindow(const char* title, const char* className) {
    const ::Window w = XCreateSimpleWindow(m_display, Root(), 300, 300, 120, 80, 0, 0, 0);
    XStoreName(m_display, w, title);
    XClassHint hint{};
    hint.res_name = const_cast<char*>(className);
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(m_display, w, &hint);
    XMapWindow(m_display, w);
    XSync(m_display, False);
    return w;
  }
  void Destroy(::Window w) {
    XDestroyWindow(m_display, w);
    XSync(m_display, False);
  }
  void Lower(::Window w) {
    XLowerWindow(m_display, w);
    XSync(m_display, False);
  }
  // Presses and releases Ctrl with a key, as a person at the keyboard would.
  void PressWithControl(KeySym key) {
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(m_display, key);
    XTestFakeKeyEvent(m_display, control, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    XSync(m_display, False);
  }
  // Presses and releases the left button at the centre of window w.
  void ClickCentreOf(::Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(m_display, w, &a);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_display, w, Root(), a.width / 2, a.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
  }
  bool GrabControl(KeySym key) {
    XGrabKey(m_display, XKeysymToKeycode(m_display, key), ControlMask, Root(), False, GrabModeAsync, GrabModeAsync);
    XSync(m_display, False);
    return true;
  }

private:
  ::Display* m_display;
};

std::vector<WPARAM> g_hotKeys;  // ids of the WM_HOTKEY messages received
std::vector<HWND> g_presses;    // windows that received WM_LBUTTONDOWN
COLORREF g_paintColor = RGB(200, 40, 40);  // what the painted class fills with

// Bands of colour, so that a shifted or stale picture does not pass.
LRESULT CALLBACK_Painted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    for (int y = 0; y < rc.bottom; y += 8) {
      HBRUSH brush = CreateSolidBrush(RGB(GetRValue(g_paintColor), (y * 5) & 0xFF, GetBValue(g_paintColor)));
      const RECT band{0, y, rc.right, y + 8};
      FillRect(dc, &band, brush);
      DeleteObject(brush);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK_Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HOTKEY) g_hotKeys.push_back(wParam);
  if (message == WM_LBUTTONDOWN) g_presses.push_back(hwnd);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class DesktopTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The test environment asks for SDL's dummy video; here the display is wanted.
    UseTheDisplayWhenGiven();
    WNDCLASS wc{};
    wc.lpfnWndProc = CALLBACK_Plain;
    wc.lpszClassName = u"DesktopTestWindow";
    RegisterClass(&wc);
    wc.lpfnWndProc = CALLBACK_Painted;
    wc.lpszClassName = u"DesktopPaintedWindow";
    RegisterClass(&wc);
  }

  void TearDown() override {
    for (HWND h : m_windows) DestroyWindow(h);
    PumpPendingMessages();
  }

  HWND Make(const char16_t* title, DWORD style, HWND owner, RECT rect) {
    HWND hwnd = CreateWindowEx(0, u"DesktopTestWindow", title, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
    m_windows.push_back(hwnd);
    return hwnd;
  }

  // Pumps until the X side shows what `holds` waits for (a loaded machine
  // runs the X server and the window manager slowly).
  bool Eventually(const std::function<bool()>& holds) {
    return PollUntil(holds, [this] {
      PumpPendingMessages();
      m_x.Sync();
    });
  }

  // Whether the X window titled `upper` is stacked above the one titled `lower`.
  bool StackedAbove(const std::string& upper, const std::string& lower) {
    const std::vector<::Window> order = m_x.Stacking();
    int up = -1;
    int low = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const std::string title = m_x.Title(order[i]);
      if (title == upper) up = static_cast<int>(i);
      if (title == lower) low = static_cast<int>(i);
    }
    return up >= 0 && low >= 0 && up > low;
  }

  std::vector<HWND> TopOrder() {
    std::vector<HWND> order;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    return order;
  }

  XServer m_x;
  std::vector<HWND> m_windows;
};

constexpr DWORD kSelfCaptioned = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;

TEST_F(DesktopTest, AnOwnedWindowStaysAboveItsOwnerWhenTheOwnerIsRaised) {
  HWND main = Make(u"desk-main", kSelfCaptioned, nullptr, RECT{40, 40, 640, 520});
  HWND game = Make(u"desk-game", kSelfCaptioned, main, RECT{80, 80, 560, 460});
  HWND other = Make(u"desk-other", kSelfCaptioned, nullptr, RECT{600, 40, 900, 300});
  ShowWindow(main, SW_SHOW);
  ShowWindow(game, SW_SHOW);
  ShowWindow(other, SW_SHOW);
  // Raised three ways: the owned window comes along each time.
  SetForegroundWindow(main);
  auto order = TopOrder();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], game);
  EXPECT_EQ(order[1], main);
  SetForegroundWindow(other);
  BringWindowToTop(main);
  order = TopOrder();
  EXPECT_EQ(order[0], game);
  EXPECT_EQ(order[1], main);
  SetActiveWindow(other);
  SetActiveWindow(main);
  EXPECT_EQ(TopOrder()[0], game);
  EXPECT_EQ(GetActiveWindow(), main);
  // An owned window cannot be put below its owner.
  SetWindowPos(game, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  order = TopOrder();
  EXPECT_LT(std::find(order.begin(), order.end(), game) - order.begin(),
            std::find(order.begin(), order.end(), main) - order.begin());
  if (m_x.Open()) {
    EXPECT_TRUE(Eventually([&] { return StackedAbove("desk-game", "desk-main"); }));
  }
}

TEST_F(DesktopTest, AModalBoxIsAboveAndModalForItsOwner) {
  HWND main = Make(u"desk-owner", kSelfCaptioned, nullptr, RECT{40, 40, 640, 520});
  ShowWindow(main, SW_SHOW);
  bool checked = false;
  PostTaskToUiThread([&] {
    HWND box = FindWindow(WC_DIALOG, u"desk-box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TopOrder()[0], box);
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), box);
    // Raising the owner keeps the box above it.
    BringWindowToTop(main);
    EXPECT_EQ(TopOrder()[0], box);
    if (m_x.Open()) {
      EXPECT_TRUE(Eventually([&] { return StackedAbove("desk-box", "desk-owner"); }));
      const ::Window xbox = m_x.Find("desk-box");
      ASSERT_NE(xbox, 0u);
      if (m_x.HasWindowManager()) {
        EXPECT_TRUE(Eventually([&] { return m_x.HasState(xbox, "_NET_WM_STATE_MODAL"); }));
        // The box's caption is the window manager's.
        EXPECT_TRUE(Eventually([&] {
          const auto frame = m_x.FrameExtents(xbox);
          return frame.size() == 4 && frame[2] > 0;
        }));
      }
    }
    checked = true;
    PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_EQ(MessageBox(main, u"text", u"desk-box", MB_OK), IDOK);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(DesktopTest, SelfCaptionedWindowsGetNoFrameAndTheActiveWindowHasTheKeyboard) {
  HWND main = Make(u"desk-plain", kSelfCaptioned, nullptr, RECT{40, 40, 640, 520});
  HWND framed = Make(u"desk-framed", WS_POPUP | WS_CAPTION | WS_SYSMENU, nullptr, RECT{700, 40, 1000, 300});
  ShowWindow(framed, SW_SHOW);
  ShowWindow(main, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  if (!m_x.Open()) return;
  ::Window xmain = 0;
  ASSERT_TRUE(Eventually([&] { return (xmain = m_x.Find("desk-plain")) != 0; }));
  EXPECT_TRUE(Eventually([&] { return m_x.Focus() == xmain; })) << m_x.Focus() << " " << xmain << " " << m_x.Title(m_x.Focus());
  if (m_x.HasWindowManager()) {
    const ::Window xframed = m_x.Find("desk-framed");
    EXPECT_TRUE(Eventually([&] {
      const auto plain = m_x.FrameExtents(xmain);
      const auto frame = m_x.FrameExtents(xframed);
      return plain == std::vector<long>{0, 0, 0, 0} && frame.size() == 4 && frame[2] > 0;
    }));
  }
  // A caption the program starts drawing itself takes the frame away.
  SetWindowLong(framed, GWL_STYLE, GetWindowLong(framed, GWL_STYLE) & ~WS_CAPTION);
  if (m_x.HasWindowManager()) {
    EXPECT_TRUE(Eventually(
        [&] { return m_x.FrameExtents(m_x.Find("desk-framed")) == std::vector<long>{0, 0, 0, 0}; }));
  }
  // Activation moves the keyboard, with or without a window manager.
  SetActiveWindow(framed);
  EXPECT_EQ(GetFocus(), framed);
  EXPECT_TRUE(Eventually([&] { return m_x.Focus() == m_x.Find("desk-framed"); }));
}

// A click on a window that is not the active one activates it and is a
// click in it, also where a window manager moves the keyboard to it first.
TEST_F(DesktopTest, AClickOnAnInactiveWindowActivatesItAndReachesIt) {
  if (!m_x.Open()) GTEST_SKIP() << "no X display";
  HWND clicked = Make(u"desk-clicked", kSelfCaptioned, nullptr, RECT{700, 40, 1000, 300});
  HWND active = Make(u"desk-active", kSelfCaptioned, nullptr, RECT{40, 40, 640, 520});
  ShowWindow(clicked, SW_SHOW);
  ShowWindow(active, SW_SHOW);
  ::Window xclicked = 0;
  ASSERT_TRUE(Eventually([&] {
    xclicked = m_x.Find("desk-clicked");
    return xclicked != 0 && m_x.Focus() == m_x.Find("desk-active");
  }));
  g_presses.clear();
  m_x.ClickCentreOf(xclicked);
  EXPECT_TRUE(Eventually([&] { return !g_presses.empty(); })) << "the click was lost";
  EXPECT_EQ(g_presses, std::vector<HWND>{clicked});
  EXPECT_EQ(GetActiveWindow(), clicked);
}

TEST_F(DesktopTest, AMaximisedWindowFillsTheWorkAreaAndRestoresItsRectangle) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_GT(work.right - work.left, 0);
  EXPECT_LE(work.bottom - work.top, GetSystemMetrics(SM_CYSCREEN));
  HWND main = Make(u"desk-zoom", kSelfCaptioned, nullptr, RECT{100, 100, 500, 400});
  ShowWindow(main, SW_SHOW);
  ShowWindow(main, SW_MAXIMIZE);
  RECT rect{};
  GetWindowRect(main, &rect);
  EXPECT_TRUE(EqualRect(&rect, &work));
  EXPECT_TRUE(IsZoomed(main));
  ShowWindow(main, SW_RESTORE);
  GetWindowRect(main, &rect);
  const RECT normal{100, 100, 500, 400};
  EXPECT_TRUE(EqualRect(&rect, &normal));
  if (m_x.Open() && m_x.HasWindowManager()) {
    // The window manager's own figure, panels left out.
    const auto area = m_x.Cardinals(m_x.Root(), "_NET_WORKAREA", XA_CARDINAL);
    ASSERT_GE(area.size(), 4u);
    EXPECT_EQ(work.left, area[0]);
    EXPECT_EQ(work.top, area[1]);
    EXPECT_EQ(work.right - work.left, area[2]);
    EXPECT_EQ(work.bottom - work.top, area[3]);
  }
}

// The boss key's way out: minimized, then hidden, the window leaves the
// screen (and the window manager's list); shown again, it is back.
TEST_F(DesktopTest, AWindowMinimizedAndThenHiddenLeavesTheScreen) {
  HWND main = Make(u"desk-boss", kSelfCaptioned, nullptr, RECT{60, 60, 460, 360});
  ShowWindow(main, SW_SHOW);
  const bool onX = m_x.Open();
  const auto onScreen = [&] { return m_x.Find("desk-boss") != 0; };
  if (onX) {
    ASSERT_TRUE(Eventually(onScreen));
  }
  ShowWindow(main, SW_MINIMIZE);
  ShowWindow(main, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(main));
  if (onX) {
    EXPECT_TRUE(Eventually([&] { return !onScreen(); }));
    // Its hot key still arrives, with or without a window manager.
    ASSERT_TRUE(RegisterHotKey(main, 256, MOD_CONTROL, VK_F1));
    g_hotKeys.clear();
    m_x.PressWithControl(XK_F1);
    EXPECT_TRUE(Eventually([&] { return !g_hotKeys.empty(); }));
    EXPECT_TRUE(UnregisterHotKey(main, 256));
  }
  ShowWindow(main, SW_RESTORE);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(IsIconic(main));
  if (onX) {
    EXPECT_TRUE(Eventually(onScreen));
  }
}

// What the fair-play check reads: other programs' windows by title and class.
TEST_F(DesktopTest, OtherProgramsTopLevelWindowsAreListedWithTitleAndClass) {
  HWND mine = Make(u"desk-mine", kSelfCaptioned, nullptr, RECT{40, 40, 240, 240});
  ShowWindow(mine, SW_SHOW);
  struct Seen {
    std::u16string title, className;
  };
  const auto everyWindow = [] {
    std::vector<Seen> seen;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
          TCHAR title[256] = {};
          TCHAR className[256] = {};
          GetWindowText(hwnd, title, 256);
          GetClassName(hwnd, className, 256);
          reinterpret_cast<std::vector<Seen>*>(param)->push_back(Seen{title, className});
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen;
  };
  const auto has = [](const std::vector<Seen>& seen, const std::u16string& title, const std::u16string& cls) {
    return std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.title == title && s.className == cls; });
  };
  if (!m_x.Open()) {
    // Headless there are no other programs.
    EXPECT_EQ(everyWindow().size(), TopOrder().size());
    EXPECT_EQ(FindWindow(nullptr, u"RenjuSolver"), nullptr);
    return;
  }
  const ::Window analyser = m_x.MakeWindow("Yixin Board", "Analyser");
  const ::Window solver = m_x.MakeWindow("RenjuSolver", "Solver");
  // A window manager lists new windows one by one: wait for both.
  ASSERT_TRUE(Eventually([&] {
    const auto now = everyWindow();
    return has(now, u"Yixin Board", u"Analyser") == 1 && has(now, u"RenjuSolver", u"Solver") == 1;
  }));
  const auto seen = everyWindow();
  // This program's own windows are listed once, as its own.
  EXPECT_EQ(has(seen, u"desk-mine", u"DesktopTestWindow"), 1);
  HWND found = FindWindow(nullptr, u"RenjuSolver");
  ASSERT_NE(found, nullptr);
  TCHAR className[32] = {};
  GetClassName(found, className, 32);
  EXPECT_EQ(std::u16string(className), u"Solver");
  EXPECT_FALSE(IsWindow(found));
  m_x.Destroy(analyser);
  m_x.Destroy(solver);
  EXPECT_TRUE(Eventually([&] { return FindWindow(nullptr, u"RenjuSolver") == nullptr; }));
}

// How a second copy of the program finds the first one's main window and
// brings it forward.
TEST_F(DesktopTest, AnotherProgramsWindowFoundByClassIsBroughtForward) {
  HWND mine = Make(u"desk-front", kSelfCaptioned, nullptr, RECT{40, 40, 640, 520});
  ShowWindow(mine, SW_SHOW);
  if (!m_x.Open()) {
    EXPECT_EQ(FindWindow(u"RunningCopy", nullptr), nullptr);
    return;
  }
  const ::Window first = m_x.MakeWindow("first copy", "RunningCopy");
  m_x.Lower(first);
  ASSERT_TRUE(Eventually([&] { return StackedAbove("desk-front", "first copy"); }));
  HWND running = nullptr;
  ASSERT_TRUE(Eventually([&] { return (running = FindWindow(u"RunningCopy", nullptr)) != nullptr; }));
  EXPECT_TRUE(SetForegroundWindow(running));
  EXPECT_TRUE(Eventually([&] { return StackedAbove("first copy", "desk-front"); }));
  m_x.Destroy(first);
}

TEST_F(DesktopTest, GlobalHotKeysArriveAsWmHotKeyAndATakenKeyIsRefused) {
  HWND main = Make(u"desk-keys", kSelfCaptioned, nullptr, RECT{40, 40, 240, 240});
  ShowWindow(main, SW_SHOW);
  if (!m_x.Open()) {
    EXPECT_FALSE(RegisterHotKey(main, 256, MOD_CONTROL, VK_F1));
    return;
  }
  ASSERT_TRUE(RegisterHotKey(main, 256, MOD_CONTROL, VK_F1));
  EXPECT_FALSE(RegisterHotKey(main, 257, MOD_CONTROL, VK_F1)) << "the same key twice";
  // Another program holds Ctrl+F2.
  XServer other;
  other.GrabControl(XK_F2);
  EXPECT_FALSE(RegisterHotKey(main, 512, MOD_CONTROL, VK_F1 + 1));
  // Pressed while another window has the keyboard.
  const ::Window elsewhere = m_x.MakeWindow("elsewhere", "Other");
  g_hotKeys.clear();
  m_x.PressWithControl(XK_F1);
  EXPECT_TRUE(Eventually([&] { return !g_hotKeys.empty(); }));
  EXPECT_EQ(g_hotKeys, std::vector<WPARAM>{256});
  EXPECT_TRUE(UnregisterHotKey(main, 256));
  EXPECT_FALSE(UnregisterHotKey(main, 256));
  m_x.PressWithControl(XK_F1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  PumpPendingMessages();
  EXPECT_EQ(g_hotKeys.size(), 1u);
  m_x.Destroy(elsewhere);
}

// What the X server shows of a window is its surface, after the first
// paint, a repaint and showing it again; the picture is put from the
// surface itself.
TEST_F(DesktopTest, TheScreenShowsTheWindowsSurface) {
  if (!m_x.Open()) GTEST_SKIP() << "no X display";
  constexpr int kWidth = 300;
  constexpr int kHeight = 200;
  HWND hwnd = CreateWindowEx(0, u"DesktopPaintedWindow", u"desk-picture", WS_POPUP, 60, 60, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
  m_windows.push_back(hwnd);
  g_paintColor = RGB(200, 40, 40);
  ShowWindow(hwnd, SW_SHOW);
  auto shown = [&] {
    const Surface picture = WindowPicture(hwnd);
    const ::Window x = m_x.Find("desk-picture");
    if (x == 0 || picture.Width() != kWidth || picture.Height() != kHeight) return false;
    const std::vector<DWORD> screen = m_x.Pixels(x, kWidth, kHeight);
    if (screen.size() != std::size_t(kWidth) * kHeight) return false;
    for (int y = 0; y < kHeight; ++y)
      for (int px = 0; px < kWidth; ++px)
        if (screen[std::size_t(y) * kWidth + px] != (picture.At(px, y) & 0xFFFFFF)) return false;
    return true;
  };
  auto reddish = [&] { return (WindowPicture(hwnd).At(10, 10) & 0xFF0000) == 0xC80000; };
  EXPECT_TRUE(Eventually([&] { return reddish() && shown(); })) << "first paint";
  g_paintColor = RGB(30, 90, 220);
  InvalidateRect(hwnd, nullptr, FALSE);
  EXPECT_TRUE(Eventually([&] { return !reddish() && shown(); })) << "repaint";
  ShowWindow(hwnd, SW_HIDE);
  PumpPendingMessages();
  g_paintColor = RGB(200, 40, 40);
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(Eventually([&] { return reddish() && shown(); })) << "shown again";
}

// A window shows only its region, and a layered window only the parts of
// its picture that are not clear: the desktop shows through elsewhere.
TEST_F(DesktopTest, TheScreenShowsAWindowCutToItsRegionOrItsPicture) {
  if (!m_x.Open()) GTEST_SKIP() << "no X display";
  constexpr DWORD kDesktop = 0x336699;
  m_x.PaintDesktop(kDesktop);
  auto desktop = [] { return kDesktop; };
  g_paintColor = RGB(200, 40, 40);
  HWND rounded = CreateWindowEx(0, u"DesktopPaintedWindow", u"desk-rounded", WS_POPUP, 100, 100, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
  m_windows.push_back(rounded);
  SetWindowRgn(rounded, CreateRoundRectRgn(0, 0, 201, 151, 60, 60), TRUE);
  ShowWindow(rounded, SW_SHOW);
  EXPECT_TRUE(Eventually([&] { return (m_x.ScreenPixel(200, 175) & 0xFF0000) == 0xC80000; })) << "its middle";
  EXPECT_TRUE(Eventually([&] { return m_x.ScreenPixel(102, 102) == desktop(); })) << "its cut corner";
  // A region set while it is shown cuts it at once.
  SetWindowRgn(rounded, CreateRectRgn(0, 0, 100, 150), TRUE);
  EXPECT_TRUE(Eventually([&] { return m_x.ScreenPixel(250, 175) == desktop(); })) << "its cut right half";
  EXPECT_TRUE(Eventually([&] { return (m_x.ScreenPixel(102, 102) & 0xFF0000) == 0xC80000; })) << "its corner";

  // The left half of the picture blue, the right half clear.
  constexpr int kSize = 100;
  HWND layered = CreateWindowEx(WS_EX_LAYERED, u"DesktopTestWindow", u"desk-layered", WS_POPUP, 400, 100, kSize,
                                kSize, nullptr, nullptr, nullptr, nullptr);
  m_windows.push_back(layered);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(picture, nullptr);
  HGDIOBJ previous = SelectObject(memory, picture);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = x < kSize / 2 ? 0xFF0000F0 : 0;
  ShowWindow(layered, SW_SHOWNA);
  POINT origin{0, 0};
  SIZE size{kSize, kSize};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 0xFF, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, nullptr, &size, memory, &origin, 0, &blend, ULW_ALPHA));
  SelectObject(memory, previous);
  DeleteObject(picture);
  DeleteDC(memory);
  EXPECT_TRUE(Eventually([&] { return m_x.ScreenPixel(420, 150) == 0x0000F0; })) << "its opaque half";
  EXPECT_TRUE(Eventually([&] { return m_x.ScreenPixel(480, 150) == desktop(); })) << "its clear half";
}

}  // namespace
