#pragma once
// One icon on the desktop's system tray (the freedesktop system-tray
// protocol): an X window that the tray embeds (XEmbed) and that draws the
// picture at the size the tray gives it. It docks whenever a tray runs on
// the screen, also one that starts or restarts later; without one it waits.
// Private to the window system; kept apart because of Xlib's names.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TrayPointer {
  enum class Kind { Move, Press, Release, Leave } kind;
  unsigned button;  // 1 left, 2 middle, 3 right; 0 for a move or leave
  int rootX;
  int rootY;
  unsigned long time;  // the X server's milliseconds
};

class X11TrayIcon {
public:
  explicit X11TrayIcon(std::function<void(const TrayPointer&)> onPointer);
  ~X11TrayIcon();
  X11TrayIcon(const X11TrayIcon&) = delete;
  X11TrayIcon& operator=(const X11TrayIcon&) = delete;

  // Premultiplied 0xAARRGGBB pixels, row by row.
  void SetPicture(int width, int height, std::vector<std::uint32_t> pixels);
  // The tip, as the icon window's name.
  void SetTip(const std::string& utf8);

  // From the desktop connection's events.
  void Handle(void* xevent);

private:
  void Dock();
  void Undock();
  void Draw();
  void NameWindow();

  std::function<void(const TrayPointer&)> m_onPointer;
  unsigned long m_window = 0;
  unsigned long m_owner = 0;
  // The request that began watching the owner.
  unsigned long m_ownerSerial = 0;
  unsigned long m_colormap = 0;
  int m_depth = 0;
  void* m_visual = nullptr;
  int m_width = 0;
  int m_height = 0;
  bool m_docked = false;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  std::vector<std::uint32_t> m_pixels;
  std::string m_tip;
};
