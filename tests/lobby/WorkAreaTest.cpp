// The main window of the started program covers the desktop's work area
// when the work area changes. Headless the message is sent by hand; under
// X11 (Xvfb, alone and under openbox) the root window's _NET_WORKAREA is
// set anew by another client, as a desktop panel's arrival does.

#include <gtest/gtest.h>

#include <vector>

#include "lobby/shell/CGamePlazaApp.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinUser.h"
#include "tests/DesktopDisplay.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/net/NetTestSupport.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The root window's work area, read and written by a client of the test's own.
// The work area is read for the current desktop, which a desktop without a
// window manager does not name: the test names desktop 0 then.
class WorkAreaProperty {
public:
  WorkAreaProperty() : m_display(XOpenDisplay(nullptr)) {
    if (m_display == nullptr)
      return;
    m_atom = XInternAtom(m_display, "_NET_WORKAREA", False);
    m_desktop = XInternAtom(m_display, "_NET_CURRENT_DESKTOP", False);
    if (Get(m_desktop).empty()) {
      Set(m_desktop, {0});
      m_namedDesktop = true;
    }
  }
  ~WorkAreaProperty() {
    if (m_display == nullptr)
      return;
    if (m_namedDesktop)
      Set(m_desktop, {});
    XCloseDisplay(m_display);
  }
  bool Open() const { return m_display != nullptr; }
  std::vector<long> Get() const { return Get(m_atom); }
  void Set(const std::vector<long>& values) { Set(m_atom, values); }

private:
  std::vector<long> Get(Atom atom) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 64, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* longs = reinterpret_cast<const long*>(data);
      values.assign(longs, longs + count);
    }
    if (data != nullptr)
      XFree(data);
    return values;
  }
  void Set(Atom atom, const std::vector<long>& values) {
    if (values.empty()) {
      XDeleteProperty(m_display, DefaultRootWindow(m_display), atom);
    } else {
      XChangeProperty(m_display, DefaultRootWindow(m_display), atom, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    }
    XFlush(m_display);
  }

  ::Display* m_display;
  Atom m_atom = 0;
  Atom m_desktop = 0;
  bool m_namedDesktop = false;
};

TEST(WorkArea, TheMainWindowCoversANewWorkArea) {
  UseTheDisplayWhenGiven();
  LobbyFolders folders;
  // The logon window's version check never comes due.
  VirtualClockScope clock;
  CGamePlazaApp app;
  ASSERT_TRUE(app.InitInstance());
  CPlatformFrame* frame = app.GetPlatformFrame();
  // Maximized, the window stands 2 pixels past the work area on every side.
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  CRect window;
  frame->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(area.left - 2, area.top - 2, area.right + 2, area.bottom + 2));

  WorkAreaProperty property;
  if (!OnX11() || !property.Open()) {
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    frame->GetWindowRect(&window);
    EXPECT_EQ(window, CRect(area));
  } else {
    const std::vector<long> before = property.Get();
    // A panel now takes the bottom 124 pixels and the left 40.
    property.Set({40, 0, 1240, 900});
    const bool followed = PumpUntil([&] {
      frame->GetWindowRect(&window);
      return window == CRect(40, 0, 1280, 900);
    });
    property.Set(before);
    EXPECT_TRUE(followed) << window.left << "," << window.top << " " << window.Width() << "x" << window.Height();
  }
  app.ExitInstance();
}

} // namespace
