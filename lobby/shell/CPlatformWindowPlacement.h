#pragma once
// The main window's place on the desktop: its first size from the settings,
// maximized over the work area and restored, its least tracking size,
// following the work area (WM_SETTINGCHANGE), and the drag by the top strip.

#include "platform/mfc/CWindowDrag.h"
#include "platform/mfc/CWnd.h"

class CPlatformWindowPlacement {
public:
  explicit CPlatformWindowPlacement(CWnd& window) : m_Window(window) {}

  // The "ScreenWidth" and "ScreenHeight" of "Option\Interface" (half the
  // work area for a missing value), within the work area and at least the
  // least size, centred.
  void PlaceFirst();
  // Covers the work area; the normal rectangle is kept for Restore.
  void Maximize();
  void Restore();
  // Restored, shown, activated and brought to the top and the foreground.
  void BringBack();
  bool IsMaximized() const { return m_bMaximize != 0; }
  // WM_GETMINMAXINFO: the least size, lowered to the work area.
  void OnGetMinMaxInfo(MINMAXINFO* info) const;
  // WM_SETTINGCHANGE: the client area covers the new work area exactly.
  void OnWorkAreaChange();

  // A press in the top strip of a window the system has not zoomed starts a
  // drag; false for other presses.
  bool OnButtonDown(CPoint point);
  // False when no drag runs.
  bool OnMouseMove(CPoint point) { return m_Drag.Move(m_Window, point); }
  bool OnButtonUp() { return m_Drag.End(); }
  // A double click in the top strip ends a drag; false elsewhere.
  bool OnCaptionDoubleClick(CPoint point);

private:
  static CRect WorkArea();

  CWnd& m_Window;
  BYTE m_bMaximize = 0;
  CRect m_rcNormalSize;
  CWindowDrag m_Drag;
};
