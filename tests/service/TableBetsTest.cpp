/*
 * Drives a betting book by hand, with no table or service: the stone count moves it through its
 * stages, then bets placed while it is open are settled against an outcome. Bets are taken only
 * after Open, and Settle pays out and empties the book.
 */
#include <gtest/gtest.h>

#include "service/CTableBets.h"

TEST(TableBets, StagesFollowTheStonesOnTheBoard) {
  CTableBets bets;
  EXPECT_EQ(+bets.Status(), CTableBets::NO_BETTING);
  EXPECT_FALSE(bets.Accepts(1, 0, 0, 100));
  bets.Open();
  const struct {
    int stones;
    BYTE status;
    bool moved;
  } steps[] = {{0, 0, false}, {15, 0, false}, {16, 1, true}, {20, 1, false}, {30, 1, false}, {31, 2, true}, {40, 2, false}};
  for (const auto& step : steps) {
    // One book runs through all the rows, so their order matters. Follow returns a value only when
    // the stage changes: 16 stones give one, 20 do not.
    EXPECT_EQ(bets.Follow(step.stones).has_value(), step.moved) << step.stones;
    EXPECT_EQ(+bets.Status(), step.status) << step.stones;
    EXPECT_EQ(bets.Accepts(1, 0, 0, 100), step.status == 0) << step.stones;
    // The second argument must match the current stage, so at stage 2 both calls are refused.
    EXPECT_EQ(bets.Accepts(1, 1, 0, 100), step.status == 1) << step.stones;
  }
}

TEST(TableBets, TheWinnersShareTheLosersStakesAndAnUnbackedOutcomeRefunds) {
  struct Case {
    const char* name;
    std::optional<BYTE> side;
    // Paid back to the bettors of 600 (a win of the left player), 200 (his
    // win), 400 (his loss).
    LONGLONG paid[3];
    BYTE result[3];
  };
  const Case cases[] = {
      // 400 shared 3:1 less a twentieth: 285 and 95.
      {"left wins", CTableBets::SIDE_LEFT_WINS, {885, 295, 0}, {104, 104, 105}},
      {"left loses", CTableBets::SIDE_LEFT_LOSES, {0, 0, 400 + 760}, {105, 105, 104}},
      {"nobody backed a draw", CTableBets::SIDE_DRAW, {600, 200, 400}, {106, 106, 106}},
      {"no outcome", std::nullopt, {600, 200, 400}, {106, 106, 106}},
  };
  for (const Case& c : cases) {
    CTableBets bets;
    bets.Open();
    const CTableBets::tagBet placed[] = {{1, u"a", 0, 0, 600}, {2, u"b", 0, 0, 200}, {3, u"c", 0, 1, 400}};
    tagUserBetRecord record{};
    // Each Place returns the running pools; the last record holds 600 + 200 = 800 against 400.
    for (const auto& bet : placed) record = bets.Place(7, bet);
    EXPECT_EQ(+record.wTableID, 7) << c.name;
    EXPECT_EQ(record.lPools[0], 800) << c.name;
    EXPECT_EQ(record.lPools[1], 400) << c.name;
    const auto payouts = bets.Settle(c.side);
    ASSERT_EQ(payouts.size(), 3u) << c.name;
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(payouts[i].userId, placed[i].userId) << c.name;
      EXPECT_EQ(payouts[i].paid, c.paid[i]) << c.name << i;
      EXPECT_EQ(+payouts[i].result, c.result[i]) << c.name << i;
    }
    // A draw nobody backed refunds yet still counts as settled; only a missing outcome returns the
    // book to no betting.
    EXPECT_EQ(+bets.Status(), c.side ? CTableBets::SETTLED : CTableBets::NO_BETTING) << c.name;
    EXPECT_TRUE(bets.Bets().empty()) << c.name;
  }
}
