#pragma once
// "SysHeader32": a row of column headings with widths that the mouse drags
// at the dividers; clicks on a heading notify HDN_ITEMCLICK. Items with
// HDF_OWNERDRAW are drawn by the parent through WM_DRAWITEM (ODT_HEADER).

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"

class HeaderControl {
public:
  explicit HeaderControl(HWND hwnd) : m_hwnd(hwnd) {}
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
  struct Item {
    std::u16string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM data = 0;
    int image = -1;
  };

  int Insert(int index, const HDITEMW& item);
  bool Get(int index, HDITEMW& item) const;
  bool Set(int index, const HDITEMW& item);
  RECT ItemRect(int index) const;
  int HitTest(POINT point, UINT& flags) const;
  LRESULT Notify(UINT code, int index, HDITEMW* item = nullptr);
  bool Resize(int index, int width);

  void OnLButtonDown(POINT point);
  void OnMouseMove(POINT point);
  void OnLButtonUp(POINT point);
  void Paint();

  HWND m_hwnd;
  HFONT m_font = nullptr;
  std::vector<Item> m_items;
  int m_tracking = -1;  // divider being dragged
  int m_trackStartX = 0;
  int m_trackStartWidth = 0;
  int m_pressed = -1;  // heading held down
};
