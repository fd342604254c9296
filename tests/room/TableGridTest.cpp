// The table grid: layout in rows, hit testing of tables and chairs, clicks
// reported to the room, scrolling, and pointing a table or chair out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RoomTableFixture.h"
#include "platform/mfc/CDC.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/UserRecords.h"
#include "platform/sharedrift/CustomFaceInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"
#include "tests/platform/Canvas.h"

namespace {

// Reads the raw bytes, so comparing two results compares the files exactly. A file that cannot be
// opened gives an empty string, and two empty strings are equal. That is why the caller asserts
// that both pictures were written before it compares them.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// As a fixture member, folders is constructed before a test body runs, so the kind's layouts and
// pictures exist by the time a GridWindow is configured from them.
class TableGridTest : public ::testing::Test {
protected:
  TableFolders folders;
};

TEST_F(TableGridTest, FreshTablesHaveTheConfiguredChairs) {
  GridWindow room(540, 420, 3);
  ASSERT_TRUE(room.configured);
  // GridWindow has already configured this grid with two chairs a table, so the 4 checked below
  // can come only from this second call, which has to replace the earlier chair count.
  ASSERT_TRUE(room.grid.ConfigTableFrame(3, 4, 0, 0, 1, u"Stonewick"));
  for (WORD table = 0; table < 3; ++table)
    EXPECT_EQ(room.grid.GetTableViewItem(table)->GetChairCount(), 4) << table;
}

// A cell is 180 by 140. The columns are the width divided by 180, at least one, and the rows are
// the tables divided by the columns, rounded up: 540 gives 3 columns, and 7 tables then need 3
// rows. Spare width is halved into the origin, (560 - 540) / 2 = 10, and does not go below 0 in a
// window narrower than a cell. A lone table is centred as a single cell even where two columns
// fit: (400 - 180) / 2 = 110 and (300 - 140) / 2 = 80.
TEST_F(TableGridTest, LayoutInRows) {
  struct Case {
    int width, height;
    WORD tables;
    int columns, rows;
    CPoint origin;
  } cases[] = {
      {540, 420, 7, 3, 3, CPoint(0, 0)},
      {560, 420, 7, 3, 3, CPoint(10, 0)},
      {100, 300, 3, 1, 3, CPoint(0, 0)},
      {400, 300, 1, 2, 1, CPoint(110, 80)},
      // Rows taller than the window: the bar takes its width from the rows.
      {400, 100, 1, 2, 1, CPoint(101, 0)},
      {540, 200, 7, 2, 4, CPoint(81, 0)},
      {540 + ControlTheme::kScrollBarSize, 200, 7, 3, 3, CPoint(0, 0)},
  };
  // In the 540 by 200 case three rows would need 420 pixels, so the bar appears and leaves less
  // than 540. Two columns remain, and 7 tables then take 4 rows. Widening the window by exactly
  // the bar's size brings the third column back.
  for (const Case& c : cases) {
    GridWindow host(c.width, c.height, c.tables);
    ASSERT_TRUE(host.configured);
    EXPECT_EQ(host.grid.GetColumnCount(), c.columns) << c.width;
    EXPECT_EQ(host.grid.GetRowCount(), c.rows) << c.width;
    EXPECT_EQ(host.grid.GetGridOrigin(), c.origin) << c.width << "x" << c.height;
  }
}

// The grid starts at x = 10 here. The point (200, 190) is 190 pixels into the grid both ways, so
// column 1 and row 1, which is table 1 * 3 + 1 = 4. Within that cell it is (10, 50), inside chair
// 0's rectangle from (4, 42) to (60, 98). The right and bottom edges count as part of a chair,
// unlike in CRect::PtInRect.
TEST_F(TableGridTest, PixelsToTablesAndChairs) {
  GridWindow host(560, 420, 7);
  ASSERT_TRUE(host.configured);
  struct Case {
    int x, y;
    WORD table, chair;
  } cases[] = {
      {10 + 5, 42 + 5, 0, 0},        // chair 0 of table 0
      {10 + 4, 42, 0, 0},            // its top-left corner
      {10 + 60, 98, 0, 0},           // its bottom-right edge is included
      {10 + 61, 98, 0, 0xFFFF},      // beside it
      {10 + 150, 60, 0, 1},          // chair 1
      {10 + 90, 20, 0, 0xFFFF},      // on the table, beside the chairs
      {10 + 180 + 10, 140 + 50, 4, 0},
      {10 + 130, 280 + 60, 6, 1},
      {10 + 360 + 10, 140 + 50, 5, 0},
      {10 + 180 + 10, 280 + 50, 0xFFFF, 0xFFFF}, // cell 7 shows only the ground
      {5, 50, 0xFFFF, 0xFFFF},                    // left of the grid
      {555, 50, 0xFFFF, 0xFFFF},                  // right of the grid
  };
  for (const Case& c : cases) {
    const WORD table = host.grid.SwitchTableItem(c.x, c.y);
    EXPECT_EQ(table, c.table) << c.x << "," << c.y;
    // The chair lookup takes a table index, so a point that misses the tables is recorded as a
    // chair miss without asking.
    const WORD chair = table == 0xFFFF ? WORD(0xFFFF) : host.grid.SwitchChairItem(table, c.x, c.y);
    EXPECT_EQ(chair, c.chair) << c.x << "," << c.y;
  }
}

// The mode in a table's status picks its layout, separately for each table. The enter button lies
// at (70, 118) and is 40 by 20, so (80, 125) within the cell falls on it. It answers 4, one past
// the chairs 0 to 3, so a caller has to tell an index equal to the chair count from a real chair.
// The x values carry 180 because table 1 is the second cell.
TEST_F(TableGridTest, FourChairTablesUseTheirOwnLayoutAndEnterButton) {
  GridWindow host(540, 420, 3);
  ASSERT_TRUE(host.configured);
  const tagTableStatus team = MakeStatus(TABLE_MODE_FOUR_CHAIRS, TABLE_STATE_WAITING);
  host.grid.SetTableStatus(1, &team);
  EXPECT_EQ(host.grid.GetChairCount(1), 4);
  EXPECT_EQ(host.grid.GetChairCount(0), 2);
  struct Case {
    int x, y;
    WORD chair;
  } cases[] = {{180 + 10, 90, 2}, {180 + 130, 90, 3}, {180 + 130, 30, 1}, {180 + 80, 125, 4}, {180 + 90, 70, 0xFFFF}};
  for (const Case& c : cases)
    EXPECT_EQ(host.grid.SwitchChairItem(1, c.x, c.y), c.chair) << c.x << "," << c.y;
  // Table 0 keeps the two-chair layout: no enter button.
  EXPECT_EQ(host.grid.SwitchChairItem(0, 80, 125), 0xFFFF);
  // Leaving the four-chair mode has to bring the two-chair layout back, since the same table view
  // is used again for the next game.
  const tagTableStatus plain = MakeStatus(2, TABLE_STATE_WAITING);
  host.grid.SetTableStatus(1, &plain);
  EXPECT_EQ(host.grid.GetChairCount(1), 2);
}

// Four tables are configured, yet the point over table 1 answers 0xFFFF, just as bare ground
// would.
TEST_F(TableGridTest, AnonymousRoomsOfferOnlyTableZero) {
  GridWindow host(540, 420, 4, SERVER_RULE_ANONYMOUS);
  ASSERT_TRUE(host.configured);
  EXPECT_EQ(host.grid.SwitchTableItem(20, 50), 0);
  EXPECT_EQ(host.grid.SwitchTableItem(200, 50), 0xFFFF);
  InjectClick(host.grid, {200, 60});
  PumpPendingMessages();
  ASSERT_EQ(host.sink.hits.size(), 1u);
  // The click is still reported although it hit no table, so whoever receives these reports must
  // accept 0xFFFF for both indices.
  EXPECT_EQ(host.sink.hits[0], (HitRecord{true, 0xFFFF, 0xFFFF}));
}

// Four tables fill two rows, 280 of the 420 pixels. Unlike a lone table they are not centred
// vertically but start at the top, so y = 60 lies within the chairs' range of 42 to 98.
TEST_F(TableGridTest, ClicksReportPressAndReleaseOnTheSameChair) {
  GridWindow host(540, 420, 4);
  ASSERT_TRUE(host.configured);
  InjectClick(host.grid, {150, 60});
  InjectClick(host.grid, {200 + 10, 60}, VK_RBUTTON);
  InjectClick(host.grid, {90, 20});
  PumpPendingMessages();
  // Press on chair 1, release on chair 0: nothing.
  InjectMouseButton(VK_LBUTTON, true, [&] { POINT p{150, 60}; ClientToScreen(host.grid, &p); return p; }());
  // InjectMouseButton is given screen coordinates, hence the conversion, while InjectClick takes
  // the window's own client coordinates.
  InjectMouseButton(VK_LBUTTON, false, [&] { POINT p{20, 60}; ClientToScreen(host.grid, &p); return p; }());
  PumpPendingMessages();
  // A record holds whether the left button was used, then the table and the chair. The right click
  // at x = 210 is 30 pixels into table 1, on its chair 0. The click at (90, 20) is on table 0
  // beside the chairs, which is reported too, with 0xFFFF as the chair.
  const std::vector<HitRecord> expected = {{true, 0, 1}, {false, 1, 0}, {true, 0, 0xFFFF}};
  EXPECT_EQ(host.sink.hits, expected);
  EXPECT_EQ(host.grid.GetActiveTable(), 0xFFFF);
}

// Both buttons go down and up over the same chair, so either pair alone would count as a click.
// The press that came first keeps its claim until its own release, and the pair nested inside it
// must leave no record.
TEST_F(TableGridTest, ARightPressDuringALeftPressReportsOnlyTheLeft) {
  GridWindow host(540, 420, 4);
  ASSERT_TRUE(host.configured);
  POINT chair{150, 60};
  ClientToScreen(host.grid, &chair);
  InjectMouseMove(chair);
  InjectMouseButton(VK_LBUTTON, true, chair);
  InjectMouseButton(VK_RBUTTON, true, chair);
  InjectMouseButton(VK_RBUTTON, false, chair);
  InjectMouseButton(VK_LBUTTON, false, chair);
  PumpPendingMessages();
  const std::vector<HitRecord> expected = {{true, 0, 1}};
  EXPECT_EQ(host.sink.hits, expected);
}

// The grid scrolls only as far as needed, so the result depends on where it stood and the order of
// the steps matters. Table 6's row ends at 420, and 420 - 200 = 220. Table 4's row starts at 140,
// above the view, so the position becomes 140. Table 3 is in the same row but is reached from 0,
// so its lower edge decides: 280 - 200 = 80. Indices without a table return false and leave the
// position at 80.
TEST_F(TableGridTest, EnsureVisibleTableScrollsTheCellIn) {
  GridWindow host(540 + ControlTheme::kScrollBarSize, 200, 7);
  ASSERT_TRUE(host.configured);
  struct Step {
    WORD table;
    bool result;
    int position;
  } steps[] = {{6, true, 220}, {4, true, 140}, {0, true, 0}, {3, true, 80}, {7, false, 80}, {0xFFFF, false, 80}};
  for (const Step& s : steps) {
    EXPECT_EQ(host.grid.EnsureVisibleTable(s.table), s.result) << s.table;
    EXPECT_EQ(host.grid.GetScrollPosition(), s.position) << s.table;
  }
  // With the grid scrolled, hit testing follows the scroll position.
  EXPECT_EQ(host.grid.SwitchTableItem(20, 100), 3);
}

// Nine tables fill three rows of 140, so the position runs from 0 to 420 - 200 = 220. One wheel
// notch of 120 moves 60 pixels and one line moves 10.
TEST_F(TableGridTest, WheelAndKeysScroll) {
  GridWindow host(540 + ControlTheme::kScrollBarSize, 200, 9);
  ASSERT_TRUE(host.configured);
  // The wheel delta is a signed value in the high word. The cast to WORD keeps its bit pattern,
  // and a negative delta scrolls down.
  host.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 60);
  host.grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 70);
  host.grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 60);
  // The bottom is where the last row ends at the window's bottom.
  host.grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 220);
  // Three notches would add 180, but the position is already at its end and must stay there. The
  // five notches up that follow would take 300 from 220 and stop at 0.
  host.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-360)), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 220);
  host.grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120 * 5), 0);
  EXPECT_EQ(host.grid.GetScrollPosition(), 0);
  MSG key{host.grid.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
  // TRUE tells the message loop that the grid has used the key, so it is not dispatched further. A
  // key without a scrolling meaning, such as 'A' below, must return FALSE or it would be lost to
  // the rest of the program.
  EXPECT_TRUE(host.grid.PreTranslateMessage(&key));
  EXPECT_EQ(host.grid.GetScrollPosition(), 10);
  key.wParam = VK_HOME;
  EXPECT_TRUE(host.grid.PreTranslateMessage(&key));
  EXPECT_EQ(host.grid.GetScrollPosition(), 0);
  key.wParam = 'A';
  EXPECT_FALSE(host.grid.PreTranslateMessage(&key));
}

TEST_F(TableGridTest, PointingOutRunsTwentyOneStepsOnTheClock) {
  // On the virtual clock the elapsed time is an exact figure: 420 ms, which is 21 steps of 20 ms.
  // A table that does not exist is refused before the first step, so the clock does not move at
  // all.
  SetVirtualClock(true);
  {
    GridWindow host(540, 420, 4);
    ASSERT_TRUE(host.configured);
    struct Case {
      WORD table, chair;
      bool result;
      ULONGLONG elapsed;
    } cases[] = {{1, 0, true, 420}, {3, 1, true, 420}, {4, 0, false, 0}, {0xFFFF, 0, false, 0}};
    for (const Case& c : cases) {
      const ULONGLONG start = ClockNowMs();
      EXPECT_EQ(host.grid.PointOutChair(c.table, c.chair), c.result) << c.table;
      EXPECT_EQ(ClockNowMs() - start, c.elapsed) << c.table;
    }
    const ULONGLONG start = ClockNowMs();
    EXPECT_TRUE(host.grid.FlashTable(2));
    EXPECT_EQ(ClockNowMs() - start, 420u);
    EXPECT_FALSE(host.grid.FlashTable(9));
    // Every outline is taken away again: the window looks as before.
    ASSERT_TRUE(WriteWindowPng(host.window, "flash_before.png"));
    EXPECT_TRUE(host.grid.FlashChair(0, 1));
    ASSERT_TRUE(WriteWindowPng(host.window, "flash_after.png"));
    EXPECT_EQ(ReadFile("flash_before.png"), ReadFile("flash_after.png"));
  }
  // The inner block has ended by now, so the grid window lived wholly on the virtual clock and is
  // gone before the real one returns.
  SetVirtualClock(false);
}

TEST_F(TableGridTest, TheMouseOverAChairMarksItAsHovered) {
  GridWindow host(540, 420, 4);
  ASSERT_TRUE(host.configured);
  ITableView* first = host.grid.GetTableViewItem(0);
  ITableView* second = host.grid.GetTableViewItem(1);
  auto hover = [](ITableView* view) { return static_cast<CTableView*>(view)->GetHoverChair(); };
  InjectMouseMoveTo(host.grid, {150, 60});
  PumpPendingMessages();
  EXPECT_EQ(hover(first), 1);
  EXPECT_EQ(host.grid.GetActiveTable(), 0);
  // This point is 10 pixels into table 1, so the mouse passes straight from one table's chair to
  // another's. The grid has to clear the mark on the table it left as well as set the new one.
  InjectMouseMoveTo(host.grid, {190, 60});
  PumpPendingMessages();
  EXPECT_EQ(hover(first), 0xFFFF);
  EXPECT_EQ(hover(second), 0);
  InjectMouseMoveTo(host.grid, {270, 20});
  PumpPendingMessages();
  EXPECT_EQ(hover(second), 0xFFFF);
  EXPECT_EQ(host.grid.GetActiveChair(), 0xFFFF);
}

// With two tables, 2 is the first index past the end and 0xFFFF is the value used for no table.
// Callers may ask about either without checking first. Seating nobody there even counts as
// success, and the free-chair count accepts a null pointer for the first chair.
TEST_F(TableGridTest, TablesWithoutAViewAnswerNeutralValues) {
  GridWindow host(540, 420, 2);
  ASSERT_TRUE(host.configured);
  for (WORD table : {WORD(2), WORD(0xFFFF)}) {
    EXPECT_EQ(host.grid.GetChairCount(table), 0);
    EXPECT_EQ(host.grid.GetClientUserItem(table, 0), nullptr);
    EXPECT_TRUE(host.grid.SetClientUserItem(table, 0, nullptr));
    EXPECT_EQ(host.grid.GetTableMode(table), TABLE_MODE_NONE);
    EXPECT_EQ(host.grid.GetTableCode(table), TABLE_CODE_FRESH);
    EXPECT_EQ(host.grid.GetGameState(table), TABLE_STATE_FREE);
    EXPECT_EQ(host.grid.GetTableMark(table), TABLE_MARK_NONE);
    EXPECT_EQ(host.grid.GetLockState(table), 0);
    EXPECT_EQ(host.grid.GetPeopleCount(table), 0);
    EXPECT_EQ(host.grid.GetTableInfo(table), nullptr);
    EXPECT_EQ(host.grid.GetTableStatus(table), nullptr);
    EXPECT_EQ(host.grid.GetTableViewItem(table), nullptr);
    EXPECT_EQ(host.grid.GetNullChairCount(table, nullptr), 0);
    EXPECT_FALSE(host.grid.UpdateTableView(table));
  }
  EXPECT_EQ(host.grid.GetTableCode(1), TABLE_CODE_FRESH);
  EXPECT_EQ(host.grid.GetTableStatus(1)->cbTableMark, TABLE_MARK_NONE);
}

// The second result is the lowest free chair. It becomes 0xFFFF once the table is full, so it must
// not be used as an index when the count is 0.
TEST_F(TableGridTest, FreeChairsAreCountedFromTheLowest) {
  GridWindow host(540, 420, 2);
  ASSERT_TRUE(host.configured);
  CFakeUser a(1, u"甲", 0, 0), b(2, u"乙", 0, 1);
  WORD first = 0;
  EXPECT_EQ(host.grid.GetNullChairCount(0, &first), 2);
  EXPECT_EQ(first, 0);
  host.grid.SetClientUserItem(0, 0, &a);
  EXPECT_EQ(host.grid.GetNullChairCount(0, &first), 1);
  EXPECT_EQ(first, 1);
  host.grid.SetClientUserItem(0, 1, &b);
  EXPECT_EQ(host.grid.GetNullChairCount(0, &first), 0);
  EXPECT_EQ(first, 0xFFFF);
  EXPECT_FALSE(host.grid.GetTableViewItem(0)->SetClientUserItem(4, &a));
  EXPECT_EQ(host.grid.GetClientUserItem(0, 1), &b);
}

// A failed configuration leaves no tables behind, so the count is 0 and not the 2 that were asked
// for.
TEST_F(TableGridTest, AMissingPictureFailsTheConfiguration) {
  const std::string probe = folders.CopyKind("Broken");
  std::filesystem::remove(probe + "/Table.png");
  GridWindow host(540, 420, 2, 0, u"Broken");
  EXPECT_FALSE(host.configured);
  EXPECT_EQ(host.grid.GetTableCount(), 0);
}

// A seated user's face is the face control's: his custom face when he has
// one and a member order of 2 or more, else his system face.
TEST_F(TableGridTest, SeatedUsersShowTheirCustomFaceOnlyAsSeniorMembers) {
  GridWindow room(540, 420, 1);
  ASSERT_TRUE(room.configured);
  CTableResource& layout = room.grid.GetTableResource(false);
  auto* view = static_cast<CTableView*>(room.grid.GetTableViewItem(0));
  ASSERT_NE(view, nullptr);
  const CRect chair = layout.m_rcChair[0];
  const CPoint face(chair.left + (chair.Width() - TABLE_FACE_SIZE) / 2,
                    chair.top + (chair.Height() - TABLE_FACE_SIZE) / 2);
  constexpr WORD kSystemFace = 4;
  constexpr COLORREF kCustomColor = RGB(12, 200, 34);
  tagCustomFaceInfo custom{};
  custom.dwDataSize = sizeof custom;
  // The face pixels are stored as alpha, red, green, blue from the high byte down, while a
  // COLORREF has red in its low byte. RGB(12, 200, 34) therefore becomes 0xFF0CC822.
  for (DWORD& pixel : custom.dwCustomFace)
    pixel = 0xFF000000 | (GetRValue(kCustomColor) << 16) | (GetGValue(kCustomColor) << 8) | GetBValue(kCustomColor);

  struct Case {
    const char* name;
    BYTE memberOrder;
    DWORD customFaceID;
    bool withPicture;
    bool customShown;
  };
  const Case cases[] = {
      {"senior member with a custom face", 2, 77, true, true},
      {"member below order 2", 1, 77, true, false},
      {"no custom face id", 3, 0, true, false},
      {"custom face id without a picture", 3, 77, false, false},
  };
  // The same table with a user of the system face only, as the reference.
  CFakeUser plain(1, u"棋手", 0, 0, US_SIT);
  plain.faceID = kSystemFace;
  const CSize& size = layout.m_SizeTable;
  Canvas reference(size.cx, size.cy);
  room.grid.SetClientUserItem(0, 0, &plain);
  view->DrawTableView(CDC::FromHandle(reference.dc()), 0, &layout, &room.faces);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagUserInfo info{};
    info.dwUserID = 1;
    info.wFaceID = kSystemFace;
    info.dwCustomFaceID = c.customFaceID;
    info.cbOrders[4] = c.memberOrder;
    tagCustomFaceInfo picture = c.withPicture ? custom : tagCustomFaceInfo{};
    CClientUserItem user;
    user.SetUserInfo(info, reinterpret_cast<const BYTE*>(&picture));
    tagUserStatus status{};
    status.wTableID = 0;
    status.wChairID = 0;
    status.cbUserStatus = US_SIT;
    user.SetUserStatusBlock(status);
    room.grid.SetClientUserItem(0, 0, &user);
    Canvas shot(size.cx, size.cy);
    view->DrawTableView(CDC::FromHandle(shot.dc()), 0, &layout, &room.faces);
    // The grid holds a pointer to the seated item, and this item lives for one pass of the loop,
    // so it is unseated before it goes out of scope.
    room.grid.SetClientUserItem(0, 0, nullptr);
    int customPixels = 0, asReference = 0;
    // Inside the face frame.
    for (int y = 4; y < TABLE_FACE_SIZE - 4; ++y)
      for (int x = 4; x < TABLE_FACE_SIZE - 4; ++x) {
        const COLORREF drawn = shot.Color(face.x + x, face.y + y);
        customPixels += drawn == kCustomColor;
        asReference += drawn == reference.Color(face.x + x, face.y + y);
      }
    constexpr int kInside = (TABLE_FACE_SIZE - 8) * (TABLE_FACE_SIZE - 8);
    // The face must be wholly custom or not custom at all; a partly covered one fails. When it is
    // not custom, it must also equal the reference pixel for pixel, which shows that the system
    // face was drawn and not just some other colour.
    EXPECT_EQ(customPixels, c.customShown ? kInside : 0);
    EXPECT_EQ(asReference == kInside, !c.customShown);
  }
}

} // namespace
