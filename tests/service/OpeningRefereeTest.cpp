#include <gtest/gtest.h>

#include <cstring>

#include "protocol/GameMessages.h"
#include "service/CGameRoom.h"
#include "service/CTableReferee.h"

namespace {

constexpr WORD TABLE = 1;

// A practice game under an opening rule, both clocks at ten minutes.
class Opening {
public:
  explicit Opening(BYTE ruleType) : referee(TABLE) {
    tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
    rule.cbRuleType = ruleType;
    rule.wBaseMinutes = 10;
    referee.Start(rule, 0);
  }
  // Sends a step and returns the subs the table heard.
  std::vector<WORD> Step(WORD chair, WORD sub, const std::vector<BYTE>& data) {
    EXPECT_TRUE(referee.OnCommand(chair, sub, data, 0));
    std::vector<WORD> subs;
    for (const auto& out : referee.TakeOutgoing()) subs.push_back(out.sub);
    return subs;
  }
  std::vector<WORD> Stone(WORD chair, BYTE x, BYTE y) {
    const BYTE number = BYTE(referee.MoveCount() + 1);
    const BYTE kind = number % 2 == 1 ? STONE_BLACK : STONE_WHITE;
    return Step(chair, SUB_C_PLACE_STONE, {x, y, kind, number});
  }
  CTableReferee referee;
};

using Subs = std::vector<WORD>;
const Subs kRefused{SUB_S_CHESS_MANUAL};
const Subs kNothing{};

}  // namespace

TEST(OpeningReferee, ThreeStonesSwapAlternativesAndTheChoiceOfTheFifth) {
  Opening game(0);
  // Three stones first, in their zones, with the declared count.
  EXPECT_EQ(game.Stone(0, 7, 7), kRefused);
  EXPECT_EQ(game.Step(0, SUB_C_THREE_STONES, {7, 7, 3, 7, 8, 3, 2}), kNothing) << "the third stone is outside 5x5";
  EXPECT_EQ(game.Step(0, SUB_C_THREE_STONES, {7, 7, 9, 7, 8, 9, 0}), kNothing) << "no count";
  EXPECT_EQ(game.Step(1, SUB_C_THREE_STONES, {7, 7, 9, 7, 8, 9, 2}), kNothing) << "not to move";
  EXPECT_EQ(game.Step(0, SUB_C_THREE_STONES, {7, 7, 9, 7, 8, 9, 2}), Subs{SUB_S_CONTINUE_3_STONES});
  EXPECT_EQ(game.referee.MoveCount(), 3);
  EXPECT_EQ(game.referee.CurrentChair(), 1);
  // White takes Black; the other player then plays the fourth, white.
  EXPECT_EQ(game.Step(0, SUB_C_SWAP, {}), kNothing);
  EXPECT_EQ(game.Step(1, SUB_C_SWAP, {}), Subs{SUB_S_SWAP});
  EXPECT_EQ(game.referee.BlackChair(), 1);
  EXPECT_EQ(game.referee.CurrentChair(), 0);
  EXPECT_EQ(game.Stone(0, 3, 3), Subs{SUB_S_PLACE_STONE});
  // Black offers the two declared alternatives: an ordinary fifth is refused.
  EXPECT_EQ(game.Stone(1, 10, 10), kRefused);
  EXPECT_EQ(game.Step(1, SUB_C_ALTERNATIVES, {10, 10}), kNothing) << "one alternative of two";
  EXPECT_EQ(game.Step(1, SUB_C_ALTERNATIVES, {10, 10, 7, 7}), kNothing) << "a taken point";
  EXPECT_EQ(game.Step(1, SUB_C_ALTERNATIVES, {10, 10, 10, 10}), kNothing) << "twice the same point";
  EXPECT_EQ(game.Step(1, SUB_C_ALTERNATIVES, {10, 10, 4, 10}), Subs{SUB_S_ALTERNATIVE_STONES});
  // White chooses one of them and plays the sixth.
  EXPECT_EQ(game.Step(0, SUB_C_CHOOSE_ALTERNATION, {11, 11, 12, 12}), kNothing) << "not offered";
  EXPECT_EQ(game.Step(0, SUB_C_CHOOSE_ALTERNATION, {4, 10, 12, 12}), Subs{SUB_S_CHOOSE_ALTERNATION});
  EXPECT_EQ(game.referee.MoveCount(), 6);
  EXPECT_EQ(game.referee.CurrentChair(), 1);
  // From the seventh on, ordinary moves; no more swaps.
  EXPECT_EQ(game.Step(1, SUB_C_SWAP, {}), kNothing);
  EXPECT_EQ(game.Stone(1, 0, 14), Subs{SUB_S_PLACE_STONE});
}

TEST(OpeningReferee, StonesStayInTheirZones) {
  struct Case {
    const char* name;
    BYTE rule;
    std::vector<std::pair<BYTE, BYTE>> accepted;  // in order
    std::pair<BYTE, BYTE> refusedNext;
  };
  const Case cases[] = {
      {"rule of the centre: the first stone", 2, {}, {3, 3}},
      {"rule of the centre: the fourth within 7x7", 2, {{7, 7}, {8, 8}, {6, 6}}, {11, 7}},
      {"rule of the centre: the fifth within 9x9", 2, {{7, 7}, {8, 8}, {6, 6}, {10, 7}}, {12, 7}},
      {"ordinary renju places anywhere", 6, {{0, 0}, {14, 14}}, {15, 0}},
  };
  for (const Case& c : cases) {
    Opening game(c.rule);
    WORD chair = 0;
    for (const auto& [x, y] : c.accepted) {
      EXPECT_EQ(game.Stone(chair, x, y), Subs{SUB_S_PLACE_STONE}) << c.name;
      chair = WORD(1 - chair);
    }
    EXPECT_EQ(game.Stone(chair, c.refusedNext.first, c.refusedNext.second), kRefused) << c.name;
  }
  // Under the rule of the centre the fifth may instead be seven alternatives.
  Opening tara(2);
  WORD chair = 0;
  for (const auto& [x, y] : {std::pair<BYTE, BYTE>{7, 7}, {8, 8}, {6, 6}, {10, 7}}) {
    tara.Stone(chair, x, y);
    chair = WORD(1 - chair);
  }
  EXPECT_EQ(tara.Step(chair, SUB_C_ALTERNATIVES, {1, 1, 2, 2}), kNothing) << "seven, not two";
  EXPECT_EQ(tara.Step(chair, SUB_C_ALTERNATIVES, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 1, 5, 2, 5}), Subs{SUB_S_ALTERNATIVE_STONES});
}

TEST(OpeningReferee, TheWhiteFourthWithItsCountAndTheTwoStoneStep) {
  // Sosov: White places the fourth with a count of one to eight.
  Opening sosov(1);
  EXPECT_EQ(sosov.Step(0, SUB_C_THREE_STONES, {7, 7, 9, 7, 8, 9, 1}), Subs{SUB_S_CONTINUE_3_STONES});
  EXPECT_EQ(sosov.Stone(1, 3, 3), kRefused) << "the fourth needs its count";
  EXPECT_EQ(sosov.Step(1, SUB_C_STONE_AND_COUNT, {3, 3, 9}), kNothing);
  EXPECT_EQ(sosov.Step(1, SUB_C_STONE_AND_COUNT, {3, 3, 4}), Subs{SUB_S_STONE_AND_ALTERNATION_COUNT});
  EXPECT_EQ(sosov.Step(0, SUB_C_ALTERNATIVES, {10, 10, 11, 11, 12, 12}), kNothing) << "three of four";
  EXPECT_EQ(sosov.Step(0, SUB_C_ALTERNATIVES, {10, 10, 11, 11, 12, 12, 13, 13}), Subs{SUB_S_ALTERNATIVE_STONES});

  // Continuous swap: two stones of both colours change the players' colours.
  Opening swaps(3);
  EXPECT_EQ(swaps.Step(0, SUB_C_TWO_STONES, {7, 8, 7, 8, 2, 1}), kNothing) << "colours out of order";
  EXPECT_EQ(swaps.Step(0, SUB_C_TWO_STONES, {7, 8, 7, 8, 1, 2}), Subs{SUB_S_CONTINUE_2_STONES});
  EXPECT_EQ(swaps.referee.BlackChair(), 1);
  EXPECT_EQ(swaps.referee.CurrentChair(), 1);
  // The other one places a single black stone (Submit).
  EXPECT_EQ(swaps.Stone(1, 6, 6), Subs{SUB_S_PLACE_STONE});
  EXPECT_EQ(swaps.referee.CurrentChair(), 0);

  // Ordinary renju has no swap.
  Opening plain(6);
  plain.Stone(0, 7, 7);
  EXPECT_EQ(plain.Step(1, SUB_C_SWAP, {}), kNothing);
  EXPECT_EQ(plain.Step(1, SUB_C_THREE_STONES, {7, 7, 9, 7, 8, 9, 1}), kNothing);
}
