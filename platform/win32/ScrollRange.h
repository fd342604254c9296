#pragma once
// A scrolled extent: the length of everything, the page of it that shows
// and the position of the page, in pixels, with the SB_ requests of a
// scroll bar mapped onto it.

#include "platform/win32/WinControls.h"

class ScrollRange {
public:
  // content: length of everything; page: the length that shows.
  void SetRange(int content, int page);
  int Content() const { return m_content; }
  int Page() const { return m_page; }
  int Position() const { return m_position; }
  int MaxPosition() const { return m_content > m_page ? m_content - m_page : 0; }
  // Clamped; true when the position changed.
  bool SetPosition(int position);
  bool Overflows() const { return m_content > m_page && m_page > 0; }

  // As GetScrollInfo reports a bar: range 0 to content - 1, the page and
  // the position (the track position too).
  BOOL Describe(SCROLLINFO* info) const;

  // A WM_VSCROLL/WM_HSCROLL request (SB_... code); line is one step.
  bool Request(UINT code, int thumb, int line);

private:
  int m_content = 0;
  int m_page = 0;
  int m_position = 0;
};
