#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/GameMessages.h"
#include "service/CGameRoom.h"
#include "service/CTableReferee.h"

namespace {

constexpr WORD TABLE = 3;
constexpr DWORD MINUTE = 60000;

tagGameRuleInfo Rule(BYTE timeMode, WORD baseMinutes, WORD periodMinutes = 0, WORD periodMoves = 0, WORD addSeconds = 0) {
  tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
  rule.cbTimeMode = timeMode;
  rule.wBaseMinutes = baseMinutes;
  rule.wPeriodMinutes = periodMinutes;
  rule.wPeriodMoves = periodMoves;
  rule.wAddSeconds = addSeconds;
  return rule;
}

std::vector<BYTE> Stone(BYTE x, BYTE y, BYTE kind, BYTE number) { return {x, y, kind, number}; }

template <class T>
T Record(const CTableReferee::tagOutgoing& out) {
  T record{};
  EXPECT_EQ(out.data.size(), sizeof(T));
  std::memcpy(&record, out.data.data(), std::min(sizeof(T), out.data.size()));
  return record;
}

// The one message of a sub that the referee gave, or a failure.
CTableReferee::tagOutgoing Only(CTableReferee& referee, WORD sub) {
  const auto sent = referee.TakeOutgoing();
  EXPECT_EQ(sent.size(), 1u);
  if (sent.empty()) return {};
  EXPECT_EQ(sent[0].sub, sub);
  return sent[0];
}

// Black (chair 0) and White play n stones on rows 0 and 2, every other
// column, a second apart.
void PlayStones(CTableReferee& referee, int count, DWORD& now) {
  for (int i = 0; i < count; ++i) {
    const WORD chair = WORD(i % 2);
    now += 1000;
    ASSERT_TRUE(referee.OnCommand(chair, SUB_C_PLACE_STONE, Stone(BYTE(2 * (i / 2)), BYTE(chair * 2), BYTE(chair + 1), BYTE(i + 1)), now));
    Only(referee, SUB_S_PLACE_STONE);
  }
}

// The lecturer (chair 0) lays n stones of both colours in turn, keeping
// the turn himself.
void LectureStones(CTableReferee& referee, int count, DWORD& now) {
  for (int i = 0; i < count; ++i) {
    now += 1000;
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_PLACE_STONE, Stone(BYTE(2 * (i / 2)), BYTE(2 * (i % 2)), BYTE(i % 2 + 1), BYTE(i + 1)), now));
    EXPECT_EQ(+Record<CMD_S_PlaceStone>(Only(referee, SUB_S_PLACE_STONE)).Head.wNextUser, 0);
  }
}

tagGameRuleInfo LectureRule() {
  tagGameRuleInfo lecture = Rule(TIME_MODE_NONE, 10);
  lecture.cbGameMode = GAME_MODE_LECTURE;
  return lecture;
}

}  // namespace

TEST(TableReferee, ClocksRunOutUnderEachTimingMode) {
  struct Case {
    const char* name;
    tagGameRuleInfo rule;
    DWORD blackAfterMove;  // Black's clock after the first move, one second in
    DWORD whiteTimesOutAt;  // White, to move from then on, runs out here
    bool periodFirst;       // a byo-yomi period begins before the end
  };
  const Case cases[] = {
      {"absolute", Rule(TIME_MODE_ABSOLUTE, 1), MINUTE - 1000, 1000 + MINUTE, false},
      {"increment", Rule(TIME_MODE_INCREMENT, 1, 0, 0, 10), MINUTE - 1000 + 10000, 1000 + MINUTE, false},
      {"byo-yomi", Rule(TIME_MODE_BYOYOMI, 1, 1, 5), MINUTE - 1000, 1000 + 2 * MINUTE, true},
  };
  for (const Case& c : cases) {
    CTableReferee referee(TABLE);
    referee.Start(c.rule, 0);
    DWORD now = 0;
    PlayStones(referee, 0, now);
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_PLACE_STONE, Stone(7, 7, 1, 1), 1000)) << c.name;
    const auto placed = Record<CMD_S_PlaceStone>(Only(referee, SUB_S_PLACE_STONE));
    EXPECT_EQ(+placed.Head.dwUserClock[0], c.blackAfterMove) << c.name;
    EXPECT_EQ(+placed.Head.dwUserClock[1], MINUTE) << c.name;
    EXPECT_EQ(+placed.Head.wNextUser, 1) << c.name;
    referee.OnTick(1000 + MINUTE - 1);
    EXPECT_TRUE(referee.TakeOutgoing().empty()) << c.name;
    if (c.periodFirst) {
      referee.OnTick(1000 + MINUTE);
      const auto check = Record<CMD_S_ByoYomiCheck>(Only(referee, SUB_S_BYOYOMI_CHECK));
      EXPECT_EQ(+check.cbClockStage[1], 2) << c.name;
      EXPECT_EQ(+check.dwUserClock[1], MINUTE) << c.name;
      EXPECT_EQ(+check.wUserSteps[1], 5) << c.name;
      EXPECT_FALSE(referee.TakeOutcome()) << c.name;
    }
    referee.OnTick(c.whiteTimesOutAt);
    const auto outcome = referee.TakeOutcome();
    ASSERT_TRUE(outcome) << c.name;
    EXPECT_EQ(outcome->winner, 0) << c.name;
    EXPECT_EQ(outcome->reason, CTableReferee::END_TIME_OUT) << c.name;
    EXPECT_FALSE(referee.IsPlaying()) << c.name;
    // A stone after the end is one of review: the game stays over.
    EXPECT_TRUE(referee.OnCommand(1, SUB_C_PLACE_STONE, Stone(8, 8, 2, 2), c.whiteTimesOutAt));
    EXPECT_FALSE(referee.IsPlaying()) << c.name;
    EXPECT_FALSE(referee.TakeOutcome()) << c.name;
  }
}

TEST(TableReferee, AClaimedTimeOutCountsOnlyWhenTheServiceAgrees) {
  CTableReferee referee(TABLE);
  referee.Start(Rule(TIME_MODE_ABSOLUTE, 1), 0);
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_TIME_OUT, {}, 30000));
  const auto check = Record<CMD_S_GameTimeCheck>(Only(referee, SUB_S_GAME_TIME_CHECK));
  EXPECT_EQ(+check.dwUserClock[0], MINUTE - 30000);
  EXPECT_FALSE(referee.TakeOutcome());
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_TIME_OUT, {}, MINUTE - CTableReferee::TIME_OUT_GRACE_MS / 2));
  const auto outcome = referee.TakeOutcome();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->winner, 1);
  EXPECT_EQ(outcome->reason, CTableReferee::END_TIME_OUT);
}

TEST(TableReferee, UndoIsAskedOfTheOpponentAndTakesTheMovesBack) {
  CTableReferee referee(TABLE);
  tagGameRuleInfo rule = Rule(TIME_MODE_ABSOLUTE, 10);
  rule.dwRuleFlags |= RULE_FLAG_UNDO_LIMIT;
  referee.Start(rule, 0);
  DWORD now = 0;
  PlayStones(referee, 14, now);
  // Nothing of the opening can be taken back.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_REQ, {5}, now));
  EXPECT_TRUE(referee.TakeOutgoing().empty());
  // White asks to go back to move 12: its request reaches Black only.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_REQ, {12}, now));
  auto asked = Only(referee, SUB_S_UNDO_REQ);
  EXPECT_EQ(asked.chair, 0);
  EXPECT_EQ(+Record<CMD_S_UndoReq>(asked).cbUndoStep, 12);
  // The asker cannot answer its own request; a wrong move number is ignored.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_ANSWER, {12, 1}, now));
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {13, 1}, now));
  EXPECT_TRUE(referee.TakeOutgoing().empty());
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {12, 1}, now));
  const auto result = Record<CMD_S_UndoResult>(Only(referee, SUB_S_UNDO_RESULT));
  EXPECT_EQ(+result.wUndoSteps, 2);
  EXPECT_EQ(+result.wRequestUser, 1);
  EXPECT_EQ(+result.wNextUser, 0) << "move 13 is Black's";
  EXPECT_EQ(referee.MoveCount(), 12);
  EXPECT_EQ(referee.CurrentChair(), 0);
  // A refusal goes back to the asker.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_REQ, {11}, now));
  Only(referee, SUB_S_UNDO_REQ);
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {11, 0}, now));
  const auto refused = Only(referee, SUB_S_UNDO_FAILED);
  EXPECT_EQ(refused.chair, 1);
  EXPECT_EQ(+Record<CMD_S_UndoFailed>(refused).cbReason, 2);
  // Under the undo limit a fourth granted undo is refused at once.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_REQ, {BYTE(11 - i)}, now));
    Only(referee, SUB_S_UNDO_REQ);
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {BYTE(11 - i), 1}, now));
    Only(referee, SUB_S_UNDO_RESULT);
  }
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_REQ, {9}, now));
  EXPECT_EQ(+Record<CMD_S_UndoFailed>(Only(referee, SUB_S_UNDO_FAILED)).cbReason, 1);
}

TEST(TableReferee, DrawsAndCancelsNeedTheOpponentsYes) {
  struct Case {
    const char* name;
    WORD request, answer, offer, refusal;
    bool agree;
  };
  const Case cases[] = {
      {"draw agreed", SUB_C_DRAW_REQ, SUB_C_DRAW_ANSWER, SUB_S_DRAW_REQ, SUB_S_DRAW_ANSWER, true},
      {"draw refused", SUB_C_DRAW_REQ, SUB_C_DRAW_ANSWER, SUB_S_DRAW_REQ, SUB_S_DRAW_ANSWER, false},
      {"cancel agreed", SUB_C_CANCEL_REQ, SUB_C_CANCEL_ANSWER, SUB_S_CANCEL_REQ, SUB_S_CANCEL_ANSWER, true},
      {"cancel refused", SUB_C_CANCEL_REQ, SUB_C_CANCEL_ANSWER, SUB_S_CANCEL_REQ, SUB_S_CANCEL_ANSWER, false},
  };
  for (const Case& c : cases) {
    CTableReferee referee(TABLE);
    referee.Start(Rule(TIME_MODE_ABSOLUTE, 10), 0);
    // An answer without a request is ignored.
    ASSERT_TRUE(referee.OnCommand(1, c.answer, {1}, 0)) << c.name;
    EXPECT_FALSE(referee.TakeOutcome()) << c.name;
    ASSERT_TRUE(referee.OnCommand(0, c.request, {}, 0)) << c.name;
    const auto offer = Only(referee, c.offer);
    EXPECT_EQ(offer.chair, 1) << c.name;
    EXPECT_EQ(+Record<CMD_S_RequestChair>(offer).wRequestUser, 0) << c.name;
    ASSERT_TRUE(referee.OnCommand(1, c.answer, {BYTE(c.agree)}, 0)) << c.name;
    const auto outcome = referee.TakeOutcome();
    if (c.agree) {
      ASSERT_TRUE(outcome) << c.name;
      EXPECT_EQ(outcome->winner, CTableReferee::NO_CHAIR) << c.name;
      EXPECT_EQ(outcome->cancelled, c.request == SUB_C_CANCEL_REQ) << c.name;
    } else {
      EXPECT_FALSE(outcome) << c.name;
      EXPECT_EQ(Only(referee, c.refusal).chair, 0) << c.name;
    }
  }
}

// A move answers every open offer: a yes after it is ignored, so an old
// offer cannot be taken up moves later, and a new offer goes out again.
TEST(TableReferee, AMoveEndsAnOpenDrawOrCancelOffer) {
  const WORD kinds[][3] = {{SUB_C_DRAW_REQ, SUB_C_DRAW_ANSWER, SUB_S_DRAW_REQ},
                           {SUB_C_CANCEL_REQ, SUB_C_CANCEL_ANSWER, SUB_S_CANCEL_REQ}};
  for (const auto& [request, answer, offer] : kinds) {
    // Black, who is to move, offers; or White offers while Black thinks.
    for (WORD asker : {0, 1}) {
      SCOPED_TRACE(testing::Message() << request << " by " << asker);
      CTableReferee referee(TABLE);
      referee.Start(Rule(TIME_MODE_ABSOLUTE, 10), 0);
      ASSERT_TRUE(referee.OnCommand(asker, request, {}, 1000));
      Only(referee, offer);
      ASSERT_TRUE(referee.OnCommand(0, SUB_C_PLACE_STONE, Stone(0, 0, 1, 1), 2000));
      Only(referee, SUB_S_PLACE_STONE);
      const WORD answerer = WORD(1 - asker);
      ASSERT_TRUE(referee.OnCommand(answerer, answer, {1}, 3000));
      EXPECT_FALSE(referee.TakeOutcome());
      EXPECT_TRUE(referee.TakeOutgoing().empty());
      ASSERT_TRUE(referee.OnCommand(answerer, request, {}, 4000));
      EXPECT_EQ(Only(referee, offer).chair, asker);
    }
  }
}

TEST(TableReferee, AddedTimeGoesToTheOpponentsClock) {
  CTableReferee referee(TABLE);
  referee.Start(Rule(TIME_MODE_ABSOLUTE, 10), 0);
  // Black is to move and gives White five minutes, then White gives Black one.
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_ADD_TIME, {5}, 20000));
  auto added = Record<CMD_S_AddTime>(Only(referee, SUB_S_ADD_TIME));
  EXPECT_EQ(+added.wGiveUser, 0);
  EXPECT_EQ(+added.wReceiveUser, 1);
  EXPECT_EQ(+added.cbMinutes, 5);
  EXPECT_EQ(+added.dwUserClock[0], 10 * MINUTE - 20000);
  EXPECT_EQ(+added.dwUserClock[1], 15 * MINUTE);
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_ADD_TIME, {1}, 30000));
  added = Record<CMD_S_AddTime>(Only(referee, SUB_S_ADD_TIME));
  EXPECT_EQ(+added.dwUserClock[0], 11 * MINUTE - 30000);
  for (BYTE minutes : {BYTE(0), BYTE(21)}) {
    ASSERT_TRUE(referee.OnCommand(1, SUB_C_ADD_TIME, {minutes}, 30000));
    EXPECT_TRUE(referee.TakeOutgoing().empty()) << int(minutes);
  }
}

TEST(TableReferee, RecordsOfTheWrongSizeAreRefused) {
  struct Case {
    WORD sub;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {SUB_C_PLACE_STONE, {7, 7, 1}},  {SUB_C_ADD_TIME, {}},        {SUB_C_UNDO_REQ, {1, 2}},
      {SUB_C_UNDO_ANSWER, {1}},        {SUB_C_DRAW_REQ, {0}},       {SUB_C_DRAW_ANSWER, {}},
      {SUB_C_RESIGN, {1}},             {SUB_C_TIME_OUT, {1}},       {SUB_C_CANCEL_REQ, {1}},
      {SUB_C_CANCEL_ANSWER, {1, 1}},   {SUB_C_BYOYOMI_ENTERED, {1}}, {SUB_C_LECTURE_IDLE, {0}},
  };
  for (const Case& c : cases) {
    CTableReferee referee(TABLE);
    referee.Start(Rule(TIME_MODE_ABSOLUTE, 10), 0);
    EXPECT_FALSE(referee.OnCommand(0, c.sub, c.data, 0)) << c.sub;
    EXPECT_TRUE(referee.IsPlaying()) << c.sub;
  }
}

TEST(TableReferee, BroadcastsPuzzlesBetsAndLecturesRunNoClocks) {
  for (BYTE mode : {GAME_MODE_BROADCAST, GAME_MODE_PUZZLE, GAME_MODE_BETTING, GAME_MODE_LECTURE}) {
    tagGameRuleInfo rule = Rule(TIME_MODE_ABSOLUTE, 1);
    rule.cbGameMode = mode;
    CTableReferee referee(TABLE);
    referee.Start(rule, 0);
    // Far past the minute that a clocked game would give Black.
    referee.OnTick(10 * MINUTE);
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_TIME_OUT, {}, 10 * MINUTE));
    EXPECT_TRUE(referee.IsPlaying()) << int(mode);
    EXPECT_FALSE(referee.TakeOutcome().has_value()) << int(mode);
  }
  // A practice game under the same rule still runs out of time.
  CTableReferee referee(TABLE);
  referee.Start(Rule(TIME_MODE_ABSOLUTE, 1), 0);
  referee.OnTick(2 * MINUTE);
  EXPECT_FALSE(referee.IsPlaying());
}

TEST(TableReferee, AnIdleLectureEndsOnlyWhenTheRefereesClockAgrees) {
  constexpr DWORD IDLE = CTableReferee::LECTURE_IDLE_MS;
  tagGameRuleInfo lecture = Rule(TIME_MODE_ABSOLUTE, 10);
  lecture.cbGameMode = GAME_MODE_LECTURE;
  CTableReferee referee(TABLE);
  referee.Start(lecture, 0);
  DWORD now = 0;
  LectureStones(referee, 2, now);
  // The count starts again at the last stone: a claim ten seconds early
  // changes nothing, one on time cancels the lecture for nobody.
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_LECTURE_IDLE, {}, IDLE));
  EXPECT_TRUE(referee.IsPlaying());
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_LECTURE_IDLE, {}, now + IDLE - 10000));
  EXPECT_TRUE(referee.IsPlaying());
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_LECTURE_IDLE, {}, now + IDLE));
  const auto outcome = referee.TakeOutcome();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->cancelled);
  EXPECT_EQ(outcome->winner, CTableReferee::NO_CHAIR);

  // Another game ignores the claim however long it stood still.
  tagGameRuleInfo practice = Rule(TIME_MODE_NONE, 10);
  referee.Start(practice, 0);
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_LECTURE_IDLE, {}, 2 * IDLE));
  EXPECT_TRUE(referee.IsPlaying());
}

TEST(TableReferee, TheLecturerStepsBackAndEndsTheLectureWithoutAsking) {
  CTableReferee referee(TABLE);
  referee.Start(LectureRule(), 0);
  referee.TakeOutgoing();
  DWORD now = 0;
  LectureStones(referee, 4, now);
  // Only the lecturer (Black's chair) steps back unasked, and only with a yes.
  const std::vector<BYTE> backToOne{1, 1};
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_UNDO_ANSWER, backToOne, now));
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {1, 0}, now));
  EXPECT_TRUE(referee.TakeOutgoing().empty());
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, backToOne, now));
  const auto result = Record<CMD_S_UndoResult>(Only(referee, SUB_S_UNDO_RESULT));
  EXPECT_EQ(result.wUndoSteps, 3);
  EXPECT_EQ(result.wNextUser, 0) << "the lecturer keeps the turn";
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {1, 1}, now));
  EXPECT_TRUE(referee.TakeOutgoing().empty()) << "nothing after move 1 is left to take";
  // The other chair's unasked yes ends nothing; the lecturer's ends it for nobody.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_CANCEL_ANSWER, {1}, now));
  EXPECT_TRUE(referee.IsPlaying());
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_CANCEL_ANSWER, {1}, now));
  const auto outcome = referee.TakeOutcome();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->cancelled);

  // In a game an unasked answer changes nothing.
  referee.Start(Rule(TIME_MODE_NONE, 10), 0);
  referee.TakeOutgoing();
  now = 0;
  PlayStones(referee, 4, now);
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, backToOne, now));
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_CANCEL_ANSWER, {1}, now));
  EXPECT_TRUE(referee.TakeOutgoing().empty());
  EXPECT_TRUE(referee.IsPlaying());
}

TEST(TableReferee, AnOperatorsResultEndsTheGameForItsWinnerOrAsADraw) {
  struct Case {
    WORD winner;
    BYTE reason;
  };
  for (const Case& c : {Case{0, CTableReferee::END_SYSTEM}, Case{1, CTableReferee::END_SYSTEM},
                        Case{CTableReferee::NO_CHAIR, CTableReferee::END_DRAW}}) {
    CTableReferee referee(TABLE);
    referee.Start(Rule(TIME_MODE_NONE, 10), 0);
    referee.Declare(c.winner);
    const auto outcome = referee.TakeOutcome();
    ASSERT_TRUE(outcome.has_value()) << c.winner;
    EXPECT_EQ(outcome->winner, c.winner);
    EXPECT_EQ(outcome->reason, c.reason);
    EXPECT_FALSE(outcome->cancelled);
    // A game already over takes no second result.
    referee.Declare(0);
    EXPECT_FALSE(referee.TakeOutcome().has_value()) << c.winner;
  }
}

TEST(TableReferee, TheRulesEnginesVerdictEndsTheGameUnderEveryRule) {
  enum class Verdict { BlackFive, WhiteFive, Forbidden, None };
  struct Point {
    BYTE x, y;
  };
  struct Case {
    const char* name;
    // The stones before the deciding one, in order; the side to decide
    // plays the last stone of its list.
    std::vector<Point> black, white;
    bool whiteDecides;
    Verdict forbiddenRules, exactFiveRule, otherRules;
  };
  // Stones of the side that does not decide stand apart on an edge row.
  const std::vector<Point> blackFar{{0, 14}, {2, 14}, {4, 14}, {6, 14}, {8, 14}, {10, 14}};
  const std::vector<Point> whiteFar{{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}, {14, 0}};
  const Case cases[] = {
      {"exact five", {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}, whiteFar, false, Verdict::BlackFive, Verdict::BlackFive,
       Verdict::BlackFive},
      {"black overline", {{2, 7}, {3, 7}, {4, 7}, {5, 7}, {7, 7}, {6, 7}}, whiteFar, false, Verdict::Forbidden, Verdict::None,
       Verdict::BlackFive},
      {"five that also makes a double three",
       {{3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 8}, {7, 9}, {8, 8}, {9, 9}, {7, 7}},
       whiteFar,
       false,
       Verdict::BlackFive,
       Verdict::BlackFive,
       Verdict::BlackFive},
      {"double three", {{7, 8}, {7, 9}, {8, 8}, {9, 9}, {7, 7}}, whiteFar, false, Verdict::Forbidden, Verdict::None,
       Verdict::None},
      {"double four", {{7, 8}, {7, 9}, {7, 10}, {8, 7}, {9, 7}, {10, 7}, {7, 7}}, whiteFar, false, Verdict::Forbidden,
       Verdict::None, Verdict::None},
      {"white overline", blackFar, {{2, 12}, {3, 12}, {4, 12}, {5, 12}, {7, 12}, {6, 12}}, true, Verdict::WhiteFive,
       Verdict::None, Verdict::WhiteFive},
  };
  for (const Case& c : cases) {
    for (BYTE code = 0; code < RULE_TYPE_COUNT; ++code) {
      const std::string name = std::string(c.name) + " under rule " + std::to_string(code);
      // A broadcast has no opening: the stones go down as listed.
      tagGameRuleInfo rule = Rule(TIME_MODE_ABSOLUTE, 10);
      rule.cbGameMode = GAME_MODE_BROADCAST;
      rule.cbRuleType = code;
      CTableReferee referee(TABLE);
      referee.Start(rule, 0);
      const std::size_t moves = c.whiteDecides ? 2 * c.white.size() : 2 * c.black.size() - 1;
      for (std::size_t i = 0; i < moves; ++i) {
        const WORD chair = WORD(i % 2);
        const Point at = chair == 0 ? c.black[i / 2] : c.white[i / 2];
        ASSERT_TRUE(referee.OnCommand(chair, SUB_C_PLACE_STONE, Stone(at.x, at.y, BYTE(chair + 1), BYTE(i + 1)), 0)) << name;
        const auto sent = referee.TakeOutgoing();
        ASSERT_EQ(sent.size(), 1u) << name;
        ASSERT_EQ(sent[0].sub, SUB_S_PLACE_STONE) << name << ", move " << i + 1;
        if (i + 1 < moves) {
          ASSERT_FALSE(referee.TakeOutcome()) << name << ", move " << i + 1;
        }
      }
      const Verdict expected = GameRule::HasForbiddenPoints(code) ? c.forbiddenRules
                               : code == 9                        ? c.exactFiveRule
                                                                  : c.otherRules;
      const auto outcome = referee.TakeOutcome();
      if (expected == Verdict::None) {
        EXPECT_FALSE(outcome) << name;
        EXPECT_TRUE(referee.IsPlaying()) << name;
        continue;
      }
      ASSERT_TRUE(outcome) << name;
      EXPECT_EQ(outcome->winner, expected == Verdict::BlackFive ? 0 : 1) << name;
      EXPECT_EQ(outcome->reason, expected == Verdict::Forbidden ? CTableReferee::END_FORBIDDEN : CTableReferee::END_FIVE)
          << name;
    }
  }
}

TEST(TableReferee, TheLecturerAloneLaysOutThePositionWhichNothingOnItEnds) {
  CTableReferee referee(TABLE);
  referee.Start(LectureRule(), 0);
  DWORD now = 0;
  // Stones of one colour in a row, a five among them, are part of the
  // lecture; the empty chair lays nothing.
  LectureStones(referee, 4, now);
  for (BYTE x = 0; x < 5; ++x) {
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_PLACE_STONE, Stone(x, 5, STONE_BLACK, BYTE(5 + x)), now));
    EXPECT_EQ(Record<CMD_S_PlaceStone>(Only(referee, SUB_S_PLACE_STONE)).cbKind, STONE_BLACK);
  }
  EXPECT_FALSE(referee.TakeOutcome());
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_PLACE_STONE, Stone(9, 9, STONE_WHITE, 10), now));
  EXPECT_EQ(Only(referee, SUB_S_CHESS_MANUAL).chair, 1);
  // His request to step back comes to his own window, whose yes takes the moves back.
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_REQ, {7}, now));
  EXPECT_EQ(Only(referee, SUB_S_UNDO_REQ).chair, 0);
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {7, 1}, now));
  const auto back = Record<CMD_S_UndoResult>(Only(referee, SUB_S_UNDO_RESULT));
  EXPECT_EQ(back.wUndoSteps, 2);
  EXPECT_EQ(back.wNextUser, 0);
  // He marks points and lays out records while he lectures.
  EXPECT_TRUE(referee.PositionOpenTo(0));
  EXPECT_FALSE(referee.PositionOpenTo(1));
  EXPECT_TRUE(referee.MarkLetter(12, 12, 'C'));
  EXPECT_TRUE(referee.LoadRecord({{7, 7, STONE_BLACK}, {8, 8, STONE_WHITE}}));
  EXPECT_EQ(referee.MoveCount(), 2);
  EXPECT_TRUE(referee.IsPlaying());
  // When he leaves, the lecture ends for nobody.
  referee.Forfeit(0, CTableReferee::END_SYSTEM);
  const auto outcome = referee.TakeOutcome();
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->cancelled);
  EXPECT_EQ(outcome->winner, CTableReferee::NO_CHAIR);
}

TEST(TableReferee, AfterTheEndThePlayersLayAndTakeBackStonesFreely) {
  CTableReferee referee(TABLE);
  referee.Start(Rule(TIME_MODE_NONE, 10), 0);
  DWORD now = 0;
  PlayStones(referee, 2, now);
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_RESIGN, {}, now));
  ASSERT_TRUE(referee.TakeOutcome());
  // Either player lays either colour in step; the next chair is the other one.
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_PLACE_STONE, Stone(9, 9, STONE_BLACK, 3), now));
  auto laid = Record<CMD_S_PlaceStone>(Only(referee, SUB_S_PLACE_STONE));
  EXPECT_EQ(laid.Head.wPlaceUser, 1);
  EXPECT_EQ(laid.Head.wNextUser, 0);
  EXPECT_EQ(laid.cbMoveNumber, 3);
  ASSERT_TRUE(referee.OnCommand(1, SUB_C_PLACE_STONE, Stone(9, 10, STONE_BLACK, 4), now));
  EXPECT_EQ(Record<CMD_S_PlaceStone>(Only(referee, SUB_S_PLACE_STONE)).cbMoveNumber, 4);
  // Out of step or on a stone: the sender gets the list.
  for (const auto& stone : {Stone(10, 10, STONE_WHITE, 7), Stone(9, 9, STONE_WHITE, 5)}) {
    ASSERT_TRUE(referee.OnCommand(0, SUB_C_PLACE_STONE, stone, now));
    EXPECT_EQ(Only(referee, SUB_S_CHESS_MANUAL).chair, 0);
  }
  // A yes steps back without asking.
  ASSERT_TRUE(referee.OnCommand(0, SUB_C_UNDO_ANSWER, {2, 1}, now));
  EXPECT_EQ(Record<CMD_S_UndoResult>(Only(referee, SUB_S_UNDO_RESULT)).wUndoSteps, 2);
  EXPECT_EQ(referee.MoveCount(), 2);
  EXPECT_FALSE(referee.IsPlaying());
  EXPECT_FALSE(referee.TakeOutcome());
}
