/*
 * Gathers the steps that controls share: reporting to the window in charge of them, painting,
 * walking sibling controls and answering common messages. Command, Notify and CtlColor send to the
 * window NotifyTarget finds and wait for it. Brushes and pens come from per-colour caches shared
 * by all callers, who must not delete them. AnswerFont and AnswerFocus return true once they have
 * dealt with a message, leaving the window procedure's result in answer.
 */
#include "platform/win32/ControlSupport.h"

#include <algorithm>
#include <map>

#include "platform/win32/ControlTheme.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinDialog.h"

HWND ControlSupport::NotifyTarget(HWND control) {
  if (HWND parent = GetParent(control)) return parent;
  return GetWindow(control, GW_OWNER);
}

void ControlSupport::Command(HWND control, UINT code) {
  const int id = GetDlgCtrlID(control);
  // The id goes in the low word and the code in the high word, each cut to 16 bits: id 1001 with
  // code 1 gives 0x000103E9.
  SendMessage(NotifyTarget(control), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(control));
}

// The header may open a larger notification structure whose other fields the caller has filled;
// its address travels as lParam, and the receiver's answer is returned.
LRESULT ControlSupport::Notify(HWND control, UINT code, NMHDR* header) {
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  return SendMessage(NotifyTarget(control), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

LRESULT ControlSupport::Notify(HWND control, UINT code) {
  NMHDR header{};
  return Notify(control, code, &header);
}

HBRUSH ControlSupport::SolidBrush(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  // A new colour starts as a null entry, so a creation that failed is tried again next time.
  auto& brush = brushes[color];
  if (!brush) brush = CreateSolidBrush(color);
  return brush;
}

HPEN ControlSupport::SolidPen(COLORREF color) {
  static std::map<COLORREF, HPEN> pens;
  auto& pen = pens[color];
  if (!pen) pen = CreatePen(PS_SOLID, 1, color);
  return pen;
}

HBRUSH ControlSupport::CtlColor(HWND control, UINT message, HDC dc, COLORREF text, COLORREF background) {
  // Defaults go into dc before the message, so colours the receiver sets there stay in force. A
  // null answer selects the default background brush.
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  SetBkMode(dc, OPAQUE);
  const LRESULT result =
      SendMessage(NotifyTarget(control), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  if (result) return reinterpret_cast<HBRUSH>(result);
  return SolidBrush(background);
}

void ControlSupport::Fill(HDC dc, const RECT& rect, COLORREF color) { FillRect(dc, &rect, SolidBrush(color)); }

void ControlSupport::Frame(HDC dc, const RECT& rect, COLORREF color) { FrameRect(dc, &rect, SolidBrush(color)); }

void ControlSupport::Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  HGDIOBJ old = SelectObject(dc, SolidPen(color));
  MoveToEx(dc, x1, y1, nullptr);
  // LineTo leaves out the end point: from 10,5 to 20,5 it draws x 10 to 19.
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}

std::u16string ControlSupport::Text(HWND hwnd) {
  const int length = GetWindowTextLength(hwnd);
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int got = GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

int ControlSupport::TextWidth(HDC dc, const std::u16string& text, std::size_t count) {
  if (count == 0) return 0;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(std::min(count, text.size())), &size);
  return size.cx;
}

int ControlSupport::LineHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The fallback keeps the height above zero when the metrics cannot be read.
  return metrics.tmHeight > 0 ? metrics.tmHeight : 12;
}

std::vector<HWND> ControlSupport::Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  // GW_CHILD starts at the top of the z-order, the newest child.
  std::reverse(children.begin(), children.end());
  return children;
}

// The group runs from the nearest WS_GROUP control at or before this one up to, but not including,
// the next. With siblings A B C D and the style on A and D, asking for C gives A, B, C.
std::vector<HWND> ControlSupport::Group(HWND control) {
  const std::vector<HWND> all = Children(GetParent(control));
  auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return {control};
  auto first = at;
  while (first != all.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != all.end() && !(GetWindowLong(*last, GWL_STYLE) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

bool ControlSupport::IsButtonType(HWND hwnd, DWORD type) {
  TCHAR name[16] = {};
  GetClassName(hwnd, name, 16);
  // A longer class name arrives cut to 15 characters, which still cannot equal the short
  // WC_BUTTON.
  return std::u16string_view(name) == WC_BUTTON && (GetWindowLong(hwnd, GWL_STYLE) & BS_TYPEMASK) == type;
}

bool ControlSupport::ForwardDialogKey(HWND control, UINT virtualKey) {
  for (HWND dialog = GetParent(control); dialog; dialog = GetParent(dialog)) {
    TCHAR name[16] = {};
    GetClassName(dialog, name, 16);
    if (std::u16string_view(name) != WC_DIALOG) continue;
    MSG msg{control, WM_KEYDOWN, virtualKey, 0, 0, {}};
    // Only the nearest dialog is asked, and its answer ends the search.
    return IsDialogMessage(dialog, &msg) != FALSE;
  }
  return false;
}

bool ControlSupport::AnswerFont(HWND control, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font,
                                LRESULT& answer) {
  if (message == WM_GETFONT) {
    answer = reinterpret_cast<LRESULT>(font);
    return true;
  }
  if (message != WM_SETFONT)
    return false;
  // Only the handle is stored; the font still belongs to whoever sent it and must outlive its use
  // here.
  font = reinterpret_cast<HFONT>(wParam);
  if (lParam)
    InvalidateRect(control, nullptr, TRUE);
  answer = 0;
  return true;
}

bool ControlSupport::AnswerFocus(HWND control, UINT message, bool& focused, LRESULT& answer) {
  if (message != WM_SETFOCUS && message != WM_KILLFOCUS)
    return false;
  focused = message == WM_SETFOCUS;
  InvalidateRect(control, nullptr, TRUE);
  answer = 0;
  return true;
}

void ControlSupport::CopyToClipboard(HWND owner, std::u16string_view text) {
  HANDLE memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!memory) return;
  auto* out = static_cast<char16_t*>(GlobalLock(memory));
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  GlobalUnlock(memory);
  if (OpenClipboard(owner)) {
    EmptyClipboard();
    // On success the clipboard owns the block, so it must not be freed on this branch.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  } else {
    GlobalFree(memory);
  }
}

bool ControlSupport::RegisterControlClass(LPCTSTR name, WNDPROC proc, UINT style, LPCTSTR cursor) {
  WNDCLASS existing{};
  // A repeated call finds the class and succeeds, leaving the procedure and style registered first
  // in place.
  if (::GetClassInfo(nullptr, name, &existing)) return true;
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hCursor = ::LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  return ::RegisterClass(&wc) != FALSE;
}
