// The system message box: a dialog window built in code with an icon, the
// text broken into lines and one row of buttons, run modally.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBoxButtons.h"
#include "platform/win32/WinDialog.h"

namespace {

// Builds a message box window sized to its text, runs it as a modal dialog and returns the id of
// the button that ended it. Run calls MakeBox, which measures the text, creates the controls and
// puts BoxProc in front of the dialog procedure. BoxProc turns button clicks, Escape and the timer
// into EndDialog, and Run then destroys the window. Text too tall for the work area goes into a
// scrolling pane with its own window procedure. Both procedures keep their state in maps keyed by
// window, filled after creation and erased on WM_NCDESTROY.
constexpr int kIconId = 0x7FF0;
constexpr int kTextId = 0x7FF1;
constexpr int kFrameId = 0x7FF3;
constexpr UINT_PTR kTimeoutTimer = 0x7FF2;
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// Room left for the caption and border a window manager adds.
constexpr int kFrameAllowance = 40;
// The box's own caption, drawn when no window manager frames it.
constexpr int kCaptionHeight = 24;

struct BoxState {
  // The procedure that BoxProc replaced, to which it forwards what it does not handle itself.
  WNDPROC dialogProc;
  UINT type;
};

std::unordered_map<HWND, BoxState>& Boxes() {
  static std::unordered_map<HWND, BoxState> boxes;
  return boxes;
}

// Draws a filled circle with a white letter, or a triangle for MB_ICONEXCLAMATION. Icon values not
// tested here fall back to the blue "i".
void DrawIcon(HDC dc, RECT rc, UINT icon) {
  COLORREF fill = RGB(0, 120, 215);
  char16_t glyph = u'i';
  if (icon == MB_ICONHAND) {
    fill = RGB(200, 40, 40);
    glyph = u'X';
  } else if (icon == MB_ICONQUESTION) {
    glyph = u'?';
  } else if (icon == MB_ICONEXCLAMATION) {
    fill = RGB(230, 170, 0);
    glyph = u'!';
  }
  HGDIOBJ oldPen = SelectObject(dc, ControlSupport::SolidPen(fill));
  HGDIOBJ oldBrush = SelectObject(dc, ControlSupport::SolidBrush(fill));
  if (icon == MB_ICONEXCLAMATION) {
    const POINT tri[4] = {{(rc.left + rc.right) / 2, rc.top + 1}, {rc.right - 1, rc.bottom - 2}, {rc.left, rc.bottom - 2},
                          {(rc.left + rc.right) / 2, rc.top + 1}};
    for (int y = rc.top + 1; y < rc.bottom - 2; ++y) {
      // Fills the triangle row by row, with half the width growing in step with the depth. In a 32
      // by 32 box, row 15 gives 15 * 32 / 2 / 29 = 8 and the last row, 29, gives 16, the full half
      // width.
      const int half = (y - rc.top) * (rc.right - rc.left) / 2 / (rc.bottom - rc.top - 3);
      ControlSupport::Line(dc, (rc.left + rc.right) / 2 - half, y, (rc.left + rc.right) / 2 + half + 1, y, fill);
    }
    Polyline(dc, tri, 4);
  } else {
    Ellipse(dc, rc.left, rc.top, rc.right, rc.bottom);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  LOGFONTW bold{};
  // A negative height asks for the character height itself, without the internal leading.
  bold.lfHeight = -20;
  bold.lfWeight = FW_BOLD;
  std::copy(std::begin(ControlTheme::kFontFace), std::end(ControlTheme::kFontFace), bold.lfFaceName);
  HFONT font = CreateFontIndirectW(&bold);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  // The triangle is narrow at the top, so the glyph is moved down to where it fits.
  if (icon == MB_ICONEXCLAMATION) rc.top += 6;
  DrawTextW(dc, &glyph, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// The frame and caption of a box that no window manager frames.
void DrawFrame(HDC dc, HWND box, RECT rc) {
  // The face covers the whole box, so it goes first. The border comes after the caption bar, which
  // would otherwise paint over its top edge.
  ControlSupport::Fill(dc, rc, ControlTheme::kFace);
  RECT caption{rc.left, rc.top, rc.right, rc.top + kCaptionHeight};
  ControlSupport::Fill(dc, caption, ControlTheme::kHighlight);
  ControlSupport::Frame(dc, rc, ControlTheme::kDarkShadow);
  char16_t title[256] = {};
  GetWindowText(box, title, 256);
  HGDIOBJ old = SelectObject(dc, ControlTheme::DefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ControlTheme::kHighlightText);
  caption.left += 8;
  DrawTextW(dc, title, -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old);
}

// The text of a box taller than the work area allows: a pane that scrolls.
constexpr char16_t kTextPaneClass[] = u"MessageBoxText";
constexpr int kWheelLines = 3;

struct TextPane {
  std::u16string text;
  // Borrowed from ControlTheme and not deleted with the pane.
  HFONT font = nullptr;
  int lineHeight = 16;
  int contentHeight = 0;
  // Pixels of text hidden above the top edge, kept by ScrollPaneTo between 0 and the content
  // height less the pane height.
  int offset = 0;
};

std::unordered_map<HWND, TextPane>& Panes() {
  static std::unordered_map<HWND, TextPane> panes;
  return panes;
}

void ScrollPaneTo(HWND hwnd, TextPane& pane, int offset) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // Callers may pass any offset, as this line limits it. Content of 500 pixels in a pane of 300
  // scrolls from 0 to 200, and the 0 in the maximum covers content shorter than the pane.
  pane.offset = std::clamp(offset, 0, std::max(0, pane.contentHeight - static_cast<int>(rc.bottom)));
  // The range is inclusive and the page is the visible height, so the thumb stops at 499 - 300 + 1
  // = 200 in the same example, matching the clamp above.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, pane.contentHeight - 1, static_cast<UINT>(rc.bottom), pane.offset, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT TextPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Panes().find(hwnd);
  // Messages sent while the window is being created arrive before MakeBox has stored its entry,
  // and get default handling.
  if (it == Panes().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  TextPane& pane = it->second;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(reinterpret_cast<HDC>(wParam), &rc, ControlSupport::SolidBrush(ControlTheme::kFace));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      // Moving only the top edge up shifts the text by the offset, while the bottom still ends at
      // the client area.
      rc.top -= pane.offset;
      HGDIOBJ old = SelectObject(dc, pane.font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, ControlTheme::kText);
      DrawTextW(dc, pane.text.c_str(), static_cast<int>(pane.text.size()), &rc, DT_WORDBREAK | DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_VSCROLL: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int offset = pane.offset;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: offset -= pane.lineHeight; break;
        case SB_LINEDOWN: offset += pane.lineHeight; break;
        case SB_PAGEUP: offset -= rc.bottom; break;
        case SB_PAGEDOWN: offset += rc.bottom; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: offset = static_cast<short>(HIWORD(wParam)); break;
        case SB_TOP: offset = 0; break;
        // This is past the last valid offset, and ScrollPaneTo brings it back to the end.
        case SB_BOTTOM: offset = pane.contentHeight; break;
        default: return 0;
      }
      ScrollPaneTo(hwnd, pane, offset);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch away from the user is +120 and scrolls up three lines, which is 48 pixels at a
      // line height of 16. The delta is signed, hence the cast to short.
      ScrollPaneTo(hwnd, pane, pane.offset - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA * kWheelLines * pane.lineHeight);
      return 0;
    case WM_NCDESTROY:
      // This ends the life of pane and it, so nothing may use them afterwards.
      Panes().erase(it);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool HasButton(UINT type, int id) {
  const auto buttons = MessageBoxButtonsOf(type);
  return std::any_of(buttons.begin(), buttons.end(), [id](const MessageBoxButton& b) { return b.id == id; });
}

LRESULT BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Boxes().find(hwnd);
  if (it == Boxes().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  // A copy, not a reference: WM_NCDESTROY erases the map entry and still needs dialogProc for the
  // call that follows.
  const BoxState box = it->second;
  switch (message) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == kIconId) DrawIcon(item->hDC, item->rcItem, box.type & MB_ICONMASK);
      if (item->CtlID == kFrameId) DrawFrame(item->hDC, hwnd, item->rcItem);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      // Escape and closing mean Cancel, or OK for a box that has only OK.
      if (id == IDCANCEL && !HasButton(box.type, IDCANCEL)) {
        // A Yes/No box has no Cancel button and is not MB_OK either, so Escape leaves it open
        // until a button is chosen.
        if ((box.type & MB_TYPEMASK) != MB_OK) return 0;
        id = IDOK;
      }
      // Ends the dialog only for an id that the box has a button for, so commands from other
      // controls cannot become the result.
      if (HasButton(box.type, id)) EndDialog(hwnd, id);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimeoutTimer) {
        // The timer would go on firing at each interval, so it is stopped before the dialog ends.
        KillTimer(hwnd, kTimeoutTimer);
        EndDialog(hwnd, IDTIMEOUT);
      }
      return 0;
    case WM_NCDESTROY: {
      Boxes().erase(hwnd);
      return CallWindowProc(box.dialogProc, hwnd, message, wParam, lParam);
    }
    default: return CallWindowProc(box.dialogProc, hwnd, message, wParam, lParam);
  }
}

// Returns the finished box with its default button focused, or null if the window could not be
// created. The caller runs it and destroys it.
HWND MakeBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  InitCommonControls();
  ControlSupport::RegisterControlClass(kTextPaneClass, &TextPaneProc, 0, IDC_ARROW);
  const std::u16string body = text ? text : u"";
  const auto buttons = MessageBoxButtonsOf(type);
  const bool icon = (type & MB_ICONMASK) != 0;
  HFONT font = ControlTheme::DefaultFont();
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT measure{0, 0, 360, 0};
  // Only measures: the text is wrapped at 360 pixels and the rectangle is set to the size needed.
  // The width and height below both come from it.
  DrawTextW(dc, body.c_str(), static_cast<int>(body.size()), &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The box and a window manager's frame fit the work area; a longer text scrolls.
  const int tallestText = std::max<int>(kIcon, work.bottom - work.top - kFrameAllowance - 3 * kMargin - kButtonHeight);
  // In a work area 1040 pixels high the text may take 1040 - 40 - 36 - 23 = 941 pixels, and
  // anything taller goes into the scrolling pane.
  const bool scrolls = measure.bottom > tallestText;
  // The scroll bar's width is added so that the text keeps its measured width. A narrower pane
  // would wrap into more lines than the content height allows for.
  const int textWidth = std::max<int>(measure.right, 40) + (scrolls ? ControlTheme::kScrollBarSize : 0);
  const int textHeight = scrolls ? tallestText : std::max<int>(measure.bottom, icon ? kIcon : 16);
  // Each button takes 75 pixels plus a gap of 8, less the gap after the last one, so three buttons
  // need 241.
  const int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + 8) - 8;
  const int contentWidth = (icon ? kIcon + kMargin : 0) + textWidth;
  // The widest of content, button row and 160 decides. With an icon and 300 pixels of text that is
  // 344, and the margins make it 368.
  const int width = std::max({contentWidth, rowWidth, 160}) + 2 * kMargin;
  const bool ownFrame = !Display::Instance().FramesWindows();
  const int top0 = ownFrame ? kCaptionHeight : 0;
  const int height = top0 + kMargin + textHeight + kMargin + kButtonHeight + kMargin;
  // The owner's top-level window, not what owns that one in turn.
  const HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The box is centered on the owner's top-level window, or on the work area when there is no
  // owner.
  RECT area = work;
  if (top) GetWindowRect(top, &area);
  // Keeps the box inside the work area even if the owner is partly off it. If the box is wider
  // than the area, the maximum makes both bounds equal to the left edge, since std::clamp needs
  // ordered bounds.
  const int x = std::clamp(static_cast<int>(area.left + (area.right - area.left - width) / 2),
                           static_cast<int>(work.left), std::max<int>(work.left, work.right - width));
  const int y = std::clamp(static_cast<int>(area.top + (area.bottom - area.top - height) / 2),
                           static_cast<int>(work.top), std::max<int>(work.top, work.bottom - height - kFrameAllowance));
  // A null caption gives the default title, while an empty string is kept as it is.
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, WC_DIALOG, caption ? caption : u"错误", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             x, y, width, height, top, nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  const auto proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
  // Stored before the controls are created, so that BoxProc already knows the box when they start
  // sending it messages.
  Boxes()[hwnd] = BoxState{proc, type};
  // For a child window the menu argument carries the control id, which BoxProc later reads from
  // WM_COMMAND and WM_DRAWITEM.
  const auto make = [&](LPCTSTR cls, LPCTSTR label, DWORD style, int id, int cx, int cy, int w, int h) {
    HWND child = CreateWindowEx(0, cls, label, WS_CHILD | WS_VISIBLE | style, cx, cy, w, h, hwnd,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
  };
  if (ownFrame) make(WC_STATIC, u"", SS_OWNERDRAW, kFrameId, 0, 0, width, height);
  int left = kMargin;
  if (icon) {
    make(WC_STATIC, u"", SS_OWNERDRAW, kIconId, left, top0 + kMargin, kIcon, kIcon);
    left += kIcon + kMargin;
  }
  if (scrolls) {
    HWND pane = make(kTextPaneClass, u"", WS_VSCROLL, kTextId, left, top0 + kMargin, textWidth, textHeight);
    // The pane gets its text only now, so the scroll range has to be set by the call that follows.
    // The line height is kept at 1 or more so that a line step moves the text.
    Panes()[pane] = TextPane{body, font, std::max<int>(1, metrics.tmHeight), measure.bottom, 0};
    ScrollPaneTo(pane, Panes()[pane], 0);
  } else {
    // Text shorter than the icon is centered beside it: 16 pixels of text next to a 32 pixel icon
    // start 8 pixels lower.
    make(WC_STATIC, body.c_str(), SS_LEFT | SS_NOPREFIX, kTextId, left,
         top0 + kMargin + (textHeight - measure.bottom) / 2, textWidth, measure.bottom);
  }
  // The MB_DEFBUTTON values differ by 0x100, so MB_DEFBUTTON2 gives index 1. A number past the
  // last button falls back to the last one.
  const std::size_t defaultIndex = std::min<std::size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
  int bx = (width - rowWidth) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    make(WC_BUTTON, buttons[i].text, WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
         buttons[i].id, bx, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    bx += kButtonWidth + 8;
  }
  // The default id tells the dialog which button Enter presses, and the focus then goes to that
  // same button.
  SendMessage(hwnd, DM_SETDEFID, static_cast<WPARAM>(buttons[defaultIndex].id), 0);
  SetFocus(GetDlgItem(hwnd, buttons[defaultIndex].id));
  return hwnd;
}

// Returns 0 if the box could not be created, the id passed to EndDialog otherwise, and IDCANCEL if
// the modal loop reports a negative result.
int Run(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, DWORD timeoutMs) {
  HWND box = MakeBox(owner, text, caption, type);
  if (!box) return 0;
  if (timeoutMs) SetTimer(box, kTimeoutTimer, timeoutMs, nullptr);
  const INT_PTR result = RunModalDialog(box);
  // The box may already be gone, for instance when its owner was destroyed during the loop.
  if (IsWindow(box)) DestroyWindow(box);
  return result < 0 ? IDCANCEL : static_cast<int>(result);
}

}  // namespace

// A timeout of 0 sets no timer, so this box waits until it is answered or closed.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) { return Run(owner, text, caption, type, 0); }

// If the time runs out before a button is pressed, the result is IDTIMEOUT from BoxProc's timer
// case.
int MessageBoxTimeout(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, DWORD timeoutMs) {
  return Run(owner, text, caption, type, timeoutMs);
}
