// The table commands beyond the moves: the opening's step of two stones of
// both colours, asking to cancel a game, and leaving the table during a game
// and after it.

#include "tests/journeys/TableJourney.h"

namespace {

class TableCommandsJourney : public TableJourney {
protected:
  // The game's result, end reason, rule code and Black's account as the service keeps them.
  std::vector<std::string> KeptGame() {
    const auto games = Service().Database().Query(
        "SELECT g.result, g.end_reason, g.rule_type, b.account FROM games g JOIN accounts b ON b.user_id = g.black_id");
    return games.size() == 1 ? games[0] : std::vector<std::string>{};
  }
  const char* NicknameOf(const HallmoorProcess* player) const { return player == m_first ? "Firsty" : "Secondy"; }
  int ChairOf(const HallmoorProcess* player) const { return player == m_first ? 0 : 1; }
  HallmoorProcess& Other(const HallmoorProcess& player) { return &player == m_first ? *m_second : *m_first; }

  // Two stones of both colours in one turn: a black one, then a white one.
  void PlaceTwoStones(HallmoorProcess& placer, const Move& black, const Move& white) {
    const std::size_t before = BoardStones(placer).size();
    ASSERT_TRUE(ClickPoint(placer, black.x, black.y));
    ASSERT_TRUE(WaitForStone(placer, black.x, black.y, 1));
    ASSERT_TRUE(ClickPoint(placer, white.x, white.y));
    ASSERT_TRUE(WaitForStone(placer, white.x, white.y, 2));
    for (HallmoorProcess* player : {m_first, m_second}) {
      ASSERT_TRUE(WaitForStone(*player, black.x, black.y, 1));
      ASSERT_TRUE(WaitForStone(*player, white.x, white.y, 2));
      ASSERT_TRUE(WaitForStoneCount(*player, before + 2));
    }
    // The colours change with the two stones.
    std::swap(m_black, m_white);
  }
};

TEST_F(TableCommandsJourney, TwoStonesOfBothColoursChangeWhoPlaysBlack) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth(OPENING_RULES_ROOM));
  ASSERT_NO_FATAL_FAILURE(StartGame("连换规则"));
  HallmoorProcess* opener = m_black;
  ASSERT_TRUE(WaitForChatLine(*opener, "(0) 您有权选择:\n1.只下一手棋,并按提交按钮;\n2.连下两手不同颜色的棋.对方有权交换."));
  ASSERT_NO_FATAL_FAILURE(PlaceTwoStones(*opener, {7, 7}, {8, 6}));
  ASSERT_EQ(m_black, &Other(*opener));
  // The new Black may swap back, or go on in either way.
  ASSERT_TRUE(WaitForChatLine(*m_black, "(2) 您有权选择:\n1.交换;\n2.只下一手棋,并按提交按钮;\n3.连下两手不同颜色的棋.对方有权交换."));
  ASSERT_NO_FATAL_FAILURE(PlaceTwoStones(*m_black, {9, 7}, {5, 10}));
  ASSERT_EQ(m_black, opener);
  ASSERT_TRUE(WaitForChatLine(*m_black, "(4) 您有权选择:\n1.交换;\n2.只下一手棋,并按提交按钮;"));
  ASSERT_TRUE(ClickPoint(*m_black, 10, 10));
  ASSERT_TRUE(WaitForStone(*m_black, 10, 10, 1));
  ASSERT_TRUE(ClickGameButton(*m_black, GameButton::Submit));
  ASSERT_TRUE(WaitForStoneCount(*m_white, 5));
  ASSERT_NO_FATAL_FAILURE(Play(*m_white, {12, 2}, 2));

  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{3, 12}, {4, 12}, {5, 12}, {6, 12}, {7, 12}}, {{14, 6}, {14, 8}, {14, 10}, {14, 12}}));
  EXPECT_TRUE(WaitForChatLine(*m_white, "连五胜,对局结束."));
  EXPECT_TRUE(WaitForResult(*m_black, 0));
  EXPECT_TRUE(WaitForResult(*m_white, 1));
  EXPECT_EQ(KeptGame(), (std::vector<std::string>{"black", "3", "3", AccountOf(opener)}));
  const auto moves = Service().Database().Query("SELECT hex(moves) FROM games");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0][0].substr(0, 36), "070701080602090701050A020A0A010C0202");
}

TEST_F(TableCommandsJourney, TheOpponentIsOfferedTheAgreedRuleAndHisOwnRuleIsOfferedBack) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  // Both see the rule the room plays.
  ASSERT_TRUE(WaitForRuleOffer(*m_first, "有禁手规则", 0));
  ASSERT_TRUE(WaitForRuleOffer(*m_second, "有禁手规则", 0));
  ASSERT_TRUE(ChooseRule(*m_first, "无禁手规则"));
  ASSERT_TRUE(AcceptRules(*m_first));
  ASSERT_TRUE(WaitForRuleOffer(*m_second, "无禁手规则", 0));
  // The second player agrees to a rule of his own: the first one is asked again.
  ASSERT_TRUE(ChooseRule(*m_second, "无禁手一手交换规则"));
  ASSERT_TRUE(AcceptRules(*m_second));
  ASSERT_TRUE(WaitForRuleOffer(*m_first, "无禁手一手交换规则", 0));
  EXPECT_TRUE(Service().Database().Query("SELECT game_id FROM games").empty()) << "a game started without the first's yes";
  ASSERT_TRUE(AcceptRules(*m_first));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    return Service().Database().Query("SELECT rule_type FROM games WHERE result = 'running'") ==
           std::vector<std::vector<std::string>>{{"8"}};
  })) << "no game under the second player's rule";
}

TEST_F(TableCommandsJourney, ACancelRefusedThenAgreedCountsForNobody) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  const auto firstBefore = AccountRecord("first01");
  const auto secondBefore = AccountRecord("second01");
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}}, {{8, 8}}));

  ASSERT_TRUE(ClickGameButton(*m_black, GameButton::Cancel));
  ASSERT_TRUE(AnswerMessageBox(*m_black, "你确实要 [ 请求取消本局 ] 吗？", "是"));
  ASSERT_TRUE(WaitForChatLine(*m_white, std::string(NicknameOf(m_black)) + "请求取消本局."));
  ASSERT_TRUE(AnswerRequest(*m_white, "对手请求 [ 取消本局 ] 你是否同意？", false));
  ASSERT_TRUE(WaitForChatLine(*m_black, "对手不同意 [ 取消本局 ]"));
  // The game goes on.
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {7, 8}, 1));

  // Cancel is offered again after the refusal; this time White agrees.
  ASSERT_TRUE(ClickGameButton(*m_black, GameButton::Cancel));
  ASSERT_TRUE(AnswerMessageBox(*m_black, "你确实要 [ 请求取消本局 ] 吗？", "是"));
  ASSERT_TRUE(AnswerRequest(*m_white, "对手请求 [ 取消本局 ] 你是否同意？", true));
  for (HallmoorProcess* player : {m_black, m_white}) {
    EXPECT_TRUE(WaitForChatLine(*player, "对局已取消."));
    // Free again: either player may start the next game.
    const auto board = FindBoard(*player);
    ASSERT_TRUE(board);
    WindowQuery start;
    start.className = "Button";
    start.id = static_cast<long>(GameButton::Start);
    start.parent = board->window.parent;
    EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
      const auto button = player->Find(start);
      return button && button->enabled;
    }));
    EXPECT_EQ(ShownResult(*player), std::nullopt);
  }
  // The cancelled game stays on the boards.
  ExpectScreensShowStones({{7, 7}, {7, 8}}, {{8, 8}});
  EXPECT_EQ(KeptGame(), (std::vector<std::string>{"unfinished", "0", "6", AccountOf(m_black)}));
  EXPECT_EQ(AccountRecord("first01"), firstBefore);
  EXPECT_EQ(AccountRecord("second01"), secondBefore);
}

TEST_F(TableCommandsJourney, LeavingARunningGameLosesItAndTheChairsGoFree) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}}, {{8, 8}}));
  HallmoorProcess& leaver = *m_black;
  HallmoorProcess& stayer = *m_white;

  ASSERT_TRUE(ClickCloseOnActiveTab(leaver));
  ASSERT_TRUE(AnswerMessageBox(leaver, "您正在游戏中，确实要强行退出吗？", "是"));
  ASSERT_TRUE(WaitForNoBoard(leaver));
  EXPECT_TRUE(WaitForChatLine(stayer, "用户离开,对局结束."));
  EXPECT_TRUE(WaitForResult(stayer, 0));
  EXPECT_EQ(KeptGame(), (std::vector<std::string>{"white", "1", "6", AccountOf(&leaver)}));
  for (HallmoorProcess* player : {&leaver, &stayer}) {
    EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
      return SitterAt(*player, 0, ChairOf(&leaver)) == "" && SitterAt(*player, 0, ChairOf(&stayer)) == NicknameOf(&stayer);
    })) << "the grid of " << player->Folder();
  }

  // After the game nobody is asked: the window closes and the chair goes.
  ASSERT_TRUE(ClickCloseOnActiveTab(stayer));
  ASSERT_TRUE(WaitForNoBoard(stayer));
  for (HallmoorProcess* player : {&leaver, &stayer}) {
    EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return SitterAt(*player, 0, ChairOf(&stayer)) == ""; }))
        << "the grid of " << player->Folder();
  }
}

}  // namespace
