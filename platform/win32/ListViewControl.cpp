/*
 * Runs a report-style list: rows of texts under a child header control that keeps the column
 * widths. Window messages enter through Handle, which changes rows, columns or scroll positions
 * and then lays out and invalidates; Paint draws from that state. Selection and focus go through
 * ApplyStates, which lets the parent refuse each change and tells it of the ones made.
 * Notifications run the parent's code in the middle of an operation, so the selection code
 * remembers rows by serial number and finds their index again afterwards. Scroll positions are in
 * pixels, and m_columns must stay in step with the header's items.
 */
#include "platform/win32/ListViewControl.h"

#include <algorithm>
#include <utility>
#include <numeric>

#include "platform/win32/ControlInstances.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/TolerantSort.h"
#include "platform/win32/ViewControlColors.h"
#include "platform/win32/ViewControlMessages.h"
#include "platform/win32/WinGdi.h"

namespace {

// Space on each side of a cell's text. SetColumnWidth and PaintRow must use the same value, or an
// autosized column would cut its longest text.
constexpr int kCellMargin = 6;
constexpr int kWheelRows = 3;
constexpr int kHeaderPadding = 8;

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Cuts the text to fit and terminates it: six characters into a buffer of 4 copy three and return
// 3. A null buffer or a size below 1 copies nothing.
int CopyOut(const std::u16string& text, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const int count = std::min(int(text.size()), size - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return count;
}

HGDIOBJ FontOr(HFONT font) { return font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT); }

// Measures with the given font or the default one and restores the DC before releasing it. If no
// metrics are available the result is 12, so heights derived from it stay above 0.
int MeasureFontHeight(HWND hwnd, HFONT font) {
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, FontOr(font));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 12;
}


// Folds ASCII letters only; other characters must match exactly. Texts of different length are
// unequal, so prefix searches must cut the text first.
bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
           return lower(x) == lower(y);
         });
}

}  // namespace

LRESULT ListViewControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ControlInstances<ListViewControl>::Proc(hwnd, message, wParam, lParam);
}

// Messages shared with the other view controls are offered to HandleCommonViewMessage first; one
// it answers does not reach the switch. Most cases only unpack parameters, check pointers for null
// and call a method.
LRESULT ListViewControl::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonViewMessage(m_hwnd, message, wParam, view_colors::Resolve(m_bkColor, ControlTheme::kWindow), common))
    return common;
  switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_SETFONT:
      m_font = reinterpret_cast<HFONT>(wParam);
      // Both cached heights depend on the font. They are cleared before Layout, which would
      // otherwise compute the range and the header from the old font.
      m_rowHeight = 0;
      m_fontHeight = 0;
      if (m_header) ::SendMessage(m_header, WM_SETFONT, wParam, lParam);
      Layout();
      if (LOWORD(lParam)) ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: OnButtonDown(message, wParam, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: {
      const POINT point = PointOf(lParam);
      RECT client{};
      ::GetClientRect(m_hwnd, &client);
      RECT content = ContentRect();
      // The scroll strip starts below the header, so its top is taken from the content while its
      // right edge stays that of the client area.
      client.top = content.top;
      // A scroll drag gets the movement first; a move it uses does not change the hot row.
      if (m_scroll.MouseMove(point, client)) {
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
        return 0;
      }
      LVHITTESTINFO info{point, 0, -1, 0, 0};
      const int hot = HitTest(info, false);
      if (hot != m_hot) {
        m_hot = hot;
        // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is asked for again whenever
        // the hot row changes.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hwnd, 0};
        ::TrackMouseEvent(&track);
      }
      return 0;
    }
    case WM_MOUSELEAVE: m_hot = -1; return 0;
    case WM_LBUTTONUP:
      // Capture is released only if this window still holds it, so a capture taken by another
      // window in the meantime is left alone.
      if (m_scroll.MouseUp() && ::GetCapture() == m_hwnd) ::ReleaseCapture();
      return 0;
    // Losing the capture ends a scroll drag as releasing the button does; otherwise later moves
    // would go on scrolling.
    case WM_CAPTURECHANGED: m_scroll.MouseUp(); return 0;
    case WM_MOUSEWHEEL: {
      // Turning the wheel away from the user gives positive notches and a smaller position. One
      // notch with rows of 20 pixels moves the list up by 3 * 20 = 60.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // With shift held the wheel moves the columns.
      if (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT)
        ScrollColumnsTo(m_columnScroll.Position() - notches * kWheelRows * FontHeight());
      else
        ScrollTo(m_scroll.Position() - notches * kWheelRows * RowHeight());
      return 0;
    }
    case SBM_GETSCROLLINFO:
      if (wParam != SB_VERT) return FALSE;
      // Brings the range up to date before it is described.
      Layout();
      return m_scroll.Describe(reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_VSCROLL:
      if (m_scroll.Request(LOWORD(wParam), HIWORD(wParam), RowHeight())) ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return 0;
    case WM_HSCROLL: {
      // A copy works out the new position. If m_columnScroll took the request itself,
      // ScrollColumnsTo would find the position already set and leave the header unmoved.
      ScrollRange next = m_columnScroll;
      if (next.Request(LOWORD(wParam), HIWORD(wParam), FontHeight())) ScrollColumnsTo(next.Position());
      return 0;
    }
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return 0;
    case WM_NOTIFY: return OnHeaderNotify(wParam, lParam);
    case WM_DRAWITEM:
    // The header's owner-draw messages arrive here because the list is its parent; the program
    // that can answer them is one level up.
    case WM_MEASUREITEM: return SendToParent(m_hwnd, message, wParam, lParam);

    case LVM_GETITEMCOUNT: return Count();
    case LVM_INSERTITEMW: return lParam ? InsertItem(*reinterpret_cast<const LVITEMW*>(lParam)) : -1;
    case LVM_SETITEMW: return lParam && SetItem(*reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW: return lParam && GetItem(*reinterpret_cast<LVITEMW*>(lParam));
    case LVM_DELETEITEM: return DeleteItem(int(wParam));
    case LVM_DELETEALLITEMS: return DeleteAll();
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !Valid(int(wParam)) || item->iSubItem < 0) return 0;
      const Row& row = m_rows[wParam];
      const std::size_t sub = std::size_t(item->iSubItem);
      // A sub-item that was never given a text reads as empty, since rows hold only as many texts
      // as were set.
      return CopyOut(sub < row.texts.size() ? row.texts[sub] : std::u16string(), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item) return FALSE;
      // Works on a copy so that the caller's structure is unchanged. The mask is reduced to the
      // text, so stray image or state fields have no effect.
      LVITEMW set = *item;
      set.iItem = int(wParam);
      set.mask = LVIF_TEXT;
      return SetItem(set);
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item) return FALSE;
      if (int(wParam) == -1) {
        // All rows: never one focus or, in single selection, many selected.
        UINT mask = item->stateMask & ~LVIS_FOCUSED;
        if ((Style() & LVS_SINGLESEL) && (item->state & LVIS_SELECTED)) mask &= ~LVIS_SELECTED;
        // Each row gets the same wanted state; ApplyStates limits it to the mask and skips rows
        // that already have it.
        ApplyStates(mask, [&](int) { return item->state; });
        return TRUE;
      }
      return SetItemState(int(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE: return Valid(int(wParam)) ? LRESULT(m_rows[wParam].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM: return GetNextItem(int(wParam), UINT(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    // The mark is kept as a serial and not as an index, so it stays with its row when others are
    // inserted, deleted or sorted.
    case LVM_GETSELECTIONMARK: return SerialIndex(m_markSerial);
    case LVM_SETSELECTIONMARK: {
      const int previous = SerialIndex(m_markSerial);
      m_markSerial = Valid(int(lParam)) ? m_rows[std::size_t(lParam)].serial : 0;
      return previous;
    }
    case LVM_FINDITEMW: return lParam ? FindItem(int(wParam), *reinterpret_cast<const LVFINDINFOW*>(lParam)) : -1;
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // On entry rect->left holds the part code. It is passed by value, so ItemRect can overwrite
      // the rectangle.
      return rect && ItemRect(int(wParam), rect->left, *rect);
    }
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // Here the caller passes the sub-item in top and the part code in left; both are read before
      // the rectangle is filled in.
      return rect && SubItemRect(int(wParam), rect->top, rect->left, *rect);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      return lParam ? HitTest(*reinterpret_cast<LVHITTESTINFO*>(lParam), message == LVM_SUBITEMHITTEST) : -1;
    case LVM_ENSUREVISIBLE: return EnsureVisible(int(wParam), lParam != 0);
    case LVM_SCROLL:
      ScrollColumnsTo(m_columnScroll.Position() + int(wParam));
      ScrollTo(m_scroll.Position() + int(lParam));
      return TRUE;
    // The first row at least partly in view: position 50 with rows of 20 gives row 2, of which ten
    // pixels are scrolled away.
    case LVM_GETTOPINDEX: return RowHeight() > 0 ? m_scroll.Position() / RowHeight() : 0;
    case LVM_GETCOUNTPERPAGE: {
      const RECT content = ContentRect();
      // Counts whole rows only, but at least 1, so that a page key moves the focus even in a very
      // low window.
      return std::max<LRESULT>(1, (content.bottom - content.top) / std::max(1, RowHeight()));
    }
    case LVM_REDRAWITEMS:
      // The range includes both ends; indexes without a row are skipped by InvalidateRow.
      for (int i = int(wParam); i <= int(lParam); ++i) InvalidateRow(i);
      return TRUE;
    case LVM_UPDATE: InvalidateRow(int(wParam)); return TRUE;
    case LVM_SORTITEMS: return Sort(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam));
    case LVM_INSERTCOLUMNW: return lParam ? InsertColumn(int(wParam), *reinterpret_cast<const LVCOLUMNW*>(lParam)) : -1;
    case LVM_SETCOLUMNW: return lParam && SetColumn(int(wParam), *reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNW: return lParam && GetColumn(int(wParam), *reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN: return DeleteColumn(int(wParam));
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(int(wParam));
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(int(wParam), GET_X_LPARAM(lParam));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(m_header);
    case LVM_SETIMAGELIST: {
      // The parameter indexes m_images directly, so anything above the last entry is refused here.
      if (wParam > 2) return 0;
      HIMAGELIST previous = std::exchange(m_images[wParam], reinterpret_cast<HIMAGELIST>(lParam));
      // The small images may set the row height, so it is measured again. The lists themselves are
      // not freed; the previous one goes back to the caller.
      m_rowHeight = 0;
      Layout();
      ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST: return wParam <= 2 ? reinterpret_cast<LRESULT>(m_images[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD previous = m_exStyle;
      // A mask of 0 means all bits. Otherwise only the masked bits change: old style 0x21 with
      // mask 0x20 and value 0 leaves 0x01.
      const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
      m_exStyle = (m_exStyle & ~mask) | (DWORD(lParam) & mask);
      ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return m_exStyle;
    case LVM_SETBKCOLOR: m_bkColor = COLORREF(lParam); ::InvalidateRect(m_hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETBKCOLOR: return view_colors::Resolve(m_bkColor, ControlTheme::kWindow);
    case LVM_SETTEXTCOLOR: m_textColor = COLORREF(lParam); ::InvalidateRect(m_hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return view_colors::Resolve(m_textColor, ControlTheme::kText);
    case LVM_SETTEXTBKCOLOR: m_textBkColor = COLORREF(lParam); ::InvalidateRect(m_hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return m_textBkColor;
    case LVM_GETHOTITEM: return m_hot;
    case LVM_SETHOTITEM: return std::exchange(m_hot, int(wParam));
    case LVM_SETROWHEIGHT: {
      const int previous = RowHeight();
      // 0 or less returns to the measured height; a larger value overrules even the parent's
      // answer to WM_MEASUREITEM.
      m_fixedHeight = std::max(0, int(wParam));
      m_rowHeight = 0;
      Layout();
      ::InvalidateRect(m_hwnd, nullptr, TRUE);
      return previous;
    }
    case LVM_GETROWHEIGHT: return RowHeight();
    default: return ::DefWindowProc(m_hwnd, message, wParam, lParam);
  }
}

// Creates the header as a child; the list's own styles decide whether it shows and whether its
// items act as buttons.
void ListViewControl::OnCreate() {
  DWORD headerStyle = WS_CHILD | HDS_HORZ;
  if (!(Style() & LVS_NOCOLUMNHEADER)) headerStyle |= WS_VISIBLE;
  if (!(Style() & LVS_NOSORTHEADER)) headerStyle |= HDS_BUTTONS;
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  // HeaderHeight answers 0 while m_header is null, so the call to Layout below is what gives the
  // header its real height.
  m_header = ::CreateWindowEx(0, WC_HEADER, u"", headerStyle, 0, 0, client.right, HeaderHeight(), m_hwnd, nullptr,
                              nullptr, nullptr);
  Layout();
}

int ListViewControl::FontHeight() {
  if (m_fontHeight == 0) m_fontHeight = MeasureFontHeight(m_hwnd, m_font);
  return m_fontHeight;
}

int ListViewControl::HeaderHeight() {
  if (!m_header || (Style() & LVS_NOCOLUMNHEADER)) return 0;
  return FontHeight() + kHeaderPadding;
}

// Sets the vertical range from the row count and height. FitColumns comes second because the width
// it reads has m_scroll.Width() taken off, which must be read after the new range is set. To be
// called whenever the rows, a height or the window size change.
void ListViewControl::Layout() {
  const RECT content = ContentRect();
  m_scroll.SetRange(Count() * RowHeight(), content.bottom - content.top);
  FitColumns();
}

// Fits the horizontal range to the header's current widths and moves the header along with it. It
// must follow each change of a column, since no width is cached here.
void ListViewControl::FitColumns() {
  const RECT content = ContentRect();
  m_columnScroll.SetRange(TotalWidth(), content.right - content.left);
  const int left = m_columnScroll.Position();
  // The header is shifted left by the scroll position and widened by as much, so its right edge
  // stays put: scrolled by 30 in a 200 pixel window it lies at -30 with a width of 230. It also
  // spans the vertical scroll strip.
  if (m_header) ::MoveWindow(m_header, -left, 0, content.right + m_scroll.Width() + left, HeaderHeight(), TRUE);
  // A list whose columns always fitted has no bar to tell, and a bar that
  // was told the same is left alone.
  SCROLLINFO told{sizeof(told), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  const bool hasBar = ::GetScrollInfo(m_hwnd, SB_HORZ, &told) != FALSE;
  // A window without a bar is given one only when the columns no longer fit.
  if (!hasBar && !m_columnScroll.Overflows()) return;
  SCROLLINFO info = told;
  m_columnScroll.Describe(&info);
  // Leaving an unchanged bar alone also ends the recursion: the WM_SIZE caused by the bar comes
  // back here and finds nothing new to tell.
  if (hasBar && info.nMax == told.nMax && info.nPage == told.nPage && info.nPos == told.nPos) return;
  // NOTE: the bar showing or hiding sends WM_SIZE, which fits again.
  ::SetScrollInfo(m_hwnd, SB_HORZ, &info, TRUE);
}

// The height is settled in steps, each overruling the one before: font plus 4, a taller image plus
// 1, the parent's answer for owner drawing, then the fixed height. A font of 13 with images of 32
// gives 33. The result is cached until a setter clears it to 0.
int ListViewControl::RowHeight() {
  if (m_rowHeight > 0) return m_rowHeight;
  int height = FontHeight() + 4;
  int imageHeight = 0;
  if (ImageList_GetIconSize(m_images[LVSIL_SMALL], nullptr, &imageHeight)) height = std::max(height, imageHeight + 1);
  if (Style() & LVS_OWNERDRAWFIXED) {
    MEASUREITEMSTRUCT measure{ODT_LISTVIEW, UINT(::GetDlgCtrlID(m_hwnd)), 0, 0, UINT(height), 0};
    SendToParent(m_hwnd, WM_MEASUREITEM, WPARAM(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
    if (measure.itemHeight > 0) height = int(measure.itemHeight);
  }
  if (m_fixedHeight > 0) height = m_fixedHeight;
  m_rowHeight = height;
  return m_rowHeight;
}

// The area for rows: the client area without the header at the top and the vertical scroll strip
// at the right. In a window lower than the header, top is held at bottom, so the height is 0 and
// not negative.
RECT ListViewControl::ContentRect() {
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  client.top = std::min<LONG>(client.bottom, HeaderHeight());
  client.right -= m_scroll.Width();
  return client;
}

// Asks the header each time, so a width the user has just dragged is in use at once. No header or
// an unknown column gives 0.
int ListViewControl::ColumnWidth(int column) const {
  RECT rect{};
  if (!m_header || !::SendMessage(m_header, HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&rect))) return 0;
  return rect.right - rect.left;
}

// Adds up the widths before the column, without the scroll position; callers subtract that. The
// column count as argument gives the total width.
int ListViewControl::ColumnLeft(int column) const {
  int left = 0;
  for (int i = 0; i < column; ++i) left += ColumnWidth(i);
  return left;
}

int ListViewControl::TotalWidth() const { return ColumnLeft(int(m_columns.size())); }

int ListViewControl::InsertItem(const LVITEMW& item) {
  // Only whole rows can be inserted; sub-items are filled in through SetItem.
  if (item.iSubItem != 0) return -1;
  // Any index past the end appends, so callers may pass a very large number.
  const int at = std::clamp(item.iItem, 0, Count());
  Row row;
  // Incremented before use because 0 stands for no row in SerialIndex and m_markSerial. The local
  // copy outlives the move of the row into the list.
  const unsigned serial = ++m_nextSerial;
  row.serial = serial;
  if (item.mask & LVIF_TEXT) row.texts.emplace_back(item.pszText ? item.pszText : u"");
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  m_rows.insert(m_rows.begin() + at, std::move(row));
  Layout();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  // The row is already in place with its text and data, so the handler can read it.
  NotifyItem(LVN_INSERTITEM, at, 0, POINT{0, 0});
  // The handler may have changed the rows: find the new one again.
  if ((item.mask & LVIF_STATE) && item.stateMask && SerialIndex(serial, at) >= 0)
    SetItemState(SerialIndex(serial, at), item.state, item.stateMask);
  // Gives the row's index as it is now, or -1 if a handler has deleted it.
  return SerialIndex(serial, at);
}

bool ListViewControl::SetItem(const LVITEMW& item) {
  if (!Valid(item.iItem) || item.iSubItem < 0) return false;
  Row& row = m_rows[std::size_t(item.iItem)];
  if (item.mask & LVIF_TEXT) {
    const std::size_t sub = std::size_t(item.iSubItem);
    // Sub-items may be set in any order; those skipped become empty. Setting sub-item 3 of a row
    // with one text makes four entries.
    if (row.texts.size() <= sub) row.texts.resize(sub + 1);
    row.texts[sub] = item.pszText ? item.pszText : u"";
  }
  // Image and data belong to the whole row, so they are taken only together with sub-item 0.
  if (item.iSubItem == 0) {
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_PARAM) row.data = item.lParam;
  }
  InvalidateRow(item.iItem);
  // Must stay the last step: its notifications may insert or delete rows, after which the
  // reference row may no longer be valid.
  if ((item.mask & LVIF_STATE) && item.iSubItem == 0) SetItemState(item.iItem, item.state, item.stateMask);
  return true;
}

bool ListViewControl::GetItem(LVITEMW& item) const {
  if (!Valid(item.iItem) || item.iSubItem < 0) return false;
  const Row& row = m_rows[std::size_t(item.iItem)];
  if (item.mask & LVIF_TEXT) {
    const std::size_t sub = std::size_t(item.iSubItem);
    // A sub-item without a text gives an empty string. The buffer and its size come from the
    // caller, and CopyOut cuts to fit.
    CopyOut(sub < row.texts.size() ? row.texts[sub] : std::u16string(), item.pszText, item.cchTextMax);
  }
  if (item.mask & LVIF_IMAGE) item.iImage = row.image;
  if (item.mask & LVIF_PARAM) item.lParam = row.data;
  if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
  return true;
}

bool ListViewControl::DeleteItem(int index) {
  if (!Valid(index)) return false;
  // Sent while the row still exists, so the parent can look up its data and free what belongs to
  // it.
  NotifyItem(LVN_DELETEITEM, index, 0, POINT{0, 0});
  // The handler may have changed the rows; delete the row it was told of.
  const int at = Valid(index) ? index : -1;
  if (at < 0) return false;
  // Drops the selection mark together with its row; the next range selection then starts at the
  // row clicked.
  if (m_rows[std::size_t(at)].serial == m_markSerial) m_markSerial = 0;
  m_rows.erase(m_rows.begin() + at);
  if (m_hot >= Count()) m_hot = -1;
  Layout();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

bool ListViewControl::DeleteAll() {
  NMLISTVIEW all{};
  all.iItem = -1;
  // TRUE from LVN_DELETEALLITEMS asks for no LVN_DELETEITEM per row.
  const bool quiet = SendNotify(m_hwnd, &all.hdr, LVN_DELETEALLITEMS) != 0;
  // The rows are still there while the parent hears of them. Count is read anew on each turn, as a
  // handler may change the list.
  if (!quiet)
    for (int i = 0; i < Count(); ++i) NotifyItem(LVN_DELETEITEM, i, 0, POINT{0, 0});
  m_rows.clear();
  m_markSerial = 0;
  m_hot = -1;
  // Goes back to the top before Layout sets the range for an empty list.
  m_scroll.SetPosition(0);
  Layout();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

int ListViewControl::InsertColumn(int index, const LVCOLUMNW& column) {
  if (!m_header) return -1;
  // An index out of range is moved to the nearest end, so a large one appends.
  const int at = std::clamp(index, 0, int(m_columns.size()));
  HDITEMW item{};
  item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
  // The justification bits have the same values for list columns and header items, so they are
  // copied over directly.
  item.fmt = HDF_STRING | ((column.mask & LVCF_FMT) ? (column.fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT);
  item.cxy = (column.mask & LVCF_WIDTH) ? column.cx : 0;
  item.pszText = (column.mask & LVCF_TEXT) ? column.pszText : nullptr;
  // The header comes first: if it refuses the item, m_columns is left alone and both still have
  // the same columns.
  if (::SendMessage(m_header, HDM_INSERTITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&item)) < 0) return -1;
  Column made;
  made.format = item.fmt & HDF_JUSTIFYMASK;
  // A column without an explicit sub-item shows the texts of the position it is inserted at, and
  // goes on doing so when later insertions move it.
  made.subItem = (column.mask & LVCF_SUBITEM) ? column.iSubItem : at;
  m_columns.insert(m_columns.begin() + at, made);
  FitColumns();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return at;
}

// Changes only the fields the mask names. Title and width go to the header alone, while format and
// sub-item are kept here for painting.
bool ListViewControl::SetColumn(int index, const LVCOLUMNW& column) {
  if (index < 0 || index >= int(m_columns.size())) return false;
  HDITEMW item{};
  if (column.mask & LVCF_FMT) {
    item.mask |= HDI_FORMAT;
    item.fmt = HDF_STRING | (column.fmt & LVCFMT_JUSTIFYMASK);
    m_columns[std::size_t(index)].format = column.fmt & LVCFMT_JUSTIFYMASK;
  }
  if (column.mask & LVCF_WIDTH) {
    item.mask |= HDI_WIDTH;
    item.cxy = column.cx;
  }
  if (column.mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = column.pszText;
  }
  if (column.mask & LVCF_SUBITEM) m_columns[std::size_t(index)].subItem = column.iSubItem;
  const bool set = ::SendMessage(m_header, HDM_SETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item)) != 0;
  FitColumns();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return set;
}

bool ListViewControl::GetColumn(int index, LVCOLUMNW& column) const {
  if (index < 0 || index >= int(m_columns.size())) return false;
  HDITEMW item{};
  // Width and title are read from the header, which holds the current ones; the remaining fields
  // come from m_columns.
  item.mask = HDI_WIDTH | ((column.mask & LVCF_TEXT) ? HDI_TEXT : 0);
  item.pszText = column.pszText;
  item.cchTextMax = column.cchTextMax;
  ::SendMessage(m_header, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  if (column.mask & LVCF_WIDTH) column.cx = item.cxy;
  if (column.mask & LVCF_FMT) column.fmt = m_columns[std::size_t(index)].format;
  if (column.mask & LVCF_SUBITEM) column.iSubItem = m_columns[std::size_t(index)].subItem;
  if (column.mask & LVCF_ORDER) column.iOrder = index;
  return true;
}

bool ListViewControl::DeleteColumn(int index) {
  if (index < 0 || index >= int(m_columns.size())) return false;
  // The rows keep the texts of the removed column. The other columns name their sub-item by
  // number, so they still show the right ones.
  m_columns.erase(m_columns.begin() + index);
  ::SendMessage(m_header, HDM_DELETEITEM, WPARAM(index), 0);
  FitColumns();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

bool ListViewControl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= int(m_columns.size())) return false;
  // Both special widths measure every row's text in this column, so the cost grows with the list.
  // The header variant measures the title as well, up to the buffer's length.
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    HDC dc = ::GetDC(m_hwnd);
    HGDIOBJ old = ::SelectObject(dc, FontOr(m_font));
    int widest = 0;
    auto measure = [&](const std::u16string& text) {
      SIZE size{};
      ::GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
      widest = std::max(widest, int(size.cx));
    };
    // The text is found by the column's sub-item, which may differ from its position.
    const std::size_t sub = std::size_t(m_columns[std::size_t(column)].subItem);
    for (const Row& row : m_rows)
      if (sub < row.texts.size()) measure(row.texts[sub]);
    if (width == LVSCW_AUTOSIZE_USEHEADER) {
      WCHAR text[260] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT;
      item.pszText = text;
      item.cchTextMax = 260;
      ::SendMessage(m_header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
      measure(text);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hwnd, dc);
    // Room for the margins PaintRow leaves: a widest text of 80 pixels gives 80 + 2 * 6 = 92.
    width = widest + 2 * kCellMargin;
  }
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  // The special widths are dealt with above, so a negative number that arrives here becomes a
  // column of width 0.
  item.cxy = std::max(0, width);
  ::SendMessage(m_header, HDM_SETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
  FitColumns();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

// Finds the nearest row that has all the states asked for, not counting start itself. -1 begins at
// row 0; with LVNI_ABOVE the search goes upwards. No flags match any row, and no match gives -1.
int ListViewControl::GetNextItem(int start, UINT flags) const {
  const bool wantSelected = flags & LVNI_SELECTED;
  const bool wantFocused = flags & LVNI_FOCUSED;
  auto matches = [&](int i) {
    const UINT state = m_rows[std::size_t(i)].state;
    return (!wantSelected || (state & LVIS_SELECTED)) && (!wantFocused || (state & LVIS_FOCUSED));
  };
  if (flags & LVNI_ABOVE) {
    for (int i = std::min(start, Count()) - 1; i >= 0; --i)
      if (matches(i)) return i;
    return -1;
  }
  for (int i = std::max(start + 1, 0); i < Count(); ++i)
    if (matches(i)) return i;
  return -1;
}

// Searches the rows after start without wrapping to the top. LVFI_PARAM compares the data and
// takes precedence over a text; texts are compared in the first column only.
int ListViewControl::FindItem(int start, const LVFINDINFOW& find) const {
  for (int i = std::max(start + 1, 0); i < Count(); ++i) {
    const Row& row = m_rows[std::size_t(i)];
    if (find.flags & LVFI_PARAM) {
      if (row.data == find.lParam) return i;
    } else if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.psz) {
      const std::u16string_view wanted(find.psz);
      const std::u16string_view text = row.texts.empty() ? std::u16string_view() : std::u16string_view(row.texts[0]);
      const bool partial = (find.flags & LVFI_PARTIAL) != 0;
      // The length is checked first, so a text shorter than the prefix cannot match. The cut text
      // then goes through the same comparison as a full one.
      if (partial ? text.size() >= wanted.size() && EqualNoCase(text.substr(0, wanted.size()), wanted)
                  : EqualNoCase(text, wanted))
        return i;
    }
  }
  return -1;
}

bool ListViewControl::ItemRect(int index, int code, RECT& rect) {
  if (!Valid(index)) return false;
  const RECT content = ContentRect();
  // Row 3 of height 20 under a header of 21, scrolled by 50, has its top at 21 + 60 - 50 = 31. For
  // a row out of view the rectangle lies outside the content, and the result is still true.
  const int top = content.top + index * RowHeight() - m_scroll.Position();
  const int left = -m_columnScroll.Position();
  rect = RECT{left, top, left + TotalWidth(), top + RowHeight()};
  int imageWidth = 0;
  ImageList_GetIconSize(m_images[LVSIL_SMALL], &imageWidth, nullptr);
  const int firstWidth = ColumnWidth(0);
  // The image part ends with the first column if that is narrower, so the label part never begins
  // beyond the column.
  if (code == LVIR_ICON) rect.right = left + std::min(imageWidth, firstWidth);
  if (code == LVIR_LABEL) {
    rect.left = left + std::min(imageWidth, firstWidth);
    // With full-row selection the label reaches to the end of the last column, otherwise to the
    // end of the first.
    rect.right = (m_exStyle & LVS_EX_FULLROWSELECT) ? rect.right : left + firstWidth;
  }
  return true;
}

bool ListViewControl::SubItemRect(int index, int subItem, int code, RECT& rect) {
  if (subItem < 0 || subItem >= int(m_columns.size()) || !ItemRect(index, code, rect)) return false;
  // For the first column ItemRect has already found the image or label part. Its bounds are
  // narrowed below to the column, since for a row they span every column.
  if (subItem == 0 && code != LVIR_BOUNDS) return true;
  rect.left = ColumnLeft(subItem) - m_columnScroll.Position();
  rect.right = rect.left + ColumnWidth(subItem);
  return true;
}

// Finds row and column by the same widths and heights that Paint uses and writes both into info.
// The result is the row, or -1 with flags telling why; iSubItem stays 0 then.
int ListViewControl::HitTest(LVHITTESTINFO& info, bool subItems) {
  info.iItem = -1;
  info.iSubItem = 0;
  const RECT content = ContentRect();
  if (info.pt.y < content.top) {
    info.flags = LVHT_ABOVE;
    return -1;
  }
  if (info.pt.x >= content.right || info.pt.x < 0) {
    info.flags = LVHT_NOWHERE;
    return -1;
  }
  // Distance from the top of row 0: a point at 51 under a header of 21, scrolled by 50, gives 80,
  // which with rows of 20 is row 4.
  const int offset = info.pt.y - content.top + m_scroll.Position();
  const int index = offset / std::max(1, RowHeight());
  if (index >= Count()) {
    info.flags = LVHT_NOWHERE;
    return -1;
  }
  const bool fullRow = (m_exStyle & LVS_EX_FULLROWSELECT) || (Style() & LVS_OWNERDRAWFIXED) || subItems;
  int column = -1;
  // From here on x counts from the left edge of the first column, so it can be compared with the
  // widths however far the columns are scrolled.
  const int x = info.pt.x + m_columnScroll.Position();
  for (int i = 0, left = 0; i < int(m_columns.size()); ++i) {
    const int width = ColumnWidth(i);
    // The right edge belongs to the next column, so a column of width 0 cannot be hit.
    if (x >= left && x < left + width) column = i;
    left += width;
  }
  // Without full-row selection only the first column is the item.
  if (column < 0 || (column > 0 && !fullRow)) {
    info.flags = LVHT_NOWHERE;
    return -1;
  }
  int imageWidth = 0;
  ImageList_GetIconSize(m_images[LVSIL_SMALL], &imageWidth, nullptr);
  // The image area counts as icon even in a row without an image, because the label starts after
  // it in every row.
  info.flags = (column == 0 && x < imageWidth) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  info.iItem = index;
  info.iSubItem = column;
  return index;
}

bool ListViewControl::EnsureVisible(int index, bool partialOk) {
  if (!Valid(index)) return false;
  const RECT content = ContentRect();
  const int page = content.bottom - content.top;
  const int top = index * RowHeight();
  const int bottom = top + RowHeight();
  const int position = m_scroll.Position();
  // With partialOk one visible pixel is enough, and nothing moves.
  if (partialOk && bottom > position && top < position + page) return true;
  // Scrolls just far enough to bring in the edge that is hidden: row 5 of height 20 ends at 120,
  // so a page of 100 at position 0 moves to 20.
  if (top < position) ScrollTo(top);
  else if (bottom > position + page) ScrollTo(bottom - page);
  return true;
}

bool ListViewControl::Sort(PFNLVCOMPARE compare, LPARAM param) {
  if (!compare) return false;
  // Sorting positions keeps the rows intact while the comparison runs, so
  // a comparison that reads the list sees it as it was.
  std::vector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
  // The comparison gets the rows' data and not their indexes. The data is copied out beforehand,
  // so each row is compared by the same value throughout the sort.
  std::vector<LPARAM> data;
  data.reserve(m_rows.size());
  for (const Row& row : m_rows) data.push_back(row.data);
  TolerantSort(order, [&](int a, int b) { return compare(data[std::size_t(a)], data[std::size_t(b)], param) > 0; });
  if (order.size() != m_rows.size()) return false;  // rows changed under the comparison
  std::vector<Row> sorted;
  sorted.reserve(m_rows.size());
  // Whole rows are moved, each with its state and serial, so selection, focus and the mark stay
  // with their rows.
  for (int index : order) sorted.push_back(std::move(m_rows[std::size_t(index)]));
  m_rows = std::move(sorted);
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
  return true;
}

// Tries the likely index first and searches the whole list only if another row is there now. 0 and
// the serial of a deleted row give -1.
int ListViewControl::SerialIndex(unsigned serial, int likely) const {
  if (serial == 0) return -1;
  if (Valid(likely) && m_rows[std::size_t(likely)].serial == serial) return likely;
  for (int i = 0; i < Count(); ++i)
    if (m_rows[std::size_t(i)].serial == serial) return i;
  return -1;
}

LRESULT ListViewControl::NotifyItem(UINT code, int index, int subItem, POINT point, UINT newState, UINT oldState,
                                    UINT changed) {
  NMLISTVIEW item{};
  item.iItem = index;
  item.iSubItem = subItem;
  item.uNewState = newState;
  item.uOldState = oldState;
  item.uChanged = changed;
  item.ptAction = point;
  // The row's data goes along so that the parent can identify it without asking. Notices about no
  // row, with index -1, carry 0.
  item.lParam = Valid(index) ? m_rows[std::size_t(index)].data : 0;
  return SendNotify(m_hwnd, &item.hdr, code);
}

// Reports clicks. A negative key state means the key is held at this moment; the flags for shift
// and control are set accordingly.
LRESULT ListViewControl::NotifyActivate(UINT code, int index, int subItem, POINT point) {
  NMITEMACTIVATE item{};
  item.iItem = index;
  item.iSubItem = subItem;
  item.ptAction = point;
  item.lParam = Valid(index) ? m_rows[std::size_t(index)].data : 0;
  if (::GetKeyState(VK_SHIFT) < 0) item.uKeyFlags |= 0x0004;
  if (::GetKeyState(VK_CONTROL) < 0) item.uKeyFlags |= 0x0002;
  return SendNotify(m_hwnd, &item.hdr, code);
}

// Changes states in two passes. The first asks desired for each row and notes the rows that
// differ, with no notification running, so desired sees the list unchanged. The second notifies
// and stores row by row. Rows that lose a state go first, so focus and single selection have left
// the old row before the new one gets them.
void ListViewControl::ApplyStates(UINT mask, const std::function<UINT(int)>& desired) {
  // Other bits are ignored; if none of these four is asked for, nothing is sent.
  mask &= LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
  if (!mask) return;
  struct Change {
    unsigned serial;
    UINT next;
  };
  std::vector<Change> losing;
  std::vector<Change> gaining;
  for (int i = 0; i < Count(); ++i) {
    const UINT old = m_rows[std::size_t(i)].state;
    // Bits outside the mask are kept: focused and selected (3) with mask 2 and a wanted state of 0
    // gives 1, still focused.
    const UINT next = (old & ~mask) | (desired(i) & mask);
    // A row that loses one state and gains another counts as losing.
    if (next != old) ((old & ~next) ? losing : gaining).push_back(Change{m_rows[std::size_t(i)].serial, next});
  }
  auto apply = [&](const Change& change) {
    // Rows are found again by identity: a handler may insert or delete.
    int i = SerialIndex(change.serial);
    if (i < 0) return;
    const UINT old = m_rows[std::size_t(i)].state;
    // A handler run for an earlier row may have made this change already; it is not reported
    // twice.
    if (old == change.next) return;
    // Any answer but 0 refuses the change for this row only; the others still go ahead.
    if (NotifyItem(LVN_ITEMCHANGING, i, 0, POINT{0, 0}, change.next, old, LVIF_STATE)) return;
    // Looked up a second time because the handler just called may have moved or deleted the row.
    i = SerialIndex(change.serial);
    if (i < 0) return;
    m_rows[std::size_t(i)].state = change.next;
    InvalidateRow(i);
    NotifyItem(LVN_ITEMCHANGED, i, 0, POINT{0, 0}, change.next, old, LVIF_STATE);
  };
  for (const Change& change : losing) apply(change);
  for (const Change& change : gaining) apply(change);
}

// Sets the masked states of one row. Giving it the focus, or the selection in a single-selection
// list, takes them from the others in the same pass; clearing a state leaves the others alone.
bool ListViewControl::SetItemState(int index, UINT state, UINT mask) {
  if (!Valid(index)) return false;
  const unsigned serial = m_rows[std::size_t(index)].serial;
  ApplyStates(mask, [&](int i) {
    if (m_rows[std::size_t(i)].serial == serial) return state;
    // Focus and single selection move away from the other rows.
    UINT kept = m_rows[std::size_t(i)].state;
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) kept &= ~LVIS_FOCUSED;
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)) kept &= ~LVIS_SELECTED;
    return kept;
  });
  return true;
}

// Makes one row the only selected and focused one and sets the mark there. An invalid index clears
// the selection and leaves the mark as it was.
void ListViewControl::SelectOnly(int index) {
  const unsigned serial = Valid(index) ? m_rows[std::size_t(index)].serial : 0;
  ApplyStates(LVIS_SELECTED | LVIS_FOCUSED, [&](int i) {
    // Rows have serials from 1 up, so with serial 0 no row counts as chosen.
    const bool chosen = m_rows[std::size_t(i)].serial == serial;
    if (chosen) return LVIS_SELECTED | LVIS_FOCUSED;
    // A click on no row keeps the focus where it was.
    return serial == 0 ? (m_rows[std::size_t(i)].state & LVIS_FOCUSED) : 0u;
  });
  if (serial) m_markSerial = serial;
}

void ListViewControl::ClickSelect(int index, bool control, bool shift) {
  const bool multi = !(Style() & LVS_SINGLESEL);
  // Single-selection lists, plain clicks and clicks on no row all reduce to SelectOnly, so the
  // code below can rely on a valid index.
  if (!multi || (!control && !shift) || !Valid(index)) {
    SelectOnly(index);
    return;
  }
  const unsigned serial = m_rows[std::size_t(index)].serial;
  if (shift) {
    // The range runs from the mark to the clicked row, or covers that row alone if the mark is
    // gone. The mark does not move: with the mark at 2, shift-clicking 5 selects 2 to 5, and
    // shift-clicking 0 then selects 0 to 2.
    const int mark = SerialIndex(m_markSerial) >= 0 ? SerialIndex(m_markSerial) : index;
    const int low = std::min(mark, index);
    const int high = std::max(mark, index);
    ApplyStates(LVIS_SELECTED | LVIS_FOCUSED, [&](int i) {
      UINT state = (i >= low && i <= high) ? LVIS_SELECTED : 0u;
      // With control held as well, the range is added to what is already selected instead of
      // replacing it.
      if (control) state |= m_rows[std::size_t(i)].state & LVIS_SELECTED;
      if (i == index) state |= LVIS_FOCUSED;
      return state;
    });
    return;
  }
  ApplyStates(LVIS_SELECTED | LVIS_FOCUSED, [&](int i) {
    UINT state = m_rows[std::size_t(i)].state & LVIS_SELECTED;
    // Control flips only the clicked row and gives it the focus, which the other rows lose since
    // their state keeps nothing but the selection.
    if (m_rows[std::size_t(i)].serial == serial) state = (state ^ LVIS_SELECTED) | LVIS_FOCUSED;
    return state;
  });
  m_markSerial = serial;
}

void ListViewControl::MoveFocus(int index, bool shift) {
  if (!Valid(index)) return;
  ClickSelect(index, false, shift);
  // ClickSelect may run handlers that delete rows; EnsureVisible checks the index again and does
  // nothing if it is gone.
  EnsureVisible(index, false);
}

void ListViewControl::OnButtonDown(UINT message, WPARAM keys, POINT point) {
  // Focus is taken first, so the selection changes that follow are already shown in the colours of
  // an active list.
  if (::GetFocus() != m_hwnd) ::SetFocus(m_hwnd);
  RECT strip{};
  ::GetClientRect(m_hwnd, &strip);
  strip.top = ContentRect().top;
  // A left press is offered to the scroll strip before the rows. The mouse is captured only for a
  // drag, so that it goes on outside the window.
  if (message == WM_LBUTTONDOWN && m_scroll.MouseDown(point, strip, RowHeight())) {
    if (m_scroll.Dragging()) ::SetCapture(m_hwnd);
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    return;
  }
  LVHITTESTINFO info{point, 0, -1, 0, 0};
  // Asking for sub-items makes a point in any column find the row, and gives the column that the
  // click notice reports.
  const int index = HitTest(info, true);
  const bool onRow = index >= 0 && (info.flags & LVHT_ONITEM);
  const int row = onRow ? index : -1;
  const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
  if (left) {
    ClickSelect(row, (keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  } else if (row < 0 || !(m_rows[std::size_t(row)].state & LVIS_SELECTED)) {
    SelectOnly(row);
  } else {
    SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  // Handlers for the state changes may have destroyed the window; no click is reported then.
  if (!::IsWindow(m_hwnd)) return;
  UINT code = NM_CLICK;
  if (message == WM_LBUTTONDBLCLK) code = NM_DBLCLK;
  if (message == WM_RBUTTONDOWN) code = NM_RCLICK;
  if (message == WM_RBUTTONDBLCLK) code = NM_RDBLCLK;
  // A click on empty space is reported too, with row and column -1.
  NotifyActivate(code, row, row >= 0 ? info.iSubItem : -1, point);
}

void ListViewControl::OnKeyDown(UINT key) {
  NMLVKEYDOWN down{};
  down.wVKey = WORD(key);
  // The parent hears of the key before the list acts on it; its answer is not used, but it may
  // empty the list or destroy the window, which is checked next.
  SendNotify(m_hwnd, &down.hdr, LVN_KEYDOWN);
  if (!::IsWindow(m_hwnd) || Count() == 0) return;
  const int focus = GetNextItem(-1, LVNI_FOCUSED);
  const int page = std::max(1, int(Handle(LVM_GETCOUNTPERPAGE, 0, 0)));
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  int target = -1;
  switch (key) {
    // Without a focused row the arrow keys start at row 0. The targets are held within the list:
    // page down from row 3 with a page of 10 in a list of 8 goes to row 7.
    case VK_UP: target = focus < 0 ? 0 : std::max(0, focus - 1); break;
    case VK_DOWN: target = focus < 0 ? 0 : std::min(Count() - 1, focus + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_PRIOR: target = std::max(0, (focus < 0 ? 0 : focus) - page); break;
    case VK_NEXT: target = std::min(Count() - 1, (focus < 0 ? 0 : focus) + page); break;
    default: return;
  }
  // Holding shift extends the selection from the mark; otherwise it moves along with the focus.
  MoveFocus(target, shift);
}

LRESULT ListViewControl::OnHeaderNotify(WPARAM wParam, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Notices from other child windows are not passed on.
  if (!header || header->hwndFrom != m_header) return 0;
  // The parent sees the header's notifications first and may refuse a
  // change by its answer.
  const LRESULT answer = SendToParent(m_hwnd, WM_NOTIFY, wParam, lParam);
  if (!::IsWindow(m_hwnd)) return answer;
  const auto* item = reinterpret_cast<NMHEADERW*>(lParam);
  if (header->code == HDN_ITEMCLICKW) {
    const int column = item->iItem;
    // Repeats a click on a header item as the list's own notice: there is no row, so iItem is -1
    // and iSubItem holds the column.
    NotifyItem(LVN_COLUMNCLICK, -1, column, POINT{0, 0});
  } else if (header->code == HDN_ITEMCHANGEDW) {
    // A changed width moves the cells and alters the total, so the scroll range is fitted again
    // before the repaint.
    FitColumns();
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
  }
  return answer;
}

void ListViewControl::ScrollTo(int position) {
  if (m_scroll.SetPosition(position)) ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ListViewControl::ScrollColumnsTo(int position) {
  if (!m_columnScroll.SetPosition(position)) return;
  // Moves the header to the new position; invalidating the list alone would leave the titles where
  // they were.
  FitColumns();
  ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void ListViewControl::InvalidateRow(int index) {
  if (!Valid(index)) return;
  const RECT content = ContentRect();
  const int top = content.top + index * RowHeight() - m_scroll.Position();
  // A row scrolled out of view has nothing to repaint.
  if (top >= content.bottom || top + RowHeight() <= content.top) return;
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  // Spans the full client width, since a row's look may change beyond its last column.
  const RECT rect{0, top, client.right, top + RowHeight()};
  ::InvalidateRect(m_hwnd, &rect, TRUE);
}

void ListViewControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hwnd, &ps);
  const RECT content = ContentRect();
  const int height = std::max(1, RowHeight());
  const bool focused = ::GetFocus() == m_hwnd;
  // Clipping to the content keeps a partly scrolled row from painting over the header or the
  // scroll strip. It is undone before the strip, which lies outside that area, is painted.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, content.left, content.top, content.right, content.bottom);
  // Starts at the first row in view, so the cost depends on the window's height and not on the
  // length of the list.
  const int first = m_scroll.Position() / height;
  for (int i = first; i < Count(); ++i) {
    RECT bounds{};
    ItemRect(i, LVIR_BOUNDS, bounds);
    if (bounds.top >= content.bottom) break;
    // Rows outside the invalid area are skipped, so a change to one row does not have an
    // owner-drawing parent draw the others.
    if (bounds.bottom <= ps.rcPaint.top || bounds.top >= ps.rcPaint.bottom) continue;
    PaintRow(dc, i, bounds, focused);
  }
  ::RestoreDC(dc, saved);
  RECT client{};
  ::GetClientRect(m_hwnd, &client);
  client.top = content.top;
  m_scroll.Paint(dc, client);
  ::EndPaint(m_hwnd, &ps);
}

void ListViewControl::PaintRow(HDC dc, int index, const RECT& bounds, bool focused) {
  const Row& row = m_rows[std::size_t(index)];
  // Without the focus the selection shows only if LVS_SHOWSELALWAYS is set. An owner-drawing
  // parent is told of it in either case.
  const bool selected = (row.state & LVIS_SELECTED) && (focused || (Style() & LVS_SHOWSELALWAYS));
  if (Style() & LVS_OWNERDRAWFIXED) {
    UINT state = 0;
    if (row.state & LVIS_SELECTED) state |= ODS_SELECTED;
    if (focused && (row.state & LVIS_FOCUSED)) state |= ODS_FOCUS;
    if (index == m_hot) state |= ODS_HOTLIGHT;
    DRAWITEMSTRUCT draw{ODT_LISTVIEW, UINT(::GetDlgCtrlID(m_hwnd)), UINT(index), ODA_DRAWENTIRE, state, m_hwnd,
                        dc, bounds, ULONG_PTR(row.data)};
    // The saved DC undoes fonts, colours or clipping the parent leaves behind, which would
    // otherwise show in the rows that follow.
    const int saved = ::SaveDC(dc);
    SendToParent(m_hwnd, WM_DRAWITEM, WPARAM(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
    ::RestoreDC(dc, saved);
    return;
  }
  // The text background falls back to the list's background, and that to the theme's window
  // colour.
  const COLORREF back = view_colors::Resolve(m_textBkColor, view_colors::Resolve(m_bkColor, ControlTheme::kWindow));
  const COLORREF text = view_colors::Resolve(m_textColor, ControlTheme::kText);
  const COLORREF highlight = focused ? ControlTheme::kHighlight : ControlTheme::kHighlightInactive;
  const COLORREF highlightText = focused ? ControlTheme::kHighlightText : ControlTheme::kText;
  int imageWidth = 0;
  ImageList_GetIconSize(m_images[LVSIL_SMALL], &imageWidth, nullptr);
  HGDIOBJ oldFont = ::SelectObject(dc, FontOr(m_font));
  ::SetBkMode(dc, TRANSPARENT);
  const bool fullRow = (m_exStyle & LVS_EX_FULLROWSELECT) != 0;
  int left = bounds.left;
  for (int column = 0; column < int(m_columns.size()); ++column) {
    const int width = ColumnWidth(column);
    RECT cell{left, bounds.top, left + width, bounds.bottom};
    left += width;
    RECT label = cell;
    // The first column leaves room for the image in every row as soon as there is an image list,
    // so texts line up even in rows without an image.
    if (column == 0 && m_images[LVSIL_SMALL]) label.left += imageWidth;
    // Without full-row selection only the first column is highlighted.
    const bool lit = selected && (fullRow || column == 0);
    ControlSupport::Fill(dc, lit ? label : cell, lit ? highlight : back);
    // The highlight covers the label alone, so the strip under the image has to be filled with the
    // normal background.
    if (lit && column == 0 && label.left > cell.left) ControlSupport::Fill(dc, RECT{cell.left, cell.top, label.left, cell.bottom}, back);
    if (column == 0 && m_images[LVSIL_SMALL] && row.image >= 0) {
      int imageHeight = 0;
      ImageList_GetIconSize(m_images[LVSIL_SMALL], nullptr, &imageHeight);
      // Centred in the row: an image of 16 in a row of 33 starts 8 pixels down.
      ImageList_Draw(m_images[LVSIL_SMALL], row.image, dc, cell.left, cell.top + (RowHeight() - imageHeight) / 2,
                     ILD_TRANSPARENT);
    }
    ::SetTextColor(dc, lit ? highlightText : text);
    // The column's sub-item chooses the text, not its position. A row without that text leaves the
    // cell blank.
    const std::size_t sub = std::size_t(m_columns[std::size_t(column)].subItem);
    if (sub < row.texts.size()) {
      RECT area{label.left + kCellMargin, label.top, label.right - kCellMargin, label.bottom};
      UINT align = DT_LEFT;
      if (m_columns[std::size_t(column)].format == LVCFMT_CENTER) align = DT_CENTER;
      if (m_columns[std::size_t(column)].format == LVCFMT_RIGHT) align = DT_RIGHT;
      ::DrawTextW(dc, row.texts[sub].c_str(), int(row.texts[sub].size()), &area,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  if (left < bounds.right) ControlSupport::Fill(dc, RECT{left, bounds.top, bounds.right, bounds.bottom}, back);
  // Drawn after the cells, whose backgrounds would cover the lines. The old pen is selected again
  // before the new one is deleted, as a pen must not be deleted while it is in use.
  if (m_exStyle & LVS_EX_GRIDLINES) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, view_colors::kGridLine);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    ::MoveToEx(dc, bounds.left, bounds.bottom - 1, nullptr);
    ::LineTo(dc, left, bounds.bottom - 1);
    for (int column = 0, x = bounds.left; column < int(m_columns.size()); ++column) {
      x += ColumnWidth(column);
      ::MoveToEx(dc, x - 1, bounds.top, nullptr);
      ::LineTo(dc, x - 1, bounds.bottom);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
  }
  if (focused && (row.state & LVIS_FOCUSED)) {
    HBRUSH frame = ::CreateSolidBrush(view_colors::kFocusFrame);
    // The frame ends with the last column but is at least one pixel wide, so a list without
    // columns does not get an empty rectangle.
    RECT edge{bounds.left, bounds.top, std::max<LONG>(left, bounds.left + 1), bounds.bottom};
    ::FrameRect(dc, &edge, frame);
    ::DeleteObject(frame);
  }
  ::SelectObject(dc, oldFont);
}
