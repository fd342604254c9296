// The report lists of matches, match players and lectures: cell texts,
// colours, ordering and updates.

#include <gtest/gtest.h>

#include "lobby/services/CLectureListCtrl.h"
#include "lobby/services/CMatchListCtrl.h"
#include "lobby/services/CMatchPlayerListCtrl.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "tests/matches/MatchTestSupport.h"

namespace matches {
namespace {

// Checks what the three report lists make of raw records, by creating them as children of one
// popup window. Records go in through the lists' own insert calls and come back as joined cell
// texts through Column, so a single comparison covers both the texts and the row order. Colours
// are asked for through RowColor, which calls the list's colour method without painting. The clock
// is virtual from before the windows exist until after they are gone, so a test decides when the
// match list's delayed sort comes due.
class MatchListTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 600), nullptr, 0));
    ASSERT_TRUE(matches.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 200), &parent, IDC_MATCH_LIST));
    ASSERT_TRUE(players.Create(WS_CHILD | WS_VISIBLE, CRect(0, 200, 1200, 400), &parent, 1374));
    ASSERT_TRUE(lectures.Create(WS_CHILD | WS_VISIBLE, CRect(0, 400, 1200, 600), &parent, IDC_LECTURE_LIST));
    PumpPendingMessages();
  }
  void TearDown() override {
    // Destroying the parent also destroys its three child windows, so no list is alive any more
    // when the messages are pumped and the real clock comes back.
    parent.DestroyWindow();
    PumpPendingMessages();
    SetVirtualClock(false);
  }

  // Joins the cells of one column from the top row down. An empty cell still leaves its comma, so
  // two rows of which the second is blank read as "棋圣,", and a list without rows gives an empty
  // string.
  static std::u16string Column(const CListCtrl& list, int column) {
    std::u16string all;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (i)
        all += u",";
      all += list.GetItemText(i, column).GetString();
    }
    return all;
  }
  // Fills a draw structure by hand with the record's address as item data, so no row has to be
  // inserted. Both colours are set to the defaults before the call, whatever the caller put in
  // them, and a colour the list leaves alone therefore comes back as the default.
  template <class TList, class TRecord>
  static void RowColor(TList& list, const TRecord* record, bool selected, COLORREF& text, COLORREF& back) {
    DRAWITEMSTRUCT draw{};
    draw.itemState = selected ? ODS_SELECTED : 0;
    draw.itemData = reinterpret_cast<ULONG_PTR>(record);
    text = CSkinListCtrl::kDefaultTextColor;
    back = CSkinListCtrl::kDefaultBackColor;
    list.GetItemColor(&draw, text, back);
  }
  void Insert(const tagMatchListItem& item) { matches.InsertMatchItem(&item); }

  CWnd parent;
  CMatchListCtrl matches;
  CMatchPlayerListCtrl players;
  CLectureListCtrl lectures;
};

TEST_F(MatchListTest, MatchRowsShowStatusFormatRuleAndTimeLimit) {
  struct Case {
    BYTE status, format, rule, mode;
    std::u16string statusText, formatText, ruleText, limitText;
  };
  // Format 0 and format 6 both read as unknown while 7 is a named one, and status 11, rule 11 and
  // time mode 3 give empty cells.
  const Case cases[] = {
      {0, 1, 0, 0, u"申请中", u"淘汰赛", u"三手交换五手多打规则", u"20分钟包干"},
      {4, 6, 9, 1, u"进行中", u"未知赛制", u"无禁手两次交换规则", u"20分钟 读秒5分钟10步"},
      {6, 7, 20, 2, u"32进16", u"自定义赛制", u"由挑战方指定规则", u"20分钟 每步加15秒"},
      {7, 2, 21, 3, u"16进8", u"单循环制", u"由双方社团协商规则", u""},
      {99, 0, 11, 0, u"已取消", u"未知赛制", u"", u"20分钟包干"},
      {11, 3, 1, 0, u"", u"瑞士积分制", u"索索夫规则", u"20分钟包干"},
  };
  for (const Case& c : cases) {
    // Column joins all rows, so without emptying the list the second case would compare two rows
    // against one text.
    matches.DeleteAllDataItems();
    tagMatchListItem item = ListItem(1, 1, c.status);
    item.cbMatchFormat = c.format;
    item.cbMatchRule = c.rule;
    item.cbTimeMode = c.mode;
    // These three values are set for every case, but only the matching mode shows them: mode 1
    // prints the 5 and the 10, mode 2 prints the 15, and mode 0 prints none of them.
    item.wByoYomiMinutes = 5;
    item.wByoYomiMoves = 10;
    item.wAddSeconds = 15;
    Insert(item);
    // The cast to int makes a failure print the status as a number, since a BYTE would be streamed
    // as a character.
    EXPECT_EQ(Column(matches, 3), c.statusText) << int(c.status);
    EXPECT_EQ(Column(matches, 5), c.formatText) << int(c.format);
    EXPECT_EQ(Column(matches, 6), c.ruleText) << int(c.rule);
    EXPECT_EQ(Column(matches, 7), c.limitText) << int(c.mode);
  }
  EXPECT_EQ(Column(matches, 0), u"赛事");
  EXPECT_EQ(Column(matches, 1), u"房间一");
  EXPECT_EQ(Column(matches, 4), u"16");
  EXPECT_EQ(matches.GetHeaderCtrl()->GetLockCount(), 1u);
}

TEST_F(MatchListTest, MatchRowColoursGoByStatus) {
  struct Case {
    BYTE status;
    COLORREF text;
  };
  // Status 6 and status 39 share one red and 40 falls back to the default, which pins the upper
  // end of that range. 98 and 99 lie above it and are black.
  const Case cases[] = {{98, RGB(0, 0, 0)},       {99, RGB(0, 0, 0)},      {0, RGB(43, 0, 233)},
                        {2, RGB(213, 94, 7)},     {1, RGB(144, 29, 197)},  {6, RGB(214, 0, 0)},
                        {39, RGB(214, 0, 0)},     {40, CSkinListCtrl::kDefaultTextColor}};
  for (const Case& c : cases) {
    const tagMatchListItem item = ListItem(1, 1, c.status);
    COLORREF text = 0, back = 0;
    RowColor(matches, &item, false, text, back);
    EXPECT_EQ(text, c.text) << int(c.status);
    EXPECT_EQ(back, CSkinListCtrl::kDefaultBackColor);
    RowColor(matches, &item, true, text, back);
    EXPECT_EQ(back, RGB(246, 225, 177));
  }
}

TEST_F(MatchListTest, EveryColumnSortsByRisingStatusAndTheTimerSortsOnce) {
  // The rows go in with statuses 98, 1 and 6, so rising status gives 乙, 丙, 甲, which differs from
  // the order of insertion.
  Insert(ListItem(1, 1, 98, u"甲"));
  Insert(ListItem(2, 1, 1, u"乙"));
  Insert(ListItem(3, 1, 6, u"丙"));
  EXPECT_FALSE(matches.IsSorted());
  // Advancing the clock only makes the sort due; the pump afterwards lets it run.
  AdvanceVirtualClock(CMatchListCtrl::RESORT_DELAY_MS);
  PumpPendingMessages();
  EXPECT_TRUE(matches.IsSorted());
  EXPECT_EQ(Column(matches, 0), u"乙,丙,甲");
  for (WORD column : {WORD(0), WORD(2), WORD(7)})
    for (bool ascending : {true, false}) {
      // The expected order is the same for each column and for both directions, so neither
      // argument may change it.
      matches.SortByColumn(column, ascending);
      EXPECT_EQ(Column(matches, 0), u"乙,丙,甲") << column << ascending;
    }
}

TEST_F(MatchListTest, UpdatesReachTheFirstRowOfAMatchAndKeepItsRoom) {
  // Two rows share match 5, so the update has to choose: the upper one takes the new name and
  // status and the lower one stays as it was.
  Insert(ListItem(5, 1, 1, u"一"));
  Insert(ListItem(5, 1, 1, u"二"));
  tagMatchListItem update = ListItem(5, 1, 9, u"新");
  // The update carries another room than the row, so the unchanged room column shows that this
  // field is not copied.
  PUT_TEXT(update.szRoomName, u"别处");
  matches.UpdateMatchItem(&update);
  EXPECT_EQ(Column(matches, 0), u"新,二");
  EXPECT_EQ(Column(matches, 1), u"房间一,房间一");
  EXPECT_EQ(Column(matches, 3), u"半决赛,报名中");
  const tagMatchListItem other = ListItem(6, 1, 2, u"外");
  // An update for a match without a row must not add one.
  matches.UpdateMatchItem(&other);
  EXPECT_EQ(Column(matches, 0), u"新,二");
  EXPECT_EQ(matches.SearchMatchItem(6), nullptr);
  // The unary plus hands the macro a temporary int instead of a reference to the record's member,
  // and makes it print as a number.
  EXPECT_EQ(+matches.SearchMatchItem(5)->cbMatchStatus, 9);
}

TEST_F(MatchListTest, PlayerRowsShowGradesPointsAndRatings) {
  tagMatchPlayerListItem player = Player(1, u"棋手", 20);
  player.dwMatchScore = 123456;
  player.lRatingScore = -12;
  players.InsertPlayerItem(&player);
  const tagMatchPlayerListItem novice = Player(2, u"新手", 1);
  players.InsertPlayerItem(&novice);
  EXPECT_EQ(Column(players, 0), u"棋手,新手");
  EXPECT_EQ(Column(players, 1), u"社团,社团");
  // Grade 1 has no grade text, hence the empty cell after the comma.
  EXPECT_EQ(Column(players, 2), u"棋圣,");
  EXPECT_EQ(Column(players, 3), u"123456,10");
  EXPECT_EQ(Column(players, 4), u"-12,1500");
}

TEST_F(MatchListTest, PlayerColoursGoByGrade) {
  struct Case {
    BYTE grade;
    COLORREF text;
    bool coloured;
  };
  const Case cases[] = {{20, RGB(214, 0, 0), true},    {19, RGB(214, 0, 0), true},   {18, RGB(213, 94, 7), true},
                        {13, RGB(144, 29, 197), true}, {10, RGB(6, 125, 175), true}, {7, RGB(4, 167, 0), true},
                        {1, RGB(102, 102, 102), true}, {0, 0x123456, false}};
  for (const Case& c : cases) {
    const tagMatchPlayerListItem player = Player(1, u"x", c.grade);
    DRAWITEMSTRUCT draw{};
    draw.itemData = reinterpret_cast<ULONG_PTR>(&player);
    // Start values that differ from the defaults show whether the list wrote a colour at all.
    // Grade 0 must leave both untouched, which RowColor could not tell because it starts from the
    // defaults.
    COLORREF text = 0x123456, back = 0x654321;
    players.GetItemColor(&draw, text, back);
    EXPECT_EQ(text, c.coloured ? c.text : COLORREF(0x123456)) << int(c.grade);
    EXPECT_EQ(back, c.coloured ? RGB(223, 222, 203) : COLORREF(0x654321)) << int(c.grade);
    COLORREF selectedText = 0, selectedBack = 0;
    RowColor(players, &player, true, selectedText, selectedBack);
    EXPECT_EQ(selectedBack, RGB(246, 225, 177));
  }
}

TEST_F(MatchListTest, PlayersSortByGradePointsAndSignedRating) {
  tagMatchPlayerListItem a = Player(1, u"甲", 12), b = Player(2, u"乙", 15), c = Player(3, u"丙", 12);
  // This score is above 2147483647, so a signed comparison would read it as negative and put 甲
  // first instead of last.
  a.dwMatchScore = 3000000000u;
  b.dwMatchScore = 5;
  c.dwMatchScore = 7;
  a.lRatingScore = -50;
  b.lRatingScore = 10;
  c.lRatingScore = -5;
  for (const auto* player : {&a, &b, &c})
    players.InsertPlayerItem(player);
  players.SortByColumn(3, true);
  EXPECT_EQ(Column(players, 0), u"乙,丙,甲");
  // Ratings -50, -5 and 10 rise as 甲, 丙, 乙. Compared as unsigned numbers the two negative ones
  // would land behind 10.
  players.SortByColumn(4, true);
  EXPECT_EQ(Column(players, 0), u"甲,丙,乙");
  players.SortByColumn(4, false);
  EXPECT_EQ(Column(players, 0), u"乙,丙,甲");
  players.SortByColumn(2, false);
  // 甲 and 丙 both have grade 12, so only the top row, grade 15, has a fixed place.
  EXPECT_EQ(Column(players, 0).substr(0, 1), u"乙");
}

TEST_F(MatchListTest, LectureRowsReadInRisingIdWithStateColours) {
  lectures.InsertLectureInfo(Lecture(30, 1, u"王"));
  // State 9 and type 7 have no text, so this lecture, first by its id 10, shows empty cells in
  // columns 0 and 3.
  tagLectureInfo odd = Lecture(10, 9, u"李");
  odd.cbLectureType = 7;
  lectures.InsertLectureInfo(odd);
  lectures.InsertLectureInfo(Lecture(20, 3, u"张"));
  // Ids 10, 20 and 30 must read upwards in both directions.
  for (bool ascending : {true, false}) {
    lectures.SortByColumn(2, ascending);
    EXPECT_EQ(Column(lectures, 2), u"李  九段,张  九段,王  九段") << ascending;
  }
  EXPECT_EQ(Column(lectures, 0), u",公开讲座,公开讲座");
  EXPECT_EQ(Column(lectures, 1), u"周六 20:00,周六 20:00,周六 20:00");
  EXPECT_EQ(Column(lectures, 3), u",已取消,进行中");
  EXPECT_EQ(Column(lectures, 4), u"开局讲解,开局讲解,开局讲解");
  EXPECT_EQ(lectures.GetHeaderCtrl()->GetLockCount(), 3u);

  // A COLORREF keeps red in its lowest byte, so 0x075ED5 is RGB(213, 94, 7) and the selected
  // background 0xB1E1F6 is RGB(246, 225, 177).
  const COLORREF expected[] = {0x075ED5, 0x0000D6, 0x000000, 0x666666};
  for (BYTE state = 0; state < 4; ++state) {
    const tagLectureInfo info = Lecture(1, state);
    COLORREF text = 0, back = 0;
    RowColor(lectures, &info, state == 3, text, back);
    EXPECT_EQ(text, expected[state]) << int(state);
    EXPECT_EQ(back, state == 3 ? COLORREF(0xB1E1F6) : CSkinListCtrl::kDefaultBackColor);
  }
}

}  // namespace
}  // namespace matches
