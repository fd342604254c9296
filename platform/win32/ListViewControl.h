#pragma once
// "SysListView32" in report mode: columns shown by a header child, rows of
// texts per column with an image, item data and state bits, single or
// multiple selection, owner-drawn fixed-height rows, a vertical scroll
// strip, columns wider than the control scrolled by the window's horizontal
// bar (the header with them), and the LVN_ and NM_ notifications to the
// parent.

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ScrollStrip.h"

class ListViewControl {
public:
  explicit ListViewControl(HWND hwnd) : m_hwnd(hwnd) {}
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  struct Row {
    std::vector<std::u16string> texts;  // by sub-item
    int image = -1;
    LPARAM data = 0;
    UINT state = 0;
    unsigned serial = 0;  // identity across sorting and insertion
  };
  struct Column {
    int format = LVCFMT_LEFT;
    int subItem = 0;
  };

  DWORD Style() const { return DWORD(::GetWindowLong(m_hwnd, GWL_STYLE)); }
  int Count() const { return int(m_rows.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }

  void OnCreate();
  void Layout();
  int RowHeight();
  // The font's height, measured once per font.
  int FontHeight();
  int HeaderHeight();
  RECT ContentRect();
  int ColumnWidth(int column) const;
  int ColumnLeft(int column) const;
  int TotalWidth() const;

  int InsertItem(const LVITEMW& item);
  bool SetItem(const LVITEMW& item);
  bool GetItem(LVITEMW& item) const;
  bool DeleteItem(int index);
  bool DeleteAll();
  int InsertColumn(int index, const LVCOLUMNW& column);
  bool SetColumn(int index, const LVCOLUMNW& column);
  bool GetColumn(int index, LVCOLUMNW& column) const;
  bool DeleteColumn(int index);
  bool SetColumnWidth(int column, int width);
  int GetNextItem(int start, UINT flags) const;
  int FindItem(int start, const LVFINDINFOW& find) const;
  bool ItemRect(int index, int code, RECT& rect);
  bool SubItemRect(int index, int subItem, int code, RECT& rect);
  int HitTest(LVHITTESTINFO& info, bool subItems);
  bool EnsureVisible(int index, bool partialOk);
  bool Sort(PFNLVCOMPARE compare, LPARAM param);
  // The row of a serial; the likely row is looked at first.
  int SerialIndex(unsigned serial, int likely = -1) const;

  // Moves every row to the state that desired() gives for the bits in mask,
  // with LVN_ITEMCHANGING/LVN_ITEMCHANGED for each row that changes; rows
  // that lose bits go first, then the rest in index order.
  void ApplyStates(UINT mask, const std::function<UINT(int)>& desired);
  bool SetItemState(int index, UINT state, UINT mask);
  void SelectOnly(int index);
  void ClickSelect(int index, bool control, bool shift);
  void MoveFocus(int index, bool shift);
  LRESULT NotifyItem(UINT code, int index, int subItem, POINT point, UINT newState = 0, UINT oldState = 0,
                     UINT changed = 0);
  LRESULT NotifyActivate(UINT code, int index, int subItem, POINT point);

  void OnButtonDown(UINT message, WPARAM keys, POINT point);
  void OnKeyDown(UINT key);
  LRESULT OnHeaderNotify(WPARAM wParam, LPARAM lParam);
  void ScrollTo(int position);
  // Scrolls the columns to start that far left of the client area.
  void ScrollColumnsTo(int position);
  // The header and the horizontal bar after the columns or width changed.
  void FitColumns();
  void InvalidateRow(int index);
  void Paint();
  void PaintRow(HDC dc, int index, const RECT& bounds, bool focused);

  HWND m_hwnd;
  HWND m_header = nullptr;
  HFONT m_font = nullptr;
  std::vector<Row> m_rows;
  std::vector<Column> m_columns;
  HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
  DWORD m_exStyle = 0;
  COLORREF m_bkColor = CLR_DEFAULT;
  COLORREF m_textColor = CLR_DEFAULT;
  COLORREF m_textBkColor = CLR_DEFAULT;
  int m_rowHeight = 0;    // 0: not measured yet
  int m_fontHeight = 0;   // 0: not measured yet
  int m_fixedHeight = 0;  // set by LVM_SETROWHEIGHT
  unsigned m_nextSerial = 0;
  unsigned m_markSerial = 0;  // the selection mark, 0 for none
  int m_hot = -1;
  ScrollStrip m_scroll;
  ScrollRange m_columnScroll;  // the columns' width against the client's
};
