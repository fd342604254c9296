// A third player looks on at a game and bets silver in the bet window; the
// service settles the bet in his silver as the window showed it, keeps him
// from betting where the rule says so, and plays games with stakes.

#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

constexpr long IDC_GAME_BET = 150;
// The bet window's buttons; "win" backs the player shown on the left.
constexpr long IDC_BET_ON_WIN = 1111;
constexpr long IDC_BET_SUBMIT = 1110;
constexpr long IDC_CHIP_1000 = 1116;
// The rule dialog's first move, colour swap, stakes and lookers-on's bets.
constexpr long IDC_CUSTOM_FIRST = 1047;
constexpr long IDC_SWAP_CHAIRS = 1017;
constexpr long IDC_STAKES = 1062;
constexpr long IDC_STAKE_AMOUNT = 1022;
constexpr long IDC_NO_LOOKER_BETS = 1060;
constexpr long IDC_RULES_AGREE = 1;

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

class BetJourney : public TableJourney {
protected:
  // The watcher looks on from the user menu of a player of the game and opens the
  // bet window.
  std::optional<ProbeWindow> LookOnAndOpenBets(HallmoorProcess& watcher, const std::string& player) {
    std::optional<BoardPlace> board;
    if (!RightClickRoomUser(watcher, player) || !ChooseMenuItem(watcher, "旁观 [ " + player + " ] 对局") ||
        !HallmoorProcess::WaitUntil([&] { return (board = FindBoard(watcher)).has_value(); }))
      return std::nullopt;
    WindowQuery betButton;
    betButton.id = IDC_GAME_BET;
    betButton.parent = board->window.parent;
    if (!watcher.ClickWhenReady(betButton)) return std::nullopt;
    return WaitForBetWindow(watcher);
  }
  // He bets 1000 on a win of the player on the left, which leaves his silver.
  void BetOnTheLeftPlayer(HallmoorProcess& watcher, const ProbeWindow& bets, long long silverBefore) {
    ASSERT_TRUE(ClickIn(watcher, bets, IDC_BET_ON_WIN));
    ASSERT_TRUE(ClickIn(watcher, bets, IDC_CHIP_1000));
    ASSERT_TRUE(ClickIn(watcher, bets, IDC_BET_SUBMIT));
    ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return SilverOf("watcher01") == silverBefore - 1000; }))
        << "silver " << SilverOf("watcher01");
  }
  // The only bet, and on the winner: no losers' pool to share, his stake
  // comes back.
  void ExpectTheBetWonBack(HallmoorProcess& watcher, long long silverBefore) {
    EXPECT_TRUE(AnswerMessageBox(watcher, "您在[第1桌]游戏[第1阶段]竞猜中获胜", "确定"));
    EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return SilverOf("watcher01") == silverBefore; }))
        << "silver " << SilverOf("watcher01") << " after betting 1000 of " << silverBefore;
  }
  // The first player's rule dialog: a click on one of its controls.
  bool ClickInRules(long id) { return ClickInRules(*m_first, id); }
  static bool ClickInRules(HallmoorProcess& player, long id) {
    WindowQuery control;
    control.topText = RULE_DIALOG_CAPTION;
    control.id = id;
    return player.ClickWhenReady(control) || StepFailed("no control " + std::to_string(id) + " in the rules");
  }
};


TEST_F(BetJourney, ALookerOnBetsOnTheWinnerAndTheServiceSettlesIt) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  HallmoorProcess& watcher = AddWatcher();
  ASSERT_FALSE(HasFailure());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  const std::string blackName = m_black == m_first ? "Firsty" : "Secondy";
  const auto bets = LookOnAndOpenBets(watcher, blackName);
  ASSERT_TRUE(bets);

  const long long silverBefore = SilverOf("watcher01");
  ASSERT_NO_FATAL_FAILURE(BetOnTheLeftPlayer(watcher, *bets, silverBefore));

  // The looker-on's board follows the game; Black makes five along row 7.
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{3, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 9}, {4, 9}, {5, 9}, {6, 9}}));
  EXPECT_TRUE(WaitForStoneCount(watcher, 8));
  EXPECT_TRUE(WaitForStone(watcher, 6, 9, 2));
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {7, 7}, 1));
  ExpectTheBetWonBack(watcher, silverBefore);
}

TEST_F(BetJourney, ABetOnThePlayerOnTheLeftWinsWhenHeWinsWithWhite) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  HallmoorProcess& watcher = AddWatcher();
  ASSERT_FALSE(HasFailure());
  // Firsty, on the left, gives Black to Secondy.
  ASSERT_TRUE(ClickInRules(IDC_CUSTOM_FIRST));
  ASSERT_TRUE(ClickInRules(IDC_SWAP_CHAIRS));
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_EQ(m_white, m_first);
  const auto bets = LookOnAndOpenBets(watcher, "Firsty");
  ASSERT_TRUE(bets);

  const long long silverBefore = SilverOf("watcher01");
  ASSERT_NO_FATAL_FAILURE(BetOnTheLeftPlayer(watcher, *bets, silverBefore));

  // White makes five along row 9.
  ASSERT_NO_FATAL_FAILURE(
      PlayAlternately({{0, 0}, {0, 4}, {0, 8}, {0, 12}, {14, 0}}, {{3, 9}, {4, 9}, {5, 9}, {6, 9}}));
  ASSERT_NO_FATAL_FAILURE(Play(*m_white, {7, 9}, 2));
  ExpectTheBetWonBack(watcher, silverBefore);
}

TEST_F(BetJourney, AGameWithStakesPaysTheWinnerAndItsRuleKeepsLookersOnFromBetting) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  HallmoorProcess& watcher = AddWatcher();
  ASSERT_FALSE(HasFailure());
  const long long firstBefore = SilverOf("first01"), secondBefore = SilverOf("second01");
  ASSERT_TRUE(ClickInRules(IDC_STAKES));
  WindowQuery stake;
  stake.topText = RULE_DIALOG_CAPTION;
  stake.id = IDC_STAKE_AMOUNT;
  ASSERT_TRUE(m_first->TypeInto(stake, "500"));
  ASSERT_TRUE(ClickInRules(IDC_NO_LOOKER_BETS));
  ASSERT_TRUE(ClickInRules(IDC_RULES_AGREE));
  ASSERT_TRUE(AnswerMessageBox(*m_first, "本局为彩棋, 双方将先扣除彩头银两。您确实要开始吗？", "是"));
  ASSERT_TRUE(m_first->WaitForNoWindow(stake));
  // The offer reaches the second player with its stake, which he agrees to pay too.
  ASSERT_TRUE(ClickInRules(*m_second, IDC_RULES_AGREE));
  ASSERT_TRUE(AnswerMessageBox(*m_second, "本局为彩棋, 双方将先扣除彩头银两。您确实要开始吗？", "是"));
  ASSERT_TRUE(m_second->WaitForNoWindow(stake));
  ASSERT_NO_FATAL_FAILURE(WaitForGameStart());
  ASSERT_EQ(m_black, m_first);
  EXPECT_TRUE(WaitForChatLine(*m_second, "本局各挂彩头500银两"));
  EXPECT_TRUE(HallmoorProcess::WaitUntil(
      [&] { return SilverOf("first01") == firstBefore - 500 && SilverOf("second01") == secondBefore - 500; }))
      << "silver " << SilverOf("first01") << " and " << SilverOf("second01");

  const auto bets = LookOnAndOpenBets(watcher, "Firsty");
  ASSERT_TRUE(bets);
  const long long watcherBefore = SilverOf("watcher01");
  // Black makes five in his sixth stone, the eleventh of the game.
  ASSERT_NO_FATAL_FAILURE(
      PlayAlternately({{0, 0}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}, {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {14, 14}}));
  // No stage of betting ever opened for him.
  for (const ProbeWindow& window : watcher.Windows()) {
    if (window.handle == bets->handle) {
      EXPECT_EQ(window.text, "游戏竞猜");
    }
  }
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {7, 7}, 1));
  EXPECT_TRUE(WaitForChatLine(*m_first, "获胜方赢得彩头."));
  EXPECT_TRUE(WaitForChatLine(*m_first, "Firsty的银两 +475"));
  EXPECT_TRUE(HallmoorProcess::WaitUntil(
      [&] { return SilverOf("first01") == firstBefore + 475 && SilverOf("second01") == secondBefore - 500; }))
      << "silver " << SilverOf("first01") << " and " << SilverOf("second01");
  EXPECT_EQ(SilverOf("watcher01"), watcherBefore);
}

}  // namespace
