// The "ListBox" class: strings with item data, one selection, optional
// sorting and fixed-height owner drawing, scrolling; also the drop-down of
// combo boxes.

#include <algorithm>

#include "platform/win32/ComboPopup.h"
#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"

namespace {

struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
};

// State of one list. current is the selected index or -1, and top is the index of the first row
// shown. combo is set by LBP_SETCOMBO when the list serves as a drop-down, which changes its mouse
// handling and highlight; tracking marks a press made inside such a drop-down.
struct ListState {
  HFONT font = nullptr;
  std::vector<Item> items;
  int current = -1;
  int top = 0;
  int itemHeight = 0;  // 0 until measured
  bool focused = false;
  bool tracking = false;
  HWND combo = nullptr;
};
using States = ControlStates<ListState>;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Measures on first use and caches the result: line height plus 4, which the parent of an
// owner-drawn list may replace through WM_MEASUREITEM. An answer of 0 keeps the default.
int ItemHeight(HWND hwnd, ListState& s) {
  if (s.itemHeight > 0) return s.itemHeight;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, s.font ? s.font : ControlTheme::DefaultFont());
  s.itemHeight = ControlSupport::LineHeight(dc) + 4;
  // The old font goes back in before the DC is released, so that the list's font is not left
  // selected in it.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) {
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, 0,
                              static_cast<UINT>(s.itemHeight), 0};
    SendMessage(ControlSupport::NotifyTarget(hwnd), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) s.itemHeight = static_cast<int>(measure.itemHeight);
  }
  return s.itemHeight;
}

bool HasBorder(HWND hwnd) { return (StyleOf(hwnd) & WS_BORDER) || (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE); }

// The client area less one pixel on each side for the frame that Paint draws. Painting, hit
// testing and item rectangles share it, so they agree on where row top begins.
RECT ItemArea(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (HasBorder(hwnd)) InflateRect(&rc, -1, -1);
  return rc;
}

// Whole rows that fit: an area of 100 with rows of 18 gives 5. At least 1, so paging still moves
// in a tiny list.
int Visible(HWND hwnd, ListState& s) {
  const RECT area = ItemArea(hwnd);
  return std::max(1, static_cast<int>((area.bottom - area.top) / ItemHeight(hwnd, s)));
}

void UpdateBar(HWND hwnd, ListState& s) {
  if (!(StyleOf(hwnd) & WS_VSCROLL)) return;
  // With the page given, the bar's last position is nMax - page + 1. Ten items with four visible
  // make nMax 9 and a last position of 6, the same limit as in SetTop.
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, static_cast<int>(s.items.size()) - 1),
                  static_cast<UINT>(Visible(hwnd, s)), s.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// The single way to scroll: limits the row so that the last page stays full, then updates the bar
// and repaints. Callers may pass values out of range, even negative ones.
void SetTop(HWND hwnd, ListState& s, int top) {
  const int maxTop = std::max(0, static_cast<int>(s.items.size()) - Visible(hwnd, s));
  s.top = std::clamp(top, 0, maxTop);
  UpdateBar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListState& s, int index) {
  if (index < 0) return;
  // Scrolls no further than needed. With top 2 and four rows visible, index 8 gives top 5, which
  // shows rows 5 to 8.
  if (index < s.top) SetTop(hwnd, s, index);
  else if (index >= s.top + Visible(hwnd, s)) SetTop(hwnd, s, index - Visible(hwnd, s) + 1);
}

// An index past the end clears the selection, as -1 does. Messages from the program pass notify as
// false, user input in a plain list passes true.
void Select(HWND hwnd, ListState& s, int index, bool notify) {
  index = index >= static_cast<int>(s.items.size()) ? -1 : index;
  const bool changed = index != s.current;
  s.current = index;
  EnsureVisible(hwnd, s, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Comes last because the parent's handler may destroy the list; s must not be used after it.
  if (changed && notify && (StyleOf(hwnd) & LBS_NOTIFY)) ControlSupport::Command(hwnd, LBN_SELCHANGE);
}

// Gives -1 above the first row and past the last item, so callers must check before indexing.
int IndexAt(HWND hwnd, ListState& s, POINT pt) {
  const RECT area = ItemArea(hwnd);
  if (pt.y < area.top) return -1;
  const int index = s.top + (pt.y - area.top) / ItemHeight(hwnd, s);
  return index < static_cast<int>(s.items.size()) ? index : -1;
}

// Order used by LBS_SORT. Only ASCII letters are folded; other characters compare by their UTF-16
// unit, with no regard to language.
bool Less(const std::u16string& a, const std::u16string& b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return lower(x) < lower(y); });
}

// The argument order matters for prefix: a is the text looked for and b the item, so "ab" matches
// "ABC" but not the other way round. An empty a is a prefix of every item.
bool EqualNoCase(const std::u16string& a, const std::u16string& b, bool prefix) {
  if (prefix ? b.size() < a.size() : a.size() != b.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

LRESULT Find(const ListState& s, WPARAM start, LPARAM text, bool exact) {
  const std::u16string wanted = text ? reinterpret_cast<LPCTSTR>(text) : u"";
  const int count = static_cast<int>(s.items.size());
  const int first = static_cast<int>(static_cast<INT_PTR>(start));
  for (int step = 1; step <= count; ++step) {
    // The search begins after the start item, wraps, and tries the start item last: start 2 of 5
    // tries 3, 4, 0, 1, 2. A negative start begins at item 0.
    const int i = ((first < 0 ? -1 : first) + step) % count;
    if (EqualNoCase(wanted, s.items[static_cast<std::size_t>(i)].text, !exact)) return i;
  }
  return LB_ERR;
}

void Paint(HWND hwnd, ListState& s) {
  ControlPaint paint(hwnd, s.font);
  HDC dc = paint.Dc();
  RECT rc = paint.Client();
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH back = ControlSupport::CtlColor(hwnd, WM_CTLCOLORLISTBOX, dc,
                                         enabled ? ControlTheme::kText : ControlTheme::kTextDisabled,
                                         ControlTheme::kWindow);
  // Read after CtlColor, because the parent may have set another text colour while answering, and
  // the loop below changes it for the selected row.
  const COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &rc, back);
  if (HasBorder(hwnd)) ControlSupport::Frame(dc, rc, ControlTheme::kBorder);
  const RECT area = ItemArea(hwnd);
  const int height = ItemHeight(hwnd, s);
  const bool ownerDraw = (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) != 0;
  SetBkMode(dc, TRANSPARENT);
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    RECT row{area.left, area.top + (i - s.top) * height, area.right, area.top + (i - s.top + 1) * height};
    // A row that is cut off at the bottom is still drawn; the first one that starts beyond the
    // area ends the loop.
    if (row.top >= area.bottom) break;
    const bool selected = i == s.current;
    // The parent draws the whole row, background included, and gets the item data rather than the
    // text.
    if (ownerDraw) {
      DRAWITEMSTRUCT item{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                          (selected ? ODS_SELECTED : 0u) | (selected && s.focused ? ODS_FOCUS : 0u) |
                              (enabled ? 0u : ODS_DISABLED),
                          hwnd, dc, row, s.items[static_cast<std::size_t>(i)].data};
      SendMessage(ControlSupport::NotifyTarget(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      continue;
    }
    // A drop-down shows the active highlight without having the focus, since s.focused alone would
    // leave it looking inactive.
    if (selected) ControlSupport::Fill(dc, row, s.focused || s.combo ? ControlTheme::kHighlight : ControlTheme::kHighlightInactive);
    SetTextColor(dc, selected && (s.focused || s.combo) ? ControlTheme::kHighlightText : textColor);
    RECT label{row.left + 3, row.top, row.right - 2, row.bottom};
    const auto& text = s.items[static_cast<std::size_t>(i)].text;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

LRESULT Insert(HWND hwnd, ListState& s, int at, LPARAM text) {
  Item item{text ? reinterpret_cast<LPCTSTR>(text) : u"", 0};
  // A negative index, as LB_ADDSTRING passes, or one past the end appends.
  if (at < 0 || at > static_cast<int>(s.items.size())) at = static_cast<int>(s.items.size());
  // upper_bound places a new text after equal ones, so equal items stay in the order they were
  // added. It relies on the items being in Less order already.
  if (StyleOf(hwnd) & LBS_SORT)
    at = static_cast<int>(std::upper_bound(s.items.begin(), s.items.end(), item,
                                           [](const Item& a, const Item& b) { return Less(a.text, b.text); }) -
                          s.items.begin());
  s.items.insert(s.items.begin() + at, item);
  // Keeps the selection on the same item: with item 3 selected, an insertion at 1 makes it item 4.
  if (s.current >= at) ++s.current;
  UpdateBar(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  ListState* state = States::Open(hwnd, message, wParam, lParam, answer);
  if (state == nullptr || ControlSupport::AnswerFocus(hwnd, message, state->focused, answer)) return answer;
  ListState& s = *state;
  const int count = static_cast<int>(s.items.size());
  // Checked as a signed value first, so the -1 that callers pass for no item is rejected instead
  // of becoming a huge index.
  const auto valid = [&](WPARAM index) { return static_cast<INT_PTR>(index) >= 0 && static_cast<int>(index) < count; };
  // Holds a point only for messages that carry one in lParam; the other cases must not use it.
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      // An owner-drawn list keeps the height its parent chose; otherwise 0 makes ItemHeight
      // measure again with the new font.
      if (!(StyleOf(hwnd) & LBS_OWNERDRAWFIXED)) s.itemHeight = 0;
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_SIZE: UpdateBar(hwnd, s); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LBP_SETCOMBO: s.combo = reinterpret_cast<HWND>(wParam); return 0;
    case LB_ADDSTRING: return Insert(hwnd, s, -1, lParam);
    case LB_INSERTSTRING: return Insert(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
    case LB_DELETESTRING:
      if (!valid(wParam)) return LB_ERR;
      s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(wParam));
      if (s.current == static_cast<int>(wParam)) s.current = -1;
      else if (s.current > static_cast<int>(wParam)) --s.current;
      // Setting the same row again applies the limit for the shorter list and updates the bar.
      // count was taken before the removal, hence count - 1 below.
      SetTop(hwnd, s, s.top);
      return count - 1;
    case LB_RESETCONTENT:
      s.items.clear();
      s.current = -1;
      SetTop(hwnd, s, 0);
      return 0;
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL:
      // -1 is let through to clear the selection; the answer is then -1 too, the value of LB_ERR.
      if (!valid(wParam) && static_cast<INT_PTR>(wParam) != -1) return LB_ERR;
      Select(hwnd, s, static_cast<int>(static_cast<INT_PTR>(wParam)), false);
      return s.current;
    case LB_GETCURSEL: return s.current;
    case LB_GETSEL: return valid(wParam) ? static_cast<int>(wParam) == s.current : LB_ERR;
    case LB_GETTEXT:
      if (!valid(wParam)) return LB_ERR;
      // No buffer size is passed, so the caller must provide room for LB_GETTEXTLEN units plus the
      // terminating null.
      std::copy(s.items[wParam].text.begin(), s.items[wParam].text.end(), reinterpret_cast<LPTSTR>(lParam));
      reinterpret_cast<LPTSTR>(lParam)[s.items[wParam].text.size()] = 0;
      return static_cast<LRESULT>(s.items[wParam].text.size());
    case LB_GETTEXTLEN: return valid(wParam) ? static_cast<LRESULT>(s.items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA: return valid(wParam) ? static_cast<LRESULT>(s.items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(wParam)) return LB_ERR;
      s.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case LB_FINDSTRING: return count ? Find(s, wParam, lParam, false) : LB_ERR;
    case LB_FINDSTRINGEXACT: return count ? Find(s, wParam, lParam, true) : LB_ERR;
    case LB_SELECTSTRING: {
      const LRESULT found = count ? Find(s, wParam, lParam, false) : LB_ERR;
      if (found != LB_ERR) Select(hwnd, s, static_cast<int>(found), false);
      return found;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: SetTop(hwnd, s, static_cast<int>(wParam)); return 0;
    case LB_SETITEMHEIGHT: s.itemHeight = static_cast<int>(LOWORD(lParam)); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd, s);
    case LB_GETITEMRECT: {
      if (!valid(wParam)) return LB_ERR;
      const RECT area = ItemArea(hwnd);
      const int h = ItemHeight(hwnd, s);
      const int y = area.top + (static_cast<int>(wParam) - s.top) * h;
      *reinterpret_cast<RECT*>(lParam) = RECT{area.left, y, area.right, y + h};
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      const int index = IndexAt(hwnd, s, pt);
      // The high word tells that no item is at the point; the low word then names the last item,
      // or 0 for an empty list.
      return index < 0 ? MAKELONG(static_cast<WORD>(std::max(0, count - 1)), 1) : index;
    }
    case WM_LBUTTONDOWN: {
      if (s.combo) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // A press outside the drop-down closes it. The list returns at once, since cancelling may
        // tear it down.
        if (!PtInRect(&rc, pt)) {
          SendMessage(s.combo, CBP_CANCEL, 0, 0);
          return 0;
        }
        s.tracking = true;
        // In a drop-down the press only highlights; the choice is made on release, so the user may
        // still drag to another row.
        Select(hwnd, s, IndexAt(hwnd, s, pt), false);
        return 0;
      }
      SetFocus(hwnd);
      const int index = IndexAt(hwnd, s, pt);
      // A press below the last item leaves the selection as it is.
      if (index >= 0) Select(hwnd, s, index, true);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.combo) {
        const int index = IndexAt(hwnd, s, pt);
        // The highlight follows the mouse in a drop-down, with no button held and no notification.
        // Comparing with the current item avoids needless repaints.
        if (index >= 0 && index != s.current) Select(hwnd, s, index, false);
      }
      return 0;
    case WM_LBUTTONUP:
      // tracking makes sure the press began in the list, so the release of the click that opened
      // the drop-down chooses nothing.
      if (s.combo && s.tracking) {
        s.tracking = false;
        const int index = IndexAt(hwnd, s, pt);
        if (index >= 0) SendMessage(s.combo, CBP_CHOOSE, static_cast<WPARAM>(index), 0);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      if (s.combo) return 0;
      const int index = IndexAt(hwnd, s, pt);
      if (index >= 0) {
        Select(hwnd, s, index, true);
        // The selection notice sent by Select may have destroyed the window, so this is checked
        // before the double click is reported.
        if (IsWindow(hwnd) && (StyleOf(hwnd) & LBS_NOTIFY)) ControlSupport::Command(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    // Three rows per wheel message, whatever the size of the delta.
    case WM_MOUSEWHEEL: SetTop(hwnd, s, s.top + (GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3)); return 0;
    case WM_VSCROLL:
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(hwnd, s, s.top - 1); break;
        case SB_LINEDOWN: SetTop(hwnd, s, s.top + 1); break;
        case SB_PAGEUP: SetTop(hwnd, s, s.top - Visible(hwnd, s)); break;
        case SB_PAGEDOWN: SetTop(hwnd, s, s.top + Visible(hwnd, s)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(hwnd, s, HIWORD(wParam)); break;
        default: break;
      }
      return 0;
    case WM_KEYDOWN: {
      int next = s.current;
      switch (wParam) {
        // With nothing selected current is -1, and both the up and the down arrow arrive at item
        // 0.
        case VK_UP: next = std::max(0, s.current - 1); break;
        case VK_DOWN: next = std::min(count - 1, s.current + 1); break;
        case VK_PRIOR: next = std::max(0, s.current - Visible(hwnd, s)); break;
        case VK_NEXT: next = std::min(count - 1, s.current + Visible(hwnd, s)); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        default: ControlSupport::ForwardDialogKey(hwnd, static_cast<UINT>(wParam)); return 0;
      }
      // In an empty list the end key gives -1 and the home key 0; the count check keeps either
      // from reaching Select.
      if (count > 0 && next != s.current) Select(hwnd, s, next, true);
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK and could not report LBN_DBLCLK.
  ControlSupport::RegisterControlClass(WC_LISTBOX, &ListBoxProc, CS_DBLCLKS, IDC_ARROW);
}
