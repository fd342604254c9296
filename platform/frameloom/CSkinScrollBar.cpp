/*
 * Takes over a window's own vertical scroll bar child and paints it in the skin's colours.
 * InitScroolBar gets the window to have a bar, finds it among the children and subclasses it. From
 * then on OnPaint draws track, arrows and thumb, asking GetThumbRect where the thumb stands. That
 * place is worked out from the bar's scroll info at each call, so no thumb state is kept here.
 * Both methods compute the arrow length with the same formula and must be changed together.
 */
#include "platform/frameloom/CSkinScrollBar.h"

#include <algorithm>

#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CDC.h"

HWND CSkinScrollBar::FindVerticalBar(HWND window) {
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    ::GetClassName(child, name, 16);
    // A vertical bar whose control id is 0 is passed over, and the search goes on to the next
    // sibling.
    if (std::u16string_view(name) == WC_SCROLLBAR && (::GetWindowLong(child, GWL_STYLE) & SBS_VERT) &&
        ::GetDlgCtrlID(child) != 0)
      return child;
  }
  return nullptr;
}

bool CSkinScrollBar::InitScroolBar(CWnd* window) {
  if (!window || !::IsWindow(window->m_hWnd)) return false;
  // A second call lets go of the earlier bar first, because an object can be attached to one
  // window at a time.
  if (m_hWnd) UnsubclassWindow();
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  // Setting the window's own values back makes its bar when it has none.
  if (!::GetScrollInfo(window->m_hWnd, SB_VERT, &info)) ::SetScrollInfo(window->m_hWnd, SB_VERT, &info, FALSE);
  HWND bar = FindVerticalBar(window->m_hWnd);
  return bar && SubclassWindow(bar);
}

CRect CSkinScrollBar::GetThumbRect() const {
  CRect client;
  GetClientRect(&client);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &info)) return CRect();
  // The same division of the bar as the plain control's.
  const int arrow = std::min<int>(client.Width(), client.Height() / 2);
  const int track = std::max(0, client.Height() - 2 * arrow);
  const int range = info.nMax - info.nMin + 1;
  // The last position the bar can reach: with nMin 0, nMax 99 and a page of 20 it is 99 - 19 = 80.
  const int maxPos = std::max(info.nMin, info.nMax - std::max(0, static_cast<int>(info.nPage) - 1));
  if (maxPos <= info.nMin || track <= 0) return CRect();
  // The thumb takes the page's share of the track: a page of 20 in a range of 100 on a 100-pixel
  // track gives 20 pixels. Without a page it is as long as an arrow.
  int size = info.nPage && range > 0 ? track * static_cast<int>(info.nPage) / range : arrow;
  // The lower bound is cut to the track as well, since std::clamp needs its low bound not above
  // its high one.
  size = std::clamp(size, std::min(8, track), track);
  // nTrackPos makes the thumb follow a drag in progress. With arrow 16, track 100, size 20,
  // position 40 and maxPos 80, start is 16 + 80 * 40 / 80 = 56.
  const int start = arrow + (track - size) * (info.nTrackPos - info.nMin) / (maxPos - info.nMin);
  return CRect(client.left, start, client.right, start + size);
}

// OnPaint fills the whole client area, so erasing first would just add flicker.
BOOL CSkinScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinScrollBar::OnPaint() {
  PAINTSTRUCT paint{};
  CDC* dc = CDC::FromHandle(::BeginPaint(m_hWnd, &paint));
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, skin->GetBackColor());
  dc->FillSolidRect(client.left, client.top, 1, client.Height(), skin->GetEditBorderColor());
  const bool enabled = IsWindowEnabled() != FALSE;
  const COLORREF glyph = enabled ? skin->GetBorderColor() : skin->GetDisabledTextColor();
  const int arrow = std::min<int>(client.Width(), client.Height() / 2);
  const int cx = client.left + client.Width() / 2;
  // Rows 1, 3, 5 and 7 pixels wide build each arrow from its tip: the upper one downwards, the
  // lower one upwards.
  for (int row = 0; row < 4; ++row) {
    const int up = client.top + arrow / 2 - 2 + row;
    const int down = client.bottom - arrow / 2 + 1 - row;
    dc->FillSolidRect(cx - row, up, 2 * row + 1, 1, glyph);
    dc->FillSolidRect(cx - row, down, 2 * row + 1, 1, glyph);
  }
  CRect thumb = GetThumbRect();
  if (enabled && !thumb.IsRectEmpty()) {
    thumb.DeflateRect(3, 1);
    CBrush brush(skin->GetFaceHotColor());
    CPen pen(PS_SOLID, 1, skin->GetEditBorderColor());
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->RoundRect(thumb.left, thumb.top, thumb.right, thumb.bottom, 5, 5);
    // The old objects go back before the local pen and brush are destroyed, as GDI objects must
    // not be deleted while selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
  ::EndPaint(m_hWnd, &paint);
}
