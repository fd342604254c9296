// The program itself on an X display: two copies share the settings and
// work folders, and a tray of the test's own runs. A later copy brings the
// running one forward (its logon window before logon, its main window
// after) and ends; the main window's icon docks in the tray with its tip,
// a right click opens the tray menu and its exit item ends the program,
// which takes the icon away.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/LoopbackLogonPeers.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/platform/FakeTray.h"
#include "tests/StateWait.h"

namespace {

// The logon window and the main window: class and title.
constexpr char kDialogClass[] = "#32770";
constexpr char kLogonTitle[] = "Kestrimo -- 用户登录";
constexpr char kMainClass[] = "Hallmoor";
constexpr char kMainTitle[] = "Kestrimo";

bool OnX11() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

// The desktop as another program sees it, through a connection of its own.
class Desktop {
public:
  Desktop() : m_display(XOpenDisplay(nullptr)) {
    // Windows listed a moment ago may be gone when they are read.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~Desktop() {
    if (m_display) XCloseDisplay(m_display);
  }
  ::Display* Connection() const { return m_display; }

  // Top-level client windows from bottom to top.
  std::vector<::Window> Stacking() {
    const ::Window root = DefaultRootWindow(m_display);
    std::vector<::Window> out;
    const std::vector<unsigned long> managed = Cardinals(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    if (!Cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) {
      out.assign(managed.begin(), managed.end());
      return out;
    }
    for (::Window w : RootChildren()) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable && !a.override_redirect)
        out.push_back(w);
    }
    return out;
  }

  std::vector<::Window> RootChildren() {
    ::Window rootOut = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> out;
    if (XQueryTree(m_display, DefaultRootWindow(m_display), &rootOut, &parent, &children, &count)) {
      out.assign(children, children + count);
      XFree(children);
    }
    return out;
  }

  // The shown top-level window of that process with that class and title,
  // or 0.
  ::Window Find(pid_t pid, const std::string& className, const std::string& title) {
    for (::Window w : Stacking()) {
      if (Pid(w) == pid && Class(w) == className && Title(w) == title) return w;
    }
    return 0;
  }

  // A shown override-redirect window of that process and class (a menu).
  bool FindPopup(pid_t pid, const std::string& className, XWindowAttributes& where) {
    for (::Window w : RootChildren()) {
      if (Class(w) == className && Pid(w) == pid && XGetWindowAttributes(m_display, w, &where) &&
          where.map_state == IsViewable && where.override_redirect)
        return true;
    }
    return false;
  }

  bool StackedAbove(::Window upper, ::Window lower) {
    const std::vector<::Window> order = Stacking();
    int up = -1, low = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == upper) up = static_cast<int>(i);
      if (order[i] == lower) low = static_cast<int>(i);
    }
    return up >= 0 && low >= 0 && up > low;
  }

  // The process whose window has the keyboard, or 0.
  pid_t FocusPid() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus > PointerRoot ? Pid(focus) : 0;
  }

  ::Window MakeCover() {
    const ::Window w = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1280, 1024, 0, 0, 0x808080);
    XStoreName(m_display, w, "cover");
    XMapRaised(m_display, w);
    XSync(m_display, False);
    return w;
  }
  // Brings w to the front as a pager would: a window manager honours that.
  void Raise(::Window w) {
    XRaiseWindow(m_display, w);
    XSetInputFocus(m_display, w, RevertToParent, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(m_display, False);
  }

  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<KeySym>(c));
  }
  void Key(KeySym key) {
    const KeyCode code = XKeysymToKeycode(m_display, key);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The mouse goes there, rests a moment, and clicks.
  void Click(int x, int y, unsigned button) {
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    XSync(m_display, False);
  }

private:
  std::vector<unsigned long> Cardinals(::Window w, const char* property, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(m_display, w, XInternAtom(m_display, property, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
  }
  pid_t Pid(::Window w) {
    const std::vector<unsigned long> pid = Cardinals(w, "_NET_WM_PID", XA_CARDINAL);
    return pid.empty() ? 0 : static_cast<pid_t>(pid[0]);
  }
  std::string Class(::Window w) {
    XClassHint hint{};
    std::string name;
    if (XGetClassHint(m_display, w, &hint)) {
      if (hint.res_class) name = hint.res_class;
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    return name;
  }
  std::string Title(::Window w) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(m_display, w, XInternAtom(m_display, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(m_display, "UTF8_STRING", False), &actual, &format, &count, &after,
                           &data) == Success &&
        data)
      title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return title;
  }

  ::Display* m_display;
};

class ProgramOnDesktop : public ::testing::Test {
protected:
  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs an X display";
    peers.book.SetAccount(u"demo1", u"pw12345", u"Demo One");
  }

  void TearDown() override {
    for (pid_t child : children) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }

  // A copy of the program on this display with the test's folders.
  pid_t Start() {
    const std::string logonServer = peers.LogonServer();
    const pid_t child = fork();
    if (child == 0) {
      setenv("HOME", folders.Root().c_str(), 1);
      setenv("XDG_CONFIG_HOME", folders.Root().c_str(), 1);
      setenv("XDG_DATA_HOME", folders.Root().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("KESTRIMO_LOGON_SERVER", logonServer.c_str(), 1);
      setenv("LSAN_OPTIONS", "suppressions=" KESTRIMO_SOURCE_DIR "/tests/lsan.supp", 1);
      execl(HALLMOOR_PROGRAM, HALLMOOR_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child > 0) children.push_back(child);
    return child;
  }

  // The wait status once the child ended (at most 60 s), or -1.
  int Ended(pid_t child) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        std::erase(children, child);
        return status;
      }
      if (tray) tray->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // Waits until `holds` (a started program draws slowly under the
  // sanitizers), pumping the tray.
  bool Eventually(const std::function<bool()>& holds) {
    return PollUntil(holds, [this] {
      if (tray) tray->Pump();
      XSync(desktop.Connection(), False);
    });
  }

  // A second copy ends at once, without a word, having brought `shown`
  // above another program's window.
  void SecondCopyBringsForward(pid_t first, const char* className, const char* title) {
    ::Window shown = 0;
    ASSERT_TRUE(Eventually([&] { return (shown = desktop.Find(first, className, title)) != 0; })) << title;
    const ::Window cover = desktop.MakeCover();
    // Asked again now and then: a window manager may not manage it yet.
    auto raised = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    ASSERT_TRUE(Eventually([&] {
      if (std::chrono::steady_clock::now() - raised > std::chrono::seconds(1)) {
        desktop.Raise(cover);
        raised = std::chrono::steady_clock::now();
      }
      return desktop.StackedAbove(cover, shown);
    })) << "the cover stayed behind";
    const pid_t second = Start();
    const int status = Ended(second);
    ASSERT_NE(status, -1) << "the second copy did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Eventually([&] { return desktop.StackedAbove(shown, cover); })) << title << " stayed behind";
    EXPECT_TRUE(Eventually([&] { return desktop.FocusPid() == first; })) << "the running copy has no keyboard";
    XDestroyWindow(desktop.Connection(), cover);
  }

  LobbyFolders folders;
  LoopbackLogonPeers peers;
  Desktop desktop;
  std::unique_ptr<FakeTray> tray;
  std::vector<pid_t> children;
};

TEST_F(ProgramOnDesktop, ALaterCopyBringsTheRunningOneForwardBeforeAndAfterLogon) {
  const pid_t first = Start();
  ASSERT_GT(first, 0);
  SecondCopyBringsForward(first, kDialogClass, kLogonTitle);

  // The person logs on at the window that came forward.
  desktop.Type("demo1");
  desktop.Key(XK_Tab);
  desktop.Key(XK_Tab);
  desktop.Type("pw12345");
  // Enter logs on once the version check has enabled the logon button.
  auto pressed = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  ASSERT_TRUE(Eventually([&] {
    if (std::chrono::steady_clock::now() - pressed > std::chrono::seconds(2)) {
      desktop.Key(XK_Return);
      pressed = std::chrono::steady_clock::now();
    }
    return desktop.Find(first, kMainClass, kMainTitle) != 0;
  })) << "no main window after logon";
  SecondCopyBringsForward(first, kMainClass, kMainTitle);

  ASSERT_EQ(kill(first, SIGTERM), 0);
  const int status = Ended(first);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ProgramOnDesktop, TheMainWindowsIconDocksItsMenuOpensAndItsExitEndsTheProgram) {
  tray = std::make_unique<FakeTray>(24);
  ASSERT_TRUE(tray->Open());
  const pid_t program = Start();
  ASSERT_GT(program, 0);
  ASSERT_TRUE(Eventually([&] { return tray->Icons().size() == 1; })) << "no icon in the tray";
  const ::Window icon = tray->Latest();
  EXPECT_EQ(tray->Name(icon), "Kestrimo");
  // Icon 128: the board's wood near its corner.
  EXPECT_TRUE(Eventually([&] { return tray->Pixel(icon, 3, 3) == 0xDEAC60; })) << std::hex << tray->Pixel(icon, 3, 3);

  int x = 0, y = 0;
  tray->Centre(icon, x, y);
  desktop.Click(x, y, 3);
  XWindowAttributes menu{};
  ASSERT_TRUE(Eventually([&] { return desktop.FindPopup(program, "#32768", menu); })) << "no tray menu";
  // Its last item: "退出Kestri".
  desktop.Click(menu.x + menu.width / 2, menu.y + menu.height - 8, 1);
  const int status = Ended(program);
  ASSERT_NE(status, -1) << "the exit item did not end the program";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Eventually([&] { return tray->Gone().size() == 1; })) << "the icon stayed in the tray";
}

}  // namespace
