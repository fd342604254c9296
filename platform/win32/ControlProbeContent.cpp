/*
 * Turns what a control shows into rows of text fields. ProbeWindowContent picks a reader by class
 * name; for the item controls it asks for the count, then for each item's selection and text, and
 * appends one row per item. Where a place is known, ItemRect clips it to the window and moves it
 * to screen coordinates. Nothing is kept between calls, and SendMessage returns only once the
 * message is handled, so handlers can write straight into local buffers.
 */
#include "platform/win32/ControlProbeContent.h"

#include <cstring>
#include <functional>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WindowManager.h"

namespace {

// For messages that carry the item index in wParam and so cannot be told the buffer size: the
// length is asked first and one unit is added for the terminator. A length of 5 gives 6 units, and
// the resize to 5 drops the terminator. An error gives an empty string.
std::u16string ReadText(HWND hwnd, UINT lengthMessage, UINT textMessage, WPARAM index) {
  const LRESULT length = SendMessage(hwnd, lengthMessage, index, 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LRESULT copied = SendMessage(hwnd, textMessage, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? std::min<std::size_t>(static_cast<std::size_t>(copied), length) : 0);
  return text;
}

// WM_GETTEXT takes the buffer size in wParam, terminator included. The count it returns decides
// the final length, as WM_GETTEXTLENGTH may answer with more than the real text.
std::u16string WindowText(HWND hwnd) {
  const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LRESULT copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? std::min<std::size_t>(static_cast<std::size_t>(copied), length) : 0);
  return text;
}

RECT ToScreen(const Window* window, RECT rect) {
  const POINT origin = WindowManager::Instance().ScreenOrigin(window);
  return RectOffset(rect, origin.x, origin.y);
}

// An item's rectangle clipped to the window; empty when out of view.
std::u16string ItemRect(const Window* window, RECT rect) {
  // In a window 100 by 50 with its origin at 300,200 on screen, an item at 90,40,130,60 is cut to
  // 90,40,100,50 and reported as 390,240,400,250.
  rect = RectIntersect(rect, RECT{0, 0, window->Width(), window->Height()});
  return ProbeRect(RectEmpty(rect) ? RECT{} : ToScreen(window, rect));
}

void ListViewRows(const Window* window, ProbeRows& rows) {
  HWND hwnd = window->handle;
  const auto header = reinterpret_cast<HWND>(SendMessage(hwnd, LVM_GETHEADER, 0, 0));
  // Without a header, or with one that has no columns, the item's own text is still read as column
  // 0.
  const int columns = header ? std::max<int>(1, static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0))) : 1;
  const int count = static_cast<int>(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT rect{};
    // On input, left tells LVM_GETITEMRECT which part of the item to measure; the message then
    // overwrites it.
    rect.left = LVIR_BOUNDS;
    const bool placed = SendMessage(hwnd, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)) != 0;
    const bool selected = (SendMessage(hwnd, LVM_GETITEMSTATE, i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    std::vector<std::u16string> row{u"item", placed ? ItemRect(window, rect) : ProbeRect(RECT{}), ProbeNumber(selected)};
    for (int column = 0; column < columns; ++column) {
      char16_t buffer[512] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = buffer;
      item.cchTextMax = static_cast<int>(std::size(buffer));
      const LRESULT length = SendMessage(hwnd, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
      row.emplace_back(buffer, static_cast<std::size_t>(std::max<LRESULT>(0, length)));
    }
    rows.push_back(std::move(row));
  }
}

void TreeViewRows(const Window* window, ProbeRows& rows) {
  HWND hwnd = window->handle;
  const auto next = [hwnd](UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessage(hwnd, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  };
  // Siblings are followed in the loop and children by recursion, so an item's descendants come
  // before its next sibling: A with child B, then C, gives depths 0, 1, 0. A null item ends a
  // level.
  const std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
    for (; item; item = next(TVGN_NEXT, item)) {
      char16_t buffer[512] = {};
      TVITEMW info{};
      info.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE;
      info.hItem = item;
      info.stateMask = TVIS_SELECTED;
      info.pszText = buffer;
      info.cchTextMax = static_cast<int>(std::size(buffer));
      SendMessage(hwnd, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&info));
      RECT rect{};
      // The item goes in where the rectangle comes back.
      std::memcpy(&rect, &item, sizeof item);
      // TRUE asks for the rectangle of the text alone. The message fails for an item under a
      // collapsed parent, which still gets a row, with an empty rectangle.
      const bool placed = SendMessage(hwnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)) != 0;
      rows.push_back({u"item", placed ? ItemRect(window, rect) : ProbeRect(RECT{}),
                      ProbeNumber((info.state & TVIS_SELECTED) != 0), ProbeNumber(depth), std::u16string(buffer)});
      walk(next(TVGN_CHILD, item), depth + 1);
    }
  };
  walk(next(TVGN_ROOT, nullptr), 0);
}

void ListBoxRows(const Window* window, ProbeRows& rows) {
  HWND hwnd = window->handle;
  const int count = static_cast<int>(SendMessage(hwnd, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT rect{};
    // Failure here is LB_ERR, not 0 as with the list view and tree messages.
    const bool placed = SendMessage(hwnd, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)) != LB_ERR;
    const bool selected = SendMessage(hwnd, LB_GETSEL, i, 0) > 0;
    rows.push_back({u"item", placed ? ItemRect(window, rect) : ProbeRect(RECT{}), ProbeNumber(selected),
                    ReadText(hwnd, LB_GETTEXTLEN, LB_GETTEXT, i)});
  }
}

void ComboBoxRows(const Window* window, ProbeRows& rows) {
  HWND hwnd = window->handle;
  const int count = static_cast<int>(SendMessage(hwnd, CB_GETCOUNT, 0, 0));
  // With no selection this is CB_ERR, -1, which matches no index.
  const int current = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
  for (int i = 0; i < count; ++i) {
    rows.push_back({u"item", ProbeRect(RECT{}), ProbeNumber(i == current), ReadText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, i)});
  }
}

void TabRows(const Window* window, ProbeRows& rows) {
  HWND hwnd = window->handle;
  const int count = static_cast<int>(SendMessage(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int current = static_cast<int>(SendMessage(hwnd, TCM_GETCURSEL, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t buffer[256] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = static_cast<int>(std::size(buffer));
    SendMessage(hwnd, TCM_GETITEM, i, reinterpret_cast<LPARAM>(&item));
    RECT rect{};
    const bool placed = SendMessage(hwnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect)) != 0;
    rows.push_back({u"item", placed ? ItemRect(window, rect) : ProbeRect(RECT{}), ProbeNumber(i == current),
                    std::u16string(buffer)});
  }
}

}  // namespace

std::u16string ProbeWindowText(const Window* window) {
  std::u16string text = WindowText(window->handle);
  // The class is tested too, because the ES_PASSWORD bit has other meanings in the styles of other
  // classes.
  if (window->className == u"Edit" && (window->style & ES_PASSWORD) != 0) text.assign(text.size(), u'*');
  return text;
}

ProbeRows ProbeWindowContent(Window* window) {
  ProbeRows rows;
  const std::u16string& name = window->className;
  if (name == u"SysListView32") {
    ListViewRows(window, rows);
  } else if (name == u"SysTreeView32") {
    TreeViewRows(window, rows);
  } else if (name == u"ListBox") {
    ListBoxRows(window, rows);
  } else if (name == u"SysTabControl32") {
    TabRows(window, rows);
  } else if (name == u"ComboBox") {
    ComboBoxRows(window, rows);
  } else if (name == u"Button") {
    rows.push_back({u"check", ProbeNumber(SendMessage(window->handle, BM_GETCHECK, 0, 0))});
  } else if (name == u"RichEdit20W") {
    rows.push_back({u"text", WindowText(window->handle)});
  } else {
    // Names match exactly, so a control registered under another name lands here. A window that
    // ignores the message leaves the rows empty, and its return value is not looked at.
    SendMessage(window->handle, WM_PROBE_CONTENT, 0, reinterpret_cast<LPARAM>(&rows));
  }
  return rows;
}
