// The service stops while two players are in a game: each client says that
// the link to the game server broke, and the service has recorded the game
// as unfinished, with nobody's record changed.

#include "tests/journeys/TableJourney.h"

namespace {

class StoppedServiceJourney : public TableJourney {};

TEST_F(StoppedServiceJourney, AGameRunningWhenTheServiceStopsIsUnfinishedAndNeverAwarded) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  ASSERT_NO_FATAL_FAILURE(PlayAlternately({{7, 7}, {8, 7}}, {{7, 8}}));
  const auto firstBefore = AccountRecord("first01");
  const auto secondBefore = AccountRecord("second01");
  ASSERT_EQ(firstBefore.size(), 4u);

  ASSERT_EQ(Service().Stop(), 0);
  for (HallmoorProcess* player : {m_first, m_second}) {
    EXPECT_TRUE(AnswerMessageBox(*player, "与游戏服务器的连接已经中断，请检测您的网络连接", "确定"));
    EXPECT_TRUE(player->Running());
  }

  ServiceDatabaseReader database = Service().Database();
  const auto games = database.Query("SELECT result, ended > 0, length(moves) FROM games");
  ASSERT_EQ(games.size(), 1u) << database.LastError();
  EXPECT_EQ(games[0][0], "unfinished");
  EXPECT_EQ(games[0][1], "1");
  // The moves played are kept with it.
  EXPECT_NE(games[0][2], "0");
  EXPECT_EQ(AccountRecord("first01"), firstBefore);
  EXPECT_EQ(AccountRecord("second01"), secondBefore);
}

}  // namespace
