// The report-list family and the four society lists: owned row copies,
// cell texts by column kind, comparisons, colours and emptying.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lobby/base/FixedText.h"
#include "lobby/services/CSocietyApplyListCtrl.h"
#include "lobby/services/CSocietyExchangeListCtrl.h"
#include "lobby/services/CSocietyFundListCtrl.h"
#include "lobby/services/CSocietyMemberListCtrl.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"

namespace {

// Checks the member, applicant, fund and exchange lists as real child windows of one host. Builder
// functions make records with fixed texts, so a test varies only the fields it is about. Records
// enter through the typed insert calls and are read back as cell texts. Order is checked on the
// rows through SortByColumn, or on two bare records through SortItemData, where 1 places the first
// record after the second and -1 before it. Colours are asked for directly, without painting.
tagSocietyMemberItem Member(DWORD id, const WCHAR* name, BYTE role, BYTE board, INT64 fund = 0, DWORD honour = 0) {
  // Zeroes the fields that are not set below, so no test depends on leftover memory.
  tagSocietyMemberItem item{};
  item.dwUserID = id;
  CopyFixedText(item.szNickName, SOCIETY_NAME_LENGTH, name);
  item.cbRole = role;
  item.cbMatchBoard = board;
  item.lFund = fund;
  item.dwHonour = honour;
  // A full date and time takes 19 characters, which leaves one of the 20 units for the terminator.
  // The cells show just the date part.
  CopyFixedText(item.szJoinTime, 20, u"2026-03-04 12:30:45");
  CopyFixedText(item.szLastLogon, 20, u"2026-12-01 08:00:00");
  return item;
}

tagSocietyApplyItem Applicant(DWORD id, const WCHAR* name, BYTE grade) {
  tagSocietyApplyItem item{};
  item.dwUserID = id;
  CopyFixedText(item.szNickName, SOCIETY_NAME_LENGTH, name);
  item.cbGrade = grade;
  CopyFixedText(item.szApplyTime, 16, u"12-18 20:00");
  CopyFixedText(item.szApplyWords, 16, u"请让我加入");
  return item;
}

// Both names are filled whatever the kind, so a receiver cell that reads 社团 or is empty can only
// come from the kind.
tagSocietyFundItem Fund(BYTE kind, INT64 change) {
  tagSocietyFundItem item{};
  item.cbKind = kind;
  CopyFixedText(item.szOperator, SOCIETY_NAME_LENGTH, u"社长甲");
  CopyFixedText(item.szReceiver, SOCIETY_NAME_LENGTH, u"成员乙");
  item.lFundChange = change;
  CopyFixedText(item.szExplain, 32, u"说明");
  CopyFixedText(item.szTime, 20, u"2026-12-18");
  return item;
}

// The two societies stay the same, so rows differ by id, state and day. Day 6 reads as Saturday
// and 7 as Sunday in the time cell, while 5 gives no text.
tagSocietyExchangeListItemEx Exchange(DWORD id, BYTE state, BYTE day) {
  tagSocietyExchangeListItemEx item{};
  item.dwExchangeID = id;
  item.dwInviteSocietyID = 10;
  item.dwInvitedSocietyID = 20;
  item.cbMatchDay = day;
  item.cbPlayerCount = 5;
  item.cbState = state;
  CopyFixedText(item.szInviteSociety, SOCIETY_NAME_LENGTH, u"东社");
  CopyFixedText(item.szInvitedSociety, SOCIETY_NAME_LENGTH, u"西社");
  return item;
}

// A host window with one list of each kind.
class SocietyListTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 400), nullptr, 0));
    ASSERT_TRUE(members.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 100), &parent, 580));
    ASSERT_TRUE(applicants.Create(WS_CHILD | WS_VISIBLE, CRect(0, 100, 900, 200), &parent, 581));
    ASSERT_TRUE(funds.Create(WS_CHILD | WS_VISIBLE, CRect(0, 200, 900, 300), &parent, 582));
    ASSERT_TRUE(exchanges.Create(WS_CHILD | WS_VISIBLE, CRect(0, 300, 900, 400), &parent, 1831));
    PumpPendingMessages();
  }
  void TearDown() override {
    // Destroying the host also destroys the four child windows, while their list objects still
    // exist.
    parent.DestroyWindow();
    PumpPendingMessages();
  }

  // Joins one column from the top row down with commas, so row order and text are checked in one
  // comparison. An empty cell leaves nothing between its commas: boards 3, 0 and 8 give
  // "第3台,,第8台". A list without rows gives an empty string.
  static std::u16string Column(const CListCtrl& list, int column) {
    std::u16string all;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (i) all += u",";
      all += list.GetItemText(i, column).GetString();
    }
    return all;
  }

  // Asks a list for its row colours without drawing. Just the selected state and the record's
  // address are set, the address in itemData, where a real row keeps it too.
  template <class TList, class TRecord>
  static void RowColor(TList& list, const TRecord* record, bool selected, COLORREF& text, COLORREF& back) {
    DRAWITEMSTRUCT draw{};
    draw.itemState = selected ? ODS_SELECTED : 0;
    draw.itemData = reinterpret_cast<ULONG_PTR>(record);
    // Both colours start at the defaults, so a list that leaves one alone hands back the default
    // and the test can tell.
    text = CSkinListCtrl::kDefaultTextColor;
    back = CSkinListCtrl::kDefaultBackColor;
    list.GetItemColor(&draw, text, back);
  }

  // The host is declared before the lists, so it is the last of them to be destroyed.
  CWnd parent;
  CSocietyMemberListCtrl members;
  CSocietyApplyListCtrl applicants;
  CSocietyFundListCtrl funds;
  CSocietyExchangeListCtrl exchanges;
};

TEST_F(SocietyListTest, ColumnsComeFromTheTablesCentredWithTheirLockCounts) {
  struct Expected {
    CRecordListCtrl* list;
    std::vector<std::u16string> titles;
    std::vector<int> widths;
    UINT lockCount;
  };
  const Expected cases[] = {
      {&members, {u"成员", u"职务", u"贡献基金", u"获得荣誉", u"社团赛出场", u"入社时间", u"最近登录"},
       {150, 80, 80, 80, 80, 120, 120}, 0},
      {&applicants, {u"申请者", u"段位", u"申请描述", u"申请时间"}, {200, 80, 300, 180}, 0},
      {&funds, {u"类别", u"操作者", u"接收者", u"基金变动", u"操作说明", u"时间"}, {60, 140, 140, 100, 240, 150}, 0},
      {&exchanges, {u"状态", u"发起社团", u"受邀社团", u"比赛时间"}, {100, 200, 200, 100}, 1},
  };
  for (const Expected& expected : cases) {
    CRecordListCtrl& list = *expected.list;
    // Stops here when the count differs, as the checks for each column below would then compare
    // the wrong columns.
    ASSERT_EQ(list.GetColumnCount(), expected.titles.size());
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), int(expected.titles.size()));
    EXPECT_EQ(list.GetHeaderCtrl()->GetLockCount(), expected.lockCount);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemHeight(), 130u);
    for (int column = 0; column < int(expected.titles.size()); ++column) {
      WCHAR title[32] = {};
      LVCOLUMN info{};
      // GetColumn fills only the fields named in the mask, and it writes the title into the buffer
      // supplied by the caller.
      info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      info.pszText = title;
      info.cchTextMax = 32;
      ASSERT_TRUE(list.GetColumn(column, &info));
      EXPECT_EQ(std::u16string(title), expected.titles[std::size_t(column)]);
      EXPECT_EQ(info.cx, expected.widths[std::size_t(column)]);
      // The format can carry other flags, so only the alignment bits are compared.
      EXPECT_EQ(info.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
      EXPECT_EQ(list.GetTextAlignment(column), 1);
    }
  }
  // The table gives the kinds: the applicants' words (kind 3) sit in column 2.
  EXPECT_EQ(applicants.GetColumnKind(2), 3);
  // Kinds do not follow the column positions: the time stands last, in column 3, but has kind 2.
  EXPECT_EQ(applicants.GetColumnKind(3), 2);
  // The applicants have columns 0 to 3, so 4 is the first index past the end and gives 0xFF
  // instead of a kind.
  EXPECT_EQ(applicants.GetColumnKind(4), 0xFF);
}

TEST_F(SocietyListTest, RowsAreOwnedCopiesBoundAsItemData) {
  tagSocietyMemberItem source = Member(7, u"棋手", SOCIETY_ROLE_MEMBER, 0, 12);
  const tagSocietyMemberItem* kept = members.InsertMemberItem(source);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(static_cast<const void*>(kept), static_cast<const void*>(&source));
  ASSERT_EQ(members.GetItemCount(), 1);
  // The row's item data is the kept record's address. This is how a row leads back to its record,
  // and why the record must not move while its row exists.
  EXPECT_EQ(members.GetItemData(0), reinterpret_cast<DWORD_PTR>(kept));
  EXPECT_EQ(members.GetRowRecord(0), kept);
  EXPECT_EQ(members.GetRecord(0), kept);
  // Changes the caller's record after the insert. The cells must keep the old values until
  // UpdateRecord is called.
  source.lFund = 99;
  CopyFixedText(source.szNickName, SOCIETY_NAME_LENGTH, u"改");
  EXPECT_EQ(members.GetItemText(0, 0), u"棋手");
  EXPECT_EQ(members.GetItemText(0, 2), u"12");

  // An update copies over the kept record and rewrites its row.
  ASSERT_TRUE(members.UpdateRecord(kept, source));
  EXPECT_EQ(members.GetItemText(0, 0), u"改");
  EXPECT_EQ(members.GetItemText(0, 2), u"99");

  const tagSocietyMemberItem* second = members.InsertMemberItem(Member(8, u"二", SOCIETY_ROLE_MANAGER, 2));
  ASSERT_TRUE(members.DeleteRecord(kept));
  // The pointer no longer belongs to the list, so a second delete reports false and leaves the
  // other row in place.
  EXPECT_FALSE(members.DeleteRecord(kept));
  ASSERT_EQ(members.GetItemCount(), 1);
  EXPECT_EQ(members.GetRecordCount(), 1);
  EXPECT_EQ(members.GetRowRecord(0), second);
  // A row index past the end gives null here, unlike GetRecord, which throws for a bad index.
  EXPECT_EQ(members.GetRowRecord(1), nullptr);

  members.DeleteAllDataItems();
  EXPECT_EQ(members.GetItemCount(), 0);
  EXPECT_EQ(members.GetRecordCount(), 0);
  // A bad index raises the array's exception.
  EXPECT_THROW(members.GetRecord(0), const char*);
}

TEST_F(SocietyListTest, ListWithoutWindowKeepsNothing) {
  // Never created, so there is no row to bind a record to. The insert returns null and stores
  // nothing.
  CSocietyFundListCtrl loose;
  EXPECT_EQ(loose.InsertFundItem(Fund(0, 5)), nullptr);
  EXPECT_EQ(loose.GetRecordCount(), 0);
  // Before its columns exist a list writes no cell text.
  const tagSocietyFundItem item = Fund(0, 5);
  WCHAR text[8] = {u'x', 0};
  // Column 3 is valid for a created fund list, so it is the missing columns that stop the write.
  // The x put in beforehand shows that the buffer was not touched.
  loose.ConstructString(const_cast<tagSocietyFundItem*>(&item), 3, text, 8);
  EXPECT_EQ(text[0], u'x');
}

TEST_F(SocietyListTest, CellTextsAreCutToTheGivenSizeAndStopAtTheColumnCount) {
  tagSocietyApplyItem item = Applicant(1, u"一二三四五六七八九十", 11);
  // Holds no terminator at first, so the text can end after three characters only if the call
  // writes one into the fourth unit.
  WCHAR text[4] = {u'x', u'x', u'x', u'x'};
  applicants.ConstructString(&item, 0, text, 4);
  EXPECT_EQ(std::u16string(text), u"一二三");
  WCHAR untouched[4] = {u'y', 0};
  // Index 4 equals the column count, one past the last column, so the buffer must stay as it was.
  applicants.ConstructString(&item, 4, untouched, 4);
  EXPECT_EQ(untouched[0], u'y');
}

TEST_F(SocietyListTest, MemberCells) {
  members.InsertMemberItem(Member(1, u"甲", SOCIETY_ROLE_CHIEF, 3, 1500, 42));
  members.InsertMemberItem(Member(2, u"乙", SOCIETY_ROLE_MANAGER, 0, -7, 0));
  members.InsertMemberItem(Member(3, u"丙", SOCIETY_ROLE_MEMBER, 8));
  members.InsertMemberItem(Member(4, u"丁", SOCIETY_ROLE_SPECIAL, 1));
  EXPECT_EQ(Column(members, 0), u"甲,乙,丙,丁");
  // The special role has no name, so the text ends with the comma before its empty cell.
  EXPECT_EQ(Column(members, 1), u"社长,管理员,成员,");
  EXPECT_EQ(Column(members, 2), u"1500,-7,0,0");
  EXPECT_EQ(Column(members, 3), u"42,0,0,0");
  // Board 0 means that the member has no board and leaves the cell empty. Fund and honour do print
  // their zeros.
  EXPECT_EQ(Column(members, 4), u"第3台,,第8台,第1台");
  EXPECT_EQ(members.GetItemText(0, 5), u"2026-03-04");
  EXPECT_EQ(members.GetItemText(0, 6), u"2026-12-01");
}

TEST_F(SocietyListTest, ApplicantGradesHaveNamesOnlyFromTwoToTwenty) {
  struct Case {
    BYTE grade;
    const char16_t* name;
  };
  // Grades 2 to 10 count down as 11 minus the grade, so 2 is 9级 and 10 is 1级. Grades 11 to 19
  // count up as the grade minus 10, so 19 is 9段. Grade 20 has its own name, and 0, 1 and 21 check
  // that values outside the range stay empty.
  const Case cases[] = {{1, u""}, {2, u"9级"}, {10, u"1级"}, {11, u"1段"}, {19, u"9段"}, {20, u"棋圣"}, {21, u""}, {0, u""}};
  for (const Case& c : cases) {
    // Empties the list so that row 0 is the row of the current case.
    applicants.DeleteAllDataItems();
    applicants.InsertApplyItem(Applicant(5, u"申", c.grade));
    EXPECT_EQ(applicants.GetItemText(0, 1), c.name) << int(c.grade);
  }
  EXPECT_EQ(applicants.GetItemText(0, 0), u"申");
  EXPECT_EQ(applicants.GetItemText(0, 2), u"请让我加入");
  EXPECT_EQ(applicants.GetItemText(0, 3), u"12-18 20:00");
}

TEST_F(SocietyListTest, FundCells) {
  funds.InsertFundItem(Fund(0, 0));
  funds.InsertFundItem(Fund(1, 500));
  funds.InsertFundItem(Fund(2, -500));
  funds.InsertFundItem(Fund(3, 9000000000LL));
  EXPECT_EQ(Column(funds, 0), u"捐献,发放,系统,");
  EXPECT_EQ(Column(funds, 1), u"社长甲,社长甲,社长甲,社长甲");
  // Just kind 1 shows the receiver stored in the record. Kinds 0 and 2 name the society, and the
  // unknown kind 3 shows nothing.
  EXPECT_EQ(Column(funds, 2), u"社团,成员乙,社团,");
  // A gain gets a plus sign and zero gets no sign. 9000000000 does not fit in 32 bits, so it would
  // come out wrong if the amount were narrowed on the way.
  EXPECT_EQ(Column(funds, 3), u"0,+500,-500,+9000000000");
  EXPECT_EQ(funds.GetItemText(0, 4), u"说明");
  EXPECT_EQ(funds.GetItemText(0, 5), u"2026-12-18");
}

TEST_F(SocietyListTest, ExchangeCells) {
  // States 0 to 5 get the days 5, 6, 7, 5, 6, 7. State 5 is one past the last named state, and day
  // 5 has no match time, so both show how an unknown value leaves its cell empty.
  for (BYTE state = 0; state <= 5; ++state) exchanges.InsertExchangeItem(Exchange(state, state, BYTE(5 + state % 3)));
  EXPECT_EQ(Column(exchanges, 0), u"邀请中,已接受,已拒绝,比赛日,已结束,");
  EXPECT_EQ(Column(exchanges, 3), u",周六 20:30,周日 20:30,,周六 20:30,周日 20:30");
  EXPECT_EQ(exchanges.GetItemText(0, 1), u"东社");
  EXPECT_EQ(exchanges.GetItemText(0, 2), u"西社");
}

TEST_F(SocietyListTest, ApplicantsSortByTheGradeByteAlone) {
  // Names and times run the other way, so a text sort would differ.
  tagSocietyApplyItem low = Applicant(1, u"c", 3);
  tagSocietyApplyItem high = Applicant(2, u"a", 15);
  CopyFixedText(low.szApplyTime, 16, u"2");
  CopyFixedText(high.szApplyTime, 16, u"1");
  // The higher grade goes in first, so the ascending sort has to swap the rows.
  applicants.InsertApplyItem(high);
  applicants.InsertApplyItem(low);
  applicants.SortByColumn(1, true);
  EXPECT_EQ(Column(applicants, 1), u"8级,5段");
  applicants.SortByColumn(1, false);
  EXPECT_EQ(Column(applicants, 1), u"5段,8级");
  EXPECT_EQ(applicants.SortItemData(LPARAM(&high), LPARAM(&low), 1, true), 1);
  EXPECT_EQ(applicants.SortItemData(LPARAM(&low), LPARAM(&high), 1, true), -1);
  // The comparison does not return 0: equal grades give -1 when ascending.
  EXPECT_EQ(applicants.SortItemData(LPARAM(&low), LPARAM(&low), 1, true), -1);
  // Other columns go by the base's text order.
  applicants.SortByColumn(0, true);
  EXPECT_EQ(Column(applicants, 0), u"a,c");
  applicants.SortByColumn(3, true);
  EXPECT_EQ(Column(applicants, 3), u"1,2");
}

TEST_F(SocietyListTest, FundsSortBySignedChange) {
  const tagSocietyFundItem minus = Fund(0, -500), zero = Fund(0, 0), plus = Fund(0, 500);
  funds.InsertFundItem(plus);
  funds.InsertFundItem(minus);
  funds.InsertFundItem(zero);
  funds.SortByColumn(3, true);
  // A text order would put "+500" first.
  EXPECT_EQ(Column(funds, 3), u"-500,0,+500");
  funds.SortByColumn(3, false);
  EXPECT_EQ(Column(funds, 3), u"+500,0,-500");
  // Equal amounts give -1 ascending and 1 descending, so the direction flips the result for ties
  // as well.
  EXPECT_EQ(funds.SortItemData(LPARAM(&zero), LPARAM(&zero), 3, true), -1);
  EXPECT_EQ(funds.SortItemData(LPARAM(&zero), LPARAM(&zero), 3, false), 1);
}

TEST_F(SocietyListTest, ExchangesSortByState) {
  // The states go in as 3, 0, 4. By character code the three state names would run the opposite
  // way, 已, 比, 邀, so the ascending result below can only come from the state number.
  exchanges.InsertExchangeItem(Exchange(1, 3, 6));
  exchanges.InsertExchangeItem(Exchange(2, 0, 6));
  exchanges.InsertExchangeItem(Exchange(3, 4, 6));
  exchanges.SortByColumn(0, true);
  EXPECT_EQ(Column(exchanges, 0), u"邀请中,比赛日,已结束");
  exchanges.SortByColumn(0, false);
  EXPECT_EQ(Column(exchanges, 0), u"已结束,比赛日,邀请中");
}

// The chief has the smaller name, fund and honour, yet compares as greater than the member in
// every column. So the role decides before the column is looked at, with the chief above the
// manager and the manager above the member. Descending order therefore puts the chief at the top.
TEST_F(SocietyListTest, MembersSortByRoleFirstWhateverTheColumn) {
  const tagSocietyMemberItem chief = Member(1, u"a", SOCIETY_ROLE_CHIEF, 0, 1, 1);
  const tagSocietyMemberItem rich = Member(2, u"b", SOCIETY_ROLE_MEMBER, 2, 900, 5);
  const tagSocietyMemberItem poor = Member(3, u"c", SOCIETY_ROLE_MEMBER, 1, -3, 70);
  const tagSocietyMemberItem manager = Member(4, u"d", SOCIETY_ROLE_MANAGER, 0, 0, 0);
  for (WORD column = 0; column < members.GetColumnCount(); ++column) {
    EXPECT_EQ(members.SortItemData(LPARAM(&chief), LPARAM(&rich), column, true), 1) << column;
    EXPECT_EQ(members.SortItemData(LPARAM(&chief), LPARAM(&rich), column, false), -1) << column;
    EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&manager), column, true), -1) << column;
    EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&manager), column, false), 1) << column;
  }
  // Equal roles: fund, then honour as signed numbers.
  EXPECT_EQ(members.SortItemData(LPARAM(&rich), LPARAM(&poor), 2, true), 1);
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&rich), 2, true), -1);
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&rich), 2, false), 1);
  // Honour 70 against 5 gives 1, although the funds of the same two records, -3 and 900, compare
  // the other way. Column 3 does not fall back on the fund.
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&rich), 3, true), 1);
  tagSocietyMemberItem negative = poor;
  negative.dwHonour = 0xFFFFFFFF;  // -1 when signed
  EXPECT_EQ(members.SortItemData(LPARAM(&negative), LPARAM(&rich), 3, true), -1);
  // Boards: record 1's smaller board goes above when both play; 1 otherwise.
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&rich), 4, true), 1);
  // Boards compare in reverse: board 2 against board 1 gives -1 when ascending. A descending sort
  // thus lists the lower board first.
  EXPECT_EQ(members.SortItemData(LPARAM(&rich), LPARAM(&poor), 4, true), -1);
  tagSocietyMemberItem idle = rich;
  idle.cbMatchBoard = 0;
  EXPECT_EQ(members.SortItemData(LPARAM(&idle), LPARAM(&poor), 4, true), 1);
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&idle), 4, true), 1);
  EXPECT_EQ(members.SortItemData(LPARAM(&poor), LPARAM(&idle), 4, false), -1);
}

TEST_F(SocietyListTest, CompleteMemberListSortsChiefsFirstThenBoards) {
  members.InsertMemberItem(Member(1, u"m3", SOCIETY_ROLE_MEMBER, 3));
  members.InsertMemberItem(Member(2, u"m1", SOCIETY_ROLE_MEMBER, 1));
  members.InsertMemberItem(Member(3, u"boss", SOCIETY_ROLE_CHIEF, 0));
  members.InsertMemberItem(Member(4, u"mgr", SOCIETY_ROLE_MANAGER, 2));
  // False means descending. The chief leads although he has no board, the manager follows, and the
  // two members come as board 1, then board 3, the reverse of how they went in.
  members.SortByColumn(CSocietyMemberListCtrl::MATCH_BOARD_COLUMN, false);
  // Descending by role puts the chief first; among members board 1 leads.
  EXPECT_EQ(Column(members, 0), u"boss,mgr,m1,m3");
}

TEST_F(SocietyListTest, RowColours) {
  constexpr COLORREF kBack = RGB(223, 222, 203);
  constexpr COLORREF kSelected = RGB(246, 225, 177);
  COLORREF text, back;

  struct MemberCase {
    BYTE role;
    BYTE board;
    COLORREF text;
    COLORREF back;
  };
  // The role picks the text colour. The board changes the background only in the role 2 case; the
  // cases with roles 0 and 1 have a board too but keep the normal background.
  const MemberCase memberCases[] = {
      {5, 0, RGB(213, 94, 7), kBack},   {4, 0, RGB(144, 29, 197), kBack}, {1, 2, RGB(6, 125, 175), kBack},
      {0, 3, RGB(4, 167, 0), kBack},    {2, 3, CSkinListCtrl::kDefaultTextColor, RGB(223, 212, 180)},
      {2, 0, CSkinListCtrl::kDefaultTextColor, kBack},
  };
  for (const MemberCase& c : memberCases) {
    const tagSocietyMemberItem item = Member(1, u"x", c.role, c.board);
    RowColor(members, &item, false, text, back);
    // The cast makes a failure print the role as a number, since a BYTE would be written as a
    // character.
    EXPECT_EQ(text, c.text) << int(c.role);
    EXPECT_EQ(back, c.back) << int(c.role);
    // Selection replaces the background whatever the role, including the special one for a member
    // with a board.
    RowColor(members, &item, true, text, back);
    EXPECT_EQ(back, kSelected) << int(c.role);
  }

  // States 2 and 4 share one colour. State 9 is unknown and leaves the default text colour
  // unchanged.
  const std::pair<BYTE, COLORREF> exchangeCases[] = {{0, RGB(4, 167, 0)},    {1, RGB(213, 94, 7)},
                                                     {2, RGB(6, 125, 175)},  {3, RGB(214, 0, 0)},
                                                     {4, RGB(6, 125, 175)},  {9, CSkinListCtrl::kDefaultTextColor}};
  for (const auto& [state, colour] : exchangeCases) {
    const tagSocietyExchangeListItemEx item = Exchange(1, state, 6);
    RowColor(exchanges, &item, false, text, back);
    EXPECT_EQ(text, colour) << int(state);
    EXPECT_EQ(back, kBack);
    RowColor(exchanges, &item, true, text, back);
    EXPECT_EQ(back, kSelected);
  }

  // Kind 7 is unknown and gets the same colour as kind 2, whereas an unknown exchange state keeps
  // the default.
  const std::pair<BYTE, COLORREF> fundCases[] = {{0, RGB(6, 125, 175)}, {1, RGB(214, 0, 0)}, {2, RGB(213, 94, 7)},
                                                 {7, RGB(213, 94, 7)}};
  for (const auto& [kind, colour] : fundCases) {
    const tagSocietyFundItem item = Fund(kind, 1);
    RowColor(funds, &item, false, text, back);
    EXPECT_EQ(text, colour) << int(kind);
    EXPECT_EQ(back, kBack);
  }

  // The applicants have no colours of their own: the base's selection.
  const tagSocietyApplyItem applicant = Applicant(1, u"x", 5);
  // The incoming colours come back unchanged for an unselected row, so the background differs from
  // that of the other three lists.
  RowColor(applicants, &applicant, false, text, back);
  EXPECT_EQ(text, CSkinListCtrl::kDefaultTextColor);
  EXPECT_EQ(back, CSkinListCtrl::kDefaultBackColor);
}

}  // namespace
