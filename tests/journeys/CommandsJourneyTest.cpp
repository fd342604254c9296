// The players' commands during a game: a forbidden move of Black, undo,
// added time, a draw, resigning and running out of time.

#include "tests/journeys/TableJourney.h"

namespace {

class CommandsJourney : public TableJourney {
protected:
  // The game's result, end reason and Black's account as the service keeps them.
  std::vector<std::string> FinishedGame() {
    const auto games = Service().Database().Query(
        "SELECT g.result, g.end_reason, b.account FROM games g JOIN accounts b ON b.user_id = g.black_id");
    return games.size() == 1 ? games[0] : std::vector<std::string>{};
  }
  std::string BlackAccount() { return AccountOf(m_black); }
  // Black's click on the point loses the game for him; the boards keep
  // the stones, the forbidden one with them.
  void BlackLosesOnForbiddenPoint(std::vector<Move> black, const std::vector<Move>& white, const Move& point) {
    ASSERT_NO_FATAL_FAILURE(PlayAlternately(black, white));
    ASSERT_TRUE(ClickPoint(*m_black, point.x, point.y));
    ASSERT_TRUE(WaitForChatLine(*m_black, "黑方禁手,对局结束."));
    ASSERT_TRUE(WaitForChatLine(*m_white, "黑方禁手,对局结束."));
    EXPECT_TRUE(WaitForResult(*m_black, 1));
    EXPECT_TRUE(WaitForResult(*m_white, 0));
    EXPECT_EQ(FinishedGame(), (std::vector<std::string>{"white", "4", BlackAccount()}));
    black.push_back(point);
    ExpectScreensShowStones(black, white);
  }
};

TEST_F(CommandsJourney, BlackOnAForbiddenPointLoses) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  // Two open threes through (7, 7).
  ASSERT_NO_FATAL_FAILURE(BlackLosesOnForbiddenPoint({{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {{0, 0}, {0, 2}, {0, 4}, {0, 6}}, {7, 7}));
}

TEST_F(CommandsJourney, BlacksOverlineLoses) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  // Five black stones on row 7 with a gap that makes six.
  ASSERT_NO_FATAL_FAILURE(
      BlackLosesOnForbiddenPoint({{2, 7}, {3, 7}, {4, 7}, {5, 7}, {7, 7}}, {{0, 0}, {0, 2}, {0, 4}, {0, 10}, {0, 12}}, {6, 7}));
}

TEST_F(CommandsJourney, UndoAddedTimeAndAnAgreedDraw) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  // Undo is offered once the opening's five moves are past.
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}, {7, 8}, {8, 8}, {9, 9}}, {{0, 0}, {0, 2}, {0, 4}}));

  // Black takes his last stone back; White agrees.
  ASSERT_TRUE(ClickGameButton(*m_black, GameButton::Undo));
  ASSERT_TRUE(AnswerNumber(*m_black, 6));
  ASSERT_TRUE(AnswerRequest(*m_white, "悔棋到第6手", true));
  ASSERT_TRUE(WaitForStoneCount(*m_black, 6));
  ASSERT_TRUE(WaitForStoneCount(*m_white, 6));
  ASSERT_TRUE(WaitForChatLine(*m_white, "悔棋到第6步"));
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {10, 10}, 1));

  // White gives Black five minutes more.
  ASSERT_TRUE(ClickGameButton(*m_white, GameButton::AddTime));
  ASSERT_TRUE(AnswerNumber(*m_white, 5));
  ASSERT_TRUE(WaitForChatLine(*m_black, "加时5分钟"));
  ASSERT_TRUE(WaitForChatLine(*m_white, "加时5分钟"));

  // White offers a draw and Black takes it.
  ASSERT_TRUE(ClickGameButton(*m_white, GameButton::Draw));
  ASSERT_TRUE(AnswerMessageBox(*m_white, "你确实要 [ 提出和棋 ] 吗？", "是"));
  ASSERT_TRUE(AnswerRequest(*m_black, "和棋", true));
  ASSERT_TRUE(WaitForChatLine(*m_black, "双方和棋,对局结束."));
  EXPECT_TRUE(WaitForResult(*m_black, 2));
  EXPECT_TRUE(WaitForResult(*m_white, 2));
  EXPECT_EQ(FinishedGame(), (std::vector<std::string>{"draw", "2", BlackAccount()}));
  const auto moves = Service().Database().Query("SELECT hex(moves) FROM games");
  ASSERT_EQ(moves.size(), 1u);
  // The stone taken back is not in the record.
  EXPECT_EQ(moves[0][0], "0707010000020708010002020808010004020A0A01");
  ExpectScreensShowStones({{7, 7}, {7, 8}, {8, 8}, {10, 10}}, {{0, 0}, {0, 2}, {0, 4}});
}

TEST_F(CommandsJourney, ResigningLosesTheGame) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}}, {{0, 0}}));
  ASSERT_TRUE(ClickGameButton(*m_white, GameButton::Resign));
  ASSERT_TRUE(AnswerMessageBox(*m_white, "你确实要 [ 认输 ] 吗？", "是"));
  ASSERT_TRUE(WaitForChatLine(*m_black, "选手认输,对局结束."));
  EXPECT_TRUE(WaitForResult(*m_white, 1));
  EXPECT_TRUE(WaitForResult(*m_black, 0));
  EXPECT_EQ(FinishedGame(), (std::vector<std::string>{"black", "6", BlackAccount()}));
  ExpectScreensShowStones({{7, 7}}, {{0, 0}});
  // In review a stone laid joins them on both boards.
  ASSERT_TRUE(ClickPoint(*m_black, 3, 3));
  for (HallmoorProcess* player : {m_black, m_white}) {
    EXPECT_TRUE(WaitForStone(*player, 3, 3, 1)) << player->Folder();
    EXPECT_TRUE(WaitForStoneCount(*player, 3)) << player->Folder();
  }
}

TEST_F(CommandsJourney, RunningOutOfTimeLosesTheGame) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame("", 1));
  ASSERT_NO_FATAL_FAILURE(Play(*m_black, {7, 7}, 1));
  // White's minute runs out on the service's clock.
  constexpr unsigned MINUTE_AND_MARGIN_MS = 61000;
  ASSERT_TRUE(Service().StepClock(MINUTE_AND_MARGIN_MS));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return FinishedGame().size() == 3 && FinishedGame()[0] != "running"; }));
  EXPECT_EQ(FinishedGame(), (std::vector<std::string>{"black", "5", BlackAccount()}));
  EXPECT_TRUE(WaitForChatLine(*m_white, "选手超时,对局结束."));
  EXPECT_TRUE(WaitForResult(*m_white, 1));
  EXPECT_TRUE(WaitForResult(*m_black, 0));
  ExpectScreensShowStones({{7, 7}}, {});
}

}  // namespace
