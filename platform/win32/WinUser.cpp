// The USER32-style calls over the window table, the queue and the display.

#include "platform/win32/WinUser.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Display.h"
#include "platform/win32/EventLoop.h"
#include "platform/win32/ForeignWindows.h"
#include "platform/win32/InputRouter.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/PictureCursor.h"
#include "platform/win32/TimerQueue.h"
#include "platform/win32/WindowHooks.h"
#include "platform/win32/WindowManager.h"

namespace {

// The pending hook and its context belong to one thread, so a window created on another thread
// cannot pick them up.
thread_local CreateHook t_createHook = nullptr;
thread_local void* t_createContext = nullptr;

WindowManager& Wm() { return WindowManager::Instance(); }
Window* Get(HWND hwnd) { return Wm().Get(hwnd); }

// Copies at most maxCount - 1 units and always ends them with a NUL: "abcdef" with maxCount 4
// gives "abc" and returns 3. A null buffer or a count of 0 or less writes nothing and returns 0.
int CopyText(const std::u16string& text, LPTSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  const int count = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

LRESULT DefaultSetCursor(Window* w, WPARAM wParam, LPARAM lParam) {
  // The parent is asked first and can settle the cursor by returning nonzero. The question climbs
  // to the top-level window before any default choice is made on the way back.
  if (w->parent && Wm().Call(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // Only the window under the mouse picks the cursor, from its class.
  if (reinterpret_cast<HWND>(wParam) == w->handle) {
    SetCursor(w->classCursor ? w->classCursor : LoadCursor(nullptr, IDC_ARROW));
  }
  return FALSE;
}

// Tells a window about a new position or size after its fields have been updated, since both
// messages are built from the window's current state.
void NotifyMoved(Window* w, bool moved, bool sized) {
  if (sized) {
    // Minimised is tested before maximised because a window can have both flags set, and it then
    // reports SIZE_MINIMIZED.
    const WPARAM kind = w->iconic ? SIZE_MINIMIZED : w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    Wm().Call(w, WM_SIZE, kind,
              MAKELPARAM(static_cast<WORD>(w->ClientWidth()), static_cast<WORD>(w->ClientHeight())));
  }
  // The WM_SIZE handler may have destroyed the window, so WM_MOVE is sent only while the handle is
  // still known.
  if (moved && IsWindow(w->handle)) {
    // Coordinates are cut to 16 bits: a left edge of -5 travels as 0xFFFB, and the receiver has to
    // read it back as a signed short.
    Wm().Call(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left), static_cast<WORD>(w->rect.top)));
  }
}

// A top-level window holds its pixels only while it is shown; showing it
// again paints it afresh.
void FitSurface(Window* w) {
  // Windows without a surface draw into that of their top-level window, as GetDC and BeginPaint
  // do, so there is nothing to fit.
  if (!w->surface) return;
  if (!w->visible) {
    w->surface->Release();
  } else if (w->surface->Width() != w->Width() || w->surface->Height() != w->Height()) {
    w->surface->Resize(w->Width(), w->Height());
  }
}

// Keeps the visible flag, the WS_VISIBLE style bit, the surface and the focus in step. ShowWindow
// and a change of GWL_STYLE both come through here, and a call that changes nothing returns at
// once.
void SetVisible(Window* w, bool visible) {
  if (w->visible == visible) return;
  // This must come before the flag changes: the parent's area needs repainting only if the window
  // was on show until now, and IsShown could no longer tell afterwards.
  if (!visible && w->parent && Wm().IsShown(w)) Wm().InvalidateUncovered(w->parent, w->rect);
  w->visible = visible;
  // Uses the new flag: a hidden top-level window gives up its pixels here, and a shown one gets a
  // surface of its present size before it is invalidated.
  FitSurface(w);
  if (visible) {
    w->style |= WS_VISIBLE;
    Wm().Invalidate(w, nullptr, true);
  } else {
    w->style &= ~WS_VISIBLE;
    // A hidden window must not keep the keyboard, and neither may a descendant that disappears
    // with it.
    if (Window* focus = Get(Wm().Focus()); focus && (focus == w || IsChild(w->handle, focus->handle))) {
      Wm().SetFocus(nullptr);
    }
  }
  if (!w->parent) Display::Instance().WindowChanged(w);
}

// A maximised top-level window covers the work area; restored, it gets its
// rectangle back.
void Zoom(Window* w) {
  // The caller has already set zoomed to the new state, so true means the window is being
  // maximised now and rect still holds its restored rectangle. Calling this again for a window
  // that is already maximised would overwrite normalRect with the work area; ShowWindow calls it
  // only on a change.
  if (w->zoomed) w->normalRect = w->rect;
  const RECT next = w->zoomed ? Display::Instance().WorkArea() : w->normalRect;
  w->rect = next;
  FitSurface(w);
  Wm().Invalidate(w, nullptr, true);
  Display::Instance().WindowChanged(w);
}

}  // namespace

// Changes the room kept for scroll bars, which alters the client area while the window's rectangle
// stays as it is. The window therefore gets WM_SIZE without WM_MOVE. The early return for equal
// values also ends the recursion when a WM_SIZE handler sets the same space again.
void SetScrollBarSpace(HWND hwnd, int right, int bottom) {
  Window* w = Get(hwnd);
  if (!w || (w->scrollBarSpace.cx == right && w->scrollBarSpace.cy == bottom)) return;
  w->scrollBarSpace = SIZE{right, bottom};
  NotifyMoved(w, false, true);
}

void SetWindowModal(HWND hwnd, bool modal) {
  Window* w = Get(hwnd);
  // Only top-level windows can be modal; a child is ignored, as is a call that changes nothing.
  if (!w || w->parent || w->modal == modal) return;
  w->modal = modal;
  Display::Instance().ModalChanged(w);
}

// A null class is refused before it is dereferenced.
BOOL RegisterClass(const WNDCLASS* wndClass) { return wndClass && Wm().RegisterClass(*wndClass); }

BOOL UnregisterClass(LPCTSTR className, HINSTANCE) {
  return className && !IS_INTRESOURCE(className) && Wm().UnregisterClass(className);
}

// Fills in the stored style, procedure, icon, cursor and background and leaves the remaining
// fields zero or null. The returned class name is the caller's own pointer, so it lasts only as
// long as the caller's text.
BOOL GetClassInfo(HINSTANCE, LPCTSTR className, WNDCLASS* wndClass) {
  if (!className || IS_INTRESOURCE(className) || !wndClass) return FALSE;
  const auto* found = Wm().FindClass(className);
  if (!found) return FALSE;
  *wndClass = WNDCLASS{found->style, found->proc, 0, 0, nullptr, found->icon, found->cursor, found->background, nullptr,
                       className};
  return TRUE;
}

int GetClassName(HWND hwnd, LPTSTR buffer, int maxCount) {
  // Windows of other programs are looked up first, because they have no entry in this program's
  // window table.
  if (const ForeignWindow* other = FindForeignWindow(hwnd)) return CopyText(other->className, buffer, maxCount);
  Window* w = Get(hwnd);
  return w ? CopyText(w->className, buffer, maxCount) : 0;
}

// Creates the window, runs a pending hook, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE
// in that order before showing it. Any of these handlers may destroy the window, so the handle is
// kept apart from the pointer and tested again after each stage; a null result means no window is
// left.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  const auto* wndClass = Wm().FindClass(className);
  if (!wndClass) return nullptr;
  // A child needs a living parent; windows without WS_CHILD are not checked for one.
  if ((style & WS_CHILD) && !Get(parent)) return nullptr;
  // A default x replaces y as well, and a default width replaces the height, so a y or height
  // passed along with a default is ignored.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  // CREATESTRUCT lists height before width and y before x, the reverse of this function's
  // parameters.
  CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  Window* w = Wm().Create(cs, *wndClass);
  const HWND hwnd = w->handle;
  // The hook is taken out before it runs, so it serves one window: windows that the hook itself or
  // later messages create do not trigger it again. It sees the handle before WM_NCCREATE is sent.
  if (CreateHook hook = std::exchange(t_createHook, nullptr)) hook(hwnd, std::exchange(t_createContext, nullptr));
  // A zero answer to WM_NCCREATE cancels the creation, whereas WM_CREATE cancels it with -1.
  if (!Wm().Call(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !IsWindow(hwnd)) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (Wm().Call(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(hwnd)) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  NotifyMoved(w, true, true);
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

// Sets the hook for the next window this thread creates, replacing one that is still waiting. The
// context pointer is only passed on, so it must stay valid until then.
void SetCreateHook(CreateHook hook, void* context) {
  t_createHook = hook;
  t_createContext = context;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Wm().Destroy(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) != nullptr; }

// Default handling for messages that a window procedure passes on. Text and icons are stored in
// the window itself, so a procedure that swallows WM_SETTEXT or WM_GETTEXT changes what
// SetWindowText and GetWindowText do.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      // A null text counts as an empty one. The characters are copied, so the caller may free its
      // text afterwards.
      w->text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : u"";
      if (!w->parent) Display::Instance().WindowChanged(w);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(w->text, reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
      // Returns the icon that was set before. ICON_BIG selects slot 1 and any other wParam slot 0.
      return reinterpret_cast<LRESULT>(std::exchange(w->icons[wParam == ICON_BIG], reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(w->icons[wParam == ICON_BIG]);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the window even though nothing is drawn; without it the update area
      // would stay and the window would keep needing a paint.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Zero means the background was not erased, and BeginPaint reports that to the painter as
      // fErase.
      return 0;
    case WM_SETCURSOR:
      return DefaultSetCursor(w, wParam, lParam);
    case WM_MOUSEWHEEL:
      // Unhandled wheel turns go up to the parent.
      return w->parent ? Wm().Call(w->parent, message, wParam, lParam) : 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Returns whether the window was visible before, not whether the call worked. Minimising counts as
// showing: the window stays visible with iconic set, and only SW_HIDE hides it.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  const BOOL wasVisible = w->visible;
  const bool show = command != SW_HIDE;
  if (show != w->visible) {
    // Sent while the window still has its old state, and only when visibility really changes. The
    // handler may destroy the window, hence the test that follows.
    Wm().Call(w, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(hwnd)) return wasVisible;
  }
  const bool wasIconic = w->iconic;
  const bool wasZoomed = w->zoomed;
  if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
    w->iconic = true;
  } else if (command == SW_MAXIMIZE) {
    w->iconic = false;
    w->zoomed = true;
  } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
    w->iconic = false;
    w->zoomed = false;
  }
  // The rectangle changes before the window is shown, so that SetVisible sizes the surface for the
  // maximised or restored rectangle.
  if (!w->parent && w->zoomed != wasZoomed) Zoom(w);
  SetVisible(w, show);
  if (w->iconic != wasIconic || w->zoomed != wasZoomed) {
    if (!w->parent) Display::Instance().WindowChanged(w);
    NotifyMoved(w, false, true);
  }
  // Children are never activated here, and neither are windows shown by the commands that leave
  // the active window alone.
  const bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE && !w->parent;
  if (activate && IsWindow(hwnd)) Wm().Activate(w);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && Wm().IsShown(w);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->iconic;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->zoomed;
}

// Returns whether the window was disabled before, so a caller can put the old state back.
// WM_ENABLE goes out only on a change, after the flag and style are updated.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  const BOOL wasDisabled = !w->enabled;
  if (w->enabled != static_cast<bool>(enable)) {
    w->enabled = enable;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      // A disabled window gives up the focus and the mouse capture. Only the window itself is
      // tested; a child that holds either keeps it.
      if (Wm().Focus() == hwnd) Wm().SetFocus(nullptr);
      if (Wm().Capture() == hwnd) Wm().SetCapture(nullptr);
    }
    Wm().Call(w, WM_ENABLE, enable, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->enabled;
}

BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  Window* w = Get(hwnd);
  return w ? static_cast<BOOL>(Wm().Call(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int maxCount) {
  if (const ForeignWindow* other = FindForeignWindow(hwnd)) return CopyText(other->title, buffer, maxCount);
  Window* w = Get(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // The text comes from the window's procedure, which may write nothing; the caller then still
  // gets an empty, ended string.
  buffer[0] = 0;
  return static_cast<int>(Wm().Call(w, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? static_cast<int>(Wm().Call(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  // Read before the switch overwrites the field. A result of 0 may be a true previous value as
  // well as a missing window or an unknown index.
  const LONG_PTR previous = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      // Setting or clearing WS_VISIBLE through the style shows or hides the window, but without
      // the WM_SHOWWINDOW message that ShowWindow sends.
      SetVisible(w, (w->style & WS_VISIBLE) != 0);
      if (!w->parent) Display::Instance().WindowChanged(w);
      break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default: return 0;
  }
  return previous;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    // A style with its top bit set is negative as a LONG. Passing through DWORD keeps 0x80000000
    // as it is instead of spreading the sign over the upper half of a 64-bit value.
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  }
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Moves, sizes, restacks and shows or hides a window in one call; MoveWindow, BringWindowToTop and
// EndDeferWindowPos all end up here. Fields change first and messages follow, so handlers see the
// final rectangle.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  RECT next = w->rect;
  // Shifts the whole rectangle, so a move alone keeps the size: {10, 10, 110, 60} moved to x 30, y
  // 10 becomes {30, 10, 130, 60}. A width of 80 then sets right to 110.
  if (!(flags & SWP_NOMOVE)) next = RectOffset(next, x - next.left, y - next.top);
  if (!(flags & SWP_NOSIZE)) {
    next.right = next.left + std::max(cx, 0);
    next.bottom = next.top + std::max(cy, 0);
  }
  const bool moved = next.left != w->rect.left || next.top != w->rect.top;
  const bool sized = next.right - next.left != w->Width() || next.bottom - next.top != w->Height();
  const bool redraw = !(flags & SWP_NOREDRAW);
  const bool restack = !(flags & SWP_NOZORDER);
  // Uses the old rectangle, so it must run before rect is replaced; otherwise the parent would not
  // repaint the place the window leaves.
  if ((moved || sized || restack) && redraw && w->parent && Wm().IsShown(w)) Wm().InvalidateUncovered(w->parent, w->rect);
  w->rect = next;
  if (restack) {
    // HWND_TOPMOST only raises the window once, and HWND_NOTOPMOST leaves the order as it is. An
    // insertAfter that is not a known window also changes nothing.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) {
      Wm().Raise(w);
    } else if (insertAfter == HWND_BOTTOM) {
      Wm().Lower(w);
    } else if (insertAfter != HWND_NOTOPMOST) {
      if (Window* above = Get(insertAfter)) Wm().PlaceAfter(w, above);
    }
  }
  if (sized) FitSurface(w);
  if ((moved || sized || restack) && redraw) {
    Wm().Invalidate(w, nullptr, true);
  } else if (sized && w->surface) {
    Wm().Invalidate(w, nullptr, true);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Showing or hiding sends messages that may destroy the window; nothing below may touch it then.
  if (!IsWindow(hwnd)) return TRUE;
  if (!w->parent && (moved || sized)) Display::Instance().WindowChanged(w);
  if (!w->parent && restack) Display::Instance().Restack();
  NotifyMoved(w, moved, sized);
  // Restacking a visible top-level window also activates it, so callers that only want a new order
  // must pass SWP_NOACTIVATE.
  if (IsWindow(hwnd) && !(flags & SWP_NOACTIVATE) && !w->parent && restack && w->visible) Wm().Activate(w);
  return TRUE;
}

// A batch of stored SetWindowPos calls, owned through its pointer from BeginDeferWindowPos until
// EndDeferWindowPos deletes it. Nothing moves before the end call, and the pointer must not be
// used after it.
struct DeferredPositions {
  struct Entry {
    HWND hwnd;
    HWND insertAfter;
    int x, y, cx, cy;
    UINT flags;
  };
  std::vector<Entry> entries;
};

HDWP BeginDeferWindowPos(int count) {
  auto* batch = new DeferredPositions;
  // The count is only a hint for the memory to reserve; a batch may hold more entries, and a
  // negative count is taken as 0.
  batch->entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
  return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!batch) return nullptr;
  // The window is not checked here; a bad handle shows up as a FALSE result from
  // EndDeferWindowPos.
  batch->entries.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  if (!batch) return FALSE;
  BOOL ok = TRUE;
  for (const auto& e : batch->entries) {
    // Entries are applied in the order they were added. One that fails does not stop the others or
    // undo those before it.
    if (!SetWindowPos(e.hwnd, e.insertAfter, e.x, e.y, e.cx, e.cy, e.flags)) ok = FALSE;
  }
  delete batch;
  return ok;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  *rect = Wm().ScreenRect(w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  // ScreenToClient and ClientToScreen subtract and add the same origin, so one reverses the other
  // while the window stays put.
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  const POINT origin = Wm().ScreenOrigin(w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  const POINT origin = Wm().ScreenOrigin(w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  Wm().SetRegion(w, region);
  if (!w->parent) Display::Instance().ShapeChanged(w);
  if (redraw) {
    if (w->parent) {
      // What lies beneath a child may have come into view with the new shape, so the parent's area
      // is repainted; a top-level window repaints itself.
      Wm().InvalidateUncovered(w->parent, w->rect);
    } else {
      Wm().Invalidate(w, nullptr, true);
    }
  }
  return 1;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return Display::Instance().ScreenWidth();
    case SM_CYSCREEN: return Display::Instance().ScreenHeight();
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  if (action != SPI_GETWORKAREA || value == nullptr) return FALSE;
  *static_cast<RECT*>(value) = Display::Instance().WorkArea();
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  // A top-level window has no parent and gives its owner instead, which may be null.
  return w->parent ? w->parent->handle : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  Window* w = Get(hwnd);
  Window* parent = Get(newParent);
  // The new parent may be neither the window itself nor one of its descendants: that would close
  // the parent chain into a loop, and walks such as the one in IsChild would not end.
  if (!w || !w->IsChild() || !parent || parent == w || IsChild(hwnd, newParent)) return nullptr;
  Window* previous = w->parent;
  if (Wm().IsShown(w)) Wm().InvalidateUncovered(previous, w->rect);
  // The sibling list is found through the current parent, so the window must leave it before
  // parent changes. Adding it at the back puts it on top of its new siblings. Its rectangle is
  // kept and now counts from the new parent.
  std::erase(Wm().Siblings(w), w);
  w->parent = parent;
  parent->children.push_back(w);
  if (Wm().IsShown(w)) Wm().InvalidateUncovered(parent, w->rect);
  return previous->handle;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Get(hwnd);
  if (!w || flags != GA_ROOT) return nullptr;
  return WindowManager::Instance().TopLevelOf(w)->handle;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back()->handle;
  if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
  // Sibling lists run from bottom to top. With {A, B, C}, C is the first window, the one next
  // after C is B, and C has no previous one.
  const auto& siblings = Wm().Siblings(w);
  const auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.back()->handle;
    case GW_HWNDLAST: return siblings.front()->handle;
    case GW_HWNDNEXT: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    case GW_HWNDPREV: return it + 1 == siblings.end() ? nullptr : (*(it + 1))->handle;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (hwnd == nullptr) return Wm().TopLevels().empty() ? nullptr : Wm().TopLevels().back()->handle;
  return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = Get(parent);
  Window* w = Get(hwnd);
  if (!p || !w) return FALSE;
  // Starts at the parent, so a window is not its own child; descendants at any depth count.
  for (w = w->parent; w; w = w->parent) {
    if (w == p) return TRUE;
  }
  return FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Get(parent);
  if (!p) return nullptr;
  // Looks at direct children only. When several share an id, the one lowest in the stacking order
  // is found, since the list starts at the bottom.
  for (Window* child : p->children) {
    if (child->id == id) return child->handle;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Searches this program's top-level windows from the top down, then those of other programs. A
// null class or title matches anything. A class name not registered here skips the program's own
// windows, but another program's window can still match it.
HWND FindWindow(LPCTSTR className, LPCTSTR windowName) {
  const WindowManager::WindowClass* wanted = nullptr;
  if (className && !IS_INTRESOURCE(className)) wanted = Wm().FindClass(className);
  const auto& tops = Wm().TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend() && (wanted || !className); ++it) {
    Window* w = *it;
    // Compares the class records rather than the names, so FindClass alone decides when two names
    // are the same class.
    if (wanted && Wm().FindClass(w->className) != wanted) continue;
    if (windowName && w->text != windowName) continue;
    return w->handle;
  }
  // Other programs' windows, by title and class name.
  for (HWND other : EnumerateForeignWindows()) {
    const ForeignWindow* found = FindForeignWindow(other);
    if (className && !IS_INTRESOURCE(className) && found->className != className) continue;
    if (windowName && found->title != windowName) continue;
    return other;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
  // The handles are copied first because a callback may create, destroy or restack windows, which
  // would upset a walk over the live list. Windows destroyed in the meantime are skipped.
  std::vector<HWND> handles;
  const auto& tops = Wm().TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) handles.push_back((*it)->handle);
  for (HWND h : handles) {
    if (IsWindow(h) && !callback(h, param)) return FALSE;
  }
  // Then the other programs' top-level windows.
  for (HWND other : EnumerateForeignWindows()) {
    if (!callback(other, param)) return FALSE;
  }
  return TRUE;
}

HWND WindowFromPoint(POINT screenPoint) {
  Window* w = Wm().HitTest(screenPoint);
  return w ? w->handle : nullptr;
}

HWND SetFocus(HWND hwnd) {
  Window* w = Get(hwnd);
  // A null handle clears the focus, but an unknown or disabled window is refused and leaves it
  // unchanged.
  if (hwnd && (!w || !w->enabled)) return nullptr;
  // Activation comes before the focus is set, so the window named here has the last word over any
  // focus change that activation causes.
  if (w) Wm().Activate(w);
  return Wm().SetFocus(w);
}

HWND GetFocus() { return IsWindow(Wm().Focus()) ? Wm().Focus() : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? Wm().Activate(w) : nullptr;
}

HWND GetActiveWindow() { return IsWindow(Wm().Active()) ? Wm().Active() : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
  // Another program's window (a running copy of this one, say).
  if (FindForeignWindow(hwnd)) return ActivateForeignWindow(hwnd);
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Window* top = Wm().TopLevelOf(w);
  // A window that is already active is still raised and announced to the display, so the call can
  // bring it out from behind others.
  if (Wm().Active() == top->handle) {
    Wm().Raise(top);
    Display::Instance().WindowActivated(top);
  }
  Wm().Activate(w);
  return TRUE;
}

BOOL FlashWindow(HWND hwnd, BOOL) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Window* top = Wm().TopLevelOf(w);
  // The count is kept on the top-level window, so requests made through any of its children add
  // up, and GetFlashRequestCount gives the same number for all of them.
  ++top->flashRequests;
  Display::Instance().FlashWindow(top);
  return TRUE;
}

UINT GetFlashRequestCount(HWND hwnd) {
  Window* w = Get(hwnd);
  return w ? Wm().TopLevelOf(w)->flashRequests : 0;
}

HWND SetCapture(HWND hwnd) {
  Window* w = Get(hwnd);
  // An unknown handle leaves the present capture alone; ReleaseCapture is the way to clear it.
  return w ? Wm().SetCapture(w) : nullptr;
}

BOOL ReleaseCapture() {
  Wm().SetCapture(nullptr);
  return TRUE;
}

HWND GetCapture() { return IsWindow(Wm().Capture()) ? Wm().Capture() : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  // Leave tracking is the one kind supported. To cancel it, TME_CANCEL must be given together with
  // TME_LEAVE.
  if (!track || !(track->dwFlags & TME_LEAVE)) return FALSE;
  if (track->dwFlags & TME_CANCEL) {
    InputRouter::Instance().CancelLeave(track->hwndTrack);
    return TRUE;
  }
  return InputRouter::Instance().TrackLeave(track->hwndTrack);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  // A module's cursors are pictures; a standard cursor's handle is its id.
  if (instance != nullptr) return LoadPictureCursor(instance, name);
  if (!IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<HCURSOR>(const_cast<TCHAR*>(name));
}

HCURSOR SetCursor(HCURSOR cursor) { return InputRouter::Instance().SetCursor(cursor); }
HCURSOR GetCursor() { return InputRouter::Instance().Cursor(); }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = InputRouter::Instance().CursorPos();
  return TRUE;
}

SHORT GetKeyState(int virtualKey) {
  // 0x8000 is the sign bit of a SHORT, so a pressed key can be tested as a negative value. The low
  // bit is never set.
  return InputRouter::Instance().IsDown(static_cast<UINT>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
  return InputRouter::Instance().IsDownNow(static_cast<UINT>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Wm().Send(Get(hwnd), message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // NOTE: may run on any thread; the window is looked up on delivery.
  MessageQueue::Instance().Post(MSG{hwnd, message, wParam, lParam, timeGetTime(), {}});
  return TRUE;
}

void PostQuitMessage(int exitCode) { EventLoop::Instance().Quit(exitCode); }

// Waits for a message and removes it from the queue. It returns FALSE for WM_QUIT, which ends the
// usual message loop; msg must not be null.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  EventLoop::Instance().Next(*msg, hwnd, filterMin, filterMax, true, true);
  return msg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  // The last argument makes this return at once when nothing is waiting, where GetMessage would
  // block.
  return EventLoop::Instance().Next(*msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false);
}

BOOL TranslateMessage(const MSG* msg) {
  // Printable text comes as text input; the control keys make their own.
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  char16_t ch = 0;
  switch (msg->wParam) {
    case VK_RETURN: ch = u'\r'; break;
    case VK_BACK: ch = u'\b'; break;
    case VK_TAB: ch = u'\t'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default: return FALSE;
  }
  // The character keeps the key press's window, lParam, time and position.
  MessageQueue::Instance().PostNext(MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt});
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) { return msg ? EventLoop::Instance().Dispatch(*msg) : 0; }

BOOL WaitMessage() {
  MSG msg;
  // The message is looked at but not removed, so the next GetMessage or PeekMessage still finds
  // it.
  EventLoop::Instance().Next(msg, nullptr, 0, 0, false, true);
  return TRUE;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  // A null window is allowed for a timer that belongs to no window; a handle that is not a living
  // window is refused with 0.
  if (hwnd && !IsWindow(hwnd)) return 0;
  return TimerQueue::Instance().Set(hwnd, id, elapseMs, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return TimerQueue::Instance().Kill(hwnd, id); }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Wm().Invalidate(w, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  Wm().Validate(w, rect);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  // Only reports the area; it stays invalid until ValidateRect or BeginPaint clears it.
  return !RectEmpty(w->update);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  EventLoop::Instance().PaintNow(hwnd);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    Wm().Invalidate(w, rect, (flags & RDW_ERASE) != 0);
    // Children that their parent keeps off are painted again too.
    if (flags & RDW_ALLCHILDREN) {
      RECT area = rect ? *rect : RECT{0, 0, w->Width(), w->Height()};
      if (w->parent) {
        // The area is in the window's own coordinates and must be moved into the parent's: {0, 0,
        // 50, 40} in a child at 20, 30 becomes {20, 30, 70, 70}.
        area = RectOffset(area, w->rect.left, w->rect.top);
        Wm().InvalidateUncovered(w->parent, area);
      } else {
        Wm().InvalidateUncovered(w, area);
      }
    }
  }
  if (flags & RDW_UPDATENOW) EventLoop::Instance().PaintNow(hwnd);
  return TRUE;
}

// Gives a context that draws straight into the top-level window's surface, with its origin at this
// window and clipped to the part in view. That part is added to presentArea in advance, as the
// drawing happens after this returns. Pair it with ReleaseDC.
HDC GetDC(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  Window* top = Wm().TopLevelOf(w);
  const RECT visible = Wm().VisibleRectInTop(w);
  top->presentArea = RectUnion(top->presentArea, visible);
  return CreateSurfaceDC(top->surface.get(), Wm().OffsetInTop(w), Region(visible));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc || !DeleteDC(dc)) return 0;
  // Whatever lies above what was drawn shows again on top.
  Wm().InvalidateDrawnOver(Get(hwnd));
  return 1;
}

// Hands out a context clipped to the invalid part of the window and marks the window valid.
// EndPaint must follow to delete the context.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* w = Get(hwnd);
  if (!w || !paint) return nullptr;
  w->beganPaint = true;
  Window* top = Wm().TopLevelOf(w);
  const POINT origin = Wm().OffsetInTop(w);
  // The update area, the erase flag and rcPaint are all taken before Validate clears them. An
  // update of {5, 5, 25, 15} in a window at 100, 50 becomes {105, 55, 125, 65} on the surface.
  const RECT dirty = RectIntersect(RectOffset(w->update, origin.x, origin.y), Wm().VisibleRectInTop(w));
  const bool erase = w->eraseNeeded;
  paint->rcPaint = w->update;
  Wm().Validate(w, nullptr);
  paint->hdc = CreateSurfaceDC(top->surface.get(), origin, Region(dirty));
  paint->fErase = FALSE;
  // Runs after Validate, so an area that the handler invalidates is kept for the next paint. A
  // zero answer sets fErase, which leaves the background to the painter.
  if (erase) paint->fErase = Wm().Call(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  top->presentArea = RectUnion(top->presentArea, dirty);
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  // Only the context is left to delete; the update area was already cleared by BeginPaint.
  if (paint && paint->hdc) DeleteDC(paint->hdc);
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || RectEmpty(*rect); }

BOOL PtInRect(const RECT* rect, POINT p) {
  // The right and bottom edges lie outside: {0, 0, 10, 10} contains 9, 9 but not 10, 10.
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RectOffset(*rect, dx, dy);
  return TRUE;
}

// Moves each edge outward, so the width grows by twice dx; negative amounts shrink. {10, 10, 20,
// 20} with -2 and 3 becomes {12, 7, 18, 23}.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  // A null rectangle equals nothing, not even another null.
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
