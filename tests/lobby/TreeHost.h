#pragma once
// A top-level window holding the server tree for the tests; it hands the
// tree's notifications on to the tree, as the main window does.

#include "lobby/shell/CServerListView.h"
#include "platform/mfc/CWnd.h"

class TreeHost : public CWnd {
public:
  static constexpr UINT IDC_TREE = 3000;

  bool Build() {
    if (!CreateEx(0, nullptr, u"tree host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 480), nullptr, 0)) return false;
    if (!tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 480), this, IDC_TREE)) return false;
    tree.InitServerTreeView();
    return true;
  }
  ~TreeHost() override {
    if (tree.m_hWnd != nullptr) tree.DestroyWindow();
    if (m_hWnd != nullptr) DestroyWindow();
  }

  CServerListView tree;

protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    return tree.OnChildNotify(WM_NOTIFY, wParam, lParam, result);
  }
};
