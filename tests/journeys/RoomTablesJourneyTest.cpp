// The room's tables as players move between them: a move to another table
// takes the old table's window with it, and a player who comes later sees
// who sits where in the table list.

#include "tests/journeys/TableJourney.h"

namespace {

constexpr long GAME_LIST_ID = 1281;

// Whether a row of the player's table list names `nickname` (with his level).
bool TableListNames(HallmoorProcess& player, const std::string& nickname) {
  WindowQuery list;
  list.className = "SysListView32";
  list.id = GAME_LIST_ID;
  list.visibleOnly = false;
  const auto found = player.Find(list);
  if (!found) return false;
  for (const ProbeRow& row : player.Content(*found)) {
    if (row.empty() || row[0] != "item") continue;
    for (std::size_t cell = 3; cell < row.size(); ++cell) {
      if (row[cell].find(nickname) != std::string::npos) return true;
    }
  }
  return false;
}

TEST_F(TableJourney, AMoveToAnotherTableTakesTheOldTablesWindowAway) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_TRUE(ShowViewTab(*m_first, ORDINARY_ROOM));
  ASSERT_TRUE(SitDown(*m_first, 2, 0));
  ASSERT_TRUE(ShowViewTab(*m_first, "棋室 3"));
  EXPECT_TRUE(WaitForNoViewTab(*m_first, "棋室 1"));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    return SitterAt(*m_second, 0, 0) == "" && SitterAt(*m_second, 2, 0) == "Firsty";
  })) << "the other player's grid";
  // The other player's window no longer shows the one who left.
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return SitterAt(*m_first, 0, 0) == ""; }));
}

TEST_F(TableJourney, APlayerWhoEntersLaterSeesWhoSitsInTheTableList) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  ASSERT_TRUE(LogOn(*m_first, "first01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(*m_first, ORDINARY_ROOM));
  ASSERT_TRUE(SitDown(*m_first, 1, 0));
  ASSERT_TRUE(LogOn(*m_second, "second01", "secret456", false, true));
  ASSERT_TRUE(EnterRoom(*m_second, ORDINARY_ROOM));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return TableListNames(*m_second, "Firsty"); }))
      << "no row of the table list names the seated player";
}

TEST_F(TableJourney, TheServerTreeCountsAPlayerWhoLeftTheRoomNoMore) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  ASSERT_TRUE(LogOn(*m_first, "first01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(*m_first, ORDINARY_ROOM));
  ASSERT_TRUE(LogOn(*m_second, "second01", "secret456", false, true));
  const std::string counted = std::string(ORDINARY_ROOM) + " [ 1 ]";
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return ServerTreeEntry(*m_second, ORDINARY_ROOM).ends_with(counted); }))
      << ServerTreeEntry(*m_second, ORDINARY_ROOM);
  ASSERT_TRUE(ShowViewTab(*m_first, ORDINARY_ROOM));
  ASSERT_TRUE(ClickCloseOnActiveTab(*m_first));
  const std::string empty = std::string(ORDINARY_ROOM) + " [ 0 ]";
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return ServerTreeEntry(*m_first, ORDINARY_ROOM).ends_with(empty); }))
      << "the tree of the player who left still reads " << ServerTreeEntry(*m_first, ORDINARY_ROOM);
}

}  // namespace
