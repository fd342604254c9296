/*
 * Moves its own window along one axis of the parent while the left button is held, and tells the
 * parent about it. Pressing records the edge and the grab point, each mouse move runs Track, and
 * releasing runs it once more before SPN_MOVED. Positions are the bar's left or top edge in parent
 * coordinates. Losing the capture ends the drag without SPN_MOVED and leaves the bar where it is.
 */
#include "platform/win32/SplitterControl.h"

#include <algorithm>

#include "platform/win32/ControlInstances.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/WinGdi.h"

LRESULT SplitterControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<SplitterControl>::Proc(hwnd, message, wParam, lParam);
}

LRESULT SplitterControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case SPM_SETRANGE:
      // The cast through LONG keeps the sign of a negative limit.
      m_low = int(LONG(wParam));
      // The upper limit is never below the lower one, as std::clamp in Track requires.
      m_high = std::max(m_low, int(LONG(lParam)));
      return TRUE;
    case SPM_GETPOSITION: return Edge();
    case WM_LBUTTONDOWN:
      if (!::IsWindowEnabled(m_hwnd)) return 0;
      m_dragging = true;
      m_startEdge = Edge();
      m_grab = Vertical() ? point.x : point.y;
      ::SetCapture(m_hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (m_dragging) Track();
      return 0;
    case WM_LBUTTONUP:
      if (!m_dragging) return 0;
      // Takes the place of release into account even when no move came before it; it must run
      // before m_dragging is cleared.
      Track();
      m_dragging = false;
      if (::GetCapture() == m_hwnd) ::ReleaseCapture();
      // A click that leaves the bar where it was sends no SPN_MOVED.
      if (Edge() != m_startEdge) Notify(SPN_MOVED, Edge());
      return 0;
    case WM_CAPTURECHANGED: m_dragging = false; return 0;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, Vertical() ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hwnd, &ps);
      RECT client{};
      ::GetClientRect(m_hwnd, &client);
      HBRUSH face = ::CreateSolidBrush(ControlTheme::kFace);
      ::FillRect(dc, &client, face);
      ::DeleteObject(face);
      ::EndPaint(m_hwnd, &ps);
      return 0;
    }
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

RECT SplitterControl::InParent() const {
  RECT rect{};
  ::GetWindowRect(m_hwnd, &rect);
  POINT corner{rect.left, rect.top};
  if (HWND parent = ::GetParent(m_hwnd)) ::ScreenToClient(parent, &corner);
  return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
}

int SplitterControl::Edge() const {
  const RECT rect = InParent();
  return Vertical() ? rect.left : rect.top;
}

void SplitterControl::Track() {
  // The cursor, not the message's point: the bar moves under the pointer,
  // so client points of queued moves are relative to where it was.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (HWND parent = ::GetParent(m_hwnd)) ::ScreenToClient(parent, &cursor);
  const RECT rect = InParent();
  const int pointer = Vertical() ? cursor.x : cursor.y;
  // With a grab of 3 and the pointer at 203 the edge goes to 200, or to the nearer limit if that
  // lies outside the range.
  const int edge = std::clamp(pointer - m_grab, m_low, m_high);
  if (edge == Edge()) return;
  if (Vertical()) ::MoveWindow(m_hwnd, edge, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  else ::MoveWindow(m_hwnd, rect.left, edge, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  Notify(SPN_TRACKING, edge);
}

void SplitterControl::Notify(UINT code, int position) {
  NMSPLITTER splitter{};
  splitter.position = position;
  // Counted from the start of the drag, not from the last notification: from 200 by way of 220 to
  // 230 the delta is 30.
  splitter.delta = position - m_startEdge;
  SendNotify(m_hwnd, &splitter.hdr, code);
}
