#pragma once
// One window's record in the window table. Private to the window system.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Surface.h"
#include "platform/win32/WinUser.h"

struct Window {
  HWND handle = nullptr;
  std::u16string className;
  UINT classStyle = 0;
  HCURSOR classCursor = nullptr;
  WNDPROC proc = nullptr;
  std::u16string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HICON icons[2] = {};  // ICON_SMALL, ICON_BIG; not owned

  Window* parent = nullptr;  // the parent of a child window
  HWND owner = nullptr;      // the owner of a top-level window
  std::vector<Window*> children;  // bottom to top, the painting order

  // Relative to the parent's client area; in screen coordinates for a
  // top-level window.
  RECT rect{};
  // Taken from the client area at the right and bottom edges by the
  // window's own scroll bars while they show.
  SIZE scrollBarSpace{};
  RECT normalRect{};  // a maximised top-level window's rectangle before
  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  bool zoomed = false;
  bool modal = false;  // a modal loop runs for it
  UINT flashRequests = 0;  // FlashWindow calls for a top-level window
  HRGN region = nullptr;

  // Dirty area in client coordinates; empty when nothing to paint.
  RECT update{};
  bool eraseNeeded = false;
  bool beganPaint = false;  // BeginPaint called since WM_PAINT was dispatched
  bool presentNeeded = false;  // the whole top-level surface is to go out again
  // Part of a top-level surface painted since the last present, in surface
  // coordinates; only that part goes out when nothing asks for the whole.
  RECT presentArea{};
  bool minimizeNeeded = false;  // minimized since the last present

  std::unique_ptr<Surface> surface;  // top-level windows only
  // A layered window's picture (premultiplied), which its surface shows
  // over what lies beneath it; set by UpdateLayeredWindow.
  std::unique_ptr<Surface> layeredPicture;
  void* presenter = nullptr;         // the display's window, when shown on one

  bool destroyed = false;
  int callDepth = 0;  // window procedures of this window on the stack

  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  int ClientWidth() const { return std::max(0, Width() - static_cast<int>(scrollBarSpace.cx)); }
  int ClientHeight() const { return std::max(0, Height() - static_cast<int>(scrollBarSpace.cy)); }
};
