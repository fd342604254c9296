/*
 * Holds a scroll position that stays between 0 and MaxPosition, because both SetRange and
 * SetPosition clamp it. Request turns scroll bar codes into SetPosition calls, and their result
 * tells the caller whether anything moved and needs repainting.
 */
#include "platform/win32/ScrollRange.h"

#include <algorithm>

void ScrollRange::SetRange(int content, int page) {
  m_content = std::max(0, content);
  m_page = std::max(0, page);
  m_position = std::clamp(m_position, 0, MaxPosition());
}

bool ScrollRange::SetPosition(int position) {
  const int next = std::clamp(position, 0, MaxPosition());
  if (next == m_position) return false;
  m_position = next;
  return true;
}

BOOL ScrollRange::Describe(SCROLLINFO* info) const {
  if (!info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = 0;
    // nMax is the last pixel, not the length: a content of 500 gives 499.
    info->nMax = std::max(m_content - 1, 0);
  }
  if (info->fMask & SIF_PAGE) info->nPage = UINT(std::max(m_page, 0));
  if (info->fMask & SIF_POS) info->nPos = m_position;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_position;
  return TRUE;
}

bool ScrollRange::Request(UINT code, int thumb, int line) {
  switch (code) {
    case SB_LINEUP: return SetPosition(m_position - line);
    case SB_LINEDOWN: return SetPosition(m_position + line);
    case SB_PAGEUP: return SetPosition(m_position - std::max(line, m_page - line));
    case SB_PAGEDOWN: return SetPosition(m_position + std::max(line, m_page - line));
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return SetPosition(thumb);
    case SB_TOP: return SetPosition(0);
    case SB_BOTTOM: return SetPosition(MaxPosition());
    default: return false;
  }
}
