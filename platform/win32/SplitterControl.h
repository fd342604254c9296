#pragma once
// A splitter bar: a thin child window that the mouse drags across its
// parent, inside a range; it moves while dragged, notifying SPN_TRACKING,
// and notifies SPN_MOVED with its new edge when the button comes up.

#include "platform/win32/CommCtrl.h"

class SplitterControl {
public:
  explicit SplitterControl(HWND hwnd) : m_hwnd(hwnd) {}
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  bool Vertical() const { return (::GetWindowLong(m_hwnd, GWL_STYLE) & SPS_VERTICAL) != 0; }
  RECT InParent() const;
  int Edge() const;
  void Notify(UINT code, int position);
  void Track();

  HWND m_hwnd;
  int m_low = -100000;
  int m_high = 100000;
  bool m_dragging = false;
  int m_grab = 0;       // pointer offset from the edge when the drag began
  int m_startEdge = 0;  // edge when the drag began
};
