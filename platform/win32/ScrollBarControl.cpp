// The "ScrollBar" class, and the bars of windows with WS_VSCROLL/WS_HSCROLL,
// which are scroll bar controls with reserved ids along the window's edges.
// A bar reports to its parent and never moves itself: the parent sets the
// position in answer to WM_VSCROLL/WM_HSCROLL. A window's bar shows only
// while its range is larger than its page (or disabled, with
// SIF_DISABLENOSCROLL); what a shown bar takes leaves the client area.

#include <algorithm>

#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowHooks.h"

namespace {

// Indexed by SB_HORZ (0) and SB_VERT (1). GetDlgItem finds a window's own bars by these ids, so no
// other child of that window may carry them.
constexpr int kWindowBarId[2] = {0xFFF0, 0xFFF1};  // SB_HORZ, SB_VERT
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarState {
  // SetInfo keeps nPos between nMin and MaxPos. It also copies nPos to nTrackPos, except while the
  // thumb is held.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
  // Set by the WM_USER message that BarOf sends. Report then passes a zero lParam, which tells the
  // parent that its own bar speaks and not a separate control.
  bool windowBar = false;
  Part pressed = Part::None;
  // Pointer minus thumb start along the bar when the drag began. Subtracting it keeps the grabbed
  // point of the thumb under the pointer.
  int dragOffset = 0;
};
using States = ControlStates<BarState>;

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// The last position at which a full page still fits: a range of 0 to 99 with a page of 10 gives 99
// - 9 = 90. A page of 0 counts as 1, and a page larger than the range gives nMin, so the result is
// not below nMin while nMax is not.
int MaxPos(const SCROLLINFO& info) {
  return std::max(info.nMin, info.nMax - std::max(0, static_cast<int>(info.nPage) - 1));
}

// Length of the track between the arrows, thumb start and size, in pixels.
struct Geometry {
  int arrow, track, thumbStart, thumbSize;
};

// Works everything out anew from the client area and the state. Painting, hit testing and dragging
// all use it, so what is drawn and what the mouse hits agree.
Geometry Measure(HWND hwnd, const BarState& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int length = Vertical(hwnd) ? rc.bottom : rc.right;
  const int thickness = Vertical(hwnd) ? rc.right : rc.bottom;
  Geometry g{};
  // On a bar too short for two full arrows they share the length: a length of 20 and a thickness
  // of 17 give arrows of 10 and a track of 0.
  g.arrow = std::min(thickness, length / 2);
  g.track = std::max(0, length - 2 * g.arrow);
  const int range = s.info.nMax - s.info.nMin + 1;
  // The thumb takes the page's share of the track: a track of 200 with a page of 10 in a range of
  // 0 to 99 gives 20 pixels. Without a page it is as long as an arrow.
  g.thumbSize = s.info.nPage && range > 0 ? g.track * static_cast<int>(s.info.nPage) / range : g.arrow;
  // The lower bound shrinks with the track because std::clamp needs its low end not above its high
  // end.
  g.thumbSize = std::clamp(g.thumbSize, std::min(8, g.track), g.track);
  const int span = MaxPos(s.info) - s.info.nMin;
  // During a drag the thumb follows the pointer through nTrackPos, since the parent may leave nPos
  // alone until the button comes up.
  const int pos = (s.pressed == Part::Thumb ? s.info.nTrackPos : s.info.nPos) - s.info.nMin;
  // Maps the position onto the room the thumb can move in: track 200, thumb 20, span 90 and
  // position 45 put it 180 * 45 / 90 = 90 pixels after the arrow. With nothing to scroll it rests
  // against the arrow.
  g.thumbStart = g.arrow + (span > 0 ? (g.track - g.thumbSize) * pos / span : 0);
  return g;
}

// The tests run from the start of the bar to its end, and each relies on the ones before it having
// failed. Only the coordinate along the bar counts, so a point beside it still hits a part.
Part HitPart(HWND hwnd, const BarState& s, POINT pt) {
  const Geometry g = Measure(hwnd, s);
  const int at = Vertical(hwnd) ? pt.y : pt.x;
  if (at < g.arrow) return Part::LineUp;
  if (at >= g.arrow + g.track) return Part::LineDown;
  if (at < g.thumbStart) return Part::PageUp;
  if (at < g.thumbStart + g.thumbSize) return Part::Thumb;
  return Part::PageDown;
}

// The message has 16 bits for the position, so larger ones lose their high part; a parent with a
// long range reads nTrackPos through SBM_GETSCROLLINFO. SendMessage returns only after the parent
// has answered, and the answer often sets this same bar through SetInfo.
void Report(HWND hwnd, const BarState& s, UINT code, int pos) {
  const UINT message = Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(ControlSupport::NotifyTarget(hwnd), message,
              MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
              s.windowBar ? 0 : reinterpret_cast<LPARAM>(hwnd));
}

// Builds a triangle from four lines, each reaching one pixel further to both sides than the last.
// With first set the tip lies at the low end and the arrow points up or left; otherwise the lines
// run backwards and it points down or right.
void DrawArrow(HDC dc, const RECT& box, bool vertical, bool first, bool enabled) {
  ControlSupport::Fill(dc, box, ControlTheme::kFace);
  const COLORREF color = enabled ? ControlTheme::kGlyph : ControlTheme::kTextDisabled;
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    if (vertical) {
      const int y = first ? cy - 2 + i : cy + 1 - i;
      ControlSupport::Line(dc, cx - i, y, cx + i + 1, y, color);
    } else {
      const int x = first ? cx - 2 + i : cx + 1 - i;
      ControlSupport::Line(dc, x, cy - i, x, cy + i + 1, color);
    }
  }
}

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd, nullptr);
  HDC dc = paint.Dc();
  const RECT rc = paint.Client();
  ControlSupport::Fill(dc, rc, RGB(232, 232, 232));
  const Geometry g = Measure(hwnd, s);
  const bool vertical = Vertical(hwnd);
  // A bar whose range fits its page is drawn as disabled, with grey arrows and no thumb. That is
  // how a bar kept by SIF_DISABLENOSCROLL looks.
  const bool enabled = IsWindowEnabled(hwnd) && MaxPos(s.info) > s.info.nMin;
  // Turns a stretch along the bar into a rectangle across its full thickness, so the drawing below
  // serves both directions.
  const auto span = [&](int from, int to) {
    return vertical ? RECT{rc.left, from, rc.right, to} : RECT{from, rc.top, to, rc.bottom};
  };
  DrawArrow(dc, span(0, g.arrow), vertical, true, enabled);
  DrawArrow(dc, span(g.arrow + g.track, 2 * g.arrow + g.track), vertical, false, enabled);
  if (enabled) {
    RECT thumb = span(g.thumbStart, g.thumbStart + g.thumbSize);
    // Narrows the thumb across the bar only. Its length must stay as measured, because HitPart
    // tests against the same numbers.
    InflateRect(&thumb, vertical ? -2 : 0, vertical ? 0 : -2);
    ControlSupport::Fill(dc, thumb, s.pressed == Part::Thumb ? ControlTheme::kDarkShadow : ControlTheme::kShadow);
  }
}

// Takes over just the fields named in fMask and returns the position after clamping, which may
// differ from the one asked for.
int SetInfo(HWND hwnd, BarState& s, const SCROLLINFO& in, BOOL redraw) {
  if (in.fMask & SIF_RANGE) {
    s.info.nMin = in.nMin;
    // A reversed range collapses to the single value nMin, which keeps the bounds of the clamp
    // below in order.
    s.info.nMax = std::max(in.nMin, in.nMax);
  }
  if (in.fMask & SIF_PAGE) s.info.nPage = in.nPage;
  if (in.fMask & SIF_POS) s.info.nPos = in.nPos;
  // Comes after range and page so that one call can set all three. It also runs when no position
  // was given: at position 90 of 0 to 99, a new page of 50 pulls the position back to 50.
  s.info.nPos = std::clamp(s.info.nPos, s.info.nMin, MaxPos(s.info));
  // While the thumb is held nTrackPos belongs to the mouse. A parent that sets the position in
  // answer to SB_THUMBTRACK must not shift it.
  if (s.pressed != Part::Thumb) s.info.nTrackPos = s.info.nPos;
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return s.info.nPos;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT answer = 0;
  BarState* state = States::Open(hwnd, message, wParam, lParam, answer);
  // Without a state the message is already settled and answer holds its result.
  if (state == nullptr) return answer;
  BarState& s = *state;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_ERASEBKGND: return 1;
    case SBM_SETSCROLLINFO: return SetInfo(hwnd, s, *reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: {
      // GetScrollInfo asks a window without a vertical bar with wParam SB_VERT, which is 1. If
      // that window is itself a scroll bar control, it must not answer for a bar it does not have.
      if (wParam != 0 || !lParam) return FALSE;
      auto* out = reinterpret_cast<SCROLLINFO*>(lParam);
      const UINT mask = out->fMask;
      if (mask & SIF_RANGE) { out->nMin = s.info.nMin; out->nMax = s.info.nMax; }
      if (mask & SIF_PAGE) out->nPage = s.info.nPage;
      if (mask & SIF_POS) out->nPos = s.info.nPos;
      if (mask & SIF_TRACKPOS) out->nTrackPos = s.info.nTrackPos;
      return TRUE;
    }
    case SBM_SETPOS: {
      // SBM_SETPOS answers with the position before the change, while SetInfo returns the one
      // after it.
      const int old = s.info.nPos;
      SCROLLINFO in{sizeof(in), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      SetInfo(hwnd, s, in, static_cast<BOOL>(lParam));
      return old;
    }
    case SBM_GETPOS: return s.info.nPos;
    case SBM_SETRANGE: {
      SCROLLINFO in{sizeof(in), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetInfo(hwnd, s, in, TRUE);
      return 0;
    }
    // Either pointer may be null when the caller wants only one end of the range.
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = s.info.nMin;
      if (lParam) *reinterpret_cast<int*>(lParam) = s.info.nMax;
      return 0;
    case WM_USER: s.windowBar = true; return 0;
    case WM_LBUTTONDOWN:
    // The class is registered with CS_DBLCLKS, so the second of two quick presses arrives as a
    // double click. It has to count as a press too, or fast clicking would lose every other step.
    case WM_LBUTTONDBLCLK: {
      if (MaxPos(s.info) <= s.info.nMin) return 0;
      s.pressed = HitPart(hwnd, s, pt);
      // With the capture the bar hears the button come up even when the pointer has left it.
      SetCapture(hwnd);
      if (s.pressed == Part::Thumb) {
        const Geometry g = Measure(hwnd, s);
        s.dragOffset = (Vertical(hwnd) ? pt.y : pt.x) - g.thumbStart;
        s.info.nTrackPos = s.info.nPos;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      const UINT code = s.pressed == Part::LineUp ? SB_LINEUP : s.pressed == Part::LineDown ? SB_LINEDOWN
                        : s.pressed == Part::PageUp ? SB_PAGEUP : SB_PAGEDOWN;
      // The position is 0 because a line or page request carries none; the parent works out the
      // new one.
      Report(hwnd, s, code, 0);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (s.pressed != Part::Thumb || GetCapture() != hwnd) return 0;
      const Geometry g = Measure(hwnd, s);
      const int room = g.track - g.thumbSize;
      const int at = (Vertical(hwnd) ? pt.y : pt.x) - s.dragOffset - g.arrow;
      const int span = MaxPos(s.info) - s.info.nMin;
      // The reverse of thumbStart in Measure: with room 180 and span 90, a thumb 90 pixels along
      // gives 90 * 90 / 180 = 45. Clamping the pixels first keeps the result between nMin and
      // MaxPos when the pointer runs past an end.
      const int track = s.info.nMin + (room > 0 ? std::clamp(at, 0, room) * span / room : 0);
      // Several pixels can mean the same position, as 90 and 91 both give 45 in that example. Only
      // a real change repaints and reaches the parent.
      if (track != s.info.nTrackPos) {
        s.info.nTrackPos = track;
        InvalidateRect(hwnd, nullptr, TRUE);
        Report(hwnd, s, SB_THUMBTRACK, track);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.pressed == Part::None) return 0;
      ReleaseCapture();
      if (s.pressed == Part::Thumb) Report(hwnd, s, SB_THUMBPOSITION, s.info.nTrackPos);
      s.pressed = Part::None;
      InvalidateRect(hwnd, nullptr, TRUE);
      // Sent after pressed is cleared, so a position the parent sets in answer updates nTrackPos
      // again.
      if (IsWindow(hwnd)) Report(hwnd, s, SB_ENDSCROLL, 0);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) s.pressed = Part::None;
      return 0;
    case WM_MOUSEWHEEL:
      // Only the sign of the wheel's turn is used: one message is one line, however large its
      // delta.
      Report(hwnd, s, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The bar of a window (made on first use), or the control itself for SB_CTL.
HWND BarOf(HWND hwnd, int bar, bool make) {
  if (bar == SB_CTL) return hwnd;
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  // The bar is found as a child by its id and kept in no table, so there is nothing to clean up
  // when the window goes.
  HWND existing = GetDlgItem(hwnd, kWindowBarId[bar]);
  if (existing || !make || !IsWindow(hwnd)) return existing;
  // The class must exist before the bar can be created; repeated calls cost nothing.
  InitCommonControls();
  // Made without WS_VISIBLE and without a size: ShowWindowBar decides whether it shows and
  // PlaceWindowBars where.
  HWND made = CreateWindowEx(0, WC_SCROLLBAR, nullptr, WS_CHILD | (bar == SB_VERT ? SBS_VERT : SBS_HORZ),
                             0, 0, 0, 0, hwnd,
                             reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kWindowBarId[bar])), nullptr, nullptr);
  SendMessage(made, WM_USER, 0, 0);
  return made;
}

// Reads the bar's own style bit. IsWindowVisible would also ask the parents, and a bar in a window
// not yet shown would count as hidden.
bool Shown(HWND bar) { return bar && (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE) != 0; }

// Places the bars in the window's edges and gives the client area what
// they leave; a change of the client area sends the window WM_SIZE.
void PlaceWindowBars(HWND hwnd) {
  RECT outer;
  GetWindowRect(hwnd, &outer);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  const int size = ControlTheme::kScrollBarSize;
  HWND vert = GetDlgItem(hwnd, kWindowBarId[SB_VERT]);
  HWND horz = GetDlgItem(hwnd, kWindowBarId[SB_HORZ]);
  const bool vertShown = Shown(vert), horzShown = Shown(horz);
  // Each bar stops short of the other when both show. In a window of 200 by 100 with a bar size of
  // 16, the vertical bar is 84 high and the horizontal one 184 wide, which leaves the corner free.
  // Hidden bars are moved as well.
  if (vert) MoveWindow(vert, width - size, 0, size, height - (horzShown ? size : 0), TRUE);
  if (horz) MoveWindow(horz, 0, height - size, width - (vertShown ? size : 0), size, TRUE);
  SetScrollBarSpace(hwnd, vertShown ? size : 0, horzShown ? size : 0);
}

// A bar about to show gives the window its style bit and a WM_NCCALCSIZE,
// as a frame change does; a window that takes the bit away keeps no bar.
bool WindowTakesBar(HWND hwnd, HWND bar) {
  const DWORD bit = Vertical(bar) ? WS_VSCROLL : WS_HSCROLL;
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) | bit));
  RECT frame;
  GetWindowRect(hwnd, &frame);
  // The frame goes out in parent coordinates for a child window and in screen coordinates
  // otherwise. The style is tested too, because GetParent also returns the owner of a popup.
  if (HWND parent = GetParent(hwnd); parent && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
    POINT corners[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
    for (POINT& corner : corners) ScreenToClient(parent, &corner);
    frame = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&frame));
  // The window's own code ran during the message and may have destroyed the bar or cleared the
  // bit, so both are looked up afresh.
  return IsWindow(bar) && (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & bit) != 0;
}

void ShowWindowBar(HWND hwnd, HWND bar, bool show) {
  // The window is asked only when a hidden bar is about to show. A refusal turns the request into
  // hiding.
  if (show && !Shown(bar) && !WindowTakesBar(hwnd, bar)) show = false;
  if (!IsWindow(bar)) return;
  if (Shown(bar) != show) ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
  // Runs even when this bar's visibility stays the same, since the space taken depends on both
  // bars and on the window's present size.
  PlaceWindowBars(hwnd);
}

}  // namespace

void RegisterScrollBarClass() {
  ControlSupport::RegisterControlClass(WC_SCROLLBAR, &ScrollBarProc, CS_DBLCLKS, IDC_ARROW);
}

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  HWND control = BarOf(hwnd, bar, true);
  if (!control || !info) return 0;
  const int pos = static_cast<int>(SendMessage(control, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                               reinterpret_cast<LPARAM>(info)));
  if (bar == SB_CTL) return pos;
  // The caller may have set only some fields, so the stored range and page are read back before
  // deciding whether there is anything to scroll.
  SCROLLINFO now{sizeof(now), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  SendMessage(control, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&now));
  // The window's WM_SIZE may set the bar again; that call has the last word.
  ShowWindowBar(hwnd, control, MaxPos(now) > now.nMin || (info->fMask & SIF_DISABLENOSCROLL) != 0);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  // A question never creates a bar; only setting or showing one does.
  HWND control = BarOf(hwnd, bar, false);
  if (!info) return FALSE;
  // A window without a vertical bar control may draw its own strip and
  // answer for it; a scroll bar control answers only with wParam 0.
  if (!control)
    return bar == SB_VERT ? static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, static_cast<WPARAM>(SB_VERT),
                                                          reinterpret_cast<LPARAM>(info)))
                          : FALSE;
  return static_cast<BOOL>(SendMessage(control, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  // Stays 0 when there is no bar to ask, and that is then the old position returned.
  SCROLLINFO before{sizeof(before), SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &before);
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return before.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
    return TRUE;
  }
  for (int which : {SB_HORZ, SB_VERT}) {
    if (bar != which && bar != SB_BOTH) continue;
    // Hiding a bar that was never made does nothing, while showing one creates it first.
    if (HWND control = BarOf(hwnd, which, show != FALSE)) ShowWindowBar(hwnd, control, show != FALSE);
  }
  return TRUE;
}
