/*
 * Ties the layered pop-up's life to the dialog's window messages: InitLayeredEdge builds it once
 * the window exists, and the handlers then pass on showing, moving and sizing.
 */
#include "lobby/base/CLayeredDialog.h"

#include "platform/win32/WinRoundRegion.h"

void CLayeredDialog::InitLayeredEdge(Gdiplus::Image* picture, const CRect& region, const CRect& clearArea,
                                     CPoint round) {
  // The system owns the region after SetWindowRgn, so it must not be deleted here.
  SetWindowRgn(CreateRoundRectRgn(region.left, region.top, region.right, region.bottom, round.x, round.y), TRUE);
  CRect window;
  GetWindowRect(&window);
  m_SkinLayered.CreateLayered(this, window);
  m_SkinLayered.InitLayeredArea(picture, 255, clearArea, round);
}

void CLayeredDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  m_SkinLayered.ShowLayered(show);
}

void CLayeredDialog::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  m_SkinLayered.FollowOwner();
}

void CLayeredDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  m_SkinLayered.FollowOwner();
}
