#pragma once
// An X server of the test's own: Xvfb on a display it picks itself
// (-displayfd, so two runs never race for one), 1280x1024, 24 bits, with a
// connection for reading its screen's pixels, and a window manager when
// asked for one. Stopped by the destructor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/journeys/ChildProcess.h"
#include "tests/journeys/DesktopWindowManager.h"
#include "tests/journeys/ProbeClient.h"

struct _XDisplay;

class XvfbDisplay {
public:
  XvfbDisplay() = default;
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay();

  bool Start(const std::string& logFile);
  // Runs the window manager `program` on the running display (see
  // DesktopWindowManager); it stops before the display does.
  bool StartWindowManager(const std::string& program, const std::string& home, const std::string& logFile);
  void Stop();
  // The window manager (not running unless started).
  const DesktopWindowManager& WindowManager() const { return m_windowManager; }
  // ":N" while it runs.
  const std::string& Name() const { return m_name; }
  _XDisplay* Connection() const { return m_display; }

  // 0xRRGGBB of the screen at a point, as shown now.
  std::uint32_t PixelAt(int x, int y) const;
  // What hides part of `area` (screen) of the shown top-level window titled
  // `title` (_NET_WM_NAME): a line for each shown window stacked above it
  // whose shape reaches into the area, or one saying that no such window is
  // shown; empty when the area shows whole.
  std::vector<std::string> Covering(const std::string& title, const ProbeRect& area) const;
  // Whether the shown window titled `title` (a client window, in a window
  // manager's frame or not) holds the screen point inside its bounding
  // shape: false where it is cut away; nullopt while no such window shows.
  std::optional<bool> ShapeHolds(const std::string& title, int x, int y) const;
  // Writes the whole screen as a binary PPM file (for looking at a failure).
  bool SaveScreenshot(const std::string& path) const;

private:
  ChildProcess m_server;
  DesktopWindowManager m_windowManager;
  std::string m_name;
  _XDisplay* m_display = nullptr;
};
