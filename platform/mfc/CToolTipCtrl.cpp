/*
 * Describes each tool with a TOOLINFO made by Info and sends it to the tooltip window. The window
 * and id pair names a tool, so adding, changing, reading and deleting must agree on both.
 */
#include "platform/mfc/CToolTipCtrl.h"

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // A tip is a tool window: a pop-up of the display that takes no activation.
  return InitViewControls() &&
         CWnd::CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, u"", WS_POPUP | style, CRect(0, 0, 0, 0), parent, 0);
}

TOOLINFO CToolTipCtrl::Info(CWnd* window, UINT_PTR id) const {
  TOOLINFO info{};
  info.cbSize = sizeof(TOOLINFO);
  info.hwnd = window ? window->m_hWnd : nullptr;
  info.uId = id;
  // Tool id 0 stands for the whole window.
  if (id == 0 && window) {
    // With TTF_IDISHWND the control reads uId as a window handle, so the handle replaces the 0.
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(window->m_hWnd);
  }
  return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT rect, UINT_PTR id) {
  if (!window) return FALSE;
  // A rectangle needs an id other than 0, which would mean the whole window. It therefore becomes
  // tool 1, and later calls must pass id 1 to reach it.
  TOOLINFO info = Info(window, (rect && !::IsRectEmpty(rect) && id == 0) ? UINT_PTR(1) : id);
  if (rect && !::IsRectEmpty(rect)) {
    info.uFlags &= ~TTF_IDISHWND;
    info.rect = *rect;
  }
  info.lpszText = const_cast<LPTSTR>(text);
  return BOOL(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id) {
  TOOLINFO info = Info(window, id);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR id) {
  TOOLINFO info = Info(window, id);
  info.lpszText = const_cast<LPTSTR>(text);
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

CString CToolTipCtrl::GetText(CWnd* window, UINT_PTR id) const {
  constexpr int kMax = 1024;
  CString text;
  TOOLINFO info = Info(window, id);
  info.lpszText = text.GetBufferSetLength(kMax);
  // The size passed is 1025: 1024 characters plus the terminator that the string keeps behind
  // them.
  const int length = int(SendMessage(TTM_GETTEXTW, WPARAM(kMax + 1), reinterpret_cast<LPARAM>(&info)));
  text.ReleaseBuffer(length);
  return text;
}
