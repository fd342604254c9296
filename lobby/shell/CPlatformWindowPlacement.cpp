/*
 * Sizes and moves the main window against the work area, the screen less the taskbar.
 * m_rcNormalSize holds the rectangle to return to: PlaceFirst() computes it, Maximize() replaces
 * it with the present one and Restore() applies it. Maximising is a plain resize marked by
 * m_bMaximize, not the system's own maximised state.
 */
#include "lobby/shell/CPlatformWindowPlacement.h"

#include <algorithm>

#include "platform/quilstone/CRegeditKey.h"

namespace {

constexpr int kLeastWidth = 1024;
constexpr int kLeastHeight = 754;
constexpr int kCaptionHeight = 30;

} // namespace

CRect CPlatformWindowPlacement::WorkArea() {
  // The whole primary screen is the fallback if the query below fails.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return CRect(area);
}

void CPlatformWindowPlacement::PlaceFirst() {
  const CRect workArea = WorkArea();
  const int areaWidth = workArea.Width(), areaHeight = workArea.Height();
  int width = kLeastWidth, height = kLeastHeight;
  if (CRegeditKey interfaceKey; interfaceKey.OpenRegKey(u"Option\\Interface", false)) {
    // Compared as DWORD before the cast, so a huge stored value is cut to the area instead of
    // turning negative.
    width = int(std::min<DWORD>(interfaceKey.GetValue(u"ScreenWidth", DWORD(areaWidth / 2)), DWORD(areaWidth)));
    height = int(std::min<DWORD>(interfaceKey.GetValue(u"ScreenHeight", DWORD(areaHeight / 2)), DWORD(areaHeight)));
  }
  // The area has the last word: a stored 800 becomes 1024 on an area 1920 wide, but 900 on one
  // only 900 wide.
  width = std::min(std::max(width, kLeastWidth), areaWidth);
  height = std::min(std::max(height, kLeastHeight), areaHeight);
  // Centred: 1024 in a width of 1920 leaves 896, so the window starts 448 from the area's left
  // edge.
  m_rcNormalSize.SetRect(workArea.left + (areaWidth - width) / 2, workArea.top + (areaHeight - height) / 2, 0, 0);
  m_rcNormalSize.right = m_rcNormalSize.left + width;
  m_rcNormalSize.bottom = m_rcNormalSize.top + height;
  m_Window.SetWindowPos(nullptr, m_rcNormalSize.left, m_rcNormalSize.top, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformWindowPlacement::Maximize() {
  // Read before the window grows; Restore() must come between two calls, or the enlarged rectangle
  // would be saved.
  m_Window.GetWindowRect(&m_rcNormalSize);
  m_bMaximize = 1;
  const CRect area = WorkArea();
  // Two pixels over on each side: an area of 1920 by 1040 at 0,0 gives 1924 by 1044 at -2,-2.
  m_Window.SetWindowPos(nullptr, area.left - 2, area.top - 2, area.Width() + 4, area.Height() + 4,
                        SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformWindowPlacement::Restore() {
  m_bMaximize = 0;
  m_Window.SetWindowPos(nullptr, m_rcNormalSize.left, m_rcNormalSize.top, m_rcNormalSize.Width(),
                        m_rcNormalSize.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPlatformWindowPlacement::BringBack() {
  m_Window.ShowWindow(SW_RESTORE);
  m_Window.ShowWindow(SW_SHOW);
  m_Window.SetActiveWindow();
  m_Window.BringWindowToTop();
  m_Window.SetForegroundWindow();
}

void CPlatformWindowPlacement::OnGetMinMaxInfo(MINMAXINFO* info) const {
  const CRect area = WorkArea();
  info->ptMinTrackSize.x = std::min(kLeastWidth, area.Width());
  info->ptMinTrackSize.y = std::min(kLeastHeight, area.Height());
}

void CPlatformWindowPlacement::OnWorkAreaChange() {
  const CRect area = WorkArea();
  // m_rcNormalSize is left alone, so a later Restore() still uses the rectangle saved before.
  m_Window.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CPlatformWindowPlacement::OnButtonDown(CPoint point) {
  if (point.y >= kCaptionHeight || m_Window.IsZoomed())
    return false;
  m_Drag.Begin(m_Window, point);
  return true;
}

bool CPlatformWindowPlacement::OnCaptionDoubleClick(CPoint point) {
  if (point.y >= kCaptionHeight)
    return false;
  // The first press of the double click may have begun a drag in OnButtonDown(); it must not go
  // on.
  m_Drag.End();
  return true;
}
