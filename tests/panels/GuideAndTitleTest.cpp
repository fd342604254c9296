// The play guide's answers and the title dialog: the earned titles it
// lists, choosing one, wearing none, and the list's texts, colours and order.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/CDlgPlayGuide.h"
#include "lobby/room/CDlgTitle.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

// Notes what the guide looks like while it is being set up, because its window no longer exists
// once DoModal returns.
class CWatchedGuide : public CDlgPlayGuide {
public:
  BOOL OnInitDialog() override {
    const BOOL result = CDlgPlayGuide::OnInitDialog();
    // Reads the button's own style bit: IsWindowVisible also asks about the parents, and the
    // dialog is not shown yet at this point.
    ratedShown = (GetDlgItem(IDC_PLAY_RATED)->GetStyle() & WS_VISIBLE) != 0;
    CRect rect;
    GetWindowRect(&rect);
    size = rect.Size();
    return result;
  }
  bool ratedShown = false;
  CSize size;
};

TEST(PlayGuideTest, EachButtonAnswersItsWayToPlay) {
  TableFolders folders;
  const struct {
    int button;
    int result;
  } cases[] = {{IDC_PLAY_RATED, PLAY_GUIDE_RATED},
               {IDC_PLAY_ORDINARY, PLAY_GUIDE_ORDINARY},
               {IDC_PLAY_FOUR_CHAIRS, PLAY_GUIDE_FOUR_CHAIRS},
               {IDC_PANEL_CLOSE, PLAY_GUIDE_CLOSED}};
  for (const auto& c : cases) {
    CWatchedGuide guide;
    // Queued beforehand, since DoModal does not return until some button has been answered.
    PushModalAnswer(c.button);
    EXPECT_EQ(guide.DoModal(), c.result) << c.button;
    EXPECT_TRUE(guide.ratedShown);
    EXPECT_EQ(guide.size, CSize(235, 295));
  }
  // Each dialog must use up exactly its own answer; one left over would go to the next dialog.
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST(PlayGuideTest, TheRatedButtonCanBeHidden) {
  TableFolders folders;
  CWatchedGuide guide;
  // Must be set before DoModal, as the button's visibility is already checked during OnInitDialog.
  guide.m_bHideRatedGame = 1;
  PushModalAnswer(IDC_PLAY_ORDINARY);
  EXPECT_EQ(guide.DoModal(), PLAY_GUIDE_ORDINARY);
  EXPECT_FALSE(guide.ratedShown);
}

// Selects a title row once the dialog stands, and notes the information
// line after every command.
class CWatchedTitles : public CDlgTitle {
public:
  // Takes the number of the title to select, not its row. A title number is a BYTE, so -1 matches
  // none and leaves the list unselected.
  CWatchedTitles(IClientUserItem* user, int selectTitle) : CDlgTitle(user), m_nSelect(selectTitle) {}
  BOOL OnInitDialog() override {
    const BOOL result = CDlgTitle::OnInitDialog();
    rows = GetTitleList().GetItemCount();
    // The base class has filled the list by now, so info[0] is the opening line. If a row is
    // selected below, info[1] is the line that the selection produced; otherwise info[1] comes
    // from the first command.
    info.push_back(ItemText(*this, IDC_TITLE_INFO));
    for (int row = 0; row < rows; ++row)
      if (GetTitleList().GetRowRecord(row)->cbTitleID == m_nSelect) {
        GetTitleList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        info.push_back(ItemText(*this, IDC_TITLE_INFO));
      }
    return result;
  }
  int rows = 0;
  std::vector<std::u16string> info;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const BOOL result = CDlgTitle::OnCommand(wParam, lParam);
    // The command may have closed the dialog, and then there is no information line left to read.
    if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd()))
      info.push_back(ItemText(*this, IDC_TITLE_INFO));
    return result;
  }

private:
  int m_nSelect;
};

class TitleTest : public ::testing::Test {
protected:
  TitleTest() { user = MakeRoomUser(1, u"me"); }
  TableFolders folders;
  std::unique_ptr<CClientUserItem> user;
};

TEST_F(TitleTest, AUserWithoutTitlesIsToldSoAndConfirmEndsWithoutAChoice) {
  CWatchedTitles dialog(user.get(), -1);
  PushModalAnswer(IDC_TITLE_CONFIRM);
  EXPECT_EQ(dialog.DoModal(), TITLE_NONE_EARNED);
  EXPECT_EQ(dialog.rows, 0);
  ASSERT_FALSE(dialog.info.empty());
  EXPECT_EQ(dialog.info[0], u"您尚未获得任何称号");

  CWatchedTitles none(user.get(), -1);
  // Wearing none counts as a choice: it ends with IDOK and title 0, even for a user who has earned
  // nothing.
  PushModalAnswer(IDC_TITLE_NONE);
  EXPECT_EQ(none.DoModal(), IDOK);
  EXPECT_EQ(none.GetChosenTitle(), 0);
}

TEST_F(TitleTest, OnlyEarnedTitlesUpToThirtyAreListed) {
  // Bits 0, 3 and 31 are set, bit n being title n. Two rows mean that bit 31, past thirty, is left
  // out.
  user->SetTitleMask(0x80000009u);
  CWatchedTitles dialog(user.get(), -1);
  PushModalAnswer(IDC_PANEL_CLOSE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.rows, 2);
  ASSERT_FALSE(dialog.info.empty());
  EXPECT_EQ(dialog.info[0], u"");
}

TEST_F(TitleTest, ChoosingARowWearsThatTitle) {
  // Bits 1 and 3, so title 3 is among the rows and can be selected.
  user->SetTitleMask(0x0000000Au);
  CWatchedTitles dialog(user.get(), 3);
  PushModalAnswer(IDC_TITLE_CONFIRM);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetChosenTitle(), 3);
  ASSERT_GE(dialog.info.size(), 2u);
  EXPECT_EQ(dialog.info[1], u"当前选择的称号为【连胜之王】");
}

TEST_F(TitleTest, ConfirmWithoutAChoiceWaitsUnlessATitleIsWorn) {
  user->SetTitleMask(0x0000000Au);
  CWatchedTitles dialog(user.get(), -1);
  PushModalAnswer(IDC_TITLE_CONFIRM);
  // The first answer does not end the dialog, so a second one is needed to get out of DoModal, and
  // its IDCANCEL is the result.
  PushModalAnswer(IDC_PANEL_CLOSE);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_GE(dialog.info.size(), 2u);
  EXPECT_EQ(dialog.info[1], u"尚未选择新的称号");

  // With a worn title, confirming without a selection keeps it: the dialog ends with IDOK and
  // title 1.
  user->SetWornTitle(1);
  CWatchedTitles worn(user.get(), -1);
  PushModalAnswer(IDC_TITLE_CONFIRM);
  EXPECT_EQ(worn.DoModal(), IDOK);
  EXPECT_EQ(worn.GetChosenTitle(), 1);
  EXPECT_EQ(PendingModalAnswers(), 0u);
}

class TitleListTest : public ::testing::Test {
protected:
  TitleListTest() {
    window.CreateEx(0, nullptr, u"Titles", WS_POPUP | WS_VISIBLE, CRect(0, 0, 520, 300), nullptr, 0);
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 300), &window, IDC_TITLE_LIST);
  }
  ~TitleListTest() override {
    list.DestroyWindow();
    window.DestroyWindow();
    PumpPendingMessages();
  }
  // Fills the fixed fields within their lengths of 16 and 32 characters. The condition is made
  // from the name, so sorting by either text would give the same order.
  void Add(BYTE id, BYTE permanent, const std::u16string& name) {
    tagTitleListItem item{};
    item.cbTitleID = id;
    item.cbPermanent = permanent;
    CopyFixedText(item.szTitleName, 16, name.c_str());
    CopyFixedText(item.szCondition, 32, (u"cond " + name).c_str());
    ASSERT_NE(list.InsertTitle(item), nullptr);
  }
  std::vector<BYTE> Order() {
    std::vector<BYTE> ids;
    for (int row = 0; row < list.GetItemCount(); ++row)
      ids.push_back(list.GetRowRecord(row)->cbTitleID);
    return ids;
  }

  CWnd window;
  CTitleListCtrl list;
};

TEST_F(TitleListTest, ColumnsAndTexts) {
  ASSERT_EQ(list.GetColumnCount(), 3);
  Add(4, 1, u"长久");
  Add(2, 0, u"本月");
  // Without a sort the rows stay in the order of insertion, so title 4 is row 0 although 2 is
  // lower.
  EXPECT_EQ(list.GetItemText(0, 0), u"长久");
  EXPECT_EQ(list.GetItemText(0, 1), u"永久");
  EXPECT_EQ(list.GetItemText(1, 1), u"实时");
  EXPECT_EQ(list.GetItemText(1, 2), u"cond 本月");
  EXPECT_EQ(list.GetColumnWidth(0), 150);
  EXPECT_EQ(list.GetColumnWidth(2), 300);
}

TEST_F(TitleListTest, RowsSortByTitleNumberInEitherDirection) {
  Add(4, 1, u"d");
  Add(9, 0, u"a");
  Add(1, 0, u"z");
  // The column is ignored and only the direction counts. Sorting by name would put a, d, z first
  // to last, which is 9, 4, 1, but title numbers give 1, 4, 9. The descending sort on column 2 is
  // likewise the reverse of what its texts would give.
  list.SortByColumn(0, true);
  EXPECT_EQ(Order(), (std::vector<BYTE>{1, 4, 9}));
  list.SortByColumn(2, false);
  EXPECT_EQ(Order(), (std::vector<BYTE>{9, 4, 1}));
}

TEST_F(TitleListTest, PermanentTitlesAreOrangeAndTheSelectedRowLight) {
  Add(4, 1, u"p");
  Add(5, 0, u"t");
  for (int row = 0; row < 2; ++row)
    for (UINT state : {0u, UINT(ODS_SELECTED)}) {
      DRAWITEMSTRUCT draw{};
      draw.itemID = UINT(row);
      draw.itemData = list.GetItemData(row);
      draw.itemState = state;
      COLORREF text = 0, back = 0;
      list.GetItemColor(&draw, text, back);
      // Selection changes only the background; the text colour depends on cbPermanent in both
      // states.
      EXPECT_EQ(text, row == 0 ? TITLE_PERMANENT_COLOR : TITLE_CURRENT_COLOR);
      EXPECT_EQ(back, state != 0 ? RGB(246, 225, 177) : RGB(223, 222, 203));
    }
}

} // namespace
