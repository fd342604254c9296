/*
 * Paints the shared account window look and lets the user drag the window by its top band.
 * Painting goes through a buffer in a fixed order: back colour, picture, then the derived window's
 * own drawing, and only then to the screen. The mouse handlers pass to CDialog whatever the drag
 * does not use.
 */
#include "lobby/shell/CAccountWindow.h"

#include "platform/mfc/CBitmap.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/mfc/CTabCtrl.h"

CAccountWindow::CAccountWindow(UINT templateId) : CLayeredDialog(templateId) { m_brBrush.CreateSolidBrush(BACK_COLOR); }

// Reports the background as erased, because OnPaint fills it; erasing here as well would cause
// flicker.
BOOL CAccountWindow::OnEraseBkgnd(CDC*) { return TRUE; }

void CAccountWindow::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CPaintPartBuffer part(paint, client);
  if (part.IsEmpty()) return;
  CDC& buffer = part.DC();
  buffer.FillSolidRect(&client, BACK_COLOR);
  if (!m_ImageBack.IsNull()) m_ImageBack.DrawImage(&buffer, 0, 0);
  DrawOverBackground(&buffer);
  part.Present();
}

HBRUSH CAccountWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) return nullptr;
  dc->SetBkMode(TRANSPARENT);
  // Tabs draw their titles on light faces; labels stand on the dark back.
  dc->SetTextColor(dynamic_cast<CTabCtrl*>(wnd) != nullptr ? TAB_TEXT_COLOR : RGB(255, 255, 255));
  return m_brBrush;
}

void CAccountWindow::OnLButtonDown(UINT flags, CPoint point) {
  // Client rows 0 to 34 start a drag; from 35 on the click is an ordinary one.
  if (point.y >= DRAG_BAND_HEIGHT) return CDialog::OnLButtonDown(flags, point);
  m_WindowDrag.Begin(*this, point);
}

void CAccountWindow::OnMouseMove(UINT flags, CPoint point) {
  if (!m_WindowDrag.Move(*this, point)) CDialog::OnMouseMove(flags, point);
}

void CAccountWindow::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_WindowDrag.End()) CDialog::OnLButtonUp(flags, point);
}

// Load the background picture and give the window its final size first, as both go into the edge.
void CAccountWindow::InitAccountEdge() {
  CRect window;
  GetWindowRect(&window);
  const int width = window.Width(), height = window.Height();
  InitLayeredEdge(m_ImageBack.GetImage(), CRect(5, 5, width - 4, height - 4), CRect(5, 5, width - 5, height - 5),
                  CPoint(7, 7));
}
