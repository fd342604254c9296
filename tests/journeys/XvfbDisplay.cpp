#include "tests/journeys/XvfbDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

constexpr const char* XVFB = "/usr/bin/Xvfb";
constexpr int START_TIMEOUT_MS = 20000;

// The display number Xvfb wrote to its output (-displayfd 1).
std::string DisplayNumberIn(const std::string& logFile) {
  std::ifstream log(logFile);
  for (std::string line; std::getline(log, line);) {
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) return line;
  }
  return {};
}

}  // namespace

XvfbDisplay::~XvfbDisplay() { Stop(); }

bool XvfbDisplay::Start(const std::string& logFile) {
  Stop();
  std::remove(logFile.c_str());
  if (!m_server.Start(XVFB, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      BaseEnvironment(), logFile)) {
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(START_TIMEOUT_MS);
  std::string number;
  while ((number = DisplayNumberIn(logFile)).empty()) {
    if (!m_server.Running() || std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  m_name = ":" + number;
  m_display = XOpenDisplay(m_name.c_str());
  return m_display != nullptr;
}

bool XvfbDisplay::StartWindowManager(const std::string& program, const std::string& home, const std::string& logFile) {
  return m_display && m_windowManager.Start(program, m_display, m_name, home, logFile);
}

void XvfbDisplay::Stop() {
  m_windowManager.Stop();
  if (m_display) XCloseDisplay(m_display);
  m_display = nullptr;
  m_server.Stop();
  m_name.clear();
}

std::uint32_t XvfbDisplay::PixelAt(int x, int y) const {
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const std::uint32_t pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

bool XvfbDisplay::SaveScreenshot(const std::string& path) const {
  const int screen = DefaultScreen(m_display);
  const int width = DisplayWidth(m_display, screen);
  const int height = DisplayHeight(m_display, screen);
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return false;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const char rgb[3] = {char((pixel >> 16) & 0xFF), char((pixel >> 8) & 0xFF), char(pixel & 0xFF)};
      out.write(rgb, 3);
    }
  }
  XDestroyImage(image);
  return bool(out);
}
