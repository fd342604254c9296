/*
 * Measures, places and paints tip boxes, and decides when a tooltip window shows one. The owner
 * registers tools and relays its mouse messages; Relay turns the point into a tool index, keeps it
 * in m_current and starts the show timer. Its tick leads to Show, which sizes the box and starts
 * the pop timer, while Hide cancels both timers and notes the time. Painting finds the text again
 * through m_current, so that index has to be looked after whenever m_tools changes.
 */
#include "platform/win32/ToolTipControl.h"

#include <algorithm>
#include <utility>

#include "platform/win32/Clock.h"
#include "platform/win32/ControlInstances.h"
#include "platform/win32/ViewControlColors.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr int kPadding = 4;
constexpr int kCursorGap = 20;

HGDIOBJ FontOr(HFONT font) { return font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT); }

}  // namespace

void ShowTipBox(HWND hwnd, const std::u16string& text, HFONT font, int maxWidth, POINT cursor) {
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, FontOr(font));
  // Without a limit the text is measured as one line, and 10000 is just a starting width that
  // DT_CALCRECT cuts down to the text.
  RECT measure{0, 0, maxWidth > 0 ? maxWidth : 10000, 0};
  ::DrawTextW(dc, text.c_str(), int(text.size()), &measure,
              DT_CALCRECT | DT_NOPREFIX | (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  const int width = measure.right - measure.left + 2 * kPadding;
  const int height = measure.bottom - measure.top + 2 * kPadding;
  const int x = std::min<int>(cursor.x, ::GetSystemMetrics(SM_CXSCREEN) - width);
  int y = cursor.y + kCursorGap;
  // A box that would cross the bottom edge goes above the cursor: at y 1000 with a height of 80 on
  // a 1080 pixel screen, 1000 + 20 + 80 is too low, so y becomes 918.
  if (y + height > ::GetSystemMetrics(SM_CYSCREEN)) y = cursor.y - height - 2;
  ::SetWindowPos(hwnd, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE);
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void PaintTipBox(HWND hwnd, const std::u16string& text, HFONT font) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  HBRUSH back = ::CreateSolidBrush(ControlTheme::kInfo);
  HBRUSH frame = ::CreateSolidBrush(view_colors::kTipFrame);
  ::FillRect(dc, &client, back);
  ::FrameRect(dc, &client, frame);
  if (!text.empty()) {
    HGDIOBJ old = ::SelectObject(dc, FontOr(font));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ControlTheme::kText);
    RECT area{kPadding, kPadding - 1, client.right - kPadding, client.bottom - kPadding};
    ::DrawTextW(dc, text.c_str(), int(text.size()), &area, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
    ::SelectObject(dc, old);
  }
  ::DeleteObject(back);
  ::DeleteObject(frame);
  ::EndPaint(hwnd, &ps);
}

LRESULT ToolTipControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<ToolTipControl>::Proc(hwnd, message, wParam, lParam);
}

LRESULT ToolTipControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // Meaningful for the tool messages alone; elsewhere lParam is no TOOLINFOW and info must not be
  // read.
  auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
  switch (message) {
    case TTM_ADDTOOLW: {
      if (!info || FindTool(*info) >= 0) return FALSE;
      Tool tool{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : u""};
      m_tools.push_back(tool);
      return TRUE;
    }
    case TTM_DELTOOLW: {
      const int found = info ? FindTool(*info) : -1;
      if (found < 0) return 0;
      if (found == m_current) Hide();
      m_tools.erase(m_tools.begin() + found);
      // Erasing moves the later tools down by one, so a kept index could name the wrong tool.
      m_current = -1;
      return 0;
    }
    case TTM_NEWTOOLRECTW: {
      const int found = info ? FindTool(*info) : -1;
      if (found >= 0) m_tools[std::size_t(found)].rect = info->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTW: {
      const int found = info ? FindTool(*info) : -1;
      if (found < 0) return 0;
      m_tools[std::size_t(found)].text = info->lpszText ? info->lpszText : u"";
      if (m_shown && found == m_current) Show();
      return 0;
    }
    case TTM_GETTEXTW: {
      const int found = info ? FindTool(*info) : -1;
      if (found < 0 || !info->lpszText || wParam == 0) return 0;
      const std::u16string& text = m_tools[std::size_t(found)].text;
      // wParam is the buffer size with the terminator: size 4 and the text "Save" give "Sav" and a
      // zero. Size 0 was turned away above, as wParam - 1 would wrap round.
      const std::size_t count = std::min<std::size_t>(text.size(), wParam - 1);
      std::copy_n(text.data(), count, info->lpszText);
      info->lpszText[count] = 0;
      return LRESULT(count);
    }
    case TTM_GETTOOLCOUNT: return LRESULT(m_tools.size());
    case TTM_ACTIVATE:
      m_active = wParam != 0;
      if (!m_active) Hide();
      return 0;
    case TTM_SETDELAYTIME: {
      // The time is the signed low word, so -1 stays negative and brings back the default.
      const int ms = GET_X_LPARAM(lParam);
      switch (wParam) {
        case TTDT_AUTOMATIC:
          // The other delays follow this one: 500 gives an auto-pop of 5000 and a reshow of 100.
          m_initial = ms < 0 ? 500 : UINT(ms);
          m_autoPop = m_initial * 10;
          m_reshow = m_initial / 5;
          break;
        case TTDT_INITIAL: m_initial = ms < 0 ? 500 : UINT(ms); break;
        case TTDT_AUTOPOP: m_autoPop = ms < 0 ? 5000 : UINT(ms); break;
        case TTDT_RESHOW: m_reshow = ms < 0 ? 100 : UINT(ms); break;
        default: break;
      }
      return 0;
    }
    case TTM_SETMAXTIPWIDTH: return std::exchange(m_maxWidth, int(lParam));
    case TTM_POP: Hide(); return 0;
    case TTM_RELAYEVENT:
      if (lParam) Relay(*reinterpret_cast<const MSG*>(lParam));
      return 0;
    case WM_SETFONT: m_font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    // Window timers repeat, so each is killed at its first tick. KillTimer does not take back a
    // WM_TIMER already in the queue, which is why the state is checked again before showing.
    case WM_TIMER:
      ::KillTimer(m_hwnd, wParam);
      if (wParam == kShowTimer && m_current >= 0 && m_active && !m_suppressed) Show();
      if (wParam == kPopTimer) Hide();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: Hide(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      const bool current = m_current >= 0 && m_current < int(m_tools.size());
      PaintTipBox(m_hwnd, current ? m_tools[std::size_t(m_current)].text : std::u16string(), m_font);
      return 0;
    }
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

int ToolTipControl::FindTool(const TOOLINFOW& info) const {
  for (std::size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].hwnd == info.hwnd && m_tools[i].id == info.uId) return int(i);
  return -1;
}

// Tools are tried in the order they were added, so the first of two overlapping ones wins. With
// TTF_IDISHWND the id is itself a window handle and that whole window is the tool.
int ToolTipControl::ToolAt(HWND hwnd, POINT client) const {
  for (std::size_t i = 0; i < m_tools.size(); ++i) {
    const Tool& tool = m_tools[i];
    if (tool.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(tool.id) == hwnd) return int(i);
    } else if (tool.hwnd == hwnd && ::PtInRect(&tool.rect, client)) {
      return int(i);
    }
  }
  return -1;
}

void ToolTipControl::Relay(const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      const int tool = ToolAt(msg.hwnd, POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
      // Moves within one tool do not restart the delay, and a tip that timed out there stays away
      // until the tool under the mouse changes.
      if (tool == m_current) return;
      Hide();
      m_current = tool;
      m_suppressed = false;
      if (tool < 0 || !m_active) return;
      // Hide has just run, so moving off a visible tip counts as recent. With a reshow of 100, a
      // tool entered less than 200 ms after the last tip went waits 100 ms, not the initial delay.
      const bool recent = m_hiddenAt && ClockNowMs() - m_hiddenAt < m_reshow * 2ULL;
      ::SetTimer(m_hwnd, kShowTimer, recent ? m_reshow : m_initial, nullptr);
      return;
    }
    case WM_MOUSELEAVE:
      Hide();
      m_current = -1;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Hide();
      m_suppressed = true;
      return;
    default: return;
  }
}

void ToolTipControl::Show() {
  if (m_current < 0 || m_current >= int(m_tools.size())) return;
  const std::u16string& text = m_tools[std::size_t(m_current)].text;
  if (text.empty()) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ShowTipBox(m_hwnd, text, m_font, m_maxWidth, cursor);
  m_shown = true;
  ::SetTimer(m_hwnd, kPopTimer, m_autoPop, nullptr);
}

// The timers go even when no tip is visible, because a show may be pending. m_hiddenAt is set only
// when a visible tip goes, so crossing a tool without seeing its tip does not shorten the next
// delay.
void ToolTipControl::Hide() {
  ::KillTimer(m_hwnd, kShowTimer);
  ::KillTimer(m_hwnd, kPopTimer);
  if (!m_shown) return;
  m_shown = false;
  m_hiddenAt = ClockNowMs();
  ::ShowWindow(m_hwnd, SW_HIDE);
}
