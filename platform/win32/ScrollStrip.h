#pragma once
// The vertical scroll bar that the view controls draw inside their client
// area on the right: a track and a thumb, dragged with the mouse, and the
// WM_VSCROLL requests. Positions are in pixels of content. The owner
// answers GetScrollInfo(SB_VERT) for it (SBM_GETSCROLLINFO, wParam SB_VERT).

#include "platform/win32/WinControls.h"
#include "platform/win32/WinUser.h"

class ScrollStrip {
public:
  static constexpr int kWidth = 14;

  // content: height of everything; page: the height that shows.
  void SetRange(int content, int page);
  int Position() const { return m_position; }
  int MaxPosition() const { return m_content > m_page ? m_content - m_page : 0; }
  // Clamped; true when the position changed.
  bool SetPosition(int position);
  bool Visible() const { return m_content > m_page && m_page > 0; }
  // The width the content loses to the bar.
  int Width() const { return Visible() ? kWidth : 0; }

  // The strip as GetScrollInfo reports a bar: range 0 to content - 1, the
  // page and the position (the track position while dragging too).
  BOOL Describe(SCROLLINFO* info) const;

  // A WM_VSCROLL request (SB_... code); line is one step in pixels.
  bool Request(UINT code, int thumb, int line);

  // Mouse on the bar, in client coordinates; true when the strip took it.
  bool MouseDown(POINT point, const RECT& client, int line);
  bool MouseMove(POINT point, const RECT& client);
  bool MouseUp();
  bool Dragging() const { return m_dragging; }

  void Paint(HDC dc, const RECT& client) const;

private:
  RECT Track(const RECT& client) const;
  RECT Thumb(const RECT& client) const;

  int m_content = 0;
  int m_page = 0;
  int m_position = 0;
  bool m_dragging = false;
  int m_dragOffset = 0;  // pointer y minus thumb top when the drag began
};
