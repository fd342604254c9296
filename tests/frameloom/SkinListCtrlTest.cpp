// The skinned list's contract with the lists built on it: one row per
// record with the record as item data, cell texts from ConstructString,
// sorting by a header click both ways, colours per row from GetItemColor.

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include "containers/CDArray.h"
#include "platform/frameloom/CSkinListCtrl.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/CClientDC.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

namespace {

struct tagScoreItem {
  DWORD dwUserID;
  WCHAR szName[16];
  LONGLONG lScore;
};

constexpr COLORREF kLeaderBack = RGB(246, 225, 177);
constexpr COLORREF kOtherBack = RGB(223, 222, 203);

// A list of the family: owns a copy of each record it shows.
class CScoreListCtrl : public CSkinListCtrl {
public:
  // Frees the records still held. The fixture destroys the window first, so by then only the array
  // is left to clear.
  ~CScoreListCtrl() override { DeleteAllDataItems(); }

  // Runs while the window is being attached, so the columns are in place before a caller can add a
  // row.
  void PreSubclassWindow() override {
    CSkinListCtrl::PreSubclassWindow();
    InsertColumn(0, u"成员", LVCFMT_CENTER, 120);
    InsertColumn(1, u"积分", LVCFMT_CENTER, 80);
    SetTextAlignment(0, 1);
    SetTextAlignment(1, 1);
  }

  // The heap copy's address becomes the row's item data, so the copy must stay at that address as
  // long as the row exists. m_Items owns it and the list only points to it.
  void AddRow(const tagScoreItem& row) {
    auto* copy = new tagScoreItem(row);
    m_Items.Add(copy);
    InsertDataItem(copy);
  }

  void DeleteAllDataItems() {
    for (int i = 0; i < m_Items.m_nElementCount; ++i) delete m_Items.GetAt(i);
    m_Items.RemoveAll();
    // The window may already be gone when the destructor calls this, and then there are no rows to
    // remove.
    if (m_hWnd) DeleteAllItems();
  }

  // The index follows the order of AddRow, not the order on screen. After a sort, Record(0) may
  // belong to another row than row 0.
  tagScoreItem* Record(int index) { return m_Items.GetAt(index); }

  // Turns a record into the text of one cell, and leaves columns it doesn't know to the base
  // class.
  void ConstructString(void* pItemData, WORD wColumnIndex, LPWSTR pszString, WORD wMaxCount) override {
    const auto* item = static_cast<const tagScoreItem*>(pItemData);
    CString text;
    if (wColumnIndex == 0) text = item->szName;
    else if (wColumnIndex == 1) text.Format(u"%lld", item->lScore);
    else return CSkinListCtrl::ConstructString(pItemData, wColumnIndex, pszString, wMaxCount);
    // wMaxCount includes the closing zero, so longer text is cut. With a limit of 4, "1500"
    // becomes "150".
    const int n = std::min<int>(text.GetLength(), wMaxCount - 1);
    // memcpy counts bytes, hence the factor for the two-byte characters. The zero is added
    // separately because n leaves it out.
    std::memcpy(pszString, text.GetString(), sizeof(WCHAR) * static_cast<std::size_t>(n));
    pszString[n] = 0;
  }

  // The two LPARAMs are the record pointers given to InsertDataItem. Scores are compared as
  // numbers, since as text "1500" would come before "20".
  int SortItemData(LPARAM a, LPARAM b, WORD column, bool ascending) override {
    if (column != 1) return CSkinListCtrl::SortItemData(a, b, column, ascending);
    const auto* x = reinterpret_cast<const tagScoreItem*>(a);
    const auto* y = reinterpret_cast<const tagScoreItem*>(b);
    const int r = x->lScore > y->lScore ? 1 : -1;
    return ascending ? r : -r;
  }

  void GetItemColor(LPDRAWITEMSTRUCT draw, COLORREF& text, COLORREF& back) override {
    const auto* item = reinterpret_cast<const tagScoreItem*>(draw->itemData);
    // The limit itself counts as a leader: 1000 gets kLeaderBack and 999 gets kOtherBack.
    back = item->lScore >= 1000 ? kLeaderBack : kOtherBack;
    text = RGB(0, 0, 0);
  }

private:
  // Sole owner of the records. Taking a row out of the list doesn't take its record out of here.
  CDArray<tagScoreItem*> m_Items;
};

class SkinListCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 260, 200), nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 180), &parent, 100));
    PumpPendingMessages();
  }
  void TearDown() override {
    // The list window goes before its parent, so the list's destructor later finds no window.
    list.DestroyWindow();
    parent.DestroyWindow();
    PumpPendingMessages();
  }

  void AddRows() {
    // The scores are neither ascending nor descending, so either sort has to move rows.
    list.AddRow({1, u"甲", 500});
    list.AddRow({2, u"乙", 1500});
    list.AddRow({3, u"丙", 20});
  }

  // Joins one column from top to bottom as displayed, so a single string such as "20,500,1500"
  // checks both order and text.
  CString Column(int column) const {
    CString all;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (i) all += u",";
      all += list.GetItemText(i, column);
    }
    return all;
  }

  // Goes through real mouse input on the header window. The cell rectangle is in the header's
  // coordinates, which is what the click needs.
  void ClickHeader(int column) {
    CRect cell;
    list.GetHeaderCtrl()->GetItemRect(column, &cell);
    InjectClick(list.GetHeaderCtrl()->m_hWnd, CPoint(cell.CenterPoint()));
    PumpPendingMessages();
  }

  CWnd parent;
  CScoreListCtrl list;
};

TEST_F(SkinListCtrlTest, EachRowIsBoundToTheListsOwnCopyOfItsRecord) {
  tagScoreItem source{7, u"棋手", 42};
  list.AddRow(source);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemData(0), reinterpret_cast<DWORD_PTR>(list.Record(0)));
  EXPECT_NE(list.Record(0), &source);
  // Changing the caller's record after AddRow must leave the row alone, because the row shows the
  // copy.
  source.lScore = 99;
  std::memcpy(source.szName, u"改", sizeof(u"改"));
  EXPECT_EQ(list.GetItemText(0, 0), u"棋手");
  EXPECT_EQ(list.GetItemText(0, 1), u"42");

  // Writing to the record alone gives the list no notice. UpdateDataItem finds the row by its
  // record pointer and fetches the texts again.
  list.Record(0)->lScore = 77;
  list.UpdateDataItem(list.Record(0));
  EXPECT_EQ(list.GetItemText(0, 1), u"77");

  list.AddRow({8, u"二", 5});
  // Only the row disappears. The record stays in m_Items until DeleteAllDataItems frees it.
  list.DeleteDataItem(list.Record(0));
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), u"二");
  list.DeleteAllDataItems();
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(SkinListCtrlTest, HeaderClicksSortAscendingThenDescending) {
  AddRows();
  ClickHeader(1);
  // Numeric order, which shows that the header click reached the override of SortItemData.
  EXPECT_EQ(Column(1), u"20,500,1500");
  EXPECT_TRUE(list.m_bAscendSort);
  EXPECT_EQ(list.GetHeaderCtrl()->GetSortColumn(), 1);
  ClickHeader(1);
  EXPECT_EQ(Column(1), u"1500,500,20");
  EXPECT_FALSE(list.m_bAscendSort);
  // Another column starts ascending again, with the base's text order.
  ClickHeader(0);
  EXPECT_TRUE(list.m_bAscendSort);
  // The expected order is that of the character codes: 4E19, 4E59, 7532.
  EXPECT_EQ(Column(0), u"丙,乙,甲");
}

TEST_F(SkinListCtrlTest, SortFunctionTakesTheParameterBlock) {
  AddRows();
  // The leading 0 asks for descending order and the 1 names the score column. The block can live
  // on the stack because SortItems returns only after sorting.
  tagSortParameter parameter{0, 1, &list};
  list.SortItems(&CSkinListCtrl::SortFunction, reinterpret_cast<DWORD_PTR>(&parameter));
  EXPECT_EQ(Column(1), u"1500,500,20");
}

TEST_F(SkinListCtrlTest, RowsArePaintedInTheColoursOfGetItemColor) {
  AddRows();
  list.Invalidate();
  // Forces the paint now, since the pixels are read straight from the window below.
  list.UpdateWindow();
  PumpPendingMessages();
  CClientDC dc(&list);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    CRect rect;
    ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_BOUNDS));
    // Taken from the row's item data rather than Record(row), so the check holds whatever order
    // the rows are in.
    const auto* item = reinterpret_cast<const tagScoreItem*>(list.GetItemData(row));
    // A point of the row left of its centred text.
    EXPECT_EQ(dc.GetPixel(rect.left + 3, rect.top + 3), item->lScore >= 1000 ? kLeaderBack : kOtherBack) << row;
  }
}

// Pixels of rect in dc well darker than its first pixel, the background.
int InkPixels(CDC& dc, const CRect& rect) {
  // The first pixel stands for the background, so callers must pass a rectangle whose top-left
  // corner holds no text.
  const COLORREF back = dc.GetPixel(rect.left, rect.top);
  // Adds the three channels, giving 0 to 765. The limit of 240 below equals a drop of 80 per
  // channel, which leaves out faint smoothing at the edges of the glyphs.
  const auto level = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) count += level(back) - level(dc.GetPixel(x, y)) > 240 ? 1 : 0;
  return count;
}

// A two-character heading in a 35-pixel column reads whole, with and
// without the sort arrow beside it.
TEST_F(SkinListCtrlTest, ANarrowColumnShowsItsWholeHeadingAlsoWhenSorted) {
  list.InsertColumn(2, u"棋室", LVCFMT_CENTER, 35);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  CRect cell;
  ASSERT_TRUE(header->GetItemRect(2, &cell));
  // The heading alone, drawn where nothing cuts it.
  CClientDC screen(header);
  CDC alone;
  alone.CreateCompatibleDC(&screen);
  CBitmap surface;
  // Made from the header's DC, because a fresh memory DC holds a one-bit bitmap and would yield a
  // monochrome surface.
  surface.CreateCompatibleBitmap(&screen, 100, cell.Height());
  CBitmap* old = alone.SelectObject(&surface);
  // Uses the header's own colours, so that the ink count depends on the same contrast as in the
  // real header.
  alone.FillSolidRect(0, 0, 100, cell.Height(), CSkinResourceManager::GetInstance()->GetHeaderColor());
  ::SelectObject(alone.m_hDC, reinterpret_cast<HFONT>(header->SendMessage(WM_GETFONT)));
  alone.SetBkMode(TRANSPARENT);
  alone.SetTextColor(CSkinResourceManager::GetInstance()->GetTextColor());
  CRect free(0, 0, 100, cell.Height());
  alone.DrawText(CString(u"棋室"), &free, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const int whole = InkPixels(alone, free);
  // The bitmap must leave the DC before it is destroyed, and only after its pixels have been
  // counted.
  alone.SelectObject(old);
  // Guards against an empty reference: if no text were drawn, a blank header would match it.
  ASSERT_GT(whole, 20);
  for (const bool sorted : {false, true}) {
    // The unsorted pass comes first because the arrow stays once it is set.
    if (sorted) list.GetHeaderCtrl()->SetSortArrow(2, true);
    header->Invalidate();
    header->UpdateWindow();
    PumpPendingMessages();
    CClientDC dc(header);
    // The divider and the arrow stand in the last pixels.
    const CRect heading(cell.left, cell.top + 1, cell.right - 8, cell.bottom - 1);
    // A tenth of the ink may differ, so a reference of 60 pixels accepts 54 to 66. A missing
    // character would lose far more.
    EXPECT_NEAR(InkPixels(dc, heading), whole, whole / 10) << (sorted ? "sorted" : "unsorted");
  }
}

}  // namespace
