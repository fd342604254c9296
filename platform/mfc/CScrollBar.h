/*
 * Drives a scroll bar control through the Win32 scroll functions, with SB_CTL because m_hWnd is
 * the bar itself, not a window's built-in bar.
 */
#pragma once
// A scroll bar control in the MFC manner.

#include "platform/mfc/CWnd.h"
#include "platform/win32/WinControls.h"

class CScrollBar : public CWnd {
public:
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw); }
};
