/*
 * Takes two client processes and one service from new accounts to a running game, then plays
 * stones and checks boards, screen pixels and database rows. The steps depend on each other:
 * accounts, service, processes, logon, room, chairs, rules. Starting a game ends in
 * WaitForGameStart, which learns the colours from the database; the playing and screen helpers
 * dereference m_black and m_white, so they need it first. An ASSERT leaves just the function it is
 * in, so callers wrap these void steps in ASSERT_NO_FATAL_FAILURE to stop too.
 */
#include "tests/journeys/TableJourney.h"

void TableJourney::SeatBoth(const std::string& room) {
  ASSERT_NO_FATAL_FAILURE(EnterBoth(room));
  ASSERT_NO_FATAL_FAILURE(SitBoth());
}

void TableJourney::EnterBoth(const std::string& room) {
  ASSERT_NO_FATAL_FAILURE(StartBoth());
  ASSERT_TRUE(LogOn(*m_first, "first01", "secret123", false, true));
  ASSERT_TRUE(LogOn(*m_second, "second01", "secret456", false, true));
  ASSERT_TRUE(EnterRoom(*m_first, room));
  ASSERT_TRUE(EnterRoom(*m_second, room));
}

void TableJourney::StartBoth() {
  ASSERT_TRUE(Service().AddAccount("first01", "Firsty", "secret123"));
  ASSERT_TRUE(Service().AddAccount("second01", "Secondy", "secret456"));
  ASSERT_NO_FATAL_FAILURE(PrepareAccounts());
  if (!Service().Running()) {
    ASSERT_TRUE(Service().Start());
  }
  m_first = &AddPlayer("first");
  m_second = &AddPlayer("second");
  ASSERT_TRUE(m_first->Start());
  ASSERT_TRUE(m_second->Start());
}

void TableJourney::SitBoth() {
  // Table index 0 is table 1 of the header; the first player takes chair 0 and the second chair 1.
  ASSERT_TRUE(SitDown(*m_first, 0, 0));
  ASSERT_TRUE(SitDown(*m_second, 0, 1));
}

void TableJourney::StartGame(const std::string& ruleName, int baseMinutes) {
  ASSERT_TRUE(ChooseRule(*m_first, ruleName));
  if (baseMinutes > 0) {
    ASSERT_TRUE(SetBaseMinutes(*m_first, baseMinutes));
  }
  ASSERT_TRUE(AcceptRules(*m_first));
  // The second player agrees to the rule the first one proposed.
  ASSERT_TRUE(WaitForRuleOffer(*m_second, ruleName, baseMinutes));
  // Accepting waits for the offer above, because agreeing to a different rule would send the
  // question back to the first player.
  ASSERT_TRUE(AcceptRules(*m_second));
  ASSERT_NO_FATAL_FAILURE(WaitForGameStart());
}

void TableJourney::WaitForGameStart() {
  std::vector<std::vector<std::string>> running;
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
    running = Service().Database().Query(
        "SELECT a.account FROM games g JOIN accounts a ON a.user_id = g.black_id WHERE g.result = 'running'");
    // A row can exist before the clients show anything, so the boards are waited for separately
    // below.
    return running.size() == 1;
  })) << "no game started";
  m_black = running[0][0] == "first01" ? m_first : m_second;
  m_white = m_black == m_first ? m_second : m_first;
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FindBoard(*m_black) && FindBoard(*m_white); })) << "no boards";
}

HallmoorProcess& TableJourney::AddWatcher() {
  // EXPECT is used because ASSERT returns void and cannot stand in a function that returns a
  // reference; after a failure the remaining steps still run.
  EXPECT_TRUE(Service().AddAccount("watcher01", "Watcher", "secret789"));
  HallmoorProcess& watcher = AddPlayer("watcher");
  EXPECT_TRUE(watcher.Start());
  EXPECT_TRUE(LogOn(watcher, "watcher01", "secret789", false, true));
  EXPECT_TRUE(EnterRoom(watcher, ORDINARY_ROOM));
  return watcher;
}

// Needs the first player seated already, since chair 0 must be taken.
HallmoorProcess& TableJourney::AddLookerOn() {
  HallmoorProcess& watcher = AddWatcher();
  // A click on a taken chair of the grid looks on.
  EXPECT_TRUE(SitDown(watcher, 0, 0));
  return watcher;
}

void TableJourney::Play(HallmoorProcess& mover, const Move& move, int kind) {
  // Counted on the mover's board but compared with the other's, so both must agree before the
  // move: with 4 stones here, the other board must reach 5.
  const std::size_t before = BoardStones(mover).size();
  ASSERT_TRUE(ClickPoint(mover, move.x, move.y));
  ASSERT_TRUE(WaitForStone(mover, move.x, move.y, kind));
  HallmoorProcess& other = &mover == m_black ? *m_white : *m_black;
  ASSERT_TRUE(WaitForStone(other, move.x, move.y, kind));
  ASSERT_TRUE(WaitForStoneCount(other, before + 1));
}

void TableJourney::PlayAlternately(const std::vector<Move>& black, const std::vector<Move>& white) {
  for (std::size_t i = 0; i < black.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(Play(*m_black, black[i], 1));
    // White's list may be shorter: five black moves and four white ones end on Black's fifth.
    // White moves beyond Black's count are not played.
    if (i < white.size()) {
      ASSERT_NO_FATAL_FAILURE(Play(*m_white, white[i], 2));
    }
  }
}

void TableJourney::ExpectScreensShowStones(const std::vector<Move>& black, const std::vector<Move>& white) {
  for (HallmoorProcess* player : {m_black, m_white}) {
    if (ShownResult(*player)) {
      ASSERT_TRUE(ClickResultAway(*player)) << player->Folder();
    }
    const auto board = FindBoard(*player);
    ASSERT_TRUE(board) << player->Folder();
    // The exact count catches extra stones, which the search for each expected stone below would
    // not notice.
    EXPECT_EQ(BoardStones(*player).size(), black.size() + white.size()) << player->Folder();
    for (const auto& [moves, kind] : {std::pair{&black, 1}, std::pair{&white, 2}}) {
      for (const Move& move : *moves) {
        EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return ScreenShowsStone(*player, *board, move.x, move.y, kind); }))
            << player->Folder() << " shows no stone of kind " << kind << " at " << move.x << "," << move.y;
      }
    }
  }
}

std::vector<std::string> TableJourney::AccountRecord(const std::string& account) {
  const auto rows =
      Service().Database().Query("SELECT experience, wins, losses, draws FROM accounts WHERE account = ?", {account});
  // The values stay text, so records can be compared whole; an unknown account gives an empty
  // vector.
  return rows.size() == 1 ? rows[0] : std::vector<std::string>{};
}

long long TableJourney::SilverOf(const std::string& account) {
  const auto rows = Service().Database().Query("SELECT silver FROM accounts WHERE account = ?", {account});
  return rows.size() == 1 ? std::stoll(rows[0][0]) : -1;
}
