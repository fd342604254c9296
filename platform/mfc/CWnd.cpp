/*
 * Ties window handles to CWnd objects and turns window messages into virtual handler calls.
 * Creation and subclassing both go through AttachOnCreate, which maps the handle and puts
 * AfxWndProc in place of the window's procedure. AfxWndProc finds the object, records the message
 * for Default and calls WindowProc; OnWndMsg then offers it to the child it came from, or unpacks
 * it for a handler. What stays unhandled goes to the earlier procedure or the system's default.
 * The handle map and the saved procedures are shared by all objects, and WM_NCDESTROY clears a
 * window's entries from both.
 */
#include "platform/mfc/CWnd.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WindowHooks.h"

namespace {

// Handle to object, for the UI thread. A destroyed window stays mapped until
// its WM_NCDESTROY so that PostNcDestroy reaches its object.
std::unordered_map<HWND, CWnd*>& Map() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// The procedure a subclassed window had, kept by handle: the object may be
// attached to a newer window before the old one's WM_NCDESTROY comes.
std::unordered_map<HWND, WNDPROC>& SuperProcs() {
  static std::unordered_map<HWND, WNDPROC> procs;
  return procs;
}

// Hands WM_NCDESTROY on to the procedure the window had before it was
// subclassed, so that its class lets go of the window's state; also when
// the window's object was deleted before the message came.
LRESULT PassNcDestroyOn(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Extracting takes the entry out before the call, so a saved procedure is used once and cannot
  // be met again under the same handle value.
  auto super = SuperProcs().extract(hwnd);
  if (super.empty() || super.mapped() == &AfxWndProc) return 0;
  return ::CallWindowProc(super.mapped(), hwnd, WM_NCDESTROY, wParam, lParam);
}

// The message being handled, for CWnd::Default.
thread_local MSG t_current{};

CPoint PointFrom(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

// The first call registers the class and the static keeps the outcome, so a failed registration
// makes later calls return nullptr too.
LPCTSTR AfxDefaultWndClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = u"AfxWnd";
    return ::RegisterClass(&wc) != FALSE;
  }();
  return registered ? u"AfxWnd" : nullptr;
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Map().find(hwnd);
  // A window whose object was detached or deleted may still run this procedure. It gets default
  // handling, except that its WM_NCDESTROY still goes to the saved procedure.
  if (it == Map().end()) {
    if (message == WM_NCDESTROY) return PassNcDestroyOn(hwnd, wParam, lParam);
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  CWnd* wnd = it->second;
  // Handlers can send further messages, which re-enter here. Saving and restoring t_current means
  // that Default, called after such a nested send, still acts on the outer message.
  const MSG saved = std::exchange(t_current, MSG{hwnd, message, wParam, lParam, 0, {}});
  LRESULT result = 0;
  if (message == WM_NCDESTROY) {
    // Erased before anything else runs, because the calls below can change the map and leave the
    // iterator invalid.
    Map().erase(it);
    result = PassNcDestroyOn(hwnd, wParam, lParam);
    // A window object already attached to a newer window keeps it.
    if (wnd->m_hWnd == hwnd || wnd->m_hWnd == nullptr) {
      wnd->m_hWnd = nullptr;
      wnd->m_superProc = nullptr;
      // The application ends with its main window.
      if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == wnd) {
        // Cleared before PostNcDestroy, which may delete the object and would leave m_pMainWnd
        // dangling.
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
      }
      // NOTE: may delete wnd; nothing of it is touched afterwards.
      wnd->PostNcDestroy();
    }
  } else {
    // The object has to outlive its WM_DESTROY handler, since m_hWnd is read after the handler
    // returns.
    result = wnd->WindowProc(message, wParam, lParam);
    // After WM_DESTROY the handle is gone for the object, as DestroyWindow
    // returns; the map keeps it for WM_NCDESTROY.
    if (message == WM_DESTROY && wnd->m_hWnd == hwnd) wnd->m_hWnd = nullptr;
  }
  t_current = saved;
  return result;
}

// Derived parts are already gone here, so messages sent by this DestroyWindow reach CWnd's own
// handlers and not the overrides. A class that needs its OnDestroy must destroy the window
// earlier. The map is searched by object, not by m_hWnd, as an older window may still be mapped
// while it waits for WM_NCDESTROY.
CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // The saved procedures stay until their windows' WM_NCDESTROY.
  std::erase_if(Map(), [this](const auto& entry) { return entry.second == this; });
}

CWnd* CWnd::GetDlgItem(int id) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return nullptr;
  if (CWnd* own = FromHandle(item)) return own;
  // Temporary wrappers: outside the handle map, so they get no messages,
  // and released without destroying their window.
  struct Release {
    void operator()(CWnd* wnd) const {
      // ~CWnd destroys the window its handle names, so the handle is cleared first.
      wnd->m_hWnd = nullptr;
      delete wnd;
    }
  };
  // One wrapper per control, shared by all callers: asking twice for the same control gives the
  // same pointer. The table owns it, so callers must not delete it. Wrappers of vanished controls
  // are freed on a later call that gets this far, so a pointer should not be kept beyond its
  // control.
  static std::unordered_map<HWND, std::unique_ptr<CWnd, Release>> temporaries;
  std::erase_if(temporaries, [](const auto& entry) { return !::IsWindow(entry.first); });
  auto& slot = temporaries[item];
  if (!slot) {
    slot.reset(new CWnd);
    slot->m_hWnd = item;
  }
  return slot.get();
}

// The IsWindow test comes first so that a handle which is no longer a window gives nullptr even
// while the map still holds it. AfxWndProc reads the map directly for that reason.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!::IsWindow(hwnd)) return nullptr;
  auto it = Map().find(hwnd);
  return it == Map().end() ? nullptr : it->second;
}

// Maps the handle but leaves the window's procedure as it is; SubclassWindow is the call that also
// redirects messages.
BOOL CWnd::Attach(HWND hwnd) {
  if (m_hWnd || !::IsWindow(hwnd)) return FALSE;
  m_hWnd = hwnd;
  Map()[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  // With m_hWnd null, the destructor no longer destroys the window, which now belongs to the
  // caller.
  HWND hwnd = std::exchange(m_hWnd, nullptr);
  if (hwnd) Map().erase(hwnd);
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  // Refuses a window that already has an object, as the new mapping would silently cut that object
  // off from its messages.
  if (m_hWnd || !::IsWindow(hwnd) || FromHandle(hwnd)) return FALSE;
  AttachOnCreate(hwnd, this);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  // A missing control yields a null handle, which SubclassWindow turns into FALSE.
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  // m_hWnd is needed here and as the key below, so Detach has to come last.
  if (m_superProc) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
  m_superProc = nullptr;
  SuperProcs().erase(m_hWnd);
  return Detach();
}

// The hook holds a plain pointer to this object, which must still exist when the next window is
// created.
void CWnd::AttachNextCreated() { SetCreateHook(&CWnd::AttachOnCreate, this); }

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return 0;
  // The flag stops a loop: a child's OnChildNotify forwards to the parent, whose ReflectToChild
  // would offer the same message back to the child. With the flag set, ReflectToChild returns
  // false and the parent's own handler runs. The old value is restored, not simply false, so a
  // nested forward does not end the outer one's protection.
  const bool outer = std::exchange(m_forwarding, true);
  const LRESULT result = ::SendMessage(parent, message, wParam, lParam);
  m_forwarding = outer;
  return result;
}

bool CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND from = nullptr;
  switch (message) {
    case WM_NOTIFY:
      from = lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
      break;
    case WM_DRAWITEM:
      from = lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
      break;
    case WM_MEASUREITEM:
      // This message carries a control ID instead of a handle, so the child is looked up by it.
      from = ::GetDlgItem(m_hWnd, static_cast<int>(wParam));
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // A window's own scroll bars send a null handle here, which finds no child and leaves the
      // message to this window's OnHScroll or OnVScroll.
      from = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return false;
  }
  // Only a direct child: a notification passed up from further down (a list
  // view's header) is not its own.
  CWnd* child = FromHandle(from);
  if (!child || child == this || child->m_forwarding || ::GetParent(from) != m_hWnd) return false;
  return child->OnChildNotify(message, wParam, lParam, &result) != FALSE;
}

// Runs as the creation hook, before CreateWindowEx returns, so handlers for creation messages
// already see m_hWnd. The map entry is made before the procedure is swapped, because AfxWndProc
// needs it to find the object. SetWindowLongPtr returns the replaced procedure, which is kept in
// the object for DefWindowProc and by handle for WM_NCDESTROY.
void CWnd::AttachOnCreate(HWND hwnd, void* self) {
  auto* wnd = static_cast<CWnd*>(self);
  wnd->m_hWnd = hwnd;
  Map()[hwnd] = wnd;
  wnd->m_superProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  SuperProcs()[hwnd] = wnd->m_superProc;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Corners become position and size: {10, 20, 110, 70} gives a window at 10, 20 that is 100 wide
  // and 50 high. The ID travels in the menu parameter, as Win32 expects for child windows.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, LPVOID param) {
  if (m_hWnd) return FALSE;
  if (className == nullptr) className = AfxDefaultWndClass();
  SetCreateHook(&CWnd::AttachOnCreate, this);
  HWND hwnd = ::CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId,
                               nullptr, param);
  // Creation can fail before the hook has run; left in place, it would attach this object to the
  // next unrelated window.
  SetCreateHook(nullptr, nullptr);
  if (!hwnd) {
    // The hook may have set the handle before creation failed, and a stale one would make the next
    // CreateEx refuse.
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  // Kept in a local because handling WM_DESTROY can clear m_hWnd, or a handler can attach the
  // object to a new window. The comparison after the call leaves such a new handle alone.
  HWND hwnd = m_hWnd;
  if (!::IsWindow(hwnd)) return FALSE;
  ::DestroyWindow(hwnd);
  if (m_hWnd == hwnd) m_hWnd = nullptr;
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Calling AfxWndProc as the earlier procedure would lead straight back into this object's
  // WindowProc and recurse without end.
  if (m_superProc && m_superProc != &AfxWndProc) return ::CallWindowProc(m_superProc, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the message as it arrived, so changes a handler made to its arguments have no effect. To
// pass other values on, call DefWindowProc directly.
LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }
BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

// True means handled, with result as the answer; false sends WindowProc on to DefWindowProc. Cases
// whose handler returns void leave result at 0, even when the handler called Default. Window
// pointers given to handlers come from FromHandle, so they are null for windows without an object.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (ReflectToChild(message, wParam, lParam, result)) return true;
  const UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_COMMAND:
      return OnCommand(wParam, lParam) != FALSE;
    case WM_NOTIFY:
      return OnNotify(wParam, lParam, &result) != FALSE;
    case WM_CREATE:
      result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      return true;
    case WM_DESTROY: OnDestroy(); return true;
    case WM_CLOSE: OnClose(); return true;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return true;
    case WM_SIZE: OnSize(flags, LOWORD(lParam), HIWORD(lParam)); return true;
    // Positions are signed, unlike the sizes above: a low word of 0xFFFB must read as -5, not
    // 65531.
    case WM_MOVE: OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return true;
    case WM_PAINT: OnPaint(); return true;
    case WM_TIMER: OnTimer(wParam); return true;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, PointFrom(lParam)); return true;
    case WM_LBUTTONUP: OnLButtonUp(flags, PointFrom(lParam)); return true;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, PointFrom(lParam)); return true;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, PointFrom(lParam)); return true;
    case WM_RBUTTONUP: OnRButtonUp(flags, PointFrom(lParam)); return true;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, PointFrom(lParam)); return true;
    case WM_MOUSEMOVE: OnMouseMove(flags, PointFrom(lParam)); return true;
    case WM_MOUSELEAVE: OnMouseLeave(); return true;
    case WM_MOUSEWHEEL:
      result = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointFrom(lParam));
      return true;
    case WM_SETCURSOR:
      result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return true;
    // For key messages wParam is the key code, so the local named flags holds the key here.
    case WM_KEYDOWN: OnKeyDown(flags, LOWORD(lParam), HIWORD(lParam)); return true;
    case WM_KEYUP: OnKeyUp(flags, LOWORD(lParam), HIWORD(lParam)); return true;
    case WM_CHAR: OnChar(flags, LOWORD(lParam), HIWORD(lParam)); return true;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return true;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return true;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return true;
    case WM_ENABLE: OnEnable(static_cast<BOOL>(wParam)); return true;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
      return true;
    case WM_ERASEBKGND:
      result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The seven message numbers are consecutive, so the difference is the CTLCOLOR_ constant:
      // WM_CTLCOLOREDIT gives 1, CTLCOLOR_EDIT.
      result = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                    FromHandle(reinterpret_cast<HWND>(lParam)),
                                                    message - WM_CTLCOLORMSGBOX));
      return true;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // Null for the window's own bars and for a sender whose object is not a CScrollBar, so
      // handlers must accept a null bar.
      auto* bar = dynamic_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam)));
      if (message == WM_HSCROLL) OnHScroll(LOWORD(wParam), HIWORD(wParam), bar);
      else OnVScroll(LOWORD(wParam), HIWORD(wParam), bar);
      return true;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      result = TRUE;
      if (message == WM_DRAWITEM) OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      else OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return true;
    }
    default:
      return false;
  }
}

// The base handlers ignore their arguments and run Default. An override that calls its base
// therefore gets default handling of the original message, whatever values it passes.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter is the same value as HWND_TOP, so the window is raised unless flags
  // contains SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

HDWP CWnd::DeferWindowPos(HDWP batch, const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) const {
  // Use the returned batch for the next call, as it may differ from the one passed in.
  return ::DeferWindowPos(batch, m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::GetWindowText(CString& text) const {
  // The length excludes the terminator but the count passed below includes it: "Save" gives 4 and
  // 5. ReleaseBuffer then fits the string to the text actually copied.
  const int length = ::GetWindowTextLength(m_hWnd);
  TCHAR* buffer = text.GetBufferSetLength(length);
  ::GetWindowText(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer();
}

void CWnd::ScreenToClient(LPRECT rect) const {
  // The client area's origin in screen coordinates is the offset between the two systems. With the
  // origin at 100, 50, a left edge of 130 becomes 30; both corners shift alike, so the size is
  // kept.
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  ::OffsetRect(rect, -origin.x, -origin.y);
}

void CWnd::ClientToScreen(LPRECT rect) const {
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  ::OffsetRect(rect, origin.x, origin.y);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Removal comes first, so a bit named in both remove and add ends up set. Style 6 with remove 2
  // and add 1 gives 5.
  const DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  // Position, size and order are held still, so this call serves just to apply the given flags,
  // such as SWP_FRAMECHANGED to have the frame recalculated.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}
