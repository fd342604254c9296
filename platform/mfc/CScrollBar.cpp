/*
 * Creates a scroll bar control and reads its scroll state.
 */
#include "platform/mfc/CScrollBar.h"

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  InitCommonControls();
  return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
  // The mask argument replaces whatever fMask the caller had set.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
