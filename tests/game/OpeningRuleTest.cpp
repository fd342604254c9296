// The opening rules: the zones of the first stones, the mirror test of the
// fifth-move alternatives, and each rule's opening steps laid on the board
// and sent through the channel.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "game/CGameOpeningRules.h"
#include "game/CGameOpeningSteps.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/win32/ModalScript.h"

namespace {

using Bytes_ = std::vector<BYTE>;

// Queues the answer for a number dialog that a later click will open: the text goes into the
// number field and IDOK closes it. It has to be pushed before that click, and one answer serves
// one dialog.
void AnswerNumber(const char16_t* typed) {
  ModalAnswer answer;
  answer.command = IDOK;
  answer.typeInto = CDlgNumberEdit::IDC_NUMBER;
  answer.text = typed;
  PushModalAnswer(answer);
}

// Shared ground for the tests: an empty answer queue, a started game, and builders for the two
// server messages that carry several stones at once.
class OpeningRule : public ::testing::Test {
protected:
  void SetUp() override { ClearModalAnswers(); }
  // A leftover answer means a dialog the test expected never opened, so a missing question fails
  // the test just as a wrong one would.
  void TearDown() override { EXPECT_EQ(PendingModalAnswers(), 0u); }

  // Sends the server's game start with the given rule code. Tests name only the code unless the
  // mode matters. The function returns void because ASSERT_TRUE can only stand in a void function.
  void Start(GameTable& table, BYTE code, BYTE mode = GAME_MODE_PRACTICE) {
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(mode, code, TIME_MODE_INCREMENT, 10))));
  }
  // The whole move list, as the server sends it.
  void Manual(GameTable& table, const std::vector<tagStoneInfo>& stones) {
    // The record starts with the table number, low byte first, and then takes three bytes a stone.
    // No count is written, so the length tells it: four stones make 2 + 4 * 3 = 14 bytes.
    std::vector<BYTE> record{LOBYTE(kTable), HIBYTE(kTable)};
    for (const tagStoneInfo& s : stones) record.insert(record.end(), {s.x, s.y, s.kind});
    ASSERT_TRUE(table.Game(SUB_S_CHESS_MANUAL, record.data(), record.size()));
  }
  // Builds the server's three-stone step with the stones fixed on the diagonal (7,7), (8,8),
  // (9,9), the same cells the clicking tests use, so the echo matches what is already on the
  // board.
  CMD_S_Continue3Stones Three(WORD placer, WORD next, BYTE count) {
    CMD_S_Continue3Stones r{};
    // Only the head is taken from MakeStone; the zero coordinates, kind and step are thrown away
    // with the rest of that message.
    r.Head = MakeStone(placer, next, 0, 0, 0, 0).Head;
    r.cbX[0] = 7, r.cbX[1] = 8, r.cbX[2] = 9;
    r.cbY[0] = 7, r.cbY[1] = 8, r.cbY[2] = 9;
    r.cbAlternativeCount = count;
    return r;
  }
};

// Asks the zone check directly. The board stays empty and the stone number n is passed in, counted
// from 0, so n = 3 asks about the fourth stone.
TEST_F(OpeningRule, ZonesOfTheFirstStones) {
  struct Case {
    BYTE mode;
    BYTE code;
    BYTE n;
    BYTE x;
    BYTE y;
    bool allowed;
  };
  // Zones are squares round the centre (7,7). Under code 2 the fourth stone may be 3 lines away,
  // so 4 to 10 passes and 3 fails; the fifth may be 4 away, so 3 passes and 2 fails; the sixth is
  // free. Code 4 narrows the fourth stone to 2 lines. Modes 0 and 4 accept cells that mode 6
  // refuses under the same codes, while coordinate 15 is off the board and refused even under code
  // 7.
  const Case cases[] = {
      {6, 2, 0, 7, 7, true},    {6, 2, 0, 7, 8, false},   {6, 2, 1, 8, 6, true},  {6, 2, 1, 9, 7, false},
      {6, 2, 3, 4, 10, true},   {6, 2, 3, 3, 7, false},   {6, 2, 4, 3, 11, true}, {6, 2, 4, 2, 7, false},
      {6, 2, 5, 0, 0, true},    {6, 4, 3, 5, 9, true},    {6, 4, 3, 4, 7, false}, {6, 0, 3, 0, 14, true},
      {6, 0, 2, 9, 5, true},    {6, 0, 2, 10, 7, false},  {6, 1, 0, 6, 6, false}, {6, 5, 4, 0, 0, true},
      {6, 3, 0, 0, 0, true},    {6, 9, 1, 14, 14, true},  {6, 11, 0, 0, 0, true}, {6, 0, 6, 0, 0, true},
      {0, 0, 0, 3, 3, true},    {4, 2, 1, 0, 0, true},    {6, 0, 0, 15, 7, false}, {6, 7, 0, 7, 15, false},
  };
  for (const Case& c : cases) {
    GameTable table;
    Start(table, c.code, c.mode);
    EXPECT_EQ(table.Engine().GetOpeningRules().CanPlaceStone(c.n, c.x, c.y), c.allowed)
        << "mode " << +c.mode << " code " << +c.code << " n " << +c.n << " at " << +c.x << "," << +c.y;
  }
}

TEST_F(OpeningRule, DistanceFromTheCentreLineAndPositionRelations) {
  EXPECT_EQ(CGameOpeningRules::FarFromBoardCenter(0), 7);
  EXPECT_EQ(CGameOpeningRules::FarFromBoardCenter(7), 0);
  EXPECT_EQ(CGameOpeningRules::FarFromBoardCenter(14), 7);
  struct Case {
    tagStoneInfo a;
    tagStoneInfo b;
    BYTE relation;
    tagStoneInfo mid;
  };
  // The middle is kept doubled, as the plain sum of both coordinates, so no half is lost: (4,2)
  // and (4,9) give (8,11), not (4,5.5). Relation 3 is a shared row or column, 4 and 8 are the two
  // diagonals. Stones of different kinds give 0 even on one line, yet the sum is still filled in
  // with the first stone's kind. Two identical stones leave the middle at zero.
  const Case cases[] = {
      {{3, 5, 1}, {9, 5, 1}, 3, {12, 10, 1}}, {{4, 2, 1}, {4, 9, 1}, 3, {8, 11, 1}},
      {{3, 5, 1}, {5, 3, 1}, 4, {8, 8, 1}},   {{3, 3, 2}, {6, 6, 2}, 8, {9, 9, 2}},
      {{3, 3, 1}, {4, 5, 1}, 0, {7, 8, 1}},   {{3, 3, 1}, {3, 6, 2}, 0, {6, 9, 1}},
      {{3, 3, 1}, {3, 3, 1}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    tagStoneInfo mid{0, 0, 0};
    EXPECT_EQ(CGameOpeningRules::PosRelation(c.a, c.b, mid), c.relation);
    EXPECT_EQ(mid.x, c.mid.x);
    EXPECT_EQ(mid.y, c.mid.y);
    EXPECT_EQ(mid.kind, c.mid.kind);
  }
  // The squares add up to 2.25 + 4 = 6.25, and the whole-number result keeps 6.
  EXPECT_EQ(CGameOpeningRules::SquareDistance(1.5f, 0, 0, 2), 6);
}

TEST_F(OpeningRule, MirroredAlternativesAreRefused) {
  struct Case {
    std::vector<tagStoneInfo> opening;
    std::vector<tagAlterationInfo> placed;
    BYTE x;
    BYTE y;
    int verdict;
  };
  // Black's pair (7,7), (9,7) has its middle on column 8, and White's pair stands on that column.
  // Mirroring maps x to 16 - x, so (5,10) and (11,10) are the same choice.
  const std::vector<tagStoneInfo> rowAndColumn{{7, 7, 1}, {8, 6, 2}, {9, 7, 1}, {8, 9, 2}};
  // Both pairs have their middle at (7,7), so a half turn maps the position onto itself: (4,9)
  // goes to (14 - 4, 14 - 9) = (10,5).
  const std::vector<tagStoneInfo> pointSymmetric{{6, 6, 1}, {6, 8, 2}, {8, 8, 1}, {8, 6, 2}};
  // Verdict 1 allows the cell, 0 refuses it as a mirror image, -1 says it is already among the
  // alternatives, and -2 says the position does not have the four stones the comparison needs.
  const Case cases[] = {
      {rowAndColumn, {{5, 10}}, 11, 10, 0},   // mirrored across the shared column
      {rowAndColumn, {}, 11, 10, 1},          // alone it is allowed
      {rowAndColumn, {{5, 10}}, 11, 11, 1},   // another row
      {rowAndColumn, {{5, 10}}, 5, 10, -1},   // already placed
      {pointSymmetric, {{4, 9}}, 10, 5, 0},   // opposite through the common centre
      {pointSymmetric, {{4, 9}}, 10, 6, 1},
      {{{7, 7, 1}, {8, 6, 2}, {9, 7, 1}}, {{5, 10}}, 11, 10, -2},  // three stones only
  };
  for (const Case& c : cases) {
    GameTable table;
    Start(table, 0);
    Manual(table, c.opening);
    // The alternatives are handed over as an argument, not clicked, so the verdict is tested
    // without the step's own handling of a refusal.
    CDArray<tagAlterationInfo> placed;
    for (const tagAlterationInfo& a : c.placed) placed.Add(a);
    EXPECT_EQ(table.Engine().GetOpeningRules().CanPlaceAlterativeMove(placed, c.x, c.y), c.verdict) << +c.x << "," << +c.y;
  }
}

TEST_F(OpeningRule, ThreeStonesWithTheirCountByRule) {
  struct Case {
    BYTE code;
    const char16_t* typed;  // the count dialog's answer, null when none is asked
    BYTE count;
  };
  // Only code 0 asks for the count here. Code 5 fixes it at 2, and the other codes send 1 without
  // a dialog; a dialog opened for them would find no scripted answer.
  const Case cases[] = {{0, u"4", 4}, {5, nullptr, 2}, {9, nullptr, 1}, {1, nullptr, 1}, {4, nullptr, 1}};
  for (const Case& c : cases) {
    GameTable table;
    Start(table, c.code);
    CGameClientEngine& engine = table.Engine();
    ASSERT_EQ(engine.GetOpeningRules().GetOpeningState(0), 1) << +c.code;
    // A second stone outside the central 3 x 3 is refused under the zoned rules.
    table.Click(7, 7);
    table.Click(10, 10);
    // Under code 9 the stone at (10,10) is accepted, so two are down; the zoned codes still have
    // one.
    EXPECT_EQ(engine.GetOpeningRules().GetPlacedCount(), c.code == 9 ? 2 : 1);
    if (c.code == 9) {
      // Code 9 has to get rid of the stray second stone to reach the same three cells as the other
      // codes. Undo clears the whole turn, not just the last stone, so the first one is clicked
      // again.
      table.Command(IDM_UNDO);  // the local undo of the turn
      EXPECT_EQ(engine.GetGameLogic().GetTotalStepCount(), 0);
      table.Click(7, 7);
    }
    if (c.typed) AnswerNumber(c.typed);
    table.Click(8, 8);
    // Two stones are on the board but nothing has left yet: the step goes out as one message when
    // the third is placed.
    EXPECT_TRUE(table.SentGameSubs().empty());
    table.Click(9, 9);
    EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_THREE_STONES}) << +c.code;
    // The three x values come first, then the three y values, and the count is last. The server
    // message built by Three has the same order.
    EXPECT_EQ(table.SentPayload(SUB_C_THREE_STONES), (Bytes_{7, 8, 9, 7, 8, 9, c.count}));
    // After sending, the table waits for the server: no chair is to move and the board no longer
    // takes a selection, though the stones are already visible.
    EXPECT_EQ(engine.GetCurrentUser(), NO_CHAIR);
    EXPECT_EQ(table.Board().GetSelectMode(), 0);
    EXPECT_EQ(table.Board().GetChess(8, 8).cbKind, STONE_WHITE);
    EXPECT_EQ(engine.GetOpeningRules().GetAlternativeCount(), c.count);
    // A fourth click of the turn does nothing.
    table.Click(3, 3);
    EXPECT_EQ(table.SentGameSubs().size(), 1u);
  }
  // The record is static and outlives each table. It still holds the 4 typed in the first case, so
  // the codes with a fixed count have not overwritten it.
  EXPECT_EQ(CGameOpeningSteps::ms_nAlterationRecord, 4);
}

// The number of fifth-move alternatives: set by the rule at the start, and
// by the declarations of the three-stone and the white-fourth steps.
TEST_F(OpeningRule, AlternativesCountFollowsTheRuleAndTheDeclarations) {
  struct StartCase {
    BYTE mode;
    BYTE code;
    BYTE count;
  };
  // The starting count depends on the mode as well as the code: code 5 gives 2 in practice but 1
  // in a lecture.
  const StartCase starts[] = {{GAME_MODE_PRACTICE, 5, 2}, {GAME_MODE_PRACTICE, 2, 7}, {GAME_MODE_PRACTICE, 0, 1},
                              {GAME_MODE_PRACTICE, 6, 1}, {GAME_MODE_LECTURE, 5, 1}};
  for (const StartCase& c : starts) {
    GameTable table;
    Start(table, c.code, c.mode);
    EXPECT_EQ(table.Engine().GetOpeningRules().GetAlternativeCount(), c.count) << +c.mode << " " << +c.code;
  }

  struct ThreeCase {
    BYTE code;
    BYTE declared;
    BYTE count;
  };
  // A declared count is taken over only where the rule leaves it open. Code 0 accepts 5, while
  // code 5 keeps its 2 and code 1 its 1 although 9 was declared.
  const ThreeCase threes[] = {{0, 5, 5}, {5, 9, 2}, {1, 9, 1}};
  for (const ThreeCase& c : threes) {
    TableOptions options;
    options.meChair = 1;
    GameTable table(options);
    Start(table, c.code);
    ASSERT_TRUE(table.Game(SUB_S_CONTINUE_3_STONES, Three(0, 1, c.declared)));
    EXPECT_EQ(table.Engine().GetOpeningRules().GetAlternativeCount(), c.count) << +c.code;
  }

  struct FourthCase {
    BYTE code;
    BYTE declared;
    bool taken;
  };
  // Code 1 refuses a count of 0 or 9 and takes 8; code 4 takes even 20. A refused message makes
  // Game return false and leaves the count at 1.
  const FourthCase fourths[] = {{1, 0, false}, {1, 9, false}, {1, 8, true}, {4, 20, true}};
  for (const FourthCase& c : fourths) {
    GameTable table;
    Start(table, c.code);
    Manual(table, {{7, 7, 1}, {8, 6, 2}, {9, 7, 1}});
    CMD_S_StoneAndAlternationCount fourth{};
    fourth.Head = MakeStone(1, 0, 0, 0, 0, 0).Head;
    fourth.cbX = 8;
    fourth.cbY = 9;
    fourth.cbAlternativeCount = c.declared;
    EXPECT_EQ(table.Game(SUB_S_STONE_AND_ALTERNATION_COUNT, fourth), c.taken) << +c.code << " " << +c.declared;
    EXPECT_EQ(table.Engine().GetOpeningRules().GetAlternativeCount(), c.taken ? c.declared : 1) << +c.code;
  }
}

// Until the third stone completes the step, the turn exists only on this side. Undo can therefore
// drop both stones at once without asking the server.
TEST_F(OpeningRule, LocalUndoOfTheThreeStonesTakesBackOnlyThisTurn) {
  GameTable table;
  Start(table, 0);
  table.Click(7, 7);
  table.Click(8, 8);
  EXPECT_EQ(table.Engine().GetViewStep(), 2);
  table.Command(IDM_UNDO);
  EXPECT_EQ(table.Engine().GetGameLogic().GetTotalStepCount(), 0);
  EXPECT_EQ(table.Board().GetChess(7, 7).cbKind, 0);
  EXPECT_EQ(table.Engine().GetViewStep(), 0);
  EXPECT_EQ(table.Engine().GetOpeningRules().GetPlacedCount(), 0);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

TEST_F(OpeningRule, AlternativesArePlacedUntilTheCountAndSent) {
  GameTable table;
  Start(table, 0);
  CGameClientEngine& engine = table.Engine();
  // Queued ahead of all three clicks, since the dialog opens while the step is being completed.
  AnswerNumber(u"2");
  table.Click(7, 7);
  table.Click(8, 8);
  table.Click(9, 9);
  // The server's echo of my own stones, followed by White's fourth, brings chair 0 to state 4, in
  // which clicks place alternatives.
  ASSERT_TRUE(table.Game(SUB_S_CONTINUE_3_STONES, Three(0, 1, 2)));
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 6, 8, STONE_WHITE, 4)));
  ASSERT_EQ(engine.GetOpeningRules().GetOpeningState(0), 4);
  table.channel.sent.clear();
  table.Click(8, 8);  // a stone is there
  table.Click(3, 3);
  EXPECT_EQ(table.Board().GetAlterations().m_nElementCount, 1);
  // Four stones are played, yet the view stands at 5 because the alternatives are candidates for
  // the fifth move.
  EXPECT_EQ(engine.GetViewStep(), 5);
  table.Click(3, 3);  // already placed: silently ignored
  EXPECT_EQ(engine.GetOpeningRules().GetPlacedCount(), 1);
  EXPECT_TRUE(table.SentGameSubs().empty());
  // The second alternative reaches the declared count of 2, which sends the step without any
  // further command.
  table.Click(10, 3);
  EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_ALTERNATIVES});
  // Alternatives travel as x, y pairs, unlike the three stones, whose x values are grouped before
  // the y values.
  EXPECT_EQ(table.SentPayload(SUB_C_ALTERNATIVES), (Bytes_{3, 3, 10, 3}));
  EXPECT_EQ(engine.GetCurrentUser(), NO_CHAIR);
  EXPECT_EQ(table.Board().GetAlterations().m_nElementCount, 2);
  EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_UNDO));
}

TEST_F(OpeningRule, SymmetricAlternativeGetsTheNoticeAndIsNotPlaced) {
  GameTable table;
  Start(table, 0);
  CGameClientEngine& engine = table.Engine();
  // Black's pair in one row, White's in one column, sharing the midpoint column.
  Manual(table, {{7, 7, 1}, {8, 6, 2}, {9, 7, 1}});
  CMD_S_StoneAndAlternationCount fourth{};
  fourth.Head = MakeStone(1, 0, 0, 0, 0, 0).Head;
  fourth.cbX = 8;
  fourth.cbY = 9;
  // With a count of 3, one accepted alternative and one refused leave the step open. Nothing is
  // sent, so the undo below is still a local one.
  fourth.cbAlternativeCount = 3;
  ASSERT_TRUE(table.Game(SUB_S_STONE_AND_ALTERNATION_COUNT, fourth));
  ASSERT_EQ(engine.GetOpeningRules().GetOpeningState(0), 4);
  table.Click(5, 10);
  table.Click(11, 10);
  EXPECT_EQ(table.Board().GetAlterations().m_nElementCount, 1);
  // The refused cell must not use up one of the three places.
  EXPECT_EQ(engine.GetOpeningRules().GetPlacedCount(), 1);
  EXPECT_EQ(table.ChatTexts().back(), CString(u"(4) 盘面上已经有棋形对称的打点了,请选择其他位置."));
  // Undo before the step is sent empties the alternatives.
  table.Command(IDM_UNDO);
  EXPECT_EQ(table.Board().GetAlterations().m_nElementCount, 0);
  EXPECT_EQ(engine.GetViewStep(), 5);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

TEST_F(OpeningRule, ChooseAnAlternativeThenTheSixth) {
  TableOptions options;
  options.meChair = 1;
  GameTable table(options);
  Start(table, 0);
  CGameClientEngine& engine = table.Engine();
  ASSERT_TRUE(table.Game(SUB_S_CONTINUE_3_STONES, Three(0, 1, 2)));
  // My white fourth is an ordinary move anywhere.
  table.Click(6, 8);
  EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), (Bytes_{6, 8, STONE_WHITE, 4}));
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 6, 8, STONE_WHITE, 4)));
  // The message is a move head followed by x, y pairs, with no count field. The head names chair 0
  // as placer and chair 1 as next, which puts the choice in my hands.
  const tagMoveHead head = MakeStone(0, 1, 0, 0, 0, 0).Head;
  std::vector<BYTE> alternatives = Bytes(&head, sizeof(head));
  alternatives.insert(alternatives.end(), {3, 3, 10, 3});
  ASSERT_TRUE(table.Game(SUB_S_ALTERNATIVE_STONES, alternatives.data(), alternatives.size()));
  ASSERT_EQ(engine.GetOpeningRules().GetOpeningState(1), 5);
  table.channel.sent.clear();
  table.Click(5, 5);  // not an alternative
  EXPECT_EQ(engine.GetGameLogic().GetTotalStepCount(), 4);
  table.Click(10, 3);
  EXPECT_EQ(table.Board().GetChess(10, 3).cbKind, STONE_BLACK);
  EXPECT_FALSE(table.Board().IsShowAlterations());
  EXPECT_EQ(engine.GetViewStep(), 5);
  // Taking the choice back shows the alternatives again.
  table.Command(IDM_UNDO);
  EXPECT_EQ(table.Board().GetChess(10, 3).cbKind, 0);
  EXPECT_TRUE(table.Board().IsShowAlterations());
  EXPECT_EQ(engine.GetGameLogic().GetTotalStepCount(), 4);
  table.Click(3, 3);
  // My own sixth stone completes the step, and both cells go out in one message, the chosen fifth
  // first.
  table.Click(4, 4);
  EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_CHOOSE_ALTERNATION});
  EXPECT_EQ(table.SentPayload(SUB_C_CHOOSE_ALTERNATION), (Bytes_{3, 3, 4, 4}));
  EXPECT_EQ(table.Board().GetChess(4, 4).cbKind, STONE_WHITE);
  EXPECT_EQ(engine.GetViewStep(), 6);
  EXPECT_EQ(engine.GetCurrentUser(), NO_CHAIR);
  EXPECT_TRUE(table.Board().IsShowAlterations());
}

TEST_F(OpeningRule, WhiteFourthWithTheDeclaredCount) {
  struct Case {
    BYTE code;
    BYTE refusedX;  // outside the zone under rule 4
    const char16_t* typed;
    BYTE count;
  };
  const Case cases[] = {{4, 12, u"6", 6}, {1, 15, u"", 3}};
  for (const Case& c : cases) {
    TableOptions options;
    options.meChair = 1;
    GameTable table(options);
    Start(table, c.code);
    ASSERT_TRUE(table.Game(SUB_S_CONTINUE_3_STONES, Three(0, 1, 1)));
    ASSERT_EQ(table.Engine().GetOpeningRules().GetOpeningState(1), 6) << +c.code;
    // Column 12 is outside code 4's zone for the fourth stone, and 15 is off the board for code 1.
    // Either way the count of stones stays at 3.
    table.Click(c.refusedX, 12);
    EXPECT_EQ(table.Engine().GetGameLogic().GetTotalStepCount(), 3);
    // Scripted only after the refused click, so the answer can be used up by the accepted click
    // alone.
    AnswerNumber(c.typed);
    table.Click(6, 6);
    EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_STONE_AND_COUNT});
    EXPECT_EQ(table.SentPayload(SUB_C_STONE_AND_COUNT), (Bytes_{6, 6, c.count}));
    EXPECT_EQ(table.Board().GetChess(6, 6).cbKind, STONE_WHITE);
    EXPECT_EQ(table.Engine().GetCurrentFlag(), STONE_WHITE);
  }
}

// Two ways of finishing an opening step: under code 3 the single stone waits for Submit, under
// code 10 the second stone sends the step by itself.
TEST_F(OpeningRule, OneStoneWithSubmitOrTwoStones) {
  {
    GameTable table;
    Start(table, 3);
    ASSERT_EQ(table.Engine().GetOpeningRules().GetOpeningState(0), 2);
    table.Command(IDM_SUBMIT);  // nothing of mine yet
    EXPECT_TRUE(table.SentGameSubs().empty());
    table.Click(2, 3);
    EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_SUBMIT));
    table.Command(IDM_SUBMIT);
    EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_PLACE_STONE});
    EXPECT_EQ(table.SentPayload(SUB_C_PLACE_STONE), (Bytes_{2, 3, STONE_BLACK, 1}));
    // The state turns ordinary as soon as the stone is submitted, before the server has answered,
    // and Submit is disabled with it.
    EXPECT_EQ(table.Engine().GetOpeningRules().GetOpeningState(0), 3);
    EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_SUBMIT));
  }
  {
    GameTable table;
    Start(table, 10);
    table.Click(2, 3);
    table.Click(12, 13);
    table.Click(1, 1);
    EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_TWO_STONES});
    // The fields are grouped: both x values, both y values, then both kinds. The third click at
    // (1,1) leaves no trace in the message or on the board.
    EXPECT_EQ(table.SentPayload(SUB_C_TWO_STONES), (Bytes_{2, 12, 3, 13, STONE_BLACK, STONE_WHITE}));
    EXPECT_EQ(table.Board().GetSelectMode(), 0);
    EXPECT_EQ(table.Engine().GetGameLogic().GetTotalStepCount(), 2);
  }
}

// Seven stones put every listed rule past its opening, and state 3, the ordinary move, must then
// hold for both chairs.
TEST_F(OpeningRule, StateIsOrdinaryOnceTheOpeningIsOver) {
  for (BYTE code : {0, 1, 3, 9, 10}) {
    GameTable table;
    Start(table, code);
    std::vector<tagStoneInfo> stones;
    // The cells lie far from the centre, starting at (0,2). The record is still accepted, so a
    // move list from the server is not held to the zones that limit clicks.
    for (BYTE i = 0; i < 7; ++i) stones.push_back({i, static_cast<BYTE>(i % 2 ? 10 : 2), BYTE(i % 2 ? 2 : 1)});
    Manual(table, stones);
    EXPECT_EQ(table.Engine().GetOpeningRules().GetOpeningState(0), 3) << +code;
    EXPECT_EQ(table.Engine().GetOpeningRules().GetOpeningState(1), 3) << +code;
  }
}

}  // namespace
