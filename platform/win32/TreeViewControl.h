#pragma once
// "SysTreeView32": items with text, images, data and state under parents,
// expanded and collapsed by mouse and keyboard, one selected item, a
// vertical scroll strip, and the TVN_ and NM_ notifications to the parent.
// Item handles are ids of this tree, never reused.

#include <map>
#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/ScrollStrip.h"

class TreeViewControl {
public:
  explicit TreeViewControl(HWND hwnd) : m_hwnd(hwnd) {}
  ~TreeViewControl();
  TreeViewControl(const TreeViewControl&) = delete;
  TreeViewControl& operator=(const TreeViewControl&) = delete;

  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  using Id = std::uintptr_t;
  struct Node {
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    UINT state = 0;
    int childrenFlag = 0;  // cChildren: 1 shows a button before children exist
    Id parent = 0;
    std::vector<Id> children;
  };
  struct VisibleRow {
    Id id;
    int depth;
  };

  DWORD Style() const { return DWORD(::GetWindowLong(m_hwnd, GWL_STYLE)); }
  static Id IdOf(HTREEITEM item) { return reinterpret_cast<Id>(item); }
  static HTREEITEM HandleOf(Id id) { return reinterpret_cast<HTREEITEM>(id); }
  Node* Find(HTREEITEM item);
  const Node* Find(HTREEITEM item) const;
  std::vector<Id>& ChildrenOf(Id parent);
  bool HasChildren(const Node& node) const { return !node.children.empty() || node.childrenFlag > 0; }

  HTREEITEM Insert(const TVINSERTSTRUCTW& insert);
  bool Delete(HTREEITEM item);
  void DeleteBranch(Id id);
  bool Expand(HTREEITEM item, UINT code, UINT action);
  bool Select(HTREEITEM item, UINT action);
  bool GetItem(TVITEMW& item) const;
  bool SetItem(const TVITEMW& item);
  HTREEITEM Next(HTREEITEM item, UINT code);
  bool ItemRect(HTREEITEM item, bool textOnly, RECT& rect);
  HTREEITEM HitTest(TVHITTESTINFO& info);
  bool EnsureVisible(HTREEITEM item);
  void FillItem(Id id, TVITEMW& item) const;
  LRESULT NotifyTree(UINT code, UINT action, Id oldId, Id newId);

  const std::vector<VisibleRow>& Rows();
  int RowOf(Id id);
  int ItemHeight();
  int LevelLeft(int depth) const;
  int ImageWidth() const;
  int TextWidth(const Node& node);
  RECT ContentRect() const;
  void Changed();
  void ScrollTo(int position);

  void OnButtonDown(UINT message, POINT point);
  void OnKeyDown(UINT key);
  void Paint();
  HFONT BoldFont();

  HWND m_hwnd;
  HFONT m_font = nullptr;
  HFONT m_boldFont = nullptr;  // made from m_font, owned
  std::map<Id, Node> m_nodes;
  std::vector<Id> m_roots;
  Id m_nextId = 0;
  Id m_selected = 0;
  HIMAGELIST m_images = nullptr;
  int m_itemHeight = 0;
  int m_indent = 19;
  COLORREF m_bkColor = CLR_NONE;
  COLORREF m_textColor = CLR_NONE;
  std::vector<VisibleRow> m_rows;
  bool m_rowsStale = true;
  ScrollStrip m_scroll;
};
