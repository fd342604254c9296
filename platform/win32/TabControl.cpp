// The "SysTabControl32" class: a row of tabs along the top; clicking or the
// arrow keys change the selection with TCN_SELCHANGING (which the parent may
// refuse) and TCN_SELCHANGE. Tabs fit their texts, or all have the size of
// TCM_SETITEMSIZE. A row wider than the control scrolls: an up-down control
// at its right end chooses the first tab shown, and the chosen tab is
// scrolled into view.

#include <algorithm>

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

struct Tab {
  std::u16string text;
  LPARAM param = 0;
};

// What one tab control remembers. current is -1 while there are no tabs, and first is an index
// into tabs that UpdateScrolling keeps in range.
struct TabState {
  HFONT font = nullptr;
  std::vector<Tab> tabs;
  int current = -1;
  bool focused = false;
  SIZE itemSize{0, 0};  // every tab's size, when set
  int first = 0;        // the first tab shown
  HWND spin = nullptr;  // the up-down control of a row that scrolls
};
using States = ControlStates<TabState>;

constexpr int kSpinWidth = 32;
constexpr int kSpinHeight = 16;

// Both sides must be positive; a size with a zero in it returns the control to tabs that fit their
// texts.
bool FixedSize(const TabState& s) { return s.itemSize.cx > 0 && s.itemSize.cy > 0; }

// Gives the y where the page begins. It has to agree with the bottom edge that RowRects gives the
// tabs, so both add the same 10 pixels to the line height.
int StripHeight(HWND hwnd, const TabState& s) {
  if (FixedSize(s)) return s.itemSize.cy;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : ControlTheme::DefaultFont());
  const int height = ControlSupport::LineHeight(dc) + 10;
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return height;
}

// The tabs as they stand with the first one at the row's start.
std::vector<RECT> RowRects(HWND hwnd, const TabState& s) {
  std::vector<RECT> rects;
  if (FixedSize(s)) {
    for (std::size_t i = 0; i < s.tabs.size(); ++i) {
      // With an item size of 80 by 20, tab 2 spans x 160 to 240.
      const LONG left = static_cast<LONG>(i) * s.itemSize.cx;
      rects.push_back(RECT{left, 0, left + s.itemSize.cx, s.itemSize.cy});
    }
    return rects;
  }
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : ControlTheme::DefaultFont());
  const int height = ControlSupport::LineHeight(dc) + 10;
  // The 2 pixels left free here and at the top are taken up by the selected tab, which Paint draws
  // larger. A text 40 pixels wide gives a tab from 2 to 58, and the next one starts at 58.
  int x = 2;
  for (const Tab& tab : s.tabs) {
    const int width = ControlSupport::TextWidth(dc, tab.text, tab.text.size()) + 16;
    rects.push_back(RECT{x, 2, x + width, height});
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return rects;
}

int ClientWidth(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return client.right;
}

// The row scrolls when its tabs are wider than the control.
bool Scrolls(const std::vector<RECT>& row, int width) { return !row.empty() && row.back().right > width; }

// The tabs where they show: shifted so that the first shown tab starts
// the row.
std::vector<RECT> TabRects(HWND hwnd, const TabState& s) {
  std::vector<RECT> rects = RowRects(hwnd, s);
  // Shifting moves earlier tabs to negative positions instead of removing them, so indexes into
  // the result still match s.tabs. With tabs starting at 2 and 58 and first at 1, the shift is 56:
  // tab 1 lands at 2 and tab 0 at -54.
  if (s.first <= 0 || s.first >= static_cast<int>(rects.size())) return rects;
  const LONG shift = rects[static_cast<std::size_t>(s.first)].left - rects.front().left;
  for (RECT& rc : rects) OffsetRect(&rc, -shift, 0);
  return rects;
}

// Makes, places or hides the up-down control, and keeps the first tab
// within the tabs that can start the row.
void UpdateScrolling(HWND hwnd, TabState& s) {
  const std::vector<RECT> row = RowRects(hwnd, s);
  const int width = ClientWidth(hwnd);
  if (!Scrolls(row, width)) {
    s.first = 0;
    if (s.spin) ShowWindow(s.spin, SW_HIDE);
    return;
  }
  // The last first tab is the one from which the rest fit beside the arrows.
  int last = static_cast<int>(row.size()) - 1;
  while (last > 0 && row.back().right - row[static_cast<std::size_t>(last - 1)].left <= width - kSpinWidth) --last;
  // With three tabs of 40 in a width of 112, 80 pixels remain beside the arrows. Tabs 1 and 2 fill
  // exactly those, so last is 1. The clamp matters after tabs were deleted or the control grew,
  // when an earlier tab can already show the rest.
  s.first = std::clamp(s.first, 0, last);
  // Made only when the row first needs to scroll, then kept and hidden when it does not. It starts
  // without WS_VISIBLE, so it appears only after it has been placed.
  if (!s.spin) {
    s.spin = CreateWindowEx(0, UPDOWN_CLASS, u"", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
  }
  if (!s.spin) return;
  const int strip = StripHeight(hwnd, s);
  // Sits 2 pixels above the strip's lower edge: a strip of 22 puts it at y 4 to 20.
  SetWindowPos(s.spin, nullptr, width - kSpinWidth, std::max(0, strip - kSpinHeight - 2), kSpinWidth, kSpinHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The range goes first, because an up-down control confines a new position to the range it has
  // at that moment.
  SendMessage(s.spin, UDM_SETRANGE32, 0, last);
  SendMessage(s.spin, UDM_SETPOS32, 0, s.first);
  ShowWindow(s.spin, SW_SHOWNA);
}

// Scrolls the row so that tab index shows whole.
void ScrollIntoView(HWND hwnd, TabState& s, int index) {
  const std::vector<RECT> row = RowRects(hwnd, s);
  const int width = ClientWidth(hwnd);
  if (index < 0 || index >= static_cast<int>(row.size()) || !Scrolls(row, width)) return;
  if (index < s.first) s.first = index;
  // Drops tabs from the left until the right edge of the wanted one clears the arrows. It stops at
  // index itself, so a tab wider than the room shows from its left edge. With tabs of 40 and a
  // width of 112, going to tab 2 from first 0 needs 120 pixels, more than the 80 available; from
  // first 1 it needs 80 and fits.
  while (s.first < index && row[static_cast<std::size_t>(index)].right - row[static_cast<std::size_t>(s.first)].left >
                                width - kSpinWidth)
    ++s.first;
  // Clamps first once more and brings the arrows' position in line with it.
  UpdateScrolling(hwnd, s);
}

// The path for mouse and keyboard choices, which asks and tells the parent. TCM_SETCURSEL changes
// the selection without either notification. False means that the selection stayed as it was.
bool Choose(HWND hwnd, TabState& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.tabs.size()) || index == s.current) return false;
  // A nonzero answer refuses the change. The parent may also destroy the control while handling
  // the notification, so the window is checked before s is used again.
  if (ControlSupport::Notify(hwnd, TCN_SELCHANGING) != 0 || !IsWindow(hwnd)) return false;
  s.current = index;
  ScrollIntoView(hwnd, s, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Sent last, so a parent that asks for the selection gets the new tab, and s is not used after
  // the parent has run.
  ControlSupport::Notify(hwnd, TCN_SELCHANGE);
  return true;
}

// Paints from back to front: background, page with its border, then the tabs, since the selected
// tab has to cover part of the page's border.
void Paint(HWND hwnd, TabState& s) {
  ControlPaint paint(hwnd, s.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  HBRUSH back = ControlSupport::CtlColor(hwnd, WM_CTLCOLORDLG, dc, ControlTheme::kText, ControlTheme::kFace);
  FillRect(dc, &rc, back);
  const int strip = StripHeight(hwnd, s);
  RECT page{rc.left, strip, rc.right, rc.bottom};
  ControlSupport::Fill(dc, page, ControlTheme::kWindow);
  ControlSupport::Frame(dc, page, ControlTheme::kBorder);
  const auto rects = TabRects(hwnd, s);
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const bool selected = static_cast<int>(i) == s.current;
    RECT tab = rects[i];
    // The selected tab grows by 2 pixels to the left, right and top, and by 1 downwards over the
    // page's top border, so that tab and page join. A tab of (2, 2, 58, 22) is drawn as (0, 0, 60,
    // 23).
    if (selected) {
      InflateRect(&tab, 2, 0);
      tab.top -= 2;
      tab.bottom += 1;
    }
    ControlSupport::Fill(dc, tab, selected ? ControlTheme::kWindow : ControlTheme::kFace);
    ControlSupport::Line(dc, tab.left, tab.bottom - 1, tab.left, tab.top, ControlTheme::kBorder);
    ControlSupport::Line(dc, tab.left, tab.top, tab.right - 1, tab.top, ControlTheme::kBorder);
    ControlSupport::Line(dc, tab.right - 1, tab.top, tab.right - 1, tab.bottom, ControlTheme::kBorder);
    const auto& text = s.tabs[i].text;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (selected && s.focused) {
      RECT focus = tab;
      InflateRect(&focus, -3, -3);
      ControlSupport::Frame(dc, focus, ControlTheme::kBorderFocus);
    }
  }
}

void CopyItem(const Tab& tab, TCITEM* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // cchTextMax counts the terminator too, so a buffer of 4 receives "Too" from "Tools" and then
    // the zero.
    const std::size_t n = std::min(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
    std::copy(tab.text.begin(), tab.text.begin() + static_cast<std::ptrdiff_t>(n), item->pszText);
    item->pszText[n] = 0;
  }
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
}

// Changes only the fields named in the mask, so TCM_SETITEM with TCIF_PARAM alone leaves the text
// as it was.
void Apply(Tab& tab, const TCITEM* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
  if (item->mask & TCIF_PARAM) tab.param = item->lParam;
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  TabState* state = States::Open(hwnd, message, wParam, lParam, answer);
  // The shared helpers get each message first; one they handle returns here with their answer.
  if (state == nullptr || ControlSupport::AnswerFont(hwnd, message, wParam, lParam, state->font, answer) ||
      ControlSupport::AnswerFocus(hwnd, message, state->focused, answer))
    return answer;
  TabState& s = *state;
  const int count = static_cast<int>(s.tabs.size());
  // Read as signed, so that a wParam of -1 fails the range checks below instead of looking like a
  // huge index. It means a tab only for the messages that pass one.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
    // below would not see them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case TCM_GETITEMCOUNT: return count;
    case TCM_INSERTITEM: {
      Tab tab;
      Apply(tab, reinterpret_cast<const TCITEM*>(lParam));
      // An index past the end appends: 99 with three tabs inserts at 3, and the answer tells the
      // caller the real place.
      const int at = std::clamp(index, 0, count);
      s.tabs.insert(s.tabs.begin() + at, tab);
      // The first tab inserted becomes the selection, with no notification. A later one placed at
      // or before the selected tab moves current up, so the same tab stays selected: with current
      // 1, inserting at 0 makes it 2.
      if (s.current < 0) s.current = 0;
      else if (s.current >= at && count > 0) ++s.current;
      UpdateScrolling(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case TCM_SETITEM:
      if (index < 0 || index >= count) return FALSE;
      Apply(s.tabs[static_cast<std::size_t>(index)], reinterpret_cast<const TCITEM*>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEM:
      if (index < 0 || index >= count) return FALSE;
      CopyItem(s.tabs[static_cast<std::size_t>(index)], reinterpret_cast<TCITEM*>(lParam));
      return TRUE;
    case TCM_DELETEITEM:
      if (index < 0 || index >= count) return FALSE;
      s.tabs.erase(s.tabs.begin() + index);
      if (s.current >= static_cast<int>(s.tabs.size())) s.current = static_cast<int>(s.tabs.size()) - 1;
      UpdateScrolling(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      s.tabs.clear();
      s.current = -1;
      UpdateScrolling(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return s.current;
    case TCM_SETCURSEL: {
      if (index < 0 || index >= count) return -1;
      const int previous = s.current;
      s.current = index;
      ScrollIntoView(hwnd, s, index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return previous;
    }
    case TCM_SETITEMSIZE: {
      const SIZE old = s.itemSize;
      s.itemSize = SIZE{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UpdateScrolling(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      // The previous size goes back packed as it came in, width in the low word.
      return MAKELONG(static_cast<WORD>(old.cx), static_cast<WORD>(old.cy));
    }
    case WM_SIZE:
      UpdateScrolling(hwnd, s);
      return 0;
    case WM_HSCROLL:
      // The null test matters because a window's own scroll bar sends a null lParam, which would
      // equal spin before the up-down control exists.
      if (reinterpret_cast<HWND>(lParam) == s.spin && s.spin && LOWORD(wParam) == SB_THUMBPOSITION) {
        s.first = static_cast<SHORT>(HIWORD(wParam));
        UpdateScrolling(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case TCM_GETITEMRECT: {
      const auto rects = TabRects(hwnd, s);
      if (index < 0 || index >= count) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects[static_cast<std::size_t>(index)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      const auto rects = TabRects(hwnd, s);
      // The right and bottom edges do not count as inside, so a point on the border of two
      // neighbours hits just the right-hand one.
      for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], info->pt)) return static_cast<LRESULT>(i);
      return -1;
    }
    // Converts between the control's rectangle and its page, by wParam. With a strip of 22, (0, 0,
    // 200, 100) becomes the page (1, 23, 199, 99), and a nonzero wParam turns that back into the
    // first rectangle.
    case TCM_ADJUSTRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      const int strip = StripHeight(hwnd, s);
      if (wParam) {
        rc->top -= strip;
        InflateRect(rc, 1, 1);
      } else {
        rc->top += strip;
        InflateRect(rc, -1, -1);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      const auto rects = TabRects(hwnd, s);
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], pt)) {
          Choose(hwnd, s, static_cast<int>(i));
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      // At either end the new index is out of range and Choose refuses it, so the arrow keys do
      // not wrap round.
      if (wParam == VK_LEFT || wParam == VK_RIGHT) Choose(hwnd, s, s.current + (wParam == VK_LEFT ? -1 : 1));
      else ControlSupport::ForwardDialogKey(hwnd, static_cast<UINT>(wParam));
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTabClass() {
  ControlSupport::RegisterControlClass(WC_TABCONTROL, &TabProc, 0, IDC_ARROW);
}
