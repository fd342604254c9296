#pragma once
// The vertical scroll bar that the view controls draw inside their client
// area on the right: a track and a thumb, dragged with the mouse, and the
// WM_VSCROLL requests. Positions are in pixels of content. The owner
// answers GetScrollInfo(SB_VERT) for it (SBM_GETSCROLLINFO, wParam SB_VERT).

#include "platform/win32/ScrollRange.h"
#include "platform/win32/WinUser.h"

class ScrollStrip : public ScrollRange {
public:
  static constexpr int kWidth = 14;

  // The height of everything and the height that shows.
  void SetRange(int content, int page);
  bool Visible() const { return Overflows(); }
  // The width the content loses to the bar.
  int Width() const { return Visible() ? kWidth : 0; }

  // Mouse on the bar, in client coordinates; true when the strip took it.
  bool MouseDown(POINT point, const RECT& client, int line);
  bool MouseMove(POINT point, const RECT& client);
  bool MouseUp();
  bool Dragging() const { return m_dragging; }

  void Paint(HDC dc, const RECT& client) const;

private:
  RECT Track(const RECT& client) const;
  RECT Thumb(const RECT& client) const;

  bool m_dragging = false;
  int m_dragOffset = 0;  // pointer y minus thumb top when the drag began
};
