/*
 * Implements a rich edit window on a styled document: Handle turns window messages into edits,
 * queries and scrolling, and Paint draws the result. An edit passes through ReplaceSelection into
 * m_document and then Changed, which finds links, repairs the layout and tells the parent. The
 * layout is held in m_lines (character ranges and tops) and m_x (the x of each character), both
 * counted in UTF-16 units and in pixels from the top left of the text area, before scrolling. Code
 * that reads them calls Layout first, which does nothing unless m_layoutStale is set. The
 * selection runs between m_anchor and m_caret in either order, and m_insertStyle is the style that
 * new text takes.
 */
#include "platform/win32/RichEditControl.h"

#include <algorithm>
#include <utility>

#include "platform/win32/ControlInstances.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/Utf.h"
#include "platform/win32/ViewControlColors.h"

namespace {

// Pixels kept free on each side between the client edge and the text; TextArea takes them off.
constexpr int kMargin = 2;
// Bytes offered to a stream callback in one call, in both directions.
constexpr int kStreamChunk = 4096;

POINT PointFrom(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Characters that a line may be broken before or after without a space. Surrogates are left out so
// that a pair is not split here, and the object character so that an object is not taken for such
// a character.
bool IsCjk(char16_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF) && c != WCH_EMBEDDING; }
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
// Punctuation and inline objects count as part of a word; only blanks, the ideographic space
// U+3000 and line breaks end one.
bool IsWordChar(char16_t c) { return !(c == u' ' || c == u'\t' || IsBreak(c) || c == 0x3000); }

// Size counts the closing NUL: a buffer of 5 takes 4 units of a longer text and the result is 4.
// Without a buffer or room nothing is written, not even the NUL.
int CopyOut(std::u16string_view text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const int count = std::min(int(text.size()), size - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

}  // namespace

RichEditControl::RichEditControl(HWND hwnd) : m_hwnd(hwnd) {
  CharStyle base;
  LOGFONTW font{};
  if (::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) {
    base.face = font.lfFaceName;
    // Style heights are in twips, 15 to a pixel at 96 dpi, and lfHeight is negative when it gives
    // the character height: -12 becomes 180.
    base.height = std::abs(font.lfHeight) * 15;
    base.charSet = font.lfCharSet;
  }
  m_document.SetBase(base);
  m_insertStyle = base;
}

RichEditControl::~RichEditControl() {
  // The cache owns the fonts that FontFor made. m_windowFont belongs to whoever sent WM_SETFONT
  // and is not deleted here.
  for (auto& [key, font] : m_fonts) ::DeleteObject(font);
}

LRESULT RichEditControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<RichEditControl>::Proc(hwnd, message, wParam, lParam);
}

LRESULT RichEditControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const int length = m_document.Length();
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // The window's initial text goes in as a program's edit, so the text limit does not cut it.
      if (create && create->lpszName && *create->lpszName) ReplaceSelection(create->lpszName, false);
      return 0;
    }
    // The wrap width comes from the client area, so a new size can move every line break.
    case WM_SIZE: Relayout(); return 0;
    // The font given is only remembered for WM_GETFONT; drawing uses fonts made from the base
    // style, which takes over its face, size, character set and weight. The insert style follows
    // only while the text is empty, so a style chosen at the caret of existing text is kept.
    case WM_SETFONT: {
      m_windowFont = reinterpret_cast<HFONT>(wParam);
      LOGFONTW font{};
      if (m_windowFont && ::GetObjectW(m_windowFont, sizeof(font), &font)) {
        CharStyle base = m_document.Base();
        base.face = font.lfFaceName;
        base.height = std::abs(font.lfHeight) * 15;
        base.charSet = font.lfCharSet;
        base.bold = font.lfWeight >= FW_SEMIBOLD;
        m_document.SetBase(base);
        if (length == 0) m_insertStyle = base;
      }
      Relayout();
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_windowFont);
    // Arrows and characters come here even in a dialog, while Tab and Enter stay with the dialog's
    // own handling.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_SETTEXT:
      // Selecting everything first makes this a plain replacement and also sets the insert style,
      // so the new text takes the style of the old first character, or the base style when there
      // was no text.
      SetSelection(0, length);
      ReplaceSelection(lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"", false);
      SetSelection(0, 0);
      return TRUE;
    case WM_GETTEXT: return CopyOut(m_document.Text(), reinterpret_cast<LPWSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH: return length;
    // Paint fills the whole client area itself; erasing before it would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: Paint(); return 0;
    case WM_SETFOCUS:
    // Focus decides the selection colours and whether a caret is drawn, so both changes need a
    // repaint.
    case WM_KILLFOCUS: ::InvalidateRect(m_hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: OnButtonDown(message, wParam, PointFrom(lParam)); return 0;
    case WM_RBUTTONUP:
      NotifyLink(message, wParam, lParam, LinkPositionAt(PointFrom(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      // Links hear of the mouse only while neither a selection nor the scroll strip is being
      // dragged. A parent that answers nonzero has used the move.
      if (!m_selecting && !m_scroll.Dragging() && NotifyLink(message, wParam, lParam, LinkPositionAt(PointFrom(lParam))))
        return 0;
      OnMouseMove(PointFrom(lParam));
      return 0;
    case WM_LBUTTONUP: OnButtonUp(PointFrom(lParam)); return 0;
    // Losing the capture ends a selection or strip drag, since the button release may then go to
    // another window.
    case WM_CAPTURECHANGED:
      m_selecting = false;
      m_scroll.MouseUp();
      return 0;
    case WM_SETCURSOR: {
      // WM_SETCURSOR carries no position, so the pointer is asked for and brought into client
      // coordinates.
      POINT point{};
      ::GetCursorPos(&point);
      ::ScreenToClient(m_hwnd, &point);
      const int link = LinkPositionAt(point);
      if (link >= 0) {
        // The parent may set its own cursor by answering nonzero; otherwise the link gets the
        // hand.
        if (!NotifyLink(WM_SETCURSOR, wParam, lParam, link)) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      return ::DefWindowProc(m_hwnd, message, wParam, lParam);
    }
    case WM_MOUSEWHEEL: {
      int height = 0;
      int ascent = 0;
      FontMetrics(m_document.Base(), height, ascent);
      // One wheel notch scrolls three lines of the base font: with a height of 15 a delta of 120
      // moves the position up by 45 pixels.
      ScrollTo(m_scroll.Position() - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * height);
      return 0;
    }
    case SBM_GETSCROLLINFO:
      if (wParam != SB_VERT) return FALSE;
      // The range is only known after layout, so a pending one is done before the strip is
      // described.
      Layout();
      return m_scroll.Describe(reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_VSCROLL: {
      Layout();
      int height = 0;
      int ascent = 0;
      FontMetrics(m_document.Base(), height, ascent);
      if (m_scroll.Request(LOWORD(wParam), HIWORD(wParam), height)) ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return 0;
    case WM_CHAR: OnChar(char16_t(wParam)); return 0;
    case WM_COPY: CopySelection(); return 0;
    case WM_CUT:
      if (!ReadOnly()) {
        CopySelection();
        ReplaceSelection(u"", true);
      }
      return 0;
    case WM_CLEAR:
      if (!ReadOnly()) ReplaceSelection(u"", true);
      return 0;

    case EM_GETSEL: {
      const DWORD start = DWORD(std::min(m_anchor, m_caret));
      const DWORD end = DWORD(std::max(m_anchor, m_caret));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The pointers receive full positions; the packed result has 16 bits for each and is capped,
      // so 70000 comes back as 65535.
      return LRESULT(MAKELONG(WORD(std::min<DWORD>(start, 0xFFFF)), WORD(std::min<DWORD>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
      // A negative end is the end of the text; a negative start too, so
      // SetSel(-1, -1) puts the caret at the end and (0, -1) selects all.
      const int start = int(LONG(wParam)) < 0 ? length : int(LONG(wParam));
      const int end = int(LONG(lParam)) < 0 ? length : int(LONG(lParam));
      SetSelection(start, end);
      return 0;
    }
    case EM_EXGETSEL:
      if (lParam)
        *reinterpret_cast<CHARRANGE*>(lParam) = CHARRANGE{std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
      return 0;
    case EM_EXSETSEL: {
      if (!lParam) return 0;
      const CHARRANGE range = *reinterpret_cast<const CHARRANGE*>(lParam);
      // As with EM_SETSEL, a negative value is the end of the text, and SetSelection clamps values
      // beyond it.
      SetSelection(range.cpMin < 0 ? length : range.cpMin, range.cpMax < 0 ? length : range.cpMax);
      return std::max(m_anchor, m_caret);
    }
    case EM_REPLACESEL: ReplaceSelection(lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"", false); return 0;
    case EM_GETSELTEXT: {
      const int start = std::min(m_anchor, m_caret);
      const int end = std::max(m_anchor, m_caret);
      // The message carries no buffer size: the caller must have room for the selection and a NUL.
      return CopyOut(std::u16string_view(m_document.Text()).substr(std::size_t(start), std::size_t(end - start)),
                     reinterpret_cast<LPWSTR>(lParam), end - start + 1);
    }
    case EM_GETTEXTRANGE: {
      auto* range = reinterpret_cast<TEXTRANGEW*>(lParam);
      if (!range) return 0;
      const int start = std::clamp(int(range->chrg.cpMin), 0, length);
      // The end is clamped to no less than the start, so a reversed range such as 5 to 3 gives an
      // empty text instead of a negative length.
      const int end = range->chrg.cpMax < 0 ? length : std::clamp(int(range->chrg.cpMax), start, length);
      return CopyOut(std::u16string_view(m_document.Text()).substr(std::size_t(start), std::size_t(end - start)),
                     range->lpstrText, end - start + 1);
    }
    case EM_GETTEXTLENGTHEX: return length;
    case EM_LIMITTEXT:
    // EM_EXLIMITTEXT passes the limit in lParam and EM_LIMITTEXT in wParam; without a positive
    // value in either it is 32767. ReplaceSelection applies it to the user's input only, so text
    // set by the program may be longer.
    case EM_EXLIMITTEXT: m_limit = lParam > 0 ? int(lParam) : (wParam > 0 ? int(wParam) : 32767); return 0;
    case EM_GETLIMITTEXT: return m_limit;
    // The state lives in the window style. The repaint is needed because a read-only control shows
    // no caret.
    case EM_SETREADONLY: {
      const DWORD style = Style();
      ::SetWindowLong(m_hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return TRUE;
    }
    case EM_SETEVENTMASK: return std::exchange(m_eventMask, DWORD(lParam));
    case EM_GETEVENTMASK: return m_eventMask;
    case EM_SETBKGNDCOLOR: {
      // The caller gets a real colour back: the default marker is turned into the theme's window
      // colour first.
      const COLORREF previous = m_background == CLR_DEFAULT ? ControlTheme::kWindow : m_background;
      m_background = wParam ? CLR_DEFAULT : COLORREF(lParam);
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return previous;
    }
    case EM_AUTOURLDETECT:
      m_autoUrl = wParam != 0;
      // Links are looked for only in changed text, so the whole text is reported as changed, with
      // its length the same.
      Changed(false, 0, length, length);
      return 0;
    case EM_SETTARGETDEVICE:
      // A line width of 1 is the rich edit convention for no wrapping; other values wrap at the
      // window. Single-line controls do not wrap in either case.
      m_wrap = lParam != 1;
      Relayout();
      return TRUE;
    case EM_SETCHARFORMAT: {
      const auto* format = reinterpret_cast<const CHARFORMAT2W*>(lParam);
      if (!format) return FALSE;
      CHARFORMAT2W full{};
      // Only cbSize bytes may be read, as the caller may pass the shorter CHARFORMAT; the fields
      // beyond it stay zero.
      std::copy_n(reinterpret_cast<const BYTE*>(format), std::min<std::size_t>(format->cbSize, sizeof(full)),
                  reinterpret_cast<BYTE*>(&full));
      // The range whose look changes; an empty one at the caret for the
      // style that text typed there will take.
      int start = 0;
      int end = length;
      if (wParam & SCF_ALL) {
        m_document.Format(0, length, full);
        m_insertStyle.Apply(full);
      } else if (wParam & SCF_SELECTION) {
        start = std::min(m_anchor, m_caret);
        end = std::max(m_anchor, m_caret);
        // With no selection only the style for the next typed text changes, and no character of
        // the document.
        if (start == end) m_insertStyle.Apply(full);
        else m_document.Format(start, end, full);
      } else {
        CharStyle base = m_document.Base();
        base.Apply(full);
        m_document.SetBase(base);
        if (length == 0) m_insertStyle = base;
      }
      // The length is unchanged, so old and new end are equal, but widths and heights may differ
      // and need layout. Even an empty range matters: an empty last line takes its height from the
      // insert style.
      Changed(false, start, end, end);
      return TRUE;
    }
    case EM_GETCHARFORMAT: {
      auto* format = reinterpret_cast<CHARFORMAT2W*>(lParam);
      if (!format) return 0;
      CHARFORMAT2W full{};
      full.cbSize = format->cbSize;
      const int start = std::min(m_anchor, m_caret);
      const bool empty = m_anchor == m_caret;
      // A selection of mixed styles reports the style of its first character; a caret reports what
      // typing there would use.
      const CharStyle& style = wParam == SCF_DEFAULT ? m_document.Base() : (empty ? m_insertStyle : m_document.StyleAt(start));
      style.Fill(full);
      std::copy_n(reinterpret_cast<const BYTE*>(&full), std::min<std::size_t>(format->cbSize, sizeof(full)),
                  reinterpret_cast<BYTE*>(format));
      return full.dwMask;
    }
    case EM_STREAMIN: return lParam ? StreamIn(wParam, *reinterpret_cast<EDITSTREAM*>(lParam)) : 0;
    case EM_STREAMOUT: return lParam ? StreamOut(wParam, *reinterpret_cast<EDITSTREAM*>(lParam)) : 0;
    // The selection is removed and one character put in its place before Changed is called once
    // for both steps. With 3 to 7 selected, the report is start 3, old end 7, new end 4, and the
    // caret stands at 4, after the object.
    case EM_INSERTOBJECTSPAN: {
      if (!lParam) return 0;
      const int start = std::min(m_anchor, m_caret);
      const int end = std::max(m_anchor, m_caret);
      m_document.Replace(start, end, u"", m_insertStyle);
      const int id = m_document.InsertObject(start, *reinterpret_cast<const REOBJECTSPAN*>(lParam), m_insertStyle);
      m_anchor = m_caret = start + 1;
      Changed(false, start, end, start + 1);
      return id;
    }
    case EM_GETLINECOUNT: Layout(); return LRESULT(m_lines.size());
    case EM_LINEINDEX: {
      Layout();
      // A negative index asks for the caret's line; an index past the last line gives -1.
      const int line = int(LONG(wParam)) < 0 ? LineOf(m_caret) : int(wParam);
      return line < int(m_lines.size()) ? m_lines[std::size_t(line)].start : -1;
    }
    case EM_LINELENGTH: {
      Layout();
      // The parameter is a character position, not a line number. The length leaves out the line
      // break.
      const int line = LineOf(int(LONG(wParam)) < 0 ? m_caret : int(wParam));
      return m_lines[std::size_t(line)].end - m_lines[std::size_t(line)].start;
    }
    case EM_LINEFROMCHAR: Layout(); return LineOf(int(LONG(wParam)) < 0 ? m_caret : int(wParam));
    case EM_EXLINEFROMCHAR: Layout(); return LineOf(int(lParam));
    case EM_GETFIRSTVISIBLELINE: {
      Layout();
      return LRESULT(LineAtY(m_scroll.Position()));
    }
    case EM_LINESCROLL: {
      Layout();
      const int first = int(Handle(EM_GETFIRSTVISIBLELINE, 0, 0));
      const int target = std::clamp(first + int(LONG(lParam)), 0, std::max(0, int(m_lines.size()) - 1));
      ScrollTo(m_lines.empty() ? 0 : m_lines[std::size_t(target)].top);
      return TRUE;
    }
    case EM_SCROLL: {
      Layout();
      const int before = m_scroll.Position();
      Handle(WM_VSCROLL, wParam, 0);
      return MAKELONG(WORD(std::abs(m_scroll.Position() - before)), 1);
    }
    case EM_SCROLLCARET: ScrollCaretIntoView(); return 0;
    case EM_POSFROMCHAR: {
      if (!wParam) return 0;
      Layout();
      const POINT at = PointOf(int(lParam));
      *reinterpret_cast<POINTL*>(wParam) = POINTL{at.x, at.y};
      return 0;
    }
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

// Returns a cached font for the parts of the style that affect glyphs. Colours are not in the key,
// so styles that differ only in colour share a font. The handles stay valid until the control is
// destroyed, which lets m_widths and m_metrics use them as keys.
HFONT RichEditControl::FontFor(const CharStyle& style) {
  // Links of both kinds are underlined through the key, whatever the style's own underline says.
  const FontKey key{style.face, style.height, style.bold, style.italic, style.underline || style.link || style.autoLink,
                    style.strikeOut, style.charSet};
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second;
  LOGFONTW font{};
  // Twips are rounded to the nearest pixel: 180 gives (180 + 7) / 15 = 12. The minus sign asks for
  // character height rather than cell height, and the minimum of 1 matters because a height of 0
  // would let the system pick its default size.
  font.lfHeight = -std::max<LONG>(1, (style.height + 7) / 15);
  font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = style.italic;
  font.lfUnderline = std::get<4>(key);
  font.lfStrikeOut = style.strikeOut;
  font.lfCharSet = style.charSet;
  // A longer face name is cut to leave the closing NUL, which the zeroed structure already holds.
  const std::size_t count = std::min<std::size_t>(style.face.size(), LF_FACESIZE - 1);
  std::copy_n(style.face.data(), count, font.lfFaceName);
  HFONT made = ::CreateFontIndirectW(&font);
  m_fonts.emplace(key, made);
  return made;
}

// Measures each character on its own and caches the result, so laying out long text needs a device
// context only for characters not yet seen in that font. A tab has a fixed width of four spaces
// and does not jump to tab stops.
int RichEditControl::CharWidth(const CharStyle& style, char16_t c) {
  HFONT font = FontFor(style);
  auto key = std::make_pair(font, c);
  auto it = m_widths.find(key);
  if (it != m_widths.end()) return it->second;
  HDC dc = ::GetDC(m_hwnd);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  const char16_t text[1] = {c == u'\t' ? u' ' : c};
  ::GetTextExtentPoint32W(dc, text, 1, &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hwnd, dc);
  const int width = c == u'\t' ? int(size.cx) * 4 : int(size.cx);
  m_widths.emplace(key, width);
  return width;
}

void RichEditControl::FontMetrics(const CharStyle& style, int& height, int& ascent) {
  HFONT font = FontFor(style);
  auto it = m_metrics.find(font);
  if (it == m_metrics.end()) {
    HDC dc = ::GetDC(m_hwnd);
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hwnd, dc);
    // The height is at least 1 even if the metrics could not be read, so a line of text always
    // advances y.
    it = m_metrics.emplace(font, std::make_pair(std::max<int>(1, metrics.tmHeight), int(metrics.tmAscent))).first;
  }
  height = it->second.first;
  ascent = it->second.second;
}

// The area depends on the width of the scroll strip, so it changes when the strip appears or goes.
// Callers must not keep it across a layout.
RECT RichEditControl::TextArea() const {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  return RECT{client.left + kMargin, client.top + kMargin, client.right - kMargin - m_scroll.Width(),
              client.bottom - kMargin};
}

// Forces a full layout and drops the cached measures. The fonts are kept, since their keys do not
// depend on the window.
void RichEditControl::Relayout() {
  m_layoutStale = true;
  m_widths.clear();
  m_metrics.clear();
  Layout();
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void RichEditControl::Layout() {
  if (!m_layoutStale) return;
  m_layoutStale = false;
  // Laid out once without the strip and, when the text overflows, again
  // with the width the strip takes.
  for (int pass = 0; pass < 2; ++pass) {
    m_lines.clear();
    // One entry more than there are characters, so that the position after the last one has an x
    // for the caret.
    m_x.assign(std::size_t(m_document.Length()) + 1, 0);
    int y = 0;
    LayOutLines(0, -1, y, m_lines);
    m_contentHeight = y;
    // If the strip neither came nor went, the width used was right. The limit of two passes keeps
    // a text that fits only without the strip from switching it on and off forever.
    if (!FitScrollRange()) break;
  }
}

// Returns true when the strip appeared or vanished: the lines were then wrapped for a width that
// no longer holds. A single-line control passes a content height of 0.
bool RichEditControl::FitScrollRange() {
  const RECT area = TextArea();
  const bool hadStrip = m_scroll.Visible();
  m_scroll.SetRange((Style() & ES_MULTILINE) != 0 ? m_contentHeight : 0, area.bottom - area.top);
  return m_scroll.Visible() != hadStrip;
}

// Only a line closed by a break has characters between its end and the next start. For "ab\r\ncd"
// the first line has end 2 and next 4; a wrapped line and the last line have both equal.
bool RichEditControl::EndsParagraph(const Line& line) { return line.next > line.end; }

// Appends lines from start, which must begin a line, and moves y down by their heights. With
// stopAt -1 it runs to the end of the text and returns true. Otherwise it returns true only if
// some line's next start falls exactly on stopAt; passing it or running out of text gives false,
// and the caller must not join the lines to its old ones.
bool RichEditControl::LayOutLines(int start, int stopAt, int& y, std::vector<Line>& out) {
  const bool multiLine = (Style() & ES_MULTILINE) != 0;
  const RECT area = TextArea();
  const int width = std::max<int>(1, area.right - area.left);
  const bool wrap = multiLine && m_wrap;
  const std::u16string& text = m_document.Text();
  const std::vector<RichTextDocument::Run>& runs = m_document.Runs();
  const int length = int(text.size());
  while (true) {
    int x = 0;
    int lastBreak = -1;
    int end = start;
    int height = 0;
    int ascent = 0;
    while (end < length) {
      const char16_t c = text[std::size_t(end)];
      // A single-line control lays breaks out like other characters and so keeps everything on one
      // line.
      if (IsBreak(c) && multiLine) break;
      const CharStyle& style = m_document.StyleAt(end);
      int w = 0;
      if (style.object) {
        if (const REOBJECTSPAN* object = m_document.Object(style.object)) w = object->size.cx;
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        // The low half of a surrogate pair adds no width; the pair is as wide as its high half.
        w = 0;
      } else {
        w = CharWidth(style, c);
      }
      // A character that would cross the edge starts the next line, or the line goes back to its
      // last break opportunity. With width 50, 10 per character and "abc defg", the "e" would
      // reach 60, so the line ends at 4, after the space. Requiring end > start keeps at least one
      // character per line; without it a character wider than the window would loop forever.
      if (wrap && x + w > width && end > start) {
        if (lastBreak > start) {
          end = lastBreak;
          x = m_x[std::size_t(end)];
        }
        break;
      }
      m_x[std::size_t(end)] = x;
      x += w;
      const bool next = end + 1 < length && IsCjk(text[std::size_t(end) + 1]);
      // A break is allowed after a blank or tab and on either side of a CJK character.
      if (c == u' ' || c == u'\t' || IsCjk(c) || next) lastBreak = end + 1;
      ++end;
    }
    const int lineWidth = x;
    const bool hardBreak = multiLine && end < length && IsBreak(text[std::size_t(end)]);
    // A carriage return followed by a line feed is one break of two characters: in "a\r\nb" the
    // end is 1 and the next line starts at 3.
    int next = end;
    if (hardBreak)
      next = end + ((text[std::size_t(end)] == u'\r' && end + 1 < length && text[std::size_t(end) + 1] == u'\n') ? 2 : 1);
    // Gives the caret an x at a break or at the text's end. At a soft wrap this position is the
    // first character of the next line, which sets its own.
    if (hardBreak || end >= length) m_x[std::size_t(end)] = lineWidth;
    auto measure = [&](const CharStyle& style) {
      int h = 0;
      int a = 0;
      const REOBJECTSPAN* object = style.object ? m_document.Object(style.object) : nullptr;
      // An object stands on the baseline, so its whole height is ascent.
      if (object) h = a = object->size.cy;
      else FontMetrics(style, h, a);
      ascent = std::max(ascent, a);
      height = std::max(height, h);
    };
    // A line without characters still needs a height: that of its break character, or of the
    // insert style at the end of the text.
    if (end == start) measure(start < length ? m_document.StyleAt(start) : m_insertStyle);
    if (start < length)
      for (std::size_t r = m_document.RunAt(start); r < runs.size() && runs[r].start < end; ++r) measure(runs[r].style);
    out.push_back(Line{start, end, next, y, height, ascent, lineWidth});
    y += height;
    // A text that ends in a break goes round once more and gets an empty last line, and so does an
    // empty text. A finished layout therefore has at least one line.
    if (!hardBreak && end >= length) return stopAt < 0;
    if (stopAt >= 0 && next >= stopAt) return next == stopAt;
    start = next;
  }
}

// Repairs the layout after the document has already changed: start and oldEnd count in the old
// text, newEnd in the new. m_lines still holds old positions here, so the affected lines must be
// found before they are shifted.
void RichEditControl::LayoutChange(int start, int oldEnd, int newEnd) {
  if (m_layoutStale || m_lines.empty()) {
    m_layoutStale = true;
    Layout();
    return;
  }
  const int delta = newEnd - oldEnd;
  // The entries of the replaced characters make way for those of the new ones, so later characters
  // keep their x. Replacing 5 to 8 by ten characters removes 3 entries and adds 10, with a delta
  // of 7.
  m_x.erase(m_x.begin() + start, m_x.begin() + oldEnd);
  m_x.insert(m_x.begin() + start, std::size_t(newEnd - start), 0);
  // The paragraphs that held the changed range are laid out again; the
  // lines after them only move.
  std::size_t first = std::size_t(LineOf(start));
  while (first > 0 && !EndsParagraph(m_lines[first - 1])) --first;
  // The search uses the old end, so when a deleted break joins two paragraphs, both are included.
  std::size_t last = std::size_t(LineOf(oldEnd));
  while (last + 1 < m_lines.size() && !EndsParagraph(m_lines[last])) ++last;
  const bool keepsTail = last + 1 < m_lines.size();
  // The first kept line has moved by delta, and the new lines must meet it exactly there. Without
  // kept lines the layout runs to the end of the text.
  const int stopAt = keepsTail ? m_lines[last].next + delta : -1;
  const int from = m_lines[first].start;
  const int oldTailTop = m_lines[last].top + m_lines[last].height;
  std::fill(m_x.begin() + from, keepsTail ? m_x.begin() + stopAt : m_x.end(), 0);
  int y = m_lines[first].top;
  std::vector<Line> fresh;
  // The new lines did not meet the kept ones, so the old tail cannot be reused and everything is
  // laid out.
  if (!LayOutLines(from, stopAt, y, fresh)) {
    m_layoutStale = true;
    Layout();
    return;
  }
  // If the old lines ended at 45 and the new ones end at 60, the lines after them move down by 15.
  const int dy = y - oldTailTop;
  for (std::size_t i = last + 1; i < m_lines.size(); ++i) {
    Line& line = m_lines[i];
    line.start += delta;
    line.end += delta;
    line.next += delta;
    line.top += dy;
  }
  m_lines.erase(m_lines.begin() + std::ptrdiff_t(first), m_lines.begin() + std::ptrdiff_t(last) + 1);
  m_lines.insert(m_lines.begin() + std::ptrdiff_t(first), fresh.begin(), fresh.end());
  m_contentHeight = m_lines.back().top + m_lines.back().height;
  // A strip that came or went changes the wrap width of the untouched lines too.
  if (FitScrollRange()) {
    m_layoutStale = true;
    Layout();
  }
}

int RichEditControl::LineOf(int position) const {
  if (m_lines.empty()) return 0;
  const auto found =
      std::partition_point(m_lines.begin(), m_lines.end(), [position](const Line& line) { return line.next <= position; });
  return int(std::min<std::ptrdiff_t>(found - m_lines.begin(), std::ptrdiff_t(m_lines.size()) - 1));
}

// The last line that starts at or above y; a y above the text gives the first line, one below it
// the last.
std::size_t RichEditControl::LineAtY(int y) const {
  const auto after = std::partition_point(m_lines.begin(), m_lines.end(), [y](const Line& line) { return line.top <= y; });
  return after == m_lines.begin() ? 0 : std::size_t(after - m_lines.begin()) - 1;
}

// Finds the nearest gap between characters, for placing the caret. For a character from 10 to 20
// the middle is 15: x 14 gives the position before it, x 15 the one after. Points outside the text
// are taken to the closest line.
int RichEditControl::PositionAt(POINT point) {
  Layout();
  if (m_lines.empty()) return 0;
  const RECT area = TextArea();
  const Line& found = m_lines[LineAtY(point.y - area.top + m_scroll.Position())];
  const int x = point.x - area.left;
  for (int i = found.start; i < found.end; ++i) {
    const int left = m_x[std::size_t(i)];
    const int right = i + 1 < found.end ? m_x[std::size_t(i) + 1] : found.width;
    if (x < (left + right) / 2) return i;
  }
  return found.end;
}

// Unlike PositionAt, this needs the point to be on a character: the space beside or below the text
// gives -1, so it does not act as part of a link.
int RichEditControl::LinkPositionAt(POINT point) {
  Layout();
  if (!(m_eventMask & ENM_LINK) && !m_autoUrl) return -1;
  const RECT area = TextArea();
  const int y = point.y - area.top + m_scroll.Position();
  if (m_lines.empty()) return -1;
  const Line& line = m_lines[LineAtY(y)];
  if (y < line.top || y >= line.top + line.height) return -1;
  const int x = point.x - area.left;
  for (int i = line.start; i < line.end; ++i) {
    const int right = i + 1 < line.end ? m_x[std::size_t(i) + 1] : line.width;
    if (x >= m_x[std::size_t(i)] && x < right) {
      CHARRANGE range{};
      return m_document.LinkAt(i, range) ? i : -1;
    }
  }
  return -1;
}

// Gives client coordinates, which lie outside the window when the position is scrolled away. It
// cannot lay out by itself, so callers do that first.
POINT RichEditControl::PointOf(int position) const {
  const RECT area = TextArea();
  if (m_lines.empty()) return POINT{area.left, area.top};
  const Line& line = m_lines[std::size_t(LineOf(position))];
  return POINT{area.left + m_x[std::size_t(std::clamp(position, 0, int(m_x.size()) - 1))],
               area.top + line.top - m_scroll.Position()};
}

// Both ends are clamped to the text but not sorted: the caret is the end that moves when the
// selection is extended.
void RichEditControl::SetSelection(int anchor, int caret) {
  const int length = m_document.Length();
  m_anchor = std::clamp(anchor, 0, length);
  m_caret = std::clamp(caret, 0, length);
  const int start = std::min(m_anchor, m_caret);
  // Typed text continues the style before the caret.
  m_insertStyle = start > 0 ? m_document.StyleAt(start - 1) : (length ? m_document.StyleAt(0) : m_document.Base());
  // Text typed after an object or a detected link must not become part of it; DetectUrls decides
  // afresh whether it belongs to a link.
  m_insertStyle.object = 0;
  m_insertStyle.autoLink = false;
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
  if (m_eventMask & ENM_SELCHANGE) {
    SELCHANGE change{};
    change.chrg = CHARRANGE{start, std::max(m_anchor, m_caret)};
    change.seltyp = m_anchor == m_caret ? SEL_EMPTY : SEL_TEXT;
    SendNotify(m_hwnd, &change.nmhdr, EN_SELCHANGE);
  }
}

// Replaces the selection and leaves the caret after the new text. The user flag marks input to
// which the limit applies and after which the caret is scrolled into view.
void RichEditControl::ReplaceSelection(std::u16string_view text, bool user) {
  const int start = std::min(m_anchor, m_caret);
  const int end = std::max(m_anchor, m_caret);
  std::u16string accepted(text);
  if (user) {
    // The selected text makes room as well: with limit 10, length 8 and 3 selected, 5 characters
    // fit. Longer input is cut, and the parent hears of it through EN_MAXTEXT.
    const int room = std::max(0, m_limit - (m_document.Length() - (end - start)));
    if (int(accepted.size()) > room) {
      accepted.resize(std::size_t(room));
      ::SendMessage(::GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(WORD(::GetDlgCtrlID(m_hwnd)), WORD(EN_MAXTEXT)),
                    reinterpret_cast<LPARAM>(m_hwnd));
    }
    if (accepted.empty() && start == end) return;
  }
  const CharStyle style = m_insertStyle;
  // The caret is set directly and not through SetSelection, so the insert style survives and a
  // format chosen at the caret holds for the following characters too.
  m_anchor = m_caret = m_document.Replace(start, end, accepted, style);
  Changed(user, start, end, m_caret);
}

// The order matters: detected links change the fonts that layout asks for, scrolling needs the new
// lines, and the parent is told last so that its queries see the finished state.
void RichEditControl::Changed(bool user, int start, int oldEnd, int newEnd) {
  if (m_autoUrl) m_document.DetectUrls(start, newEnd);
  LayoutChange(start, oldEnd, newEnd);
  if (user) ScrollCaretIntoView();
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
  if (m_eventMask & ENM_CHANGE)
    ::SendMessage(::GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(WORD(::GetDlgCtrlID(m_hwnd)), WORD(EN_CHANGE)),
                  reinterpret_cast<LPARAM>(m_hwnd));
}

// Returns true if the parent answered nonzero and so took the event. Without ENM_LINK nothing is
// sent, even when links are detected and show the hand cursor.
bool RichEditControl::NotifyLink(UINT message, WPARAM wParam, LPARAM lParam, int position) {
  CHARRANGE range{};
  if (position < 0 || !(m_eventMask & ENM_LINK) || !m_document.LinkAt(position, range)) return false;
  ENLINK link{};
  link.msg = message;
  link.wParam = wParam;
  link.lParam = lParam;
  link.chrg = range;
  return SendNotify(m_hwnd, &link.nmhdr, EN_LINK) != 0;
}

void RichEditControl::ScrollTo(int position) {
  Layout();
  if (m_scroll.SetPosition(position)) ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Scrolls no further than needed: a line above the view goes to its top edge, one below to its
// bottom edge. A line at 300 with height 15 in a view of 200 gives position 115.
void RichEditControl::ScrollCaretIntoView() {
  Layout();
  if (m_lines.empty()) return;
  const Line& line = m_lines[std::size_t(LineOf(m_caret))];
  const RECT area = TextArea();
  const int page = area.bottom - area.top;
  if (line.top < m_scroll.Position()) ScrollTo(line.top);
  else if (line.top + line.height > m_scroll.Position() + page) ScrollTo(line.top + line.height - page);
}

// Reads the whole stream before converting, because a character may be split between two chunks.
// Data that came before an error is still inserted, and dwError tells the caller. RTF is refused
// with dwError 1.
LRESULT RichEditControl::StreamIn(WPARAM format, EDITSTREAM& stream) {
  if (!stream.pfnCallback || (format & SF_RTF)) {
    stream.dwError = 1;
    return 0;
  }
  std::string bytes;
  BYTE chunk[kStreamChunk];
  while (true) {
    LONG done = 0;
    stream.dwError = stream.pfnCallback(stream.dwCookie, chunk, kStreamChunk, &done);
    if (stream.dwError != 0 || done <= 0) break;
    bytes.append(reinterpret_cast<const char*>(chunk), std::size_t(std::min<LONG>(done, kStreamChunk)));
  }
  std::u16string text;
  if (format & SF_UNICODE) {
    // Units arrive low byte first: 0x41 0x30 becomes U+3041. An odd last byte is dropped.
    text.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = char16_t(BYTE(bytes[2 * i]) | (char16_t(BYTE(bytes[2 * i + 1])) << 8));
  } else {
    text = Utf16FromUtf8(bytes);
  }
  // Without SFF_SELECTION the whole text is selected, so the same replacement serves both cases.
  if (!(format & SFF_SELECTION)) SetSelection(0, m_document.Length());
  ReplaceSelection(text, false);
  return LRESULT(text.size());
}

LRESULT RichEditControl::StreamOut(WPARAM format, EDITSTREAM& stream) {
  if (!stream.pfnCallback || (format & SF_RTF)) {
    stream.dwError = 1;
    return 0;
  }
  std::u16string_view text = m_document.Text();
  if (format & SFF_SELECTION)
    text = text.substr(std::size_t(std::min(m_anchor, m_caret)), std::size_t(std::abs(m_caret - m_anchor)));
  std::string bytes;
  if (format & SF_UNICODE) {
    for (char16_t c : text) {
      bytes.push_back(char(c & 0xFF));
      bytes.push_back(char(c >> 8));
    }
  } else {
    bytes = Utf8FromUtf16(text);
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    LONG done = 0;
    const LONG size = LONG(std::min<std::size_t>(bytes.size() - sent, kStreamChunk));
    stream.dwError = stream.pfnCallback(stream.dwCookie, reinterpret_cast<LPBYTE>(bytes.data() + sent), size, &done);
    if (stream.dwError != 0 || done <= 0) break;
    // The callback may take less than it was offered; the next call begins with the rest.
    sent += std::size_t(std::min(done, size));
  }
  return LRESULT(text.size());
}

// Offers the press first to the scroll strip, then to a link's parent, and only then moves the
// caret. The focus is taken before that, so a press on the strip also focuses the control.
void RichEditControl::OnButtonDown(UINT message, WPARAM keys, POINT point) {
  if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
  Layout();
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  int lineHeight = 0;
  int ascent = 0;
  FontMetrics(m_document.Base(), lineHeight, ascent);
  // A drag of the strip needs the capture to go on outside the window; a click that only scrolls
  // does not.
  if (message == WM_LBUTTONDOWN && m_scroll.MouseDown(point, client, lineHeight)) {
    if (m_scroll.Dragging()) ::SetCapture(m_hwnd);
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    return;
  }
  const LPARAM where = MAKELPARAM(WORD(point.x), WORD(point.y));
  if (NotifyLink(message, keys, where, LinkPositionAt(point)) || !::IsWindow(m_hwnd)) return;
  if (message == WM_RBUTTONDOWN) return;
  const int position = PositionAt(point);
  // Grows in both directions from the clicked gap until a blank or break. It does not start a
  // drag, so moving the mouse afterwards leaves the word selected.
  if (message == WM_LBUTTONDBLCLK) {
    const std::u16string& text = m_document.Text();
    int start = position;
    int end = position;
    while (start > 0 && IsWordChar(text[std::size_t(start) - 1])) --start;
    while (end < int(text.size()) && IsWordChar(text[std::size_t(end)])) ++end;
    SetSelection(start, end);
    return;
  }
  // With Shift the old anchor stays and the selection is extended to the click. The capture taken
  // afterwards lets the drag continue outside the window.
  SetSelection((keys & MK_SHIFT) ? m_anchor : position, position);
  m_selecting = true;
  ::SetCapture(m_hwnd);
}

void RichEditControl::OnMouseMove(POINT point) {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  if (m_scroll.MouseMove(point, client)) {
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    return;
  }
  if (!m_selecting) return;
  const int position = PositionAt(point);
  // Moves within the same gap cause no repaint.
  if (position == m_caret) return;
  m_caret = position;
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void RichEditControl::OnButtonUp(POINT point) {
  // Both states are read and cleared before the capture is released, since releasing it sends
  // WM_CAPTURECHANGED, which clears them too.
  const bool wasSelecting = std::exchange(m_selecting, false);
  const bool wasDragging = m_scroll.MouseUp();
  if (::GetCapture() == m_hwnd) ::ReleaseCapture();
  // A release counts as a click on a link only if no text was selected and the strip was not
  // dragged, so selecting text that ends on a link does not open it.
  if (!wasDragging && !(wasSelecting && m_anchor != m_caret))
    NotifyLink(WM_LBUTTONUP, 0, MAKELPARAM(WORD(point.x), WORD(point.y)), LinkPositionAt(point));
}

void RichEditControl::OnKeyDown(UINT key) {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const int length = m_document.Length();
  Layout();
  int caret = m_caret;
  switch (key) {
    // Without Shift an arrow first collapses a selection to its edge: with 3 to 7 selected, Left
    // goes to 3 and Right to 7.
    case VK_LEFT: caret = m_anchor != m_caret && !shift ? std::min(m_anchor, m_caret) : std::max(0, m_caret - 1); break;
    case VK_RIGHT: caret = m_anchor != m_caret && !shift ? std::max(m_anchor, m_caret) : std::min(length, m_caret + 1); break;
    case VK_HOME: caret = control ? 0 : m_lines[std::size_t(LineOf(m_caret))].start; break;
    case VK_END: caret = control ? length : m_lines[std::size_t(LineOf(m_caret))].end; break;
    case VK_UP:
    case VK_DOWN: {
      const int line = LineOf(m_caret) + (key == VK_UP ? -1 : 1);
      if (line < 0 || line >= int(m_lines.size())) return;
      // Keeps the caret's current x and puts it at the top of the neighbouring line; PositionAt
      // then picks the nearest gap there. The scroll position is taken off because PositionAt adds
      // it again.
      POINT at = PointOf(m_caret);
      at.y = TextArea().top + m_lines[std::size_t(line)].top - m_scroll.Position();
      caret = PositionAt(at);
      break;
    }
    case VK_DELETE:
      if (ReadOnly()) return;
      // With no selection the next character is selected and then removed. At the end of the text
      // this stays empty, and ReplaceSelection returns without a change.
      if (m_anchor == m_caret) m_caret = std::min(length, m_caret + 1);
      ReplaceSelection(u"", true);
      return;
    default:
      if (control && (key == 'A' || key == 'a')) SetSelection(0, length);
      if (control && (key == 'C' || key == 'c')) ::SendMessage(m_hwnd, WM_COPY, 0, 0);
      return;
  }
  SetSelection(shift ? m_anchor : caret, caret);
  ScrollCaretIntoView();
}

void RichEditControl::CopySelection() {
  const int start = std::min(m_anchor, m_caret);
  const int end = std::max(m_anchor, m_caret);
  if (start == end) return;
  std::u16string text;
  for (char16_t c : std::u16string_view(m_document.Text()).substr(std::size_t(start), std::size_t(end - start)))
    if (c != WCH_EMBEDDING) text += c;
  ControlSupport::CopyToClipboard(m_hwnd, text);
}

void RichEditControl::OnChar(char16_t c) {
  if (ReadOnly()) return;
  if (c == u'\b') {
    // Backspace selects the character before the caret, the mirror of Delete; at the start of the
    // text nothing is selected and nothing happens.
    if (m_anchor == m_caret) m_anchor = std::max(0, m_caret - 1);
    ReplaceSelection(u"", true);
    return;
  }
  if (c == u'\r' || c == u'\n') {
    // Enter is stored as a single carriage return, which LayOutLines accepts as a full break.
    if (Style() & ES_MULTILINE) ReplaceSelection(u"\r", true);
    return;
  }
  // Ctrl combinations also arrive as characters, such as 3 for Ctrl+C, and must not enter the
  // text.
  if (c < 0x20 && c != u'\t') return;
  ReplaceSelection(std::u16string_view(&c, 1), true);
}

void RichEditControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hwnd, &ps);
  Layout();
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  HBRUSH back = ::CreateSolidBrush(m_background == CLR_DEFAULT ? ControlTheme::kWindow : m_background);
  ::FillRect(dc, &client, back);
  ::DeleteObject(back);
  const RECT area = TextArea();
  const bool focused = ::GetFocus() == m_hwnd;
  // Without focus the selection is hidden unless the window style asks to keep it.
  const bool showSelection = focused || (Style() & ES_NOHIDESEL);
  const int selStart = std::min(m_anchor, m_caret);
  const int selEnd = std::max(m_anchor, m_caret);
  // The clip keeps half-visible lines out of the margins. It is undone before the scroll strip is
  // painted, which lies outside the text area.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  ::SetBkMode(dc, TRANSPARENT);
  const std::u16string& text = m_document.Text();
  for (std::size_t l = LineAtY(m_scroll.Position()); l < m_lines.size(); ++l) {
    const Line& line = m_lines[l];
    const int top = area.top + line.top - m_scroll.Position();
    if (top >= area.bottom) break;
    if (top + line.height <= area.top) continue;
    const int baseline = top + line.ascent;
    // Pieces of one style and one selection state.
    int i = line.start;
    while (i < line.end) {
      const CharStyle& style = m_document.StyleAt(i);
      const bool selected = showSelection && i >= selStart && i < selEnd;
      int j = i + 1;
      // Characters are gathered while style and selection state stay the same, so each piece needs
      // one font and one colour. An object is always a piece of its own.
      while (j < line.end && m_document.StyleAt(j) == style && (showSelection && j >= selStart && j < selEnd) == selected &&
             !style.object)
        ++j;
      const int left = area.left + m_x[std::size_t(i)];
      const int right = area.left + (j < line.end ? m_x[std::size_t(j)] : line.width);
      // The selection hides a style's own background, as only one of the two is filled.
      if (selected) {
        HBRUSH lit = ::CreateSolidBrush(focused ? ControlTheme::kHighlight : ControlTheme::kHighlightInactive);
        RECT box{left, top, right, top + line.height};
        ::FillRect(dc, &box, lit);
        ::DeleteObject(lit);
      } else if (style.backColor != CLR_INVALID) {
        HBRUSH fill = ::CreateSolidBrush(style.backColor);
        RECT box{left, top, right, top + line.height};
        ::FillRect(dc, &box, fill);
        ::DeleteObject(fill);
      }
      if (style.object) {
        if (const REOBJECTSPAN* object = m_document.Object(style.object); object && object->draw)
          object->draw(dc, RECT{left, baseline - object->size.cy, left + object->size.cx, baseline});
      } else {
        int height = 0;
        int ascent = 0;
        FontMetrics(style, height, ascent);
        // A detected link gets the link colour only if its style has no colour of its own. The
        // highlight text colour goes over both, but only with focus; an inactive selection keeps
        // the text's colours.
        COLORREF color = style.autoColor ? ControlTheme::kText : style.color;
        if (style.autoLink && style.autoColor) color = view_colors::kLink;
        if (selected && focused) color = ControlTheme::kHighlightText;
        HGDIOBJ old = ::SelectObject(dc, FontFor(style));
        ::SetTextColor(dc, color);
        std::u16string piece = text.substr(std::size_t(i), std::size_t(j - i));
        std::replace(piece.begin(), piece.end(), u'\t', u' ');
        ::TextOutW(dc, left, baseline - ascent, piece.c_str(), int(piece.size()));
        ::SelectObject(dc, old);
      }
      i = j;
    }
  }
  // The caret is drawn as part of the picture, as tall as its line, so each move of it needs a
  // repaint of the window.
  if (focused && !ReadOnly() && m_anchor == m_caret && !m_lines.empty()) {
    const POINT at = PointOf(m_caret);
    const Line& line = m_lines[std::size_t(LineOf(m_caret))];
    HPEN pen = ::CreatePen(PS_SOLID, 1, ControlTheme::kText);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, at.x, at.y, nullptr);
    ::LineTo(dc, at.x, at.y + line.height);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
  }
  ::RestoreDC(dc, saved);
  m_scroll.Paint(dc, client);
  ::EndPaint(m_hwnd, &ps);
}
