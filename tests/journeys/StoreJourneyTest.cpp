// A player in a room opens the props store, buys two of the first prop on
// its first page, and the service takes the price from his balance and puts
// the props in his package.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

class StoreJourney : public JourneyTest {};

TEST_F(StoreJourney, BuyingAPropPaysForItAndFillsThePackage) {
  ASSERT_TRUE(Service().AddAccount("buyer01", "Buyer", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& buyer = AddPlayer("buyer");
  ASSERT_TRUE(buyer.Start());
  ASSERT_TRUE(LogOn(buyer, "buyer01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(buyer, "本机房间"));

  ServiceDatabaseReader database = Service().Database();
  const char* balances = "SELECT user_id, ingots, silver FROM accounts WHERE account = ?";
  const auto before = database.Query(balances, {"buyer01"});
  ASSERT_EQ(before.size(), 1u) << database.LastError();

  ASSERT_TRUE(ClickNavigation(buyer, Navigation::Store));
  const auto store = WaitForTopWindow(buyer, "道具商店");
  ASSERT_TRUE(store);
  ASSERT_TRUE(BuyFromStore(buyer, *store, 0, 2));

  const auto bought =
      database.Query("SELECT property_id, count, price, price_kind FROM purchases WHERE user_id = ?", {before[0][0]});
  ASSERT_EQ(bought.size(), 1u) << database.LastError();
  const std::string& property = bought[0][0];
  EXPECT_EQ(bought[0][1], "2");
  // The purchase keeps the offer's price of one prop.
  const auto offer = database.Query("SELECT price, price_kind FROM goods WHERE property_id = ?", {property});
  ASSERT_EQ(offer.size(), 1u);
  EXPECT_EQ(bought[0][2], offer[0][0]);
  EXPECT_EQ(bought[0][3], offer[0][1]);

  const auto after = database.Query(balances, {"buyer01"});
  ASSERT_EQ(after.size(), 1u);
  const long long paid = 2 * std::stoll(offer[0][0]);
  const bool inIngots = offer[0][1] == "0";
  EXPECT_EQ(std::stoll(after[0][1]), std::stoll(before[0][1]) - (inIngots ? paid : 0));
  EXPECT_EQ(std::stoll(after[0][2]), std::stoll(before[0][2]) - (inIngots ? 0 : paid));
  // The demo package holds trumpets and flowers already: the bought ones add.
  const auto package =
      database.Query("SELECT count FROM packages WHERE user_id = ? AND property_id = ?", {before[0][0], property});
  ASSERT_EQ(package.size(), 1u);
  const long long had = property == "18" ? 5 : property == "17" ? 3 : 0;
  EXPECT_EQ(std::stoll(package[0][0]), had + 2);
}

}  // namespace
