// The report list: sorting with comparisons of any quality, header clicks,
// selection notifications, owner-drawn rows, scrolling and hit testing.

#include <algorithm>
#include <random>
#include <string>

#include "platform/mfc/CListCtrl.h"
#include "platform/win32/ControlTheme.h"
#include "tests/controls/ControlTestWindow.h"
#include "tests/platform/MouseDrag.h"

namespace {

// Drives a report list inside a parent window that records each notification and draw request it
// gets. Make fills the list and then clears the record, so a test sees what its own actions
// caused. Each row carries its insertion number as item data, which lets a test follow rows
// through sorting and deleting. Input is injected first and handled by Pump, so results are read
// after it. A test may set parent.answer to refuse a change.
constexpr UINT kListId = 1281;

class ListViewTest : public ControlTest {
protected:
  // The columns are 120, 80 and 140 wide, 340 in all, which fits the default width of 400 but not
  // a list of 300. Row 12 reads "row 2-12". The third column gets no text.
  void Make(DWORD style, int rows, CRect rect = CRect(10, 10, 410, 310)) {
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | style, rect, &parent, kListId));
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, u"Rating", LVCFMT_CENTER, 80);
    list.InsertColumn(2, u"Room", LVCFMT_LEFT, 140);
    for (int i = 0; i < rows; ++i) {
      const std::u16string text = u"row " + std::u16string(1, char16_t(u'0' + i % 10)) + u"-" + Number(i);
      const int at = list.InsertItem(i, text.c_str());
      // The rating can be worked out again from the item data: row 3 gets 21 % 13 = 8. That is how
      // the sort test sees whether texts stayed with their row.
      list.SetItemText(at, 1, Number(i * 7 % 13).c_str());
      list.SetItemData(at, DWORD_PTR(i));
    }
    Pump();
    parent.notes.clear();
  }
  // Decimal digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
  static std::u16string Number(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
  }
  // The default x of 30 lies in the first column. The point is in client coordinates, as
  // InjectClick takes them.
  POINT RowPoint(int row, int x = 30) {
    CRect rect;
    list.GetItemRect(row, &rect, LVIR_BOUNDS);
    return POINT{x, rect.top + rect.Height() / 2};
  }

  CListCtrl list;
};

// The name becomes part of the test's name and shows up in failure messages.
struct Comparator {
  const char* name;
  PFNLVCOMPARE compare;
};

// Claims a < b and b < a at once, and even that a row is less than itself.
int AlwaysLess(LPARAM, LPARAM, LPARAM) { return -1; }
int AlwaysGreater(LPARAM, LPARAM, LPARAM) { return 1; }
int Random(LPARAM, LPARAM, LPARAM seed) {
  static std::mt19937 engine;
  if (seed) engine.seed(unsigned(seed));
  return int(engine() % 3) - 1;
}
// Answers differently each time it is asked about the same pair.
int Alternating(LPARAM, LPARAM, LPARAM) {
  // The counter lives on between sorts, so the answer depends on how many calls came before and
  // not on the rows.
  static int calls = 0;
  return (++calls % 2) ? 1 : -1;
}
// Greater than everything except itself, less for odd data: intransitive.
int Intransitive(LPARAM a, LPARAM b, LPARAM) { return ((a + b) % 3 == 0) ? 1 : -1; }

// Joins the list fixture with a comparison as parameter, so the same test runs once for each of
// them.
class NonStrictSortTest : public ListViewTest, public ::testing::WithParamInterface<Comparator> {};

// Passing such comparisons to std::sort would be undefined behaviour. The order that comes out is
// not checked here, just that each row is still there once, with its text and state.
TEST_P(NonStrictSortTest, KeepsEveryRowWithItsTexts) {
  Make(0, 150);
  // Row 40 is marked before the sort so that the test can find it afterwards by its data.
  list.SetItemState(40, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(list.SortItems(GetParam().compare, 7));
  ASSERT_EQ(list.GetItemCount(), 150);
  std::vector<int> seen;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const int data = int(list.GetItemData(i));
    seen.push_back(data);
    // Texts travel with their row.
    EXPECT_EQ(std::u16string(list.GetItemText(i, 1).GetString()), Number(data * 7 % 13)) << GetParam().name;
  }
  std::sort(seen.begin(), seen.end());
  // Sorted, the collected data must be exactly 0 to 149; a lost or doubled row would show as a gap
  // or a repeat.
  for (int i = 0; i < 150; ++i) ASSERT_EQ(seen[std::size_t(i)], i) << GetParam().name;
  // The state moved with the row too.
  const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
  ASSERT_GE(focused, 0);
  EXPECT_EQ(list.GetItemData(focused), 40u);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Comparators, NonStrictSortTest,
                         ::testing::Values(Comparator{"always less", AlwaysLess},
                                           Comparator{"always greater", AlwaysGreater},
                                           Comparator{"random", Random}, Comparator{"alternating", Alternating},
                                           Comparator{"intransitive", Intransitive}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may not contain spaces, so "always less" becomes
                           // always_less.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// Compares whole tens, higher first: 41 and 44 are equal, and 41 comes before 39.
int ByTensDescending(LPARAM a, LPARAM b, LPARAM) { return int(b / 10 - a / 10); }

TEST_F(ListViewTest, ProperComparatorSortsStablyAndSeesTheList) {
  Make(0, 45);
  ASSERT_TRUE(list.SortItems(ByTensDescending, 0));
  std::vector<int> order;
  for (int i = 0; i < list.GetItemCount(); ++i) order.push_back(int(list.GetItemData(i)));
  std::vector<int> expected;
  // Builds 40 to 44, then 30 to 39, down to 0 to 9. Within a ten the numbers rise, which holds
  // only if equal rows keep their insertion order.
  for (int tens = 4; tens >= 0; --tens)
    for (int i = tens * 10; i < std::min(45, tens * 10 + 10); ++i) expected.push_back(i);
  EXPECT_EQ(order, expected);
}

TEST_F(ListViewTest, HeaderClickGivesColumnClick) {
  Make(0, 3);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->GetItemCount(), 3);
  CRect column;
  ASSERT_TRUE(header->GetItemRect(1, &column));
  EXPECT_EQ(column.left, 120);
  EXPECT_EQ(column.Width(), 80);
  // The middle of the heading is far from both dividers, so this is a click and not the start of a
  // drag.
  InjectClick(header->m_hWnd, column.CenterPoint());
  Pump();
  const auto clicks = parent.Only(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].subItem, 1);
  // A column click concerns no row, and its item field says so with -1.
  EXPECT_EQ(clicks[0].item, -1);
  // The header's own click reached the parent first.
  const auto codes = parent.Codes();
  const auto headerClick = std::find(codes.begin(), codes.end(), HDN_ITEMCLICKW);
  const auto columnClick = std::find(codes.begin(), codes.end(), LVN_COLUMNCLICK);
  // Both searches run over the codes in order of arrival, so the smaller iterator is the earlier
  // notification.
  EXPECT_LT(headerClick, columnClick);
}

TEST_F(ListViewTest, DividerDragResizesAndParentMayRefuse) {
  Make(0, 3);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  CRect first;
  header->GetItemRect(0, &first);
  // One pixel inside the right edge of the first heading, at x = 119, is where the divider is
  // grabbed.
  POINT divider{first.right - 1, first.Height() / 2};
  POINT screen = divider;
  ::ClientToScreen(header->m_hWnd, &screen);
  // Mouse moves and buttons are injected in screen coordinates, unlike InjectClick, which takes a
  // window and a client point.
  InjectMouseMove(screen);
  InjectMouseButton(VK_LBUTTON, true, screen);
  InjectMouseMove(POINT{screen.x + 30, screen.y});
  InjectMouseButton(VK_LBUTTON, false, POINT{screen.x + 30, screen.y});
  Pump();
  // The width grows by the distance of the drag: 120 + 30.
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  // Letting go over the header after a drag must not count as a column click.
  EXPECT_EQ(parent.Only(LVN_COLUMNCLICK).size(), 0u);

  // TRUE in reply to HDN_BEGINTRACKW forbids the drag before it starts.
  parent.answer = [](NMHDR* header) { return header->code == HDN_BEGINTRACKW ? TRUE : FALSE; };
  InjectMouseMove(POINT{screen.x + 30, screen.y});
  // The divider has moved by 30, so the press lands at x = 148, next to the new edge at 150.
  InjectMouseButton(VK_LBUTTON, true, POINT{screen.x + 29, screen.y});
  InjectMouseMove(POINT{screen.x + 80, screen.y});
  InjectMouseButton(VK_LBUTTON, false, POINT{screen.x + 80, screen.y});
  Pump();
  EXPECT_EQ(list.GetColumnWidth(0), 150);
}

// The list's horizontal bar, or null before it has one.
HWND HorizontalBar(const CListCtrl& list) {
  // The bar is a child window of the list. The header is a child too, so the loop goes by class
  // name and then skips a vertical bar.
  for (HWND child = ::GetWindow(list.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    ::GetClassName(child, name, 16);
    if (std::u16string_view(name) == WC_SCROLLBAR && !(::GetWindowLong(child, GWL_STYLE) & SBS_VERT)) return child;
  }
  return nullptr;
}

TEST_F(ListViewTest, ColumnsWiderThanTheListScrollSidewaysWithTheHeader) {
  // 340 pixels of columns in a list 300 wide.
  Make(0, 4, CRect(10, 10, 310, 210));
  const int barSize = ControlTheme::kScrollBarSize;
  const HWND bar = HorizontalBar(list);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(::IsWindowVisible(bar));
  CRect client;
  list.GetClientRect(&client);
  // The bar takes its height from the client area. Four rows need no vertical bar, so the full
  // width of 300 remains.
  EXPECT_EQ(client, CRect(0, 0, 300, 200 - barSize));
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(list.m_hWnd, SB_HORZ, &info));
  // nMax is the last position, not the size: 340 pixels run from 0 to 339. With a page of 300 the
  // furthest scroll position is 339 + 1 - 300 = 40.
  EXPECT_EQ(info.nMax, 339);
  EXPECT_EQ(info.nPage, 300u);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  // Sideways scrolling moves the header window itself, so its left edge in list coordinates is
  // minus the scroll position.
  const auto headerLeft = [&] {
    CRect rect;
    header->GetWindowRect(&rect);
    list.ScreenToClient(&rect);
    return rect.left;
  };
  const auto lastColumn = [&] {
    CRect cell;
    list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell);
    return cell;
  };
  EXPECT_EQ(lastColumn().right, 340) << "the last column is cut at first";

  // The bar's right arrow steps the rows and the header together until the
  // last column ends at the list's right edge.
  CRect barRect;
  ::GetClientRect(bar, &barRect);
  // Ten clicks are meant to be more than the 40 pixels need, so this also shows that the position
  // stops at the end.
  for (int i = 0; i < 10; ++i) InjectClick(bar, POINT{barRect.right - 6, barRect.Height() / 2});
  Pump();
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_HORZ), 40);
  EXPECT_EQ(headerLeft(), -40);
  EXPECT_EQ(lastColumn().right, 300);
  CRect firstHeading;
  header->GetItemRect(2, &firstHeading);
  // Heading rectangles are relative to the header window and know nothing of the scrolling, so 200
  // - 40 must meet the cell's left edge at 160.
  EXPECT_EQ(firstHeading.left - 40, lastColumn().left) << "the heading stands over its column";
  // A click on the last column's cell hits it.
  LVHITTESTINFO hit{POINT{295, RowPoint(1).y}, 0, -1, 0};
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  // x = 295 with 40 scrolled away is 335 in the full row, inside the third column, which runs from
  // 200 to 339.
  EXPECT_EQ(hit.iSubItem, 2);

  // The wheel with shift held moves the columns back; without, it does not.
  POINT middle{150, 80};
  list.ClientToScreen(&middle);
  // The pointer is put over the list before the wheel is turned.
  InjectMouseMove(middle);
  InjectMouseWheel(WHEEL_DELTA, middle);
  Pump();
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_HORZ), 40);
  InjectKey(VK_SHIFT, true);
  InjectMouseWheel(WHEEL_DELTA, middle);
  Pump();
  const int oneNotch = ::GetScrollPos(list.m_hWnd, SB_HORZ);
  // One notch must cover part of the 40 pixels and the second the rest, stopping at 0.
  EXPECT_LT(oneNotch, 40);
  EXPECT_GT(oneNotch, 0);
  InjectMouseWheel(WHEEL_DELTA, middle);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_HORZ), 0);
  EXPECT_EQ(headerLeft(), 0);

  // The thumb dragged to the right end shows the last column too.
  POINT thumb{barRect.Height() + 20, barRect.Height() / 2};
  ::ClientToScreen(bar, &thumb);
  // The point lies 20 pixels beyond the left arrow, which is taken to be as wide as the bar is
  // high, and so on the thumb.
  InjectMouseMove(thumb);
  InjectMouseButton(VK_LBUTTON, true, thumb);
  Pump();
  // 200 pixels lead well past the end of the track; the position must still stop at 40.
  InjectMouseMove(POINT{thumb.x + 200, thumb.y});
  InjectMouseButton(VK_LBUTTON, false, POINT{thumb.x + 200, thumb.y});
  Pump();
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_HORZ), 40);
  EXPECT_EQ(lastColumn().right, 300);

  // Columns that fit again hide the bar and give its height back.
  list.SetColumnWidth(2, 60);
  Pump();
  // The columns now add up to 120 + 80 + 60 = 260, less than the 300 of the list.
  EXPECT_FALSE(::IsWindowVisible(bar));
  list.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 300, 200));
  // The list was scrolled by 40 when the bar went away, so the position has to return to 0 or the
  // first column would stay cut off with no bar to bring it back.
  EXPECT_EQ(headerLeft(), 0);
  EXPECT_EQ(lastColumn().right, 260);
  // A divider dragged wider brings it back.
  CRect heading;
  header->GetItemRect(0, &heading);
  DragWithLeftButton(*header, POINT{heading.right - 1, heading.Height() / 2}, 100, 0);
  EXPECT_TRUE(::IsWindowVisible(bar));
  ASSERT_TRUE(::GetScrollInfo(list.m_hWnd, SB_HORZ, &info));
  // 260 + 100 makes 360 pixels, so the last position is 359.
  EXPECT_EQ(info.nMax, 359);
}

TEST_F(ListViewTest, ClicksChangeSelectionWithNotificationsInOrder) {
  Make(LVS_SINGLESEL | LVS_SHOWSELALWAYS, 5);
  InjectClick(list.m_hWnd, RowPoint(1));
  Pump();
  auto changes = parent.Only(LVN_ITEMCHANGED);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].item, 1);
  EXPECT_EQ(changes[0].oldState, 0u);
  // Selection and focus arrive together in one change, not as two.
  EXPECT_EQ(changes[0].newState, LVIS_SELECTED | LVIS_FOCUSED);

  parent.notes.clear();
  InjectClick(list.m_hWnd, RowPoint(3));
  Pump();
  changes = parent.Only(LVN_ITEMCHANGED);
  // One change for the row that loses its state and one for the row that gains it.
  ASSERT_EQ(changes.size(), 2u);
  // The row that loses the selection is told first.
  EXPECT_EQ(changes[0].item, 1);
  EXPECT_EQ(changes[0].newState, 0u);
  EXPECT_EQ(changes[1].item, 3);
  EXPECT_EQ(changes[1].newState, LVIS_SELECTED | LVIS_FOCUSED);
  // Every change comes after its own LVN_ITEMCHANGING, and NM_CLICK last.
  const auto codes = parent.Codes();
  ASSERT_FALSE(codes.empty());
  // By the time the parent handles NM_CLICK the selection is already the new one.
  EXPECT_EQ(codes.back(), NM_CLICK);
  EXPECT_EQ(parent.notes.back().item, 3);
  EXPECT_EQ(parent.Only(LVN_ITEMCHANGING).size(), 2u);
  EXPECT_EQ(list.GetSelectionMark(), 3);

  // A refused change leaves the state as it was.
  parent.notes.clear();
  // TRUE in reply to LVN_ITEMCHANGING vetoes the change.
  parent.answer = [](NMHDR* header) { return header->code == LVN_ITEMCHANGING ? TRUE : FALSE; };
  InjectClick(list.m_hWnd, RowPoint(0));
  Pump();
  EXPECT_EQ(parent.Only(LVN_ITEMCHANGED).size(), 0u);
  // The veto also covers taking the selection away from row 3, so the list is not left without a
  // selected row.
  EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ListViewTest, MultipleSelectionWithControlShiftAndKeys) {
  Make(LVS_SHOWSELALWAYS, 8);
  InjectClick(list.m_hWnd, RowPoint(1));
  InjectKey(VK_CONTROL, true);
  InjectClick(list.m_hWnd, RowPoint(4));
  InjectKey(VK_CONTROL, false);
  Pump();
  std::vector<int> selected;
  // GetNextSelectedItem returns the row and moves the position on; the position becomes null after
  // the last one.
  for (POSITION at = list.GetFirstSelectedItemPosition(); at;) selected.push_back(list.GetNextSelectedItem(at));
  EXPECT_EQ(selected, (std::vector<int>{1, 4}));

  InjectKey(VK_SHIFT, true);
  // The click with control on row 4 moved the mark there, so the range starts at 4. Row 1 drops
  // out because control is not held.
  InjectClick(list.m_hWnd, RowPoint(6));
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(list.GetSelectedCount(), 3u);  // 4 to 6 from the mark
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 4);

  // Without shift or control an arrow key moves the focus from 6 to 7 and shrinks the selection to
  // that row.
  Key(VK_DOWN);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 7);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  Key(VK_HOME);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ListViewTest, DoubleAndRightClicksNameTheRow) {
  Make(0, 4);
  DoubleClick(list.m_hWnd, RowPoint(2));
  auto doubles = parent.Only(NM_DBLCLK);
  ASSERT_EQ(doubles.size(), 1u);
  EXPECT_EQ(doubles[0].item, 2);

  InjectClick(list.m_hWnd, RowPoint(3), VK_RBUTTON);
  Pump();
  auto rights = parent.Only(NM_RCLICK);
  ASSERT_EQ(rights.size(), 1u);
  EXPECT_EQ(rights[0].item, 3);
  // A right click selects its row too, so a menu opened from NM_RCLICK would match the highlighted
  // row.
  EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED), LVIS_SELECTED);

  // Below the last row: no row.
  parent.notes.clear();
  InjectClick(list.m_hWnd, POINT{30, 280});
  Pump();
  ASSERT_EQ(parent.Only(NM_CLICK).size(), 1u);
  // The click is still reported, with -1 for the row, so a handler must check the item before
  // using it.
  EXPECT_EQ(parent.Only(NM_CLICK)[0].item, -1);
  // In a list with multiple selection, a click on empty space clears what was selected.
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

// Handles drawing and measuring in the list's own class, and records both so that a test can tell
// they did not go to the parent.
class OwnerDrawnList : public CListCtrl {
public:
  std::vector<UINT> drawn;
  int measured = 0;

protected:
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    drawn.push_back(draw->itemID);
    // Shows that the height given by MeasureItem is really the one used for drawing.
    EXPECT_EQ(draw->rcItem.bottom - draw->rcItem.top, 30);
  }
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override {
    ++measured;
    measure->itemHeight = 30;
  }
};

TEST_F(ListViewTest, OwnerDrawnRowsGoToTheParentWithTheMeasuredHeight) {
  // Set before Make so that the value is ready whenever the new list asks its parent for a row
  // height.
  parent.measuredHeight = 26;
  Make(LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, 20);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // Cleared after the selection change, so that the draws counted below come from the one full
  // repaint.
  parent.draws.clear();
  list.RedrawWindow();
  ASSERT_FALSE(parent.draws.empty());
  CRect client;
  list.GetClientRect(&client);
  CRect first;
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  // Rounds up, because a row cut off at the bottom is drawn as well: 270 pixels below the header
  // would give 295 / 26 = 11 rows. The first row's top stands for the lower edge of the header.
  const int expectedRows = (client.bottom - first.top + 25) / 26;
  EXPECT_EQ(int(parent.draws.size()), expectedRows);
  for (std::size_t i = 0; i < parent.draws.size(); ++i) {
    const DRAWITEMSTRUCT& draw = parent.draws[i];
    EXPECT_EQ(draw.CtlType, ODT_LISTVIEW);
    EXPECT_EQ(draw.CtlID, kListId);
    EXPECT_EQ(draw.itemID, i);
    EXPECT_EQ(draw.itemData, i);
    EXPECT_EQ(draw.rcItem.bottom - draw.rcItem.top, 26);
    EXPECT_EQ(draw.rcItem.top, first.top + LONG(i) * 26);
    // Row 2 was selected above, and no other row may carry the flag.
    EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, i == 2);
  }
  EXPECT_EQ(list.GetRowHeight(), 26);
  // Three rows down and five pixels in is row 3, so hit testing uses the measured height too.
  EXPECT_EQ(list.HitTest(CPoint(40, first.top + 26 * 3 + 5)), 3);

  list.SetRowHeight(40);
  list.GetItemRect(1, &first, LVIR_BOUNDS);
  // A height set by hand replaces the measured one.
  EXPECT_EQ(first.Height(), 40);
}

TEST_F(ListViewTest, OwnerDrawnSubclassDrawsItsOwnRows) {
  OwnerDrawnList own;
  ASSERT_TRUE(own.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(10, 10, 300, 200), &parent, 7));
  own.InsertColumn(0, u"A", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) own.InsertItem(i, u"x");
  parent.draws.clear();
  own.RedrawWindow();
  EXPECT_GE(own.measured, 1);
  // One repaint asks for each of the three rows once, from the top.
  EXPECT_EQ(own.drawn, (std::vector<UINT>{0, 1, 2}));
  EXPECT_TRUE(parent.draws.empty());
}

TEST_F(ListViewTest, EnsureVisibleAndScrollToTheBottom) {
  Make(0, 100, CRect(10, 10, 410, 210));
  EXPECT_EQ(list.GetTopIndex(), 0);
  const int page = list.GetCountPerPage();
  // Guards the rest of the test: the list must be taller than a few rows and still too short for
  // all 100.
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 100);
  // FALSE asks for the whole row, not a part of it, which the rectangle checks below confirm.
  list.EnsureVisible(50, FALSE);
  EXPECT_GE(50, list.GetTopIndex());
  // One row more than a page is allowed, because scrolling goes by pixels and the top row may be
  // partly hidden.
  EXPECT_LT(50, list.GetTopIndex() + page + 1);
  CRect row;
  list.GetItemRect(50, &row, LVIR_BOUNDS);
  CRect client;
  list.GetClientRect(&client);
  EXPECT_GE(row.top, 0);
  EXPECT_LE(row.bottom, client.bottom);
  EXPECT_EQ(list.HitTest(CPoint(20, row.top + 2)), 50);

  list.SendMessage(WM_VSCROLL, SB_BOTTOM);
  list.GetItemRect(99, &row, LVIR_BOUNDS);
  // At the end the last row sits exactly on the lower edge, with no empty strip below it.
  EXPECT_EQ(row.bottom, client.bottom);
  list.SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(list.GetTopIndex(), 0);
  InjectMouseWheel(-WHEEL_DELTA, POINT{150, 150});
  Pump();
  // One notch of the wheel moves three rows.
  EXPECT_EQ(list.GetTopIndex(), 3);
}

TEST_F(ListViewTest, ScrollInfoReportsTheOwnStrip) {
  Make(0, 100, CRect(10, 10, 410, 210));
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(list.m_hWnd, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_GT(info.nMax + 1, int(info.nPage));
  EXPECT_EQ(info.nPos, 0);
  list.SendMessage(WM_VSCROLL, SB_BOTTOM);
  ASSERT_TRUE(::GetScrollInfo(list.m_hWnd, SB_VERT, &info));
  // nMax is inclusive, so the last position is nMax + 1 - nPage. For example, nMax 999 with a page
  // of 200 would end at 800.
  EXPECT_EQ(info.nPos, info.nMax + 1 - int(info.nPage));
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_VERT), info.nPos);
  list.SendMessage(WM_VSCROLL, SB_TOP);
  list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  CRect first;
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  CRect second;
  list.GetItemRect(1, &second, LVIR_BOUNDS);
  // Positions are counted in pixels: one line down equals the height of one row, not 1.
  EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_VERT), second.top - first.top);
  // 340 pixels of columns fit into 400, so there is no horizontal bar to report on.
  EXPECT_FALSE(::GetScrollInfo(list.m_hWnd, SB_HORZ, &info));
}

TEST_F(ListViewTest, FindDeleteAndItemFields) {
  Make(0, 6);
  LVFINDINFO find{};
  // Looks for the item data, not the text; Make set it to the row's number.
  find.flags = LVFI_PARAM;
  find.lParam = 4;
  EXPECT_EQ(list.FindItem(&find), 4);
  find.flags = LVFI_STRING;
  // Upper case still finds "row 2-2", so case is ignored.
  find.psz = u"ROW 2-2";
  EXPECT_EQ(list.FindItem(&find), 2);
  // The six rows run from "row 0-0" to "row 5-5", so this matches none, and the answer is -1.
  find.psz = u"row 9";
  EXPECT_EQ(list.FindItem(&find), -1);

  ASSERT_TRUE(list.DeleteItem(1));
  ASSERT_EQ(parent.Only(LVN_DELETEITEM).size(), 1u);
  // The notification names the row by the index it had before it was removed.
  EXPECT_EQ(parent.Only(LVN_DELETEITEM)[0].item, 1);
  EXPECT_EQ(list.GetItemCount(), 5);
  // Row 2 has moved up to index 1 and brought its data along.
  EXPECT_EQ(list.GetItemData(1), 2u);
  EXPECT_EQ(std::u16string(list.GetItemText(1, 0).GetString()), u"row 2-2");
  EXPECT_EQ(std::u16string(list.GetItemText(1, 2).GetString()), u"");

  parent.notes.clear();
  ASSERT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(parent.Only(LVN_DELETEALLITEMS).size(), 1u);
  // One notice for the whole list, and still one for each of the five rows, so a parent can
  // release what belongs to a row in a single place.
  EXPECT_EQ(parent.Only(LVN_DELETEITEM).size(), 5u);
  EXPECT_FALSE(list.DeleteItem(0));
  // Asking for a row that does not exist yields 0, which is also the data of the first row that
  // Make inserts. A zero alone does not prove that there is a row.
  EXPECT_EQ(list.GetItemData(3), 0u);
}

TEST_F(ListViewTest, SubItemHitTestAndRectangles) {
  Make(LVS_SHOWSELALWAYS, 3);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell));
  // The third column begins after 120 + 80.
  EXPECT_EQ(cell.left, 200);
  EXPECT_EQ(cell.Width(), 140);
  LVHITTESTINFO info{};
  // The middle of the cell is far from the item's own label in the first column; the hit must
  // still give row 1, with column 2 in iSubItem.
  info.pt = cell.CenterPoint();
  EXPECT_EQ(list.SubItemHitTest(&info), 1);
  EXPECT_EQ(info.iSubItem, 2);
  EXPECT_TRUE(info.flags & LVHT_ONITEM);
  // Right of the last column there is no row.
  EXPECT_EQ(list.HitTest(CPoint(370, cell.top + 2)), -1);
}

}  // namespace
