// The knock-out bracket of 32 places: how a field is spread, who goes on
// without a game, which games decide a pairing, and the round the match
// stands at.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "service/CMatchBracket.h"

namespace {

// Entry n (the n-th to sign up) is user 100 + n.
DWORD UserOf(int entry) { return DWORD(100 + entry); }

CMatchBracket Field(int players) {
  tagMatchTableInfo table{};
  for (int entry = 0; entry < players; ++entry) table.dwUserID[CMatchBracket::PlaceOfEntry(entry)] = UserOf(entry);
  CMatchBracket bracket(table);
  bracket.AdvanceByes();
  return bracket;
}

std::vector<int> StatesByEntry(const CMatchBracket& bracket, int players) {
  std::vector<int> states;
  for (int entry = 0; entry < players; ++entry)
    states.push_back(bracket.Table().cbPlaceState[CMatchBracket::PlaceOfEntry(entry)]);
  return states;
}

TEST(MatchBracketTest, EntriesAreSpreadOverTheBracket) {
  std::set<int> places;
  for (int entry = 0; entry < MATCH_PLACE_COUNT; ++entry) places.insert(CMatchBracket::PlaceOfEntry(entry));
  EXPECT_EQ(places.size(), std::size_t(MATCH_PLACE_COUNT));
  EXPECT_EQ(*places.begin(), 0);
  EXPECT_EQ(*places.rbegin(), MATCH_PLACE_COUNT - 1);
  // The first two take different halves, the first four different quarters.
  EXPECT_NE(CMatchBracket::PlaceOfEntry(0) / 16, CMatchBracket::PlaceOfEntry(1) / 16);
  std::set<int> quarters;
  for (int entry = 0; entry < 4; ++entry) quarters.insert(CMatchBracket::PlaceOfEntry(entry) / 8);
  EXPECT_EQ(quarters.size(), 4u);
  EXPECT_EQ(CMatchBracket::PlaceOfEntry(MATCH_PLACE_COUNT), -1);
  EXPECT_EQ(CMatchBracket::PlaceOfEntry(-1), -1);
}

TEST(MatchBracketTest, PlayersWithoutOppositionGoOnAndTheStatusNamesTheRoundToPlay) {
  struct Case {
    int players;
    std::vector<int> states;
    BYTE status;
  };
  const Case cases[] = {
      {1, {5}, MATCH_STATUS_FINISHED},
      {2, {4, 4}, 10},
      {3, {3, 4, 3}, 9},
      {4, {3, 3, 3, 3}, 9},
      {5, {2, 3, 3, 3, 2}, 8},
      {9, {1, 2, 2, 2, 2, 2, 2, 2, 1}, 7},
      {32, std::vector<int>(32, 0), 6},
  };
  for (const Case& c : cases) {
    const CMatchBracket bracket = Field(c.players);
    EXPECT_EQ(StatesByEntry(bracket, c.players), c.states) << c.players << " players";
    EXPECT_EQ(bracket.Status(), c.status) << c.players << " players";
  }
  EXPECT_EQ(Field(0).Status(), MATCH_STATUS_FINISHED);
}

TEST(MatchBracketTest, OnlyAGameOfTheCurrentRoundBetweenItsPairDecides) {
  // Four players: entries 0 and 2 meet in the left semi-final, 1 and 3 in
  // the right one; then the final.
  struct Game {
    const char* name;
    int winner, loser;
    std::optional<int> game;  // the bracket's number of the game decided
    std::vector<int> states;
    BYTE status;
  };
  const Game games[] = {
      {"two of different halves", 0, 1, std::nullopt, {3, 3, 3, 3}, 9},
      {"left semi-final", 2, 0, 28, {3, 3, 4, 3}, 9},
      {"its loser again", 0, 2, std::nullopt, {3, 3, 4, 3}, 9},
      {"a finalist before the other semi-final", 2, 1, std::nullopt, {3, 3, 4, 3}, 9},
      {"right semi-final", 1, 3, 29, {3, 4, 4, 3}, 10},
      {"a player out", 3, 2, std::nullopt, {3, 4, 4, 3}, 10},
      {"the final", 1, 2, 30, {3, 5, 4, 3}, MATCH_STATUS_FINISHED},
      {"after the final", 2, 1, std::nullopt, {3, 5, 4, 3}, MATCH_STATUS_FINISHED},
  };
  CMatchBracket bracket = Field(4);
  for (const Game& g : games) {
    EXPECT_EQ(bracket.Decide(UserOf(g.winner), UserOf(g.loser)), g.game) << g.name;
    EXPECT_EQ(StatesByEntry(bracket, 4), g.states) << g.name;
    EXPECT_EQ(bracket.Status(), g.status) << g.name;
  }
}

TEST(MatchBracketTest, StrangersAndLaterRoundsDecideNothing) {
  CMatchBracket bracket = Field(5);
  const std::vector<int> before = StatesByEntry(bracket, 5);
  // Entries 1 and 3 meet in the semi-final, but the quarter-final of
  // entries 0 and 4 comes first.
  EXPECT_FALSE(bracket.Decide(UserOf(1), UserOf(3)));
  EXPECT_FALSE(bracket.Decide(UserOf(0), UserOf(0)));
  EXPECT_FALSE(bracket.Decide(UserOf(0), 999));
  EXPECT_FALSE(bracket.Decide(999, UserOf(4)));
  EXPECT_FALSE(bracket.Decide(0, UserOf(4)));
  EXPECT_EQ(StatesByEntry(bracket, 5), before);
  EXPECT_TRUE(bracket.Decide(UserOf(4), UserOf(0)));
  EXPECT_EQ(StatesByEntry(bracket, 5), (std::vector<int>{2, 3, 3, 3, 3}));
  EXPECT_EQ(bracket.Status(), 9);
}

TEST(MatchBracketTest, AFullFieldPlaysFiveRoundsToOneChampion) {
  tagMatchTableInfo table{};
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) table.dwUserID[place] = DWORD(1000 + place);
  CMatchBracket bracket(table);
  bracket.AdvanceByes();
  // Round by round the lower place beats the higher one; the games are
  // numbered from the top of the bracket, round after round, 31 in all.
  int game = 0;
  for (int round = 0; round < CMatchBracket::ROUNDS; ++round) {
    ASSERT_EQ(bracket.Status(), CMatchBracket::STATUS_FIRST_ROUND + round);
    const int step = 1 << round;
    for (int place = 0; place < MATCH_PLACE_COUNT; place += 2 * step)
      ASSERT_EQ(bracket.Decide(DWORD(1000 + place), DWORD(1000 + place + step)), game++) << round << " " << place;
  }
  EXPECT_EQ(game, 31);
  EXPECT_EQ(bracket.Status(), MATCH_STATUS_FINISHED);
  // A place's state is the rounds its player won: place 0 the champion,
  // 16 the runner-up, 8 and 24 the last four, odd places out at once.
  for (int place = 0; place < MATCH_PLACE_COUNT; ++place) {
    int won = 0;
    while (won < CMatchBracket::ROUNDS && ((place >> won) & 1) == 0) ++won;
    EXPECT_EQ(bracket.Table().cbPlaceState[place], won) << place;
  }
}

}  // namespace
