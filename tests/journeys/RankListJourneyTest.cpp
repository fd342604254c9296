// The rank list by silver: one player spends silver in the store, and the
// other's rank list puts him second, with the balances the service holds.

#include <algorithm>

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr long IDC_RANK_LIST = 1119;
// Cells of a rank list row after "item", its rectangle and selection.
constexpr std::size_t RANK_CELL = 3;
constexpr std::size_t NICKNAME_CELL = 4;
constexpr std::size_t SILVER_CELL = 12;

class RankListJourney : public JourneyTest {};

TEST_F(RankListJourney, TheSilverRankingFollowsWhatThePlayersHold) {
  // The spender's account is the older: ties would list him first.
  ASSERT_TRUE(Service().AddAccount("spender01", "Spender", "secret123"));
  ASSERT_TRUE(Service().AddAccount("saver01", "Saver", "secret456"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& spender = AddPlayer("spender");
  HallmoorProcess& saver = AddPlayer("saver");
  ASSERT_TRUE(spender.Start());
  ASSERT_TRUE(saver.Start());
  ASSERT_TRUE(LogOn(spender, "spender01", "secret123", false, true));
  ASSERT_TRUE(LogOn(saver, "saver01", "secret456", false, true));

  // Gifts are paid in silver.
  ASSERT_TRUE(EnterRoom(spender, "本机房间"));
  ASSERT_TRUE(ClickNavigation(spender, Navigation::Store));
  const auto store = WaitForTopWindow(spender, "道具商店");
  ASSERT_TRUE(store);
  ASSERT_TRUE(ChooseTab(spender, *store, "礼物类"));
  ASSERT_TRUE(BuyFromStore(spender, *store, 0, 1));
  ServiceDatabaseReader database = Service().Database();
  const auto silver = database.Query("SELECT nickname, silver FROM accounts ORDER BY silver DESC, user_id");
  // The two players, then the chiefs of the demo's three neighbouring societies.
  ASSERT_EQ(silver.size(), 5u) << database.LastError();
  ASSERT_EQ(silver[0][0], "Saver");
  ASSERT_LT(std::stoll(silver[1][1]), std::stoll(silver[0][1])) << "the gift was not paid in silver";

  ASSERT_TRUE(ClickNavigation(saver, Navigation::RankList));
  const auto ranks = WaitForTopWindow(saver, "Kestri排行榜");
  ASSERT_TRUE(ranks);
  ASSERT_TRUE(ChooseTab(saver, *ranks, "银两"));
  std::vector<ProbeRow> rows;
  const bool listed = HallmoorProcess::WaitUntil([&] {
    const auto list = WaitForChild(saver, *ranks, IDC_RANK_LIST);
    rows = list ? saver.Content(*list) : std::vector<ProbeRow>{};
    return rows.size() == silver.size() &&
           std::all_of(rows.begin(), rows.end(), [](const ProbeRow& row) { return row.size() > SILVER_CELL; }) &&
           rows[1][NICKNAME_CELL] == "Spender";
  });
  ASSERT_TRUE(listed) << rows.size() << " rows";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][RANK_CELL], std::to_string(i + 1));
    EXPECT_EQ(rows[i][NICKNAME_CELL], silver[i][0]);
    EXPECT_EQ(rows[i][SILVER_CELL], silver[i][1]);
  }
}

}  // namespace
