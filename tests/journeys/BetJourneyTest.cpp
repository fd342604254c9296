// A third player looks on at a game and bets silver on Black in the bet
// window; Black wins, and the service settles the bet in his silver.

#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

constexpr long IDC_GAME_BET = 150;
// The bet window's buttons.
constexpr long IDC_BET_ON_BLACK = 1111;
constexpr long IDC_BET_SUBMIT = 1110;
constexpr long IDC_CHIP_1000 = 1116;

class BetJourney : public TableJourney {};

// The looker-on's bet window (a child of his game window), once shown.
std::optional<ProbeWindow> WaitForBetWindow(HallmoorProcess& player) {
  std::optional<ProbeWindow> found;
  HallmoorProcess::WaitUntil([&] {
    for (const ProbeWindow& window : player.Windows()) {
      if (window.visible && window.parent != "0" && window.className == "#32770" &&
          window.text.rfind("游戏竞猜", 0) == 0) {
        found = window;
        return true;
      }
    }
    return false;
  });
  return found;
}

bool ClickIn(HallmoorProcess& player, const ProbeWindow& parent, long id) {
  WindowQuery query;
  query.parent = parent.handle;
  query.id = id;
  return player.ClickWhenReady(query) || StepFailed("no button " + std::to_string(id) + " in \"" + parent.text + "\"");
}

TEST_F(BetJourney, ALookerOnBetsOnTheWinnerAndTheServiceSettlesIt) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_TRUE(Service().AddAccount("watcher01", "Watcher", "secret789"));
  HallmoorProcess& watcher = AddPlayer("watcher");
  ASSERT_TRUE(watcher.Start());
  ASSERT_TRUE(LogOn(watcher, "watcher01", "secret789", false, true));
  ASSERT_TRUE(EnterRoom(watcher, ORDINARY_ROOM));
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  const std::string blackName = m_black == m_first ? "Firsty" : "Secondy";

  // He looks on from the user menu of a player of the game.
  ASSERT_TRUE(RightClickRoomUser(watcher, blackName));
  ASSERT_TRUE(ChooseMenuItem(watcher, "旁观 [ " + blackName + " ] 对局"));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FindBoard(watcher).has_value(); }));
  WindowQuery betButton;
  betButton.id = IDC_GAME_BET;
  betButton.parent = FindBoard(watcher)->window.parent;
  ASSERT_TRUE(watcher.ClickWhenReady(betButton));
  const auto bets = WaitForBetWindow(watcher);
  ASSERT_TRUE(bets);

  const long long silverBefore = SilverOf("watcher01");
  ASSERT_TRUE(ClickIn(watcher, *bets, IDC_BET_ON_BLACK));
  ASSERT_TRUE(ClickIn(watcher, *bets, IDC_CHIP_1000));
  ASSERT_TRUE(ClickIn(watcher, *bets, IDC_BET_SUBMIT));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return SilverOf("watcher01") == silverBefore - 1000; }))
      << "silver " << SilverOf("watcher01");

  // The looker-on's board follows the game; Black makes five along row 7.
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 9}, {4, 9}, {5, 9}, {6, 9}}));
  EXPECT_TRUE(WaitForStoneCount(watcher, 8));
  EXPECT_TRUE(WaitForStone(watcher, 6, 9, 2));
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {7, 7}, 1));
  EXPECT_TRUE(AnswerMessageBox(watcher, "您在[第1桌]游戏[第1阶段]竞猜中获胜", "确定"));
  // The only bet, and on the winner: no losers' pool to share, his stake
  // comes back.
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return SilverOf("watcher01") == silverBefore; }))
      << "silver " << SilverOf("watcher01") << " after betting 1000 of " << silverBefore;
}

}  // namespace
