/*
 * Runs a row of column headings that can be resized by their dividers and clicked like buttons.
 * Proc passes messages to the window's instance, and Handle dispatches them. A mouse press starts
 * either a divider drag, kept in m_tracking, or a button press, kept in m_pressed; -1 means none.
 * Moves and the release act on that state. The parent hears of each stage through Notify and can
 * refuse some of them by answering nonzero. Layout is not stored: it follows from the order and
 * widths in m_items.
 */
#include "platform/win32/HeaderControl.h"

#include <algorithm>

#include "platform/win32/ControlInstances.h"
#include "platform/win32/ViewControlColors.h"
#include "platform/win32/WinGdi.h"

namespace {

constexpr int kDividerGrip = 4;

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Cuts the text to fit and always terminates it: a size of 4 takes three characters and the null.
void CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t count = std::min<std::size_t>(text.size(), std::size_t(size - 1));
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
}

}  // namespace

LRESULT HeaderControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<HeaderControl>::Proc(hwnd, message, wParam, lParam);
}

LRESULT HeaderControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case HDM_GETITEMCOUNT: return LRESULT(m_items.size());
    case HDM_INSERTITEMW:
      return lParam ? Insert(int(wParam), *reinterpret_cast<const HDITEMW*>(lParam)) : -1;
    case HDM_DELETEITEM:
      // The comparison is unsigned, so a negative index arrives as a huge value and is refused
      // too.
      if (wParam >= m_items.size()) return FALSE;
      m_items.erase(m_items.begin() + std::ptrdiff_t(wParam));
      ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return TRUE;
    case HDM_GETITEMW: return lParam && Get(int(wParam), *reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW: return lParam && Set(int(wParam), *reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_GETITEMRECT:
      if (!lParam || wParam >= m_items.size()) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(int(wParam));
      return TRUE;
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitTest(info->pt, info->flags);
      return info->iItem;
    }
    case WM_SETFONT:
      m_font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLButtonDown(PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(PointOf(lParam)); return 0;
    case WM_CAPTURECHANGED:
      // Covers a drag cut short when the capture is lost. After a normal release m_tracking is
      // already -1, so the parent is not told twice.
      if (m_tracking >= 0) Notify(HDN_ENDTRACKW, m_tracking);
      m_tracking = -1;
      m_pressed = -1;
      ::InvalidateRect(m_hwnd, nullptr, FALSE);
      return 0;
    case WM_SETCURSOR: {
      // This message carries no client position, so the cursor is looked up and converted for the
      // hit test.
      POINT point{};
      ::GetCursorPos(&point);
      ::ScreenToClient(m_hwnd, &point);
      UINT flags = 0;
      HitTest(point, flags);
      // During a drag the resize cursor stays even when the pointer has left the divider.
      if (m_tracking >= 0 || (flags & HHT_ONDIVIDER)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return ::DefWindowProc(m_hwnd, message, wParam, lParam);
    }
    // Paint fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: Paint(); return 0;
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

int HeaderControl::Insert(int index, const HDITEMW& item) {
  Item made;
  // An index past the end appends, and a negative one inserts at the front.
  const int at = std::clamp(index, 0, int(m_items.size()));
  m_items.insert(m_items.begin() + at, made);
  Set(at, item);
  return at;
}

bool HeaderControl::Get(int index, HDITEMW& item) const {
  if (index < 0 || index >= int(m_items.size())) return false;
  const Item& found = m_items[std::size_t(index)];
  if (item.mask & HDI_WIDTH) item.cxy = found.width;
  if (item.mask & HDI_TEXT) CopyOut(found.text, item.pszText, item.cchTextMax);
  if (item.mask & HDI_FORMAT) item.fmt = found.format;
  if (item.mask & HDI_LPARAM) item.lParam = found.data;
  if (item.mask & HDI_IMAGE) item.iImage = found.image;
  if (item.mask & HDI_ORDER) item.iOrder = index;
  return true;
}

bool HeaderControl::Set(int index, const HDITEMW& item) {
  if (index < 0 || index >= int(m_items.size())) return false;
  Item& found = m_items[std::size_t(index)];
  if (item.mask & HDI_WIDTH) found.width = std::max(0, item.cxy);
  // A null text pointer clears the heading; building a string from it would be undefined.
  if (item.mask & HDI_TEXT) found.text = item.pszText ? item.pszText : u"";
  if (item.mask & HDI_FORMAT) found.format = item.fmt;
  if (item.mask & HDI_LPARAM) found.data = item.lParam;
  if (item.mask & HDI_IMAGE) found.image = item.iImage;
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

RECT HeaderControl::ItemRect(int index) const {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  int left = 0;
  // Widths of 50 and 80 put item 1 at 50 to 130. The index must be valid, which callers ensure.
  for (int i = 0; i < index; ++i) left += m_items[std::size_t(i)].width;
  return RECT{left, 0, left + m_items[std::size_t(index)].width, client.bottom};
}

int HeaderControl::HitTest(POINT point, UINT& flags) const {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  flags = HHT_NOWHERE;
  if (point.y < 0 || point.y >= client.bottom) return -1;
  int left = 0;
  for (int i = 0; i < int(m_items.size()); ++i) {
    const int right = left + m_items[std::size_t(i)].width;
    // The grip of a divider reaches a little into the next heading.
    if (point.x >= right - kDividerGrip && point.x < right + kDividerGrip) {
      const bool nextStartsHere = i + 1 < int(m_items.size()) && point.x >= right;
      // For a divider at x 100 with a heading after it, 96 to 101 grabs the divider and 102
      // belongs to the next heading. With none after it the grip runs to 103. A last heading of
      // width 0 has its divider at 100 too and is reached at 102 and 103, so it can be dragged
      // open again.
      if (!nextStartsHere || point.x < right + kDividerGrip / 2) {
        flags = HHT_ONDIVIDER;
        return i;
      }
    }
    if (point.x >= left && point.x < right) {
      flags = HHT_ONHEADER;
      return i;
    }
    left = right;
  }
  if (point.x >= left) flags = HHT_TORIGHT;
  return -1;
}

LRESULT HeaderControl::Notify(UINT code, int index, HDITEMW* item) {
  NMHEADERW header{};
  header.iItem = index;
  header.iButton = 0;
  header.pitem = item;
  return SendNotify(m_hwnd, &header.hdr, code);
}

bool HeaderControl::Resize(int index, int width) {
  HDITEMW change{};
  change.mask = HDI_WIDTH;
  change.cxy = std::max(0, width);
  // The parent may refuse the change, or alter the width through the pointer, which is why
  // change.cxy is read back below.
  if (Notify(HDN_ITEMCHANGINGW, index, &change)) return false;
  // The parent's handler may have deleted headings, so the index is checked again before it is
  // used.
  if (!::IsWindow(m_hwnd) || index >= int(m_items.size())) return false;
  m_items[std::size_t(index)].width = change.cxy;
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  Notify(HDN_ITEMCHANGEDW, index, &change);
  return true;
}

void HeaderControl::OnLButtonDown(POINT point) {
  UINT flags = 0;
  const int index = HitTest(point, flags);
  if (index < 0) return;
  if (flags & HHT_ONDIVIDER) {
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = m_items[std::size_t(index)].width;
    if (Notify(HDN_BEGINTRACKW, index, &item)) return;
    m_tracking = index;
    m_trackStartX = point.x;
    // Taken from the item after the notification, so a width adjusted by the parent becomes the
    // start of the drag.
    m_trackStartWidth = item.cxy;
  } else if (::GetWindowLong(m_hwnd, GWL_STYLE) & HDS_BUTTONS) {
    m_pressed = index;
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
  } else {
    return;
  }
  ::SetCapture(m_hwnd);
}

void HeaderControl::OnMouseMove(POINT point) {
  if (m_tracking < 0 || m_tracking >= int(m_items.size())) return;
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  // The width is worked out from the start of the drag, not from the last move, so errors do not
  // add up: start x 100, width 80 and pointer at 130 give 110.
  item.cxy = std::max(0, m_trackStartWidth + int(point.x) - m_trackStartX);
  if (Notify(HDN_TRACKW, m_tracking, &item)) return;
  Resize(m_tracking, item.cxy);
}

void HeaderControl::OnLButtonUp(POINT point) {
  // The state is copied and cleared before the capture is released, because the release sends
  // WM_CAPTURECHANGED, and that case would report the end of the drag a second time.
  const int pressed = m_pressed;
  const int tracking = m_tracking;
  m_pressed = -1;
  m_tracking = -1;
  if (::GetCapture() == m_hwnd) ::ReleaseCapture();
  if (tracking >= 0) {
    Notify(HDN_ENDTRACKW, tracking);
    return;
  }
  if (pressed < 0) return;
  ::InvalidateRect(m_hwnd, nullptr, FALSE);
  UINT flags = 0;
  // A click counts only if the button is released on the heading where it was pressed, and off the
  // dividers.
  if (HitTest(point, flags) == pressed && (flags & HHT_ONHEADER)) Notify(HDN_ITEMCLICKW, pressed);
}

void HeaderControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hwnd, &ps);
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  HBRUSH face = ::CreateSolidBrush(ControlTheme::kFace);
  ::FillRect(dc, &client, face);
  HPEN shadow = ::CreatePen(PS_SOLID, 1, ControlTheme::kShadow);
  // The previous objects are kept so that they can be selected back before the pen is deleted.
  HGDIOBJ oldPen = ::SelectObject(dc, shadow);
  HGDIOBJ oldFont = ::SelectObject(dc, m_font ? HGDIOBJ(m_font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ControlTheme::kText);
  for (int i = 0; i < int(m_items.size()); ++i) {
    const Item& item = m_items[std::size_t(i)];
    RECT cell = ItemRect(i);
    if (item.format & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT draw{ODT_HEADER, UINT(::GetDlgCtrlID(m_hwnd)), UINT(i), ODA_DRAWENTIRE,
                          i == m_pressed ? ODS_SELECTED : 0u, m_hwnd, dc, cell, ULONG_PTR(item.data)};
      // The parent draws the entire cell, so the pressed background, divider line and text are
      // skipped.
      SendToParent(m_hwnd, WM_DRAWITEM, WPARAM(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    if (i == m_pressed) {
      HBRUSH down = ::CreateSolidBrush(view_colors::kGridLine);
      ::FillRect(dc, &cell, down);
      ::DeleteObject(down);
    }
    ::MoveToEx(dc, cell.right - 1, cell.top + 3, nullptr);
    ::LineTo(dc, cell.right - 1, cell.bottom - 3);
    RECT text{cell.left + ControlTheme::kHeaderTextMargin, cell.top, cell.right - ControlTheme::kHeaderTextMargin,
              cell.bottom};
    UINT align = DT_LEFT;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    ::DrawTextW(dc, item.text.c_str(), int(item.text.size()), &text,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  ::MoveToEx(dc, client.left, client.bottom - 1, nullptr);
  ::LineTo(dc, client.right, client.bottom - 1);
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(shadow);
  ::DeleteObject(face);
  ::EndPaint(m_hwnd, &ps);
}
