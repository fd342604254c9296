#pragma once
// What every standard control needs: notifying its parent, asking it for
// colours, its font, the order of its siblings, and handing dialog keys on.

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinControls.h"

class ControlSupport {
public:
  // Registers a window class once; true when it is (or already was) there.
  static bool RegisterControlClass(LPCTSTR name, WNDPROC proc, UINT style, LPCTSTR cursor);

  // The parent of a child, the owner of a popup.
  static HWND NotifyTarget(HWND control);
  // WM_COMMAND with the control's id and `code`.
  static void Command(HWND control, UINT code);
  // WM_NOTIFY with the header filled in; the parent's result.
  static LRESULT Notify(HWND control, UINT code, NMHDR* header);
  static LRESULT Notify(HWND control, UINT code);

  // Sets the defaults on dc, sends `message` (a WM_CTLCOLOR*) to the parent,
  // and returns the brush it gave, or a solid brush of `background`.
  static HBRUSH CtlColor(HWND control, UINT message, HDC dc, COLORREF text, COLORREF background);
  static HBRUSH SolidBrush(COLORREF color);
  // A shared solid pen, never deleted.
  static HPEN SolidPen(COLORREF color);
  static void Fill(HDC dc, const RECT& rect, COLORREF color);
  static void Frame(HDC dc, const RECT& rect, COLORREF color);
  static void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);
  // Text of a window as stored by the window system.
  static std::u16string Text(HWND hwnd);
  static int TextWidth(HDC dc, const std::u16string& text, std::size_t count);
  static int LineHeight(HDC dc);

  // Children of parent in creation (tab) order.
  static std::vector<HWND> Children(HWND parent);
  // The controls of control's group: from the WS_GROUP control at or before
  // it up to the next WS_GROUP control.
  static std::vector<HWND> Group(HWND control);
  static bool IsButtonType(HWND hwnd, DWORD type);

  // Puts text on the clipboard as CF_UNICODETEXT (copy and cut of the edits).
  static void CopyToClipboard(HWND owner, std::u16string_view text);

  // A key (VK_TAB, VK_RETURN, VK_ESCAPE, arrows) that the control does not
  // use goes to the dialog it sits on; true when the dialog used it.
  static bool ForwardDialogKey(HWND control, UINT virtualKey);

  // WM_SETFONT (repainting when asked) and WM_GETFONT of a control that keeps
  // its font in font; true when the message was one of them.
  static bool AnswerFont(HWND control, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& answer);
  // WM_SETFOCUS and WM_KILLFOCUS of a control that draws its focus: keeps
  // focused and repaints; true when the message was one of them.
  static bool AnswerFocus(HWND control, UINT message, bool& focused, LRESULT& answer);
};
