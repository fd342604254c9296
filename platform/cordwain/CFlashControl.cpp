#include "platform/cordwain/CFlashControl.h"

BOOL CFlashControl::CreateControl(CWnd* parent, const CRect& rect, IFlashControlSink* sink) {
  m_pSink = sink;
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, rect, parent, 0);
}

void CFlashControl::SetPosition(int x, int y, int cx, int cy, UINT flags) {
  if (m_hWnd != nullptr) SetWindowPos(nullptr, x, y, cx, cy, flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFlashControl::ShowControl(bool show) {
  if (m_hWnd != nullptr) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Nothing plays: the pane leaves what lies under it as it is.
BOOL CFlashControl::OnEraseBkgnd(CDC*) { return TRUE; }
