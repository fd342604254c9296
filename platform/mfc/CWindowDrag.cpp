/*
 * Moves a window by the distance the mouse has travelled in screen coordinates since the press.
 */
#include "platform/mfc/CWindowDrag.h"

void CWindowDrag::Begin(CWnd& window, CPoint client) {
  m_bDragging = true;
  m_ptStart = client;
  window.ClientToScreen(&m_ptStart);
  window.GetWindowRect(&m_rcStart);
  window.SetCapture();
}

bool CWindowDrag::Move(CWnd& window, CPoint client) {
  if (!m_bDragging) return false;
  window.ClientToScreen(&client);
  // Screen points stay fixed while the window moves. Pressed at x 110 with left 100, a mouse at
  // 130 gives 120.
  window.SetWindowPos(nullptr, m_rcStart.left + client.x - m_ptStart.x, m_rcStart.top + client.y - m_ptStart.y, 0, 0,
                      SWP_NOZORDER | SWP_NOSIZE);
  return true;
}

bool CWindowDrag::End() {
  if (!m_bDragging) return false;
  m_bDragging = false;
  ReleaseCapture();
  return true;
}
