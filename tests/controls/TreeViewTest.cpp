// The tree: insertion places, navigation, expanding by mouse and keyboard,
// hit testing, item rectangles, selection notifications and deletion.

#include "platform/mfc/CTreeCtrl.h"
#include "tests/controls/ControlTestWindow.h"

namespace {

// Exercises the tree control through its MFC wrapper, with direct calls as well as injected clicks
// and keys. Each test starts from the same four items, Games with the children Renju and Gomoku,
// and Help beside it, with Games collapsed and the notification log empty. Mouse positions come
// from the item rectangles and the fixed row height, so they depend on which branches are open at
// that moment. The parent window records notifications and can answer them through its answer
// callback, which lets a test refuse an action.
constexpr UINT kTreeId = 1500;
constexpr int kRowHeight = 26;

class TreeViewTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            CRect(10, 10, 260, 400), &parent, kTreeId));
    tree.SetItemHeight(kRowHeight);
    games = tree.InsertItem(u"Games");
    renju = tree.InsertItem(u"Renju", games);
    gomoku = tree.InsertItem(u"Gomoku", games);
    help = tree.InsertItem(u"Help");
    tree.SetItemData(renju, 11);
    Pump();
    // Creating and filling the tree may notify too, so the log is emptied to let tests count from
    // zero.
    parent.notes.clear();
  }
  POINT LabelPoint(HTREEITEM item) {
    CRect rect;
    // The item needs a row at this moment: a child of a collapsed parent has no rectangle, and the
    // expectation fails.
    EXPECT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    return rect.CenterPoint();
  }

  CTreeCtrl tree;
  HTREEITEM games = nullptr;
  HTREEITEM renju = nullptr;
  HTREEITEM gomoku = nullptr;
  HTREEITEM help = nullptr;
};

TEST_F(TreeViewTest, InsertPlacesAndNavigation) {
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetRootItem(), games);
  EXPECT_EQ(tree.GetNextSiblingItem(games), help);
  EXPECT_EQ(tree.GetChildItem(games), renju);
  EXPECT_EQ(tree.GetNextSiblingItem(renju), gomoku);
  EXPECT_EQ(tree.GetParentItem(gomoku), games);
  EXPECT_EQ(tree.GetParentItem(games), nullptr);
  EXPECT_EQ(tree.GetItemData(renju), 11u);
  EXPECT_TRUE(tree.ItemHasChildren(games));
  EXPECT_FALSE(tree.ItemHasChildren(help));

  HTREEITEM first = tree.InsertItem(u"First", games, TVI_FIRST);
  // An item handle as the third argument means right after that sibling, so the order is First,
  // Renju, Middle, Gomoku.
  HTREEITEM middle = tree.InsertItem(u"Middle", games, renju);
  EXPECT_EQ(tree.GetChildItem(games), first);
  EXPECT_EQ(tree.GetNextSiblingItem(renju), middle);

  HTREEITEM kinds = tree.InsertItem(u"Kinds");
  // Each name is placed among the siblings already there: pear, then Apple before it, then orange
  // between them, then banana after Apple.
  for (const char16_t* name : {u"pear", u"Apple", u"orange", u"banana"}) tree.InsertItem(name, kinds, TVI_SORT);
  std::u16string order;
  for (HTREEITEM at = tree.GetChildItem(kinds); at; at = tree.GetNextSiblingItem(at))
    order += std::u16string(tree.GetItemText(at).GetString()) + u",";
  EXPECT_EQ(order, u"Apple,banana,orange,pear,");

  // A parent handle that the tree never gave out is refused with null.
  EXPECT_EQ(tree.InsertItem(u"orphan", reinterpret_cast<HTREEITEM>(std::uintptr_t(9999))), nullptr);
}

TEST_F(TreeViewTest, ClickOnTheButtonExpandsAndHitTestFollows) {
  // Collapsed: Help is on the second row.
  TVHITTESTINFO info{};
  // The middle of the second row is 26 + 13 = 39. Help is on the same level as Games, so the x of
  // the Games label also falls on the label of Help.
  info.pt = POINT{LabelPoint(games).x, kRowHeight + kRowHeight / 2};
  EXPECT_EQ(tree.HitTest(&info), help);
  EXPECT_TRUE(info.flags & TVHT_ONITEMLABEL);

  CRect label;
  tree.GetItemRect(games, &label, TRUE);
  // The button lies in the indent to the left of the label, so the point is half an indent and two
  // pixels back from the label's edge.
  const POINT button{label.left - int(tree.GetIndent()) / 2 - 2, kRowHeight / 2};
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(CPoint(button), &flags), games);
  EXPECT_TRUE(flags & TVHT_ONITEMBUTTON);
  InjectClick(tree.m_hWnd, button);
  Pump();
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), TVIS_EXPANDED);
  const auto expanding = parent.Only(TVN_ITEMEXPANDINGW);
  ASSERT_EQ(expanding.size(), 1u);
  EXPECT_EQ(parent.Only(TVN_ITEMEXPANDEDW).size(), 1u);
  // The click is reported last, after both expand notifications.
  EXPECT_EQ(parent.Codes().back(), NM_CLICK);
  // A click on the button selects nothing.
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);

  // Expanded: the children take the next rows.
  EXPECT_EQ(tree.HitTest(CPoint(LabelPoint(renju)), &flags), renju);
  CRect renjuRect;
  tree.GetItemRect(renju, &renjuRect, FALSE);
  EXPECT_EQ(renjuRect.top, kRowHeight);
  tree.GetItemRect(help, &renjuRect, FALSE);
  // Rows start at 0 for Games, 26 for Renju, 52 for Gomoku and 78 for Help.
  EXPECT_EQ(renjuRect.top, 3 * kRowHeight);
  CRect childLabel;
  tree.GetItemRect(renju, &childLabel, TRUE);
  EXPECT_EQ(childLabel.left - label.left, int(tree.GetIndent()));
  EXPECT_EQ(tree.GetNextVisibleItem(games), renju);
  EXPECT_EQ(tree.GetFirstVisibleItem(), games);

  // Nowhere below the last row.
  EXPECT_EQ(tree.HitTest(CPoint(40, 6 * kRowHeight), &flags), nullptr);
  EXPECT_TRUE(flags & TVHT_NOWHERE);
}

TEST_F(TreeViewTest, DoubleClickTogglesUnlessHandledAndExpandingMayBeRefused) {
  DoubleClick(tree.m_hWnd, LabelPoint(games));
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(tree.GetSelectedItem(), games);
  DoubleClick(tree.m_hWnd, LabelPoint(games));
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), 0u);

  // A nonzero answer to NM_DBLCLK means the parent has handled it, so the tree does not toggle the
  // item.
  parent.answer = [](NMHDR* header) { return header->code == NM_DBLCLK ? TRUE : FALSE; };
  DoubleClick(tree.m_hWnd, LabelPoint(games));
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), 0u);

  // A nonzero answer to the expanding notification vetoes the change, and Expand then returns
  // FALSE.
  parent.answer = [](NMHDR* header) { return header->code == TVN_ITEMEXPANDINGW ? TRUE : FALSE; };
  EXPECT_FALSE(tree.Expand(games, TVE_EXPAND));
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), 0u);
  parent.answer = nullptr;
  EXPECT_TRUE(tree.Expand(games, TVE_EXPAND));
  EXPECT_FALSE(tree.Expand(help, TVE_EXPAND));  // nothing to expand
}

TEST_F(TreeViewTest, SelectionNotifiesAndKeysMove) {
  InjectClick(tree.m_hWnd, LabelPoint(help));
  Pump();
  EXPECT_EQ(tree.GetSelectedItem(), help);
  const auto codes = parent.Codes();
  ASSERT_GE(codes.size(), 3u);
  // Only the last three codes are compared, so earlier ones, such as those for a focus change, do
  // not matter.
  const std::vector<UINT> tail(codes.end() - 3, codes.end());
  EXPECT_EQ(tail, (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_CLICK}));

  // Games is collapsed, so the row above Help is Games and not Gomoku.
  Key(VK_UP);
  EXPECT_EQ(tree.GetSelectedItem(), games);
  // Right first opens a closed item without moving the selection; pressed again, it goes to the
  // first child.
  Key(VK_RIGHT);
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), TVIS_EXPANDED);
  Key(VK_RIGHT);
  EXPECT_EQ(tree.GetSelectedItem(), renju);
  Key(VK_DOWN);
  EXPECT_EQ(tree.GetSelectedItem(), gomoku);
  // Left on an item without children goes to its parent; on an open parent it closes the branch.
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetSelectedItem(), games);
  Key(VK_LEFT);
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), 0u);

  // Selecting a hidden item opens its parents.
  tree.SelectItem(gomoku);
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(tree.GetItemState(gomoku, TVIS_SELECTED), TVIS_SELECTED);
  // Collapsing over the selection moves it up.
  tree.Expand(games, TVE_COLLAPSE);
  EXPECT_EQ(tree.GetSelectedItem(), games);
}

TEST_F(TreeViewTest, DeleteNotifiesForTheWholeBranch) {
  tree.SelectItem(renju);
  parent.notes.clear();
  ASSERT_TRUE(tree.DeleteItem(games));
  // One each for Games, Renju and Gomoku.
  EXPECT_EQ(parent.Only(TVN_DELETEITEMW).size(), 3u);
  EXPECT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.GetRootItem(), help);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  // The handle of Renju died with its parent's branch and must be refused, not followed.
  EXPECT_FALSE(tree.DeleteItem(renju));
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeViewTest, ScrollPosReportsTheOwnStrip) {
  for (int i = 0; i < 40; ++i) tree.InsertItem(u"server", gomoku);
  tree.Expand(games, TVE_EXPAND);
  tree.Expand(gomoku, TVE_EXPAND);
  EXPECT_EQ(::GetScrollPos(tree.m_hWnd, SB_VERT), 0);
  tree.SendMessage(WM_VSCROLL, SB_BOTTOM);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(tree.m_hWnd, SB_VERT, &info));
  EXPECT_GT(info.nPos, 0);
  // nMax is inclusive, so the last position is nMax + 1 - nPage: with a maximum of 99 and a page
  // of 10 it would be 90.
  EXPECT_EQ(info.nPos, info.nMax + 1 - int(info.nPage));
  EXPECT_EQ(::GetScrollPos(tree.m_hWnd, SB_VERT), info.nPos);
}

TEST_F(TreeViewTest, EnsureVisibleScrollsAndOpens) {
  HTREEITEM last = nullptr;
  for (int i = 0; i < 40; ++i) last = tree.InsertItem(u"server", gomoku);
  // The item sits two closed levels down, so both parents have to open before it has a row to
  // scroll to.
  tree.EnsureVisible(last);
  EXPECT_EQ(tree.GetItemState(games, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(tree.GetItemState(gomoku, TVIS_EXPANDED), TVIS_EXPANDED);
  CRect rect;
  ASSERT_TRUE(tree.GetItemRect(last, &rect, FALSE));
  CRect client;
  tree.GetClientRect(&client);
  EXPECT_GE(rect.top, 0);
  EXPECT_LE(rect.bottom, client.bottom);
  // The 44 open rows need 1144 pixels and the control is only 390 high, so Games must have
  // scrolled off the top.
  EXPECT_NE(tree.GetFirstVisibleItem(), games);
  EXPECT_EQ(tree.HitTest(CPoint(LabelPoint(last)), nullptr), last);
}

}  // namespace
