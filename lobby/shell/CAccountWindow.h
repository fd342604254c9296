#pragma once
// The look and feel the logon, registration and password-recovery windows
// share: their background picture over the logon colour, white labels on a
// see-through background, dragging by the band along the top, and the edge
// of the picture shown by a layered pop-up outside the window's region.

#include "image/CPngImage.h"
#include "platform/mfc/CWindowDrag.h"
#include "lobby/base/CLayeredDialog.h"
#include "platform/mfc/CBrush.h"

class CAccountWindow : public CLayeredDialog {
public:
  static constexpr COLORREF BACK_COLOR = RGB(151, 118, 89);
  static constexpr COLORREF TAB_TEXT_COLOR = RGB(60, 40, 20);
  static constexpr int DRAG_BAND_HEIGHT = 35;

protected:
  explicit CAccountWindow(UINT templateId);

  // What a window draws over its background, into the paint buffer.
  virtual void DrawOverBackground(CDC*) {}
  // Cuts the window to its region inside the background's edge and shows
  // the edge in the layered pop-up.
  void InitAccountEdge();

  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

  CBrush m_brBrush;
  CPngImage m_ImageBack;
  CWindowDrag m_WindowDrag;
};
