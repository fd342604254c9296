/*
 * Routes a control's messages through a CWnd object. Subclassing installs AfxWndProc and keeps the
 * replaced procedure in m_original; DefWindowProc then passes on to it whatever the handlers leave
 * over. Reflected notifications branch off in WindowProc to OnChildNotify.
 */
#include "platform/mfc/CControlWnd.h"

#include "platform/win32/CommCtrl.h"

BOOL CControlWnd::SubclassWindow(HWND hwnd) {
  // One object per window and one window per object: either side being taken already refuses the
  // call.
  if (m_hWnd || !::IsWindow(hwnd) || CWnd::FromHandle(hwnd)) return FALSE;
  if (!Attach(hwnd)) return FALSE;
  m_original = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  return TRUE;
}

BOOL CControlWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, int(id))) : FALSE;
}

HWND CControlWnd::UnsubclassWindow() {
  // Null when the window was created by this object and not taken over; such a window is not
  // detached here.
  if (!m_original) return nullptr;
  ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_original));
  m_original = nullptr;
  return Detach();
}

LRESULT CControlWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_REFLECT) {
    auto* reflected = reinterpret_cast<REFLECTMSG*>(lParam);
    // The return value only says whether the notification was handled; the answer itself travels
    // back in reflected->result.
    return reflected && OnChildNotify(reflected->message, reflected->wParam, reflected->lParam, &reflected->result);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CControlWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProc is needed because a stored window procedure may be a handle that cannot be
  // called directly.
  if (m_original) return ::CallWindowProc(m_original, m_hWnd, message, wParam, lParam);
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CControlWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CControlWnd::CreateControl(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                                DWORD exStyle) {
  if (!InitViewControls()) return FALSE;
  return CWnd::CreateEx(exStyle, className, text, style, rect, parent, id);
}

LRESULT CControlWnd::ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND parent = ::GetParent(m_hWnd);
  return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
}
