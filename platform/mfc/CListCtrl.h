/*
 * Wraps the list view messages as typed methods, most of them a single SendMessage whose result is
 * cast to the type the caller expects. Nothing is cached, so each getter asks the control anew and
 * needs a live window. Rows and columns are named by zero-based indices, which shift when entries
 * before them are inserted, deleted or sorted. Selected rows are walked with
 * GetFirstSelectedItemPosition and then GetNextSelectedItem until the position is null.
 */
#pragma once
// The list view control in the MFC manner (report mode). Owner-drawn rows
// (LVS_OWNERDRAWFIXED) come to DrawItem and their height is asked of
// MeasureItem; the bases pass both on to the parent.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CSize.h"
#include "platform/mfc/Position.h"
#include "platform/win32/CommCtrl.h"

class CListCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Columns.
  int InsertColumn(int column, const LVCOLUMN* info);
  // The defaults of -1 leave width and subItem out of the request.
  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }
  BOOL GetColumn(int column, LVCOLUMN* info) const {
    return BOOL(SendMessage(LVM_GETCOLUMNW, WPARAM(column), LPARAM(info)));
  }
  BOOL SetColumn(int column, const LVCOLUMN* info) {
    return BOOL(SendMessage(LVM_SETCOLUMNW, WPARAM(column), LPARAM(info)));
  }
  int GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
  BOOL SetColumnWidth(int column, int width) {
    // The width is cut to the low 16 bits, so LVSCW_AUTOSIZE (-1) travels as 0xFFFF.
    return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(WORD(width), 0)));
  }
  CHeaderCtrl* GetHeaderCtrl();

  // Items.
  int GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
  // Returns the row's index, or -1 on failure. A list with a sorting style may place the row
  // elsewhere than iItem asks, so later calls should use the returned index.
  int InsertItem(const LVITEM* item) { return int(SendMessage(LVM_INSERTITEMW, 0, LPARAM(item))); }
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  // Later rows move up by one. To delete rows 2 and 5, take 5 first; after deleting 2, the old row
  // 5 is row 4.
  BOOL DeleteItem(int index) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(index))); }
  BOOL DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
  // The caller sets mask, iItem and iSubItem to say what to fetch, and for text also supplies the
  // buffer and its size.
  BOOL GetItem(LVITEM* item) const { return BOOL(SendMessage(LVM_GETITEMW, 0, LPARAM(item))); }
  BOOL SetItem(const LVITEM* item) { return BOOL(SendMessage(LVM_SETITEMW, 0, LPARAM(item))); }
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPTSTR buffer, int size) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  // The answer holds only the bits asked for in mask.
  UINT GetItemState(int index, UINT mask) const {
    return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(index), LPARAM(mask)));
  }
  // The search begins after start, so -1 covers the list from row 0; the result is -1 when nothing
  // matches.
  int FindItem(LVFINDINFO* find, int start = -1) const {
    return int(SendMessage(LVM_FINDITEMW, WPARAM(start), LPARAM(find)));
  }

  // Selection and focus.
  int GetNextItem(int index, int flags) const {
    return int(SendMessage(LVM_GETNEXTITEM, WPARAM(index), MAKELPARAM(WORD(flags), 0)));
  }
  UINT GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }
  // The first selected row, as a position for GetNextSelectedItem; null when none.
  POSITION GetFirstSelectedItemPosition() const;
  // The row at position, moving position to the next selected row (or null).
  int GetNextSelectedItem(POSITION& position) const;
  int GetSelectionMark() const { return int(SendMessage(LVM_GETSELECTIONMARK)); }

  // The comparison gets two rows' item data and data; it need not be a
  // strict ordering (see LVM_SORTITEMS).
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    // The value for the comparison goes in WPARAM and the function in LPARAM. Row indices held
    // from before the sort no longer name the same rows.
    return BOOL(SendMessage(LVM_SORTITEMS, WPARAM(data), reinterpret_cast<LPARAM>(compare)));
  }

  // Geometry and scrolling.
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
  int HitTest(LVHITTESTINFO* info) const { return int(SendMessage(LVM_HITTEST, 0, LPARAM(info))); }
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  // Unlike HitTest, this also fills iSubItem, so it can tell which column was hit.
  int SubItemHitTest(LPLVHITTESTINFO info) { return int(SendMessage(LVM_SUBITEMHITTEST, 0, LPARAM(info))); }
  // With partialOk nonzero, a row that is already partly visible is not scrolled.
  BOOL EnsureVisible(int index, BOOL partialOk) {
    return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(index), LPARAM(partialOk)));
  }
  // The amounts are relative to the current scroll position.
  BOOL Scroll(CSize size) { return BOOL(SendMessage(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }
  int GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }
  BOOL RedrawItems(int first, int last) { return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(first), LPARAM(last))); }
  BOOL Update(int index) { return BOOL(SendMessage(LVM_UPDATE, WPARAM(index))); }
  // Stand-in extension: a fixed row height (0 asks MeasureItem again).
  int SetRowHeight(int height) { return int(SendMessage(LVM_SETROWHEIGHT, WPARAM(height))); }
  int GetRowHeight() const { return int(SendMessage(LVM_GETROWHEIGHT)); }

  // Looks.
  CImageList* SetImageList(CImageList* list, int kind);
  // The zero WPARAM is an empty mask, which makes style replace the whole extended style. To add
  // one bit, combine it with GetExtendedStyle first. Returns the former style.
  DWORD SetExtendedStyle(DWORD style) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }
  DWORD GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  BOOL SetBkColor(COLORREF color) { return BOOL(SendMessage(LVM_SETBKCOLOR, 0, LPARAM(color))); }
  COLORREF GetBkColor() const { return COLORREF(SendMessage(LVM_GETBKCOLOR)); }
  BOOL SetTextColor(COLORREF color) { return BOOL(SendMessage(LVM_SETTEXTCOLOR, 0, LPARAM(color))); }
  COLORREF GetTextColor() const { return COLORREF(SendMessage(LVM_GETTEXTCOLOR)); }

  // Overridden by lists that paint their own rows; OnChildNotify calls it with the structure from
  // WM_DRAWITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT draw);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  // Empty until GetHeaderCtrl first subclasses the control's header, and handed out by address, so
  // that pointer lives no longer than this object.
  CHeaderCtrl m_header;
};
