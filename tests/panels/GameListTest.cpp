// The room's table list: row texts, name keeping, colours, the grouped
// sort and its delayed re-sort, and the rows the table grid keeps.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lobby/room/CGameListCtrl.h"
#include "lobby/room/CTableView.h"
#include "tests/net/NetTestSupport.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

constexpr COLORREF kRed = RGB(214, 0, 0);
constexpr COLORREF kRow = RGB(1, 2, 3);

// Gives the list the level parser it needs for grades. The parser is mutable because the const
// getter hands out a plain pointer to it.
class CListSink : public IGameListFrameSink {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  void OnGameItemLeave() override { ++leaves; }
  IGameLevelParser* GetGameLevelParser() const override { return &parser; }

  mutable CGradeLevelParser parser;
  int leaves = 0;
};

// Finds the chair's slot by byte offset, each slot being TABLE_NAME_LENGTH two-byte characters. No
// terminator is written, so the name must be shorter than its slot and the slot must hold zeros
// beforehand.
void SetPlayerName(tagTableStatus& status, WORD chair, const std::u16string& name) {
  std::memcpy(reinterpret_cast<BYTE*>(&status) + offsetof(tagTableStatus, szPlayerName) + chair * TABLE_NAME_LENGTH * 2,
              name.data(), name.size() * 2);
}

void SetInfo(tagTableStatus& status, const std::u16string& text) {
  std::memcpy(reinterpret_cast<BYTE*>(&status) + offsetof(tagTableStatus, szTableInfo), text.data(), text.size() * 2);
}

// Builds a row whose chairs are null unless a user is given; a null in the list leaves that chair
// empty, and users past TABLE_CHAIR_COUNT are ignored. The row holds plain pointers, so the users
// must outlive it.
tagGameListItem Row(WORD table, BYTE mode, BYTE state, std::vector<IClientUserItem*> users = {}) {
  tagGameListItem row{};
  row.wTableID = table;
  row.TableStatus = MakeStatus(mode, state);
  for (std::size_t i = 0; i < users.size() && i < TABLE_CHAIR_COUNT; ++i)
    row.pIClientUserItem[i] = users[i];
  return row;
}

class GameListTest : public ::testing::Test {
protected:
  GameListTest() {
    window.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
    list.SetGameListFrameSink(&sink);
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &window, IDC_GAME_LIST);
  }
  // The list goes before its parent, and the queue is emptied while the sink and both window
  // objects still exist.
  ~GameListTest() override {
    list.DestroyWindow();
    window.DestroyWindow();
    PumpPendingMessages();
  }

  // Looks the row up by table number, since a sort can move it to another index. The item data of
  // each row points to its tagGameListItem. A missing row gives a text of its own, so that it
  // cannot pass for a blank cell.
  std::u16string Text(WORD table, int column) {
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (reinterpret_cast<const tagGameListItem*>(list.GetItemData(i))->wTableID == table)
        return list.GetItemText(i, column).GetString();
    return u"<no row>";
  }
  std::vector<WORD> Order() {
    std::vector<WORD> tables;
    for (int i = 0; i < list.GetItemCount(); ++i)
      tables.push_back(reinterpret_cast<const tagGameListItem*>(list.GetItemData(i))->wTableID);
    return tables;
  }
  // Calls the comparison directly on rows that were never inserted: it takes the two item data
  // values, which are row pointers.
  int Compare(const tagGameListItem& a, const tagGameListItem& b, WORD column, bool ascending) {
    return list.SortItemData(reinterpret_cast<LPARAM>(&a), reinterpret_cast<LPARAM>(&b), column, ascending);
  }

  CListSink sink;
  CWnd window;
  CGameListCtrl list;
};

TEST_F(GameListTest, NineColumnsWithTheirHeadings) {
  ASSERT_EQ(list.GetColumnCount(), 9);
  const std::u16string headings[] = {u"", u"", u"棋室", u"人数", u"类型", u"棋手", u"棋手", u"状态", u"信息"};
  const int widths[] = {20, 20, 35, 35, 50, 200, 200, 35, 200};
  for (int column = 0; column < 9; ++column) {
    WCHAR text[32] = {};
    LVCOLUMN info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH;
    info.pszText = text;
    info.cchTextMax = 32;
    ASSERT_TRUE(list.GetColumn(column, &info));
    EXPECT_EQ(std::u16string(text), headings[column]) << column;
    EXPECT_EQ(info.cx, widths[column]) << column;
  }
  EXPECT_EQ(list.GetTextAlignment(2), 1);
  EXPECT_EQ(list.GetTextAlignment(5), 0);
  EXPECT_EQ(list.GetRowHeight(), 22);
}

TEST_F(GameListTest, AFreeTableIsBlankInEveryColumn) {
  auto user = MakeRoomUser(1, u"Ann", 1500, 5);
  // The user and the information text are there to show that the free state alone blanks the row,
  // whatever else the record holds.
  tagGameListItem row = Row(0, 5, TABLE_STATE_FREE, {user.get()});
  SetInfo(row.TableStatus, u"info");
  list.InsertGameItem(&row);
  for (int column = 0; column < 9; ++column)
    EXPECT_EQ(Text(0, column), u"") << column;
}

TEST_F(GameListTest, RowTextsOfATableInPlay) {
  auto ann = MakeRoomUser(1, u"Ann", 1500, 5);
  auto bob = MakeRoomUser(2, u"Bob", 1400, 3);
  tagGameListItem row = Row(2, 5, TABLE_STATE_PLAYING, {ann.get(), bob.get()});
  row.TableStatus.wPeopleCount = 7;
  SetInfo(row.TableStatus, u"快棋");
  list.InsertGameItem(&row);
  EXPECT_EQ(Text(2, 0), u"");
  // Table numbers are shown from 1, so table 2 reads 3.
  EXPECT_EQ(Text(2, 2), u"3");
  EXPECT_EQ(Text(2, 3), u"7");
  EXPECT_EQ(Text(2, 4), u"段位");
  // The two player columns mirror each other: the left one has name, grade, then three spaces, the
  // right one three spaces, grade, then name. The spaces are part of the text, so they must match
  // exactly.
  EXPECT_EQ(Text(2, 5), u"Ann L5   ");
  EXPECT_EQ(Text(2, 6), u"   L3 Bob");
  EXPECT_EQ(Text(2, 7), u"进行");
  EXPECT_EQ(Text(2, 8), u"快棋");
}

TEST_F(GameListTest, KindAndStateNames) {
  const std::u16string modes[] = {u"直播", u"习题", u"竞猜", u"比赛", u"讲解", u"段位", u"练习", u"联棋", u""};
  const std::u16string states[] = {u"等待", u"进行", u"复盘", u"结束"};
  for (BYTE mode = 0; mode < 9; ++mode) {
    // The mode doubles as the table number, which gives each pass a row of its own. The ninth pass
    // uses mode 42, an unknown kind, whose name is blank while its state is still named. The state
    // runs through 0 to 3 and repeats.
    tagGameListItem row = Row(mode, mode == 8 ? 42 : mode, mode % 4);
    list.InsertGameItem(&row);
    EXPECT_EQ(Text(mode, 4), modes[mode]) << int(mode);
    EXPECT_EQ(Text(mode, 7), states[mode % 4]) << int(mode);
  }
}

TEST_F(GameListTest, AFourChairRowListsBothPlayersOfEachSide) {
  auto a = MakeRoomUser(1, u"A", 0, 1);
  auto b = MakeRoomUser(2, u"B", 0, 2);
  auto c = MakeRoomUser(3, u"C", 0, 3);
  auto d = MakeRoomUser(4, u"D", 0, 4);
  tagGameListItem row = Row(0, TABLE_MODE_FOUR_CHAIRS, TABLE_STATE_PLAYING, {a.get(), b.get(), c.get(), d.get()});
  list.InsertGameItem(&row);
  // Chairs 0 and 2 make up the left side, chairs 1 and 3 the right, each side in chair order and
  // each player with the same padding as a single one.
  EXPECT_EQ(Text(0, 5), u"A L1   C L3   ");
  EXPECT_EQ(Text(0, 6), u"   L2 B   L4 D");
}

TEST_F(GameListTest, PlayersNamedByTheRecordShowWithTheirGrade) {
  tagGameListItem row = Row(0, TABLE_MODE_FOUR_CHAIRS, TABLE_STATE_WAITING);
  const std::u16string names[] = {u"East", u"West", u"North", u"South"};
  for (WORD chair = 0; chair < 4; ++chair) {
    SetPlayerName(row.TableStatus, chair, names[chair]);
    // Grades come from the record too when no user sits there: chairs 0 to 3 get 11 to 14, so
    // North on chair 2 shows L13.
    row.TableStatus.cbPlayerGrade[chair] = BYTE(11 + chair);
  }
  list.InsertGameItem(&row);
  EXPECT_EQ(Text(0, 5), u"East L11   North L13   ");
  EXPECT_EQ(Text(0, 6), u"   L12 West   L14 South");
}

TEST_F(GameListTest, SeatedUsersWinOverRecordNamesOnTheFirstTwoChairs) {
  auto ann = MakeRoomUser(1, u"Ann", 0, 5);
  tagGameListItem row = Row(0, 0, TABLE_STATE_PLAYING, {ann.get()});
  // Chair 0 has both a user and a record name, and the user wins; chair 1 has only the record, so
  // its name and grade 9 are used. The choice is made for each chair.
  SetPlayerName(row.TableStatus, 0, u"Pub");
  SetPlayerName(row.TableStatus, 1, u"Lic");
  row.TableStatus.cbPlayerGrade[1] = 9;
  list.InsertGameItem(&row);
  EXPECT_EQ(Text(0, 5), u"Ann L5   ");
  EXPECT_EQ(Text(0, 6), u"   L9 Lic");
}

TEST_F(GameListTest, PlayersWhoStandUpStayListedUntilTheTableIsFreeOrTaken) {
  auto ann = MakeRoomUser(1, u"Ann", 0, 5);
  auto bob = MakeRoomUser(2, u"Bob", 0, 3);
  auto cid = MakeRoomUser(3, u"Cid", 0, 2);
  tagGameListItem row = Row(0, 5, TABLE_STATE_PLAYING, {ann.get(), bob.get()});
  list.InsertGameItem(&row);

  // The update carries no users at all, as when both players have stood up, and the row goes on
  // showing the ones it had.
  tagGameListItem empty = Row(0, 5, TABLE_STATE_ENDED);
  list.UpdateGameItem(&empty);
  EXPECT_EQ(Text(0, 5), u"Ann L5   ");
  EXPECT_EQ(Text(0, 6), u"   L3 Bob");

  // One newly seated user is enough to drop both kept players: Ann disappears from chair 0
  // although nobody took that chair.
  tagGameListItem taken = Row(0, 5, TABLE_STATE_WAITING, {nullptr, cid.get()});
  list.UpdateGameItem(&taken);
  EXPECT_EQ(Text(0, 5), u"   ");
  EXPECT_EQ(Text(0, 6), u"   L2 Cid");

  // Seats Ann and Bob again, so that there is something to forget. The free state clears them for
  // good: the waiting update after it has no users either, but shows only the padding, unlike the
  // ended update above.
  list.UpdateGameItem(&row);
  tagGameListItem freed = Row(0, 5, TABLE_STATE_FREE);
  list.UpdateGameItem(&freed);
  freed.TableStatus.cbGameState = TABLE_STATE_WAITING;
  list.UpdateGameItem(&freed);
  EXPECT_EQ(Text(0, 5), u"   ");
  EXPECT_EQ(Text(0, 6), u"   ");
}

TEST_F(GameListTest, AnUpdateForAnUnknownTableChangesNothing) {
  tagGameListItem row = Row(0, 5, TABLE_STATE_PLAYING);
  list.InsertGameItem(&row);
  tagGameListItem other = Row(4, 3, TABLE_STATE_WAITING);
  list.UpdateGameItem(&other);
  // An update never adds a row; the table has to be inserted first.
  EXPECT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(Text(0, 4), u"段位");
  EXPECT_EQ(list.SearchGameItem(4), nullptr);
}

TEST_F(GameListTest, SortGroupsByKindThenStateWhateverTheDirection) {
  const tagGameListItem live = Row(5, 0, TABLE_STATE_PLAYING);
  const tagGameListItem liveFree = Row(1, 0, TABLE_STATE_FREE);
  const tagGameListItem rated = Row(0, 5, TABLE_STATE_WAITING);
  const tagGameListItem fresh = Row(2, TABLE_MODE_NONE, TABLE_STATE_FREE);
  // Kind counts before state: mode 0 goes before mode 5, and both go before TABLE_MODE_NONE.
  // Within mode 0 a table in play goes before a free one. Neither the column nor the direction may
  // change this, so all 18 combinations must give the same results.
  for (WORD column = 0; column < 9; ++column)
    for (bool ascending : {true, false}) {
      EXPECT_EQ(Compare(live, rated, column, ascending), -1) << column;
      EXPECT_EQ(Compare(rated, fresh, column, ascending), -1) << column;
      EXPECT_EQ(Compare(live, liveFree, column, ascending), -1) << column;
      EXPECT_EQ(Compare(liveFree, live, column, ascending), 1) << column;
    }
}

TEST_F(GameListTest, SortWithinAGroupByTheColumn) {
  auto strong = MakeRoomUser(1, u"S", 2000);
  auto weak = MakeRoomUser(2, u"W", 1000);
  // Both rows have the same kind and state, so the column decides. Table 1 has 9 people and table
  // 3 has 4, which makes column 3 give 1 ascending and -1 descending. Columns 5 and 6 compare the
  // ratings of their own side: 2000 against 1000 on the left, 1000 against 2000 on the right.
  tagGameListItem a = Row(1, 5, TABLE_STATE_PLAYING, {strong.get(), weak.get()});
  tagGameListItem b = Row(3, 5, TABLE_STATE_PLAYING, {weak.get(), strong.get()});
  a.TableStatus.wPeopleCount = 9;
  b.TableStatus.wPeopleCount = 4;
  tagGameListItem lone = Row(0, 5, TABLE_STATE_PLAYING);
  struct Case {
    const tagGameListItem* left;
    const tagGameListItem* right;
    WORD column;
    bool ascending;
    int result;
  } cases[] = {
      {&a, &b, 2, true, -1},  {&a, &b, 2, false, -1},  // table number ignores the direction
      {&b, &a, 2, false, 1},  {&a, &b, 3, true, 1},    {&a, &b, 3, false, -1}, {&b, &b, 3, true, -1},
      {&a, &b, 5, true, 1},   {&a, &b, 5, false, -1},  {&a, &b, 6, true, -1},  {&a, &b, 6, false, 1},
      {&a, &lone, 5, true, 1}, {&a, &lone, 5, false, 1}, {&lone, &a, 6, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Compare(*c.left, *c.right, c.column, c.ascending), c.result)
        << c.left->wTableID << " vs " << c.right->wTableID << " column " << c.column << " asc " << c.ascending;
}

TEST_F(GameListTest, ABurstOfChangesSortsOnceShortlyAfterTheLast) {
  // Time moves only through Advance here, so the 100 ms wait can be tested to the millisecond
  // without sleeping.
  VirtualClockScope clock;
  for (WORD table = 0; table < 4; ++table) {
    tagGameListItem row = Row(table, TABLE_MODE_NONE, TABLE_STATE_FREE);
    list.InsertGameItem(&row);
  }
  tagGameListItem three = Row(3, 0, TABLE_STATE_PLAYING);
  list.UpdateGameItem(&three);
  clock.Advance(60);
  tagGameListItem two = Row(2, 5, TABLE_STATE_PLAYING);
  // This change comes at 60 ms and moves the sort to 160 ms. The check at 120 ms must still see
  // the order of insertion; the next step, to 170 ms, passes the new limit.
  list.UpdateGameItem(&two);
  clock.Advance(60);
  // The first change's 100 ms have passed, but the second one restarted the wait.
  EXPECT_EQ(Order(), (std::vector<WORD>{0, 1, 2, 3}));
  // Set to the opposite of what is expected, so that the delayed sort's own return to ascending
  // order can be seen.
  list.m_bAscendSort = false;
  clock.Advance(50);
  // Table 3 leads with mode 0, table 2 follows with mode 5, and the two tables without a mode come
  // last.
  EXPECT_EQ(Order(), (std::vector<WORD>{3, 2, 0, 1}));
  EXPECT_TRUE(list.m_bAscendSort);
  // Changes that keep kind and state do not sort again.
  tagGameListItem crowded = Row(0, TABLE_MODE_NONE, TABLE_STATE_FREE);
  crowded.TableStatus.wPeopleCount = 5;
  tagGameListItem quiet = Row(1, TABLE_MODE_NONE, TABLE_STATE_FREE);
  quiet.TableStatus.wPeopleCount = 1;
  list.UpdateGameItem(&crowded);
  list.UpdateGameItem(&quiet);
  // Within the group without a mode, table 1 with 1 person now goes before table 0 with 5. This
  // order also serves as a marker for the last check, which wants it unchanged after 200 ms.
  list.SortListItems(3, true);
  EXPECT_EQ(Order(), (std::vector<WORD>{3, 2, 1, 0}));
  SetInfo(three.TableStatus, u"x");
  // Only the information text differs from the row's last update; kind and state are the same.
  list.UpdateGameItem(&three);
  clock.Advance(200);
  EXPECT_EQ(Order(), (std::vector<WORD>{3, 2, 1, 0}));
}

TEST_F(GameListTest, CellColours) {
  // The last two arguments are rating and grade. Red has a grade of only 1, so its colour comes
  // from the rating of 5001; the user with grade 0 gets no colour of its own and leaves the cell
  // in the row's colour.
  auto red = MakeRoomUser(1, u"R", 5001, 1);
  auto orange = MakeRoomUser(2, u"O", 1800, 17);
  auto blue = MakeRoomUser(3, u"B", 1000, 10);
  auto green = MakeRoomUser(4, u"G", 900, 8);
  auto grey = MakeRoomUser(5, u"Y", 100, 1);
  auto none = MakeRoomUser(6, u"N", 100, 0);
  // In the cases with two players, 1800 and 900 with grades 17 and 8 average to a rating of 1350
  // and a grade of about 12, which is blue. Ratings 100 and 5001 average to about 2550 with grade
  // 1, which is grey: the strong partner alone does not make the cell red.
  struct Case {
    BYTE mode;
    BYTE state;
    std::vector<IClientUserItem*> users;
    int column;
    COLORREF colour;
  } cases[] = {
      {5, 1, {red.get()}, 5, kRed},
      {5, 1, {nullptr, orange.get()}, 6, RGB(213, 94, 7)},
      {5, 1, {nullptr, nullptr, blue.get()}, 5, RGB(6, 125, 175)},
      // Two players of a side: the averages of rating and grade.
      {7, 1, {orange.get(), nullptr, green.get()}, 5, RGB(6, 125, 175)},
      {7, 1, {grey.get(), nullptr, red.get()}, 5, RGB(102, 102, 102)},
      {7, 1, {nullptr, orange.get(), nullptr, orange.get()}, 6, RGB(213, 94, 7)},
      {5, 1, {grey.get()}, 5, RGB(102, 102, 102)},
      {5, 1, {none.get()}, 5, kRow},
      {5, 1, {}, 6, kRow},
      {0, 1, {}, 4, RGB(213, 94, 7)},
      {3, 1, {}, 4, kRed},
      {4, 1, {}, 4, RGB(144, 29, 197)},
      {6, 1, {}, 4, RGB(0, 0, 0)},
      {99, 1, {}, 4, kRow},
      {5, 0, {}, 7, RGB(4, 167, 0)},
      {5, 1, {}, 7, kRed},
      {5, 2, {}, 7, RGB(213, 94, 7)},
      {5, 3, {}, 7, RGB(102, 102, 102)},
      {5, 1, {red.get()}, 2, kRow},
  };
  for (const Case& c : cases) {
    const tagGameListItem row = Row(0, c.mode, c.state, c.users);
    // The row's own colour goes in as the last argument and comes back unchanged where the cell
    // has none, as for mode 99 or the table number column.
    EXPECT_EQ(CGameListCtrl::GetCellTextColor(row, c.column, kRow), c.colour)
        << "mode " << int(c.mode) << " column " << c.column;
  }
}

TEST_F(GameListTest, RowColours) {
  struct Case {
    BYTE mode;
    BYTE state;
    UINT itemState;
    COLORREF text;
    COLORREF back;
  } cases[] = {
      {5, TABLE_STATE_FREE, ODS_SELECTED, kRow, GAME_LIST_BACK_COLOR},
      {5, TABLE_STATE_PLAYING, 0, RGB(0, 0, 0), GAME_LIST_BACK_COLOR},
      {0, TABLE_STATE_WAITING, 0, RGB(102, 102, 102), RGB(224, 232, 239)},
      {4, TABLE_STATE_PLAYING, 0, RGB(0, 0, 0), RGB(207, 217, 227)},
      {50, TABLE_STATE_ENDED, 0, RGB(102, 102, 102), RGB(9, 9, 9)},
      {3, TABLE_STATE_PLAYING, ODS_SELECTED, RGB(0, 0, 0), RGB(246, 225, 177)},
  };
  for (const Case& c : cases) {
    tagGameListItem row = Row(0, c.mode, c.state);
    DRAWITEMSTRUCT draw{};
    draw.itemData = reinterpret_cast<ULONG_PTR>(&row);
    draw.itemState = c.itemState;
    COLORREF text = kRow;
    // A colour that no rule produces, so the case with mode 50 can show that an unknown kind
    // leaves the caller's background as it was.
    COLORREF back = RGB(9, 9, 9);
    list.GetItemColor(&draw, text, back);
    EXPECT_EQ(text, c.text) << int(c.mode) << "/" << int(c.state);
    EXPECT_EQ(back, c.back) << int(c.mode) << "/" << int(c.state);
  }
}

TEST_F(GameListTest, RowsAreDrawnInTheirCellsWithTheirColours) {
  tagGameListItem live = Row(0, 0, TABLE_STATE_PLAYING);
  tagGameListItem free = Row(1, 5, TABLE_STATE_FREE);
  list.InsertGameItem(&live);
  list.InsertGameItem(&free);
  list.Invalidate();
  PumpPendingMessages();
  const Surface shot = CaptureWindow(window.GetSafeHwnd());
  CRect cell;
  // Row 0 is the live table with or without a delayed sort, since mode 0 goes before mode 5
  // anyway.
  ASSERT_TRUE(list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell));
  // The cell's left edge is drawn in a line colour; two pixels further in, the background of the
  // row's kind shows.
  EXPECT_TRUE(PixelIs(shot, cell.left, cell.top + 5, RGB(213, 212, 193)));
  EXPECT_TRUE(PixelIs(shot, cell.left + 2, cell.top + 2, RGB(224, 232, 239)));
  ASSERT_TRUE(list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell));
  EXPECT_TRUE(PixelIs(shot, cell.left + 2, cell.top + 2, GAME_LIST_BACK_COLOR));
}

TEST(GameListGridTest, TheGridKeepsOneRowPerTableInStep) {
  TableFolders folders;
  CWnd window;
  window.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
  CListSink sink;
  CGameListCtrl list;
  list.SetGameListFrameSink(&sink);
  list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &window, IDC_GAME_LIST);
  CRecordingSink gridSink;
  CTableViewFrame grid;
  grid.CreateTableFrame(&window, 101, &gridSink);
  // Attached before ConfigTableFrame, because that call is what adds one row for each of the three
  // tables.
  grid.SetGameListCtrl(&list);
  ASSERT_TRUE(grid.ConfigTableFrame(3, 2, 0, 0, 1, u"Stonewick"));
  ASSERT_EQ(list.GetItemCount(), 3);
  for (WORD table = 0; table < 3; ++table) {
    const tagGameListItem* row = list.SearchGameItem(table);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TableStatus.cbTableMode, TABLE_MODE_NONE);
    EXPECT_EQ(row->TableStatus.cbGameState, TABLE_STATE_FREE);
    EXPECT_EQ(row->TableStatus.cbTableMark, TABLE_MARK_NONE);
    EXPECT_EQ(row->TableStatus.cbTableCode, TABLE_CODE_FRESH);
  }
  auto ann = MakeRoomUser(1, u"Ann", 0, 4);
  grid.SetClientUserItem(1, 1, ann.get());
  // Seating shows the player in the row at once, before the table's next state.
  EXPECT_EQ(list.SearchGameItem(1)->pIClientUserItem[1], ann.get());
  EXPECT_EQ(list.SearchGameItem(1)->TableStatus.cbGameState, TABLE_STATE_FREE);
  tagTableStatus status = MakeStatus(6, TABLE_STATE_WAITING);
  // The new status replaces the one in the row but must leave the seated user in place, as a
  // status carries no user pointers.
  grid.SetTableStatus(1, &status);
  EXPECT_EQ(list.SearchGameItem(1)->pIClientUserItem[1], ann.get());
  EXPECT_EQ(list.SearchGameItem(1)->TableStatus.cbTableMode, 6);
  list.DeleteAllDataItems();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.SearchGameItem(1), nullptr);
  // The grid goes first, since it still points to the list, and the shared parent goes last.
  grid.DestroyWindow();
  list.DestroyWindow();
  window.DestroyWindow();
  PumpPendingMessages();
}

} // namespace
