// The "Edit" class: single-line (length limit, read-only, digits only,
// password masking, horizontal scrolling) and multi-line (hard line breaks,
// vertical scrolling) text fields with mouse and keyboard selection, the
// clipboard and one level of undo. Multi-line text breaks only at "\r\n".

#include <algorithm>

#include "platform/win32/CaretOverlay.h"
#include "platform/win32/ControlPaint.h"
#include "platform/win32/ControlStates.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WinClipboard.h"

namespace {

constexpr int kMargin = 3;
// Largest text the control takes until EM_LIMITTEXT sets another; a limit of 0 sent by that
// message brings this one back.
constexpr std::size_t kDefaultLimit = 0x7FFFFFFE;

// One control's whole state. Offsets count UTF-16 units into text, with a line break taking two,
// and stay within 0 and text.size(). text is the master copy: after each edit it is handed to
// DefWindowProc, so that the window's own text follows it.
struct EditState {
  HFONT font = nullptr;
  std::u16string text;
  // The fixed end of the selection; caret is the end that moves. Either may be the larger one, and
  // equal values mean that nothing is selected.
  std::size_t anchor = 0;
  std::size_t caret = 0;
  std::size_t limit = kDefaultLimit;
  char16_t passwordChar = 0;
  int scrollX = 0;         // single-line: pixels scrolled off at the left
  int firstLine = 0;       // multi-line: first visible line
  bool modified = false;
  bool focused = false;
  bool selecting = false;
  // The whole text before the last edit. An undo swaps it with text, so a second undo brings the
  // edit back.
  std::u16string undoText;
  std::size_t undoCaret = 0;
  bool canUndo = false;
};
using States = ControlStates<EditState>;

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

std::size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
std::size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// Start offsets of the lines.
std::vector<std::size_t> LineStarts(const std::u16string& text) {
  // There is at least one line, even in empty text. "ab\r\ncd" gives {0, 4}, and text ending in
  // "\r\n" has a last, empty line. The loop tests i + 1 < size because size - 1 would wrap on
  // empty text.
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') starts.push_back(i + 2);
  return starts;
}

std::size_t LineOf(const std::vector<std::size_t>& starts, std::size_t offset) {
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

std::size_t LineEnd(const std::u16string& text, const std::vector<std::size_t>& starts, std::size_t line) {
  return line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
}

// What is drawn and measured. The masked string is as long as the text, so an offset means the
// same place in both. Multi-line fields ignore the password character.
std::u16string Shown(HWND hwnd, const EditState& s) {
  const bool password = s.passwordChar != 0 && !Multi(hwnd);
  return password ? std::u16string(s.text.size(), s.passwordChar) : s.text;
}

RECT TextArea(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  InflateRect(&rc, -kMargin, -(Multi(hwnd) ? kMargin : 1));
  return rc;
}

// Measures with the control's font on a screen DC of the control.
class Measure {
public:
  // Holds a DC with the font selected for as long as the object lives. The destructor puts the old
  // font back before it releases the DC, and copying is barred because two owners would release
  // the same DC twice.
  Measure(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {
    m_old = SelectObject(m_dc, font ? font : ControlTheme::DefaultFont());
  }
  ~Measure() {
    SelectObject(m_dc, m_old);
    ReleaseDC(m_hwnd, m_dc);
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  HDC Dc() const { return m_dc; }

private:
  HWND m_hwnd;
  HDC m_dc;
  HGDIOBJ m_old;
};

// Pixel x of offset within its line (from the line start, unscrolled).
int XOf(HDC dc, const std::u16string& shown, std::size_t lineStart, std::size_t offset) {
  return ControlSupport::TextWidth(dc, shown.substr(lineStart, offset - lineStart), offset - lineStart);
}

// Nearest gap between characters to x. Each character is split at its middle: with edges at 0, 10
// and 20, x = 4 gives the line start, x = 5 the offset after the first character and x = 15 the
// one after the second. An x left of the line gives its start, one past it lineEnd. Prefixes are
// measured through XOf, so hits agree with where the caret is drawn.
std::size_t OffsetAtX(HDC dc, const std::u16string& shown, std::size_t lineStart, std::size_t lineEnd, int x) {
  int previous = 0;
  for (std::size_t i = lineStart; i < lineEnd; ++i) {
    const int next = XOf(dc, shown, lineStart, i + 1);
    if (x < (previous + next) / 2) return i;
    previous = next;
  }
  return lineEnd;
}

void UpdateScrollBar(HWND hwnd, EditState& s, int lineHeight) {
  if (!(StyleOf(hwnd) & WS_VSCROLL)) return;
  const RECT area = TextArea(hwnd);
  // The range counts lines from 0 to the last and the page is the number of lines that fit, so the
  // bar's position is directly the first visible line.
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  static_cast<int>(LineStarts(s.text).size()) - 1,
                  static_cast<UINT>(std::max(1, static_cast<int>((area.bottom - area.top) / lineHeight))), s.firstLine,
                  0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Scrolls so that the caret is visible and places the system caret.
void ShowCaretAt(HWND hwnd, EditState& s) {
  Measure m(hwnd, s.font);
  const std::u16string shown = Shown(hwnd, s);
  const RECT area = TextArea(hwnd);
  const int width = area.right - area.left;
  const int lineHeight = ControlSupport::LineHeight(m.Dc());
  const auto starts = LineStarts(s.text);
  const std::size_t line = Multi(hwnd) ? LineOf(starts, s.caret) : 0;
  const std::size_t lineStart = Multi(hwnd) ? starts[line] : 0;
  const int x = XOf(m.Dc(), shown, lineStart, s.caret);
  // A caret that leaves the view is brought back a quarter of the width inside it, so that typing
  // on doesn't scroll at each character. With width 100 and no scroll, x = 120 gives 120 - 100 +
  // 25 = 45, which puts the caret at 75. Moving left to x = 30 then gives 30 - 25 = 5.
  if (x - s.scrollX > width - 1) s.scrollX = x - width + width / 4;
  if (x < s.scrollX) s.scrollX = std::max(0, x - width / 4);
  if (Multi(hwnd)) {
    const int visible = std::max(1, static_cast<int>((area.bottom - area.top) / lineHeight));
    const int caretLine = static_cast<int>(line);
    if (caretLine < s.firstLine) s.firstLine = caretLine;
    if (caretLine >= s.firstLine + visible) s.firstLine = caretLine - visible + 1;
    UpdateScrollBar(hwnd, s, lineHeight);
  }
  // The system caret exists for this control only between WM_SETFOCUS and WM_KILLFOCUS; without
  // the focus only the scroll position is brought up to date.
  if (s.focused) {
    const int top = Multi(hwnd) ? area.top + (static_cast<int>(line) - s.firstLine) * lineHeight
                                : area.top + (area.bottom - area.top - lineHeight) / 2;
    SetCaretPos(area.left + x - s.scrollX, top);
  }
}

void Changed(HWND hwnd, EditState& s) {
  s.modified = true;
  // Goes straight to DefWindowProc. Sent as a message it would reach the WM_SETTEXT case below,
  // which resets the caret and calls this function again without end.
  DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
  ShowCaretAt(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  ControlSupport::Command(hwnd, EN_UPDATE);
  // The parent may destroy the control while it handles EN_UPDATE, so the window is looked up
  // again before the second notice.
  if (IsWindow(hwnd)) ControlSupport::Command(hwnd, EN_CHANGE);
}

// Every caret move by key or mouse ends here. With extend the anchor stays and the selection grows
// or shrinks; without it the selection collapses onto the caret.
void MoveCaret(HWND hwnd, EditState& s, std::size_t to, bool extend) {
  s.caret = std::min(to, s.text.size());
  if (!extend) s.anchor = s.caret;
  ShowCaretAt(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the selection with text, cut to the limit; false when nothing
// could be inserted and nothing was selected.
bool Replace(HWND hwnd, EditState& s, std::u16string text, bool notify) {
  // Typing, deleting, pasting and EM_REPLACESEL all pass through here. Deleting is replacing with
  // an empty text, for which the callers first set the selection. The style rules are applied
  // before the length is checked, so the limit counts only what would really go in.
  const DWORD style = StyleOf(hwnd);
  if (!Multi(hwnd)) {
    // A single line keeps the first line of what is pasted.
    const auto br = text.find_first_of(u"\r\n");
    if (br != std::u16string::npos) text.resize(br);
  }
  if (style & ES_UPPERCASE)
    for (auto& c : text) if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  if (style & ES_LOWERCASE)
    for (auto& c : text) if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  const std::size_t start = SelStart(s), end = SelEnd(s);
  const std::size_t kept = s.text.size() - (end - start);
  // The selected text makes room for the new one: with limit 10, 8 units of text and 3 selected, 5
  // are kept and 5 fit. Text may already be longer than a limit set later; the room is then 0
  // instead of a wrapped, huge number.
  const std::size_t room = s.limit > kept ? s.limit - kept : 0;
  bool cut = false;
  if (text.size() > room) {
    text.resize(room);
    // Never keep half of a surrogate pair.
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
    cut = true;
  }
  // Leaves before the undo copy is taken, so an attempt that changes nothing does not lose the
  // last undo step.
  if (text.empty() && start == end) {
    if (cut && notify) ControlSupport::Command(hwnd, EN_MAXTEXT);
    return false;
  }
  // Each call overwrites the single undo step. After typing three letters one by one, an undo
  // takes back only the third.
  s.undoText = s.text;
  s.undoCaret = s.caret;
  s.canUndo = true;
  s.text.replace(start, end - start, text);
  s.anchor = s.caret = start + text.size();
  if (notify) Changed(hwnd, s);
  else {
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    ShowCaretAt(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Comes after the change notices, whose handlers may have destroyed the window.
  if (cut && notify && IsWindow(hwnd)) ControlSupport::Command(hwnd, EN_MAXTEXT);
  return true;
}

void Copy(HWND hwnd, const EditState& s) {
  // Text behind a password character never reaches the clipboard, whichever key or message asked
  // for the copy.
  if (s.passwordChar || SelStart(s) == SelEnd(s)) return;
  ControlSupport::CopyToClipboard(hwnd, std::u16string_view(s.text).substr(SelStart(s), SelEnd(s) - SelStart(s)));
}

void Paste(HWND hwnd, EditState& s) {
  if (StyleOf(hwnd) & ES_READONLY || !OpenClipboard(hwnd)) return;
  std::u16string text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    // The memory belongs to the clipboard, so its text is copied before CloseClipboard.
    if (const auto* in = static_cast<const char16_t*>(GlobalLock(memory))) text = in;
    GlobalUnlock(memory);
  }
  CloseClipboard();
  // One character that is not a digit refuses the whole paste: "12a" inserts nothing, not "12".
  if (StyleOf(hwnd) & ES_NUMBER)
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'0' || c > u'9'; })) return;
  Replace(hwnd, s, text, true);
}

void Paint(HWND hwnd, EditState& s) {
  ControlPaint paint(hwnd, s.font);
  HDC dc = paint.Dc();
  const DWORD style = StyleOf(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool readOnly = (style & ES_READONLY) != 0;
  HBRUSH back = ControlSupport::CtlColor(
      hwnd, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc,
      enabled ? ControlTheme::kText : ControlTheme::kTextDisabled,
      readOnly || !enabled ? ControlTheme::kFace : ControlTheme::kWindow);
  // CtlColor is given the DC along with the default colours, so the colours in force are read back
  // from the DC after it. The unselected runs return to them after a highlighted one.
  const COLORREF textColor = GetTextColor(dc);
  const COLORREF backColor = GetBkColor(dc);
  RECT rc = paint.Client();
  FillRect(dc, &rc, back);
  if ((style & WS_BORDER) || (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    ControlSupport::Frame(dc, rc, s.focused ? ControlTheme::kBorderFocus : ControlTheme::kBorder);
  const RECT area = TextArea(hwnd);
  HRGN clip = CreateRectRgnIndirect(&area);
  // The DC keeps its own copy of the region, so ours can be deleted at once. The clip keeps
  // scrolled text off the margin and the frame.
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  const std::u16string shown = Shown(hwnd, s);
  const int lineHeight = ControlSupport::LineHeight(dc);
  const auto starts = Multi(hwnd) ? LineStarts(s.text) : std::vector<std::size_t>{0};
  const bool showSel = s.focused || (style & ES_NOHIDESEL);
  for (std::size_t line = static_cast<std::size_t>(s.firstLine); line < starts.size(); ++line) {
    const int top = Multi(hwnd) ? area.top + static_cast<int>(line - s.firstLine) * lineHeight
                                : area.top + (area.bottom - area.top - lineHeight) / 2;
    if (top > area.bottom) break;
    const std::size_t begin = starts[line];
    const std::size_t end = Multi(hwnd) ? LineEnd(s.text, starts, line) : shown.size();
    int x = area.left - s.scrollX;
    // Three runs: before, inside and after the selection.
    const std::size_t cuts[4] = {begin, std::clamp(SelStart(s), begin, end), std::clamp(SelEnd(s), begin, end), end};
    for (int run = 0; run < 3; ++run) {
      const std::size_t from = cuts[run], to = cuts[run + 1];
      if (from >= to) continue;
      const bool selected = run == 1 && showSel;
      SetTextColor(dc, selected ? ControlTheme::kHighlightText : textColor);
      SetBkColor(dc, selected ? ControlTheme::kHighlight : backColor);
      SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
      TextOutW(dc, x, top, shown.c_str() + from, static_cast<int>(to - from));
      x += ControlSupport::TextWidth(dc, shown.substr(from, to - from), to - from);
    }
  }
  // The clip is lifted first, so that the caret is not cut off at the text area.
  SelectClipRgn(dc, nullptr);
  PaintCaretOver(hwnd, dc);
}

std::size_t HitOffset(HWND hwnd, EditState& s, LPARAM lParam) {
  Measure m(hwnd, s.font);
  const RECT area = TextArea(hwnd);
  const std::u16string shown = Shown(hwnd, s);
  // During a drag the mouse may be left of or above the control, so the coordinates are read as
  // signed values. Adding scrollX turns the window position into one within the unscrolled line.
  const int x = GET_X_LPARAM(lParam) - area.left + s.scrollX;
  if (!Multi(hwnd)) return OffsetAtX(m.Dc(), shown, 0, shown.size(), x);
  const auto starts = LineStarts(s.text);
  const int lineHeight = ControlSupport::LineHeight(m.Dc());
  int line = s.firstLine + (GET_Y_LPARAM(lParam) - area.top) / lineHeight;
  // A drag above or below the text picks the first or last line instead of reading outside starts.
  line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
  return OffsetAtX(m.Dc(), shown, starts[line], LineEnd(s.text, starts, line), x);
}

// Caret movement to the line above or below, at the same x.
std::size_t VerticalMove(HWND hwnd, EditState& s, int lines) {
  const auto starts = LineStarts(s.text);
  const int line = static_cast<int>(LineOf(starts, s.caret));
  // At the first or last line the target is the caret's own line, so the caret stays where it is.
  const int target = std::clamp(line + lines, 0, static_cast<int>(starts.size()) - 1);
  Measure m(hwnd, s.font);
  const int x = XOf(m.Dc(), s.text, starts[line], s.caret);
  return OffsetAtX(m.Dc(), s.text, starts[target], LineEnd(s.text, starts, target), x);
}

void KeyDown(HWND hwnd, EditState& s, UINT key) {
  const bool shift = ShiftDown();
  const bool readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
  const auto starts = LineStarts(s.text);
  const std::size_t line = LineOf(starts, s.caret);
  switch (key) {
    case VK_LEFT:
      // An arrow without Shift first collapses a selection to its edge on that side and moves no
      // further.
      if (!shift && SelStart(s) != SelEnd(s)) MoveCaret(hwnd, s, SelStart(s), false);
      else if (s.caret > 0) MoveCaret(hwnd, s, s.caret - (s.caret >= 2 && s.text[s.caret - 1] == u'\n' ? 2 : 1), shift);
      break;
    case VK_RIGHT:
      if (!shift && SelStart(s) != SelEnd(s)) MoveCaret(hwnd, s, SelEnd(s), false);
      else if (s.caret < s.text.size()) MoveCaret(hwnd, s, s.caret + (s.text[s.caret] == u'\r' ? 2 : 1), shift);
      break;
    case VK_HOME: MoveCaret(hwnd, s, ControlDown() || !Multi(hwnd) ? 0 : starts[line], shift); break;
    case VK_END:
      MoveCaret(hwnd, s, ControlDown() || !Multi(hwnd) ? s.text.size() : LineEnd(s.text, starts, line), shift);
      break;
    case VK_UP:
    case VK_DOWN:
      // WM_GETDLGCODE claims the arrow keys for the control, so a single-line field, which has no
      // use for Up and Down, has to hand them on.
      if (Multi(hwnd)) MoveCaret(hwnd, s, VerticalMove(hwnd, s, key == VK_UP ? -1 : 1), shift);
      else ControlSupport::ForwardDialogKey(hwnd, key);
      break;
    case VK_DELETE:
      if (readOnly) break;
      // Shift+Delete cuts. In a password field it does nothing, because the text would be deleted
      // without having been copied.
      if (shift) {
        Copy(hwnd, s);
        if (!s.passwordChar) Replace(hwnd, s, u"", true);
        break;
      }
      // With nothing selected, the next character or whole line break is selected and then removed
      // like any selection. Only the anchor moves, so the caret saved for undo is the true one.
      if (SelStart(s) == SelEnd(s) && s.caret < s.text.size())
        s.anchor = s.caret + (s.text[s.caret] == u'\r' ? 2 : 1);
      Replace(hwnd, s, u"", true);
      break;
    case VK_INSERT:
      if (ControlDown()) Copy(hwnd, s);
      else if (shift) Paste(hwnd, s);
      break;
    case VK_TAB:
    case VK_ESCAPE: ControlSupport::ForwardDialogKey(hwnd, key); break;
    case VK_RETURN:
      // Where Return makes a new line, nothing happens here: the break is inserted by Char when
      // the WM_CHAR for the same key arrives.
      if (!(Multi(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN))) ControlSupport::ForwardDialogKey(hwnd, key);
      break;
    default:
      if (!ControlDown()) break;
      if (key == 'A') {
        s.anchor = 0;
        MoveCaret(hwnd, s, s.text.size(), true);
      } else if (key == 'C') {
        Copy(hwnd, s);
      } else if (key == 'X' && !readOnly && !s.passwordChar) {
        Copy(hwnd, s);
        Replace(hwnd, s, u"", true);
      } else if (key == 'V' && !readOnly) {
        Paste(hwnd, s);
      } else if (key == 'Z' && !readOnly) {
        SendMessage(hwnd, EM_UNDO, 0, 0);
      }
      break;
  }
}

void Char(HWND hwnd, EditState& s, char16_t ch) {
  const DWORD style = StyleOf(hwnd);
  if (style & ES_READONLY) return;
  // Backspace is the mirror of Delete: the anchor is set before the preceding character or line
  // break, and Replace removes what lies between. At the start of the text Replace finds nothing
  // to do.
  if (ch == u'\b') {
    if (SelStart(s) == SelEnd(s) && s.caret > 0)
      s.anchor = s.caret - (s.caret >= 2 && s.text[s.caret - 1] == u'\n' ? 2 : 1);
    Replace(hwnd, s, u"", true);
    return;
  }
  if (ch == u'\r') {
    if (Multi(hwnd) && (style & ES_WANTRETURN)) Replace(hwnd, s, u"\r\n", true);
    return;
  }
  // Ctrl+letter also arrives as a control character, such as 1 for Ctrl+A, after KeyDown has acted
  // on it. It must not end up in the text.
  if (ch < 0x20 || ch == 0x7F) return;
  if ((style & ES_NUMBER) && (ch < u'0' || ch > u'9')) return;
  Replace(hwnd, s, std::u16string(1, ch), true);
}

// Moves the view by a number of lines and leaves caret and selection alone. Steps are clamped to
// the text, and a scroll that moves nothing sends no EN_VSCROLL.
void Scroll(HWND hwnd, EditState& s, int lines) {
  const int count = static_cast<int>(LineStarts(s.text).size());
  const int next = std::clamp(s.firstLine + lines, 0, std::max(0, count - 1));
  if (next == s.firstLine) return;
  s.firstLine = next;
  Measure m(hwnd, s.font);
  UpdateScrollBar(hwnd, s, ControlSupport::LineHeight(m.Dc()));
  InvalidateRect(hwnd, nullptr, TRUE);
  ControlSupport::Command(hwnd, EN_VSCROLL);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state is made here, and the later messages find it through States::Open. The style comes
  // from the creation data. A single-line field keeps only the first line of its title, so the
  // window's text is set again afterwards to match.
  if (message == WM_NCCREATE) {
    EditState& s = States::Make(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (cs && (cs->style & ES_PASSWORD)) s.passwordChar = u'*';
    if (cs && cs->lpszName) s.text = cs->lpszName;
    if (!(cs && (cs->style & ES_MULTILINE))) {
      const auto br = s.text.find_first_of(u"\r\n");
      if (br != std::u16string::npos) s.text.resize(br);
    }
    DefWindowProc(hwnd, message, wParam, lParam);
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
    return TRUE;
  }
  LRESULT answer = 0;
  EditState* state = States::Open(hwnd, message, wParam, lParam, answer);
  if (state == nullptr || ControlSupport::AnswerFont(hwnd, message, wParam, lParam, state->font, answer)) return answer;
  EditState& s = *state;
  switch (message) {
    case WM_PAINT: Paint(hwnd, s); return 0;
    // Paint fills the whole client area itself; erasing beforehand would only make it flicker.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: {
      std::u16string text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"";
      if (!Multi(hwnd)) {
        const auto br = text.find_first_of(u"\r\n");
        if (br != std::u16string::npos) text.resize(br);
      }
      s.text = text;
      // Reset before Changed, which measures up to the caret: the old offsets could lie past the
      // end of a shorter text. The undo step goes too, since it belongs to the replaced text.
      s.anchor = s.caret = 0;
      s.scrollX = 0;
      s.firstLine = 0;
      s.canUndo = false;
      Changed(hwnd, s);
      // Changed sets the flag, but text set by the program doesn't count as an edit by the user.
      s.modified = false;
      return TRUE;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Asking for all keys keeps a dialog from taking Return for its default button. Tab and
      // Escape then arrive here as well, which is why KeyDown hands them on.
      if (Multi(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_CHAR: Char(hwnd, s, static_cast<char16_t>(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, s, static_cast<UINT>(wParam)); return 0;
    case WM_LBUTTONDOWN:
      // Taking the focus first creates the caret, so that MoveCaret can place it. The capture
      // keeps a drag coming in when the mouse leaves the control.
      SetFocus(hwnd);
      SetCapture(hwnd);
      s.selecting = true;
      MoveCaret(hwnd, s, HitOffset(hwnd, s, lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_MOUSEMOVE:
      if (s.selecting && GetCapture() == hwnd) MoveCaret(hwnd, s, HitOffset(hwnd, s, lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (s.selecting) {
        s.selecting = false;
        ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      // Widens both ways to the nearest space or line break; punctuation counts as part of the
      // word. In "one two" a hit at offset 5 selects 4 to 7.
      std::size_t from = HitOffset(hwnd, s, lParam), to = from;
      const auto isWord = [&](std::size_t i) { return s.text[i] != u' ' && s.text[i] != u'\r' && s.text[i] != u'\n'; };
      while (from > 0 && isWord(from - 1)) --from;
      while (to < s.text.size() && isWord(to)) ++to;
      s.anchor = from;
      MoveCaret(hwnd, s, to, true);
      return 0;
    }
    case WM_CAPTURECHANGED: s.selecting = false; return 0;
    case WM_MOUSEWHEEL:
      if (!Multi(hwnd)) break;
      Scroll(hwnd, s, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3);
      return 0;
    case WM_VSCROLL: {
      Measure m(hwnd, s.font);
      const RECT area = TextArea(hwnd);
      const int page = std::max(1, static_cast<int>((area.bottom - area.top) / ControlSupport::LineHeight(m.Dc())));
      switch (LOWORD(wParam)) {
        case SB_LINEUP: Scroll(hwnd, s, -1); break;
        case SB_LINEDOWN: Scroll(hwnd, s, 1); break;
        case SB_PAGEUP: Scroll(hwnd, s, -page); break;
        case SB_PAGEDOWN: Scroll(hwnd, s, page); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: Scroll(hwnd, s, static_cast<int>(HIWORD(wParam)) - s.firstLine); break;
        case SB_TOP: Scroll(hwnd, s, -s.firstLine); break;
        case SB_BOTTOM: Scroll(hwnd, s, 1 << 20); break;
        default: break;
      }
      return 0;
    }
    case WM_SETFOCUS: {
      // Set before ShowCaretAt, which places the caret only in a focused control. A new caret is
      // hidden, so it is placed first and shown afterwards.
      s.focused = true;
      Measure m(hwnd, s.font);
      CreateCaret(hwnd, nullptr, 1, ControlSupport::LineHeight(m.Dc()));
      ShowCaretAt(hwnd, s);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      ControlSupport::Command(hwnd, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS:
      s.focused = false;
      DestroyCaret();
      // The repaint takes away the focus frame, and the highlight too unless ES_NOHIDESEL keeps
      // it.
      InvalidateRect(hwnd, nullptr, TRUE);
      ControlSupport::Command(hwnd, EN_KILLFOCUS);
      return 0;
    case EM_GETSEL: {
      const DWORD start = static_cast<DWORD>(SelStart(s)), end = static_cast<DWORD>(SelEnd(s));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The result holds only 16 bits of each offset; for longer texts the full values are those
      // stored through the pointers.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
      const auto end = static_cast<int>(lParam);
      const std::size_t size = s.text.size();
      // A negative start drops the selection at the caret; a negative end means the end of the
      // text, so 0 and -1 select everything. Offsets beyond the text are clamped: 2 and 100 in
      // five characters select 2 to 5.
      if (start < 0) {
        s.anchor = s.caret;
      } else {
        s.anchor = std::min(static_cast<std::size_t>(start), size);
        s.caret = end < 0 ? size : std::min(static_cast<std::size_t>(end), size);
      }
      ShowCaretAt(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case EM_REPLACESEL:
      Replace(hwnd, s, lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"", true);
      return 0;
    case EM_LIMITTEXT:
      // Bounds later insertions only. Text already present is not cut, and WM_SETTEXT doesn't look
      // at the limit.
      s.limit = wParam == 0 ? kDefaultLimit : static_cast<std::size_t>(wParam);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.limit);
    case EM_SETREADONLY: {
      const LONG style = GetWindowLong(hwnd, GWL_STYLE);
      // The style bit is the only record of this setting, and each edit reads it afresh, so the
      // change holds from the next key on.
      SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | static_cast<LONG>(ES_READONLY)) : (style & ~static_cast<LONG>(ES_READONLY)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      s.passwordChar = static_cast<char16_t>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR: return s.passwordChar;
    case EM_GETMODIFY: return s.modified;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_CANUNDO: return s.canUndo;
    case WM_UNDO:
    case EM_UNDO: {
      if (!s.canUndo) return FALSE;
      // Swapping keeps the undone state as the next undo step: "abc" goes back to "ab", and a
      // second undo gives "abc" again.
      std::swap(s.text, s.undoText);
      std::swap(s.caret, s.undoCaret);
      s.caret = std::min(s.caret, s.text.size());
      s.anchor = s.caret;
      Changed(hwnd, s);
      return TRUE;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts(s.text).size());
    case EM_LINEINDEX: {
      const auto starts = LineStarts(s.text);
      // A negative number asks for the caret's line; a line that doesn't exist gives -1.
      const auto line = static_cast<INT_PTR>(wParam) < 0 ? LineOf(starts, s.caret) : wParam;
      return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
    }
    case EM_LINEFROMCHAR: {
      const auto offset = static_cast<INT_PTR>(wParam) < 0 ? s.caret : std::min<std::size_t>(wParam, s.text.size());
      return static_cast<LRESULT>(LineOf(LineStarts(s.text), offset));
    }
    case EM_LINELENGTH: {
      const auto starts = LineStarts(s.text);
      // The argument is a character offset, not a line number. The length leaves out the line
      // break.
      const std::size_t line = LineOf(starts, std::min<std::size_t>(wParam, s.text.size()));
      return static_cast<LRESULT>(LineEnd(s.text, starts, line) - starts[line]);
    }
    case EM_GETFIRSTVISIBLELINE: return s.firstLine;
    case EM_LINESCROLL: Scroll(hwnd, s, static_cast<int>(lParam)); return TRUE;
    case EM_SCROLLCARET: ShowCaretAt(hwnd, s); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case WM_COPY: Copy(hwnd, s); return 0;
    case WM_CUT:
      if (!(GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY) && !s.passwordChar) {
        Copy(hwnd, s);
        Replace(hwnd, s, u"", true);
      }
      return 0;
    case WM_PASTE: Paste(hwnd, s); return 0;
    case WM_CLEAR:
      // Unlike cutting, clearing is allowed in a password field, since nothing goes to the
      // clipboard.
      if (!(GetWindowLong(hwnd, GWL_STYLE) & ES_READONLY)) Replace(hwnd, s, u"", true);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting a word would not
  // work.
  ControlSupport::RegisterControlClass(WC_EDIT, &EditProc, CS_DBLCLKS, IDC_IBEAM);
}
