#pragma once
// Moves a top-level window with the mouse while its left button is held,
// for windows without a caption that are dragged by their own area.

#include "platform/mfc/CWnd.h"

class CWindowDrag {
public:
  // A press at a client point of the window starts the drag (with capture).
  void Begin(CWnd& window, CPoint client);
  // False when no drag runs; else moves the window with the mouse.
  bool Move(CWnd& window, CPoint client);
  // False when no drag runs; else ends it.
  bool End();

private:
  bool m_bDragging = false;
  CPoint m_ptStart;   // screen point of the press
  CRect m_rcStart;    // window rectangle at the press
};
