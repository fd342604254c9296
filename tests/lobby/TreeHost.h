#pragma once
// A top-level window holding the server tree for the tests. The window
// layer reflects the tree's notifications to it; the tree here also counts
// its click notifications.

#include "lobby/shell/CServerListView.h"
#include "platform/mfc/CWnd.h"

class CountingServerListView : public CServerListView {
public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == NM_CLICK) ++clicks;
    return CServerListView::OnChildNotify(message, wParam, lParam, result);
  }
  int clicks = 0;
};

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

  CountingServerListView tree;
};
