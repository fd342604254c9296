// The rules engine on real positions and its move list.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BoardDiagram.h"
#include "rules/CGameLogic.h"

namespace {

// ----- The result of one stone, '*' in the diagram ------------------------

struct StoneCase {
  // The name also becomes the suffix of the generated test's name, so it has to be unique in the
  // table and made of letters, digits or underscores.
  const char* name;
  std::vector<std::string> rows;
  BYTE colour;
  // In the table 1 is a win for Black, 2 a win for White, 3 a forbidden stone and 0 a stone that
  // decides nothing. The same number is expected from m_nLastResult and from WinEstimate(0).
  int result;  // the finder's PutStone result for the stone on '*'
  // Needed only when result is not 3, because the test takes a result of 3 to mean that the point
  // was listed. The White stone on Black's overline point sets it: its result is 0 although the
  // point is listed.
  bool listed = false;  // '*' on Black's forbidden list before the stone
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// StoneCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const StoneCase& c, std::ostream* os) { *os << c.name; }

const std::vector<StoneCase>& StoneCases() {
  // A five outranks the forbidden shapes: in BlackSixAndExactFiveWins '*' makes six in its row and
  // exactly five in its column, and the result is 1, not 3. A six gives 2 for White where it gives
  // 3 for Black.
  static const std::vector<StoneCase> cases = {
      {"BlackExactFive", {".........", ".XXXX*...", "........."}, STONE_BLACK, 1},
      {"BlackOverlineIsForbidden", {".........", ".XXX*XX..", "........."}, STONE_BLACK, 3},
      {"BlackSixAndExactFiveWins",
       {"....X....",
        "....X....",
        "....X....",
        "....X....",
        ".XXX*XX..",
        "........."},
       STONE_BLACK, 1},
      {"BlackFiveAndDoubleThreeWins",
       {".........",
        ".........",
        ".........",
        "XXXX*....",
        "....XX...",
        "....X.X..",
        ".........",
        "........."},
       STONE_BLACK, 1},
      {"BlackDoubleFourIsForbidden",
       {".........",
        "....*XXX.",
        "....X....",
        "....X....",
        "....X....",
        "........."},
       STONE_BLACK, 3},
      {"BlackDoubleFourInOneLineIsForbidden", {".........", ".X.X*X.X.", "........."}, STONE_BLACK, 3},
      {"BlackDoubleThreeIsForbidden",
       {".........",
        ".........",
        "..XX*....",
        "....X....",
        "....X....",
        "........."},
       STONE_BLACK, 3},
      {"BlackFourThreeIsAllowed",
       {".........",
        "....*XXX.",
        "....X....",
        "....X....",
        "........."},
       STONE_BLACK, 0},
      {"WhiteFive", {".........", ".OOOO*...", "........."}, STONE_WHITE, 2},
      {"WhiteSixWins", {".........", ".OOO*OO..", "........."}, STONE_WHITE, 2},
      {"WhiteOnBlacksForbiddenPointIsPlain", {".........", ".XXX*XX..", "........."}, STONE_WHITE, 0, true},
  };
  return cases;
}

class StoneResult : public ::testing::TestWithParam<StoneCase> {};

TEST_P(StoneResult, FinderResultAndList) {
  const StoneCase& c = GetParam();
  const ParsedDiagram diagram = ParseDiagram(c.rows);
  const DiagramPoint p = diagram.Only('*');
  CGameLogic logic;
  LoadLogic(logic, diagram);
  // Read before the stone is played: afterwards the point is occupied, and a result other than 0
  // empties the list.
  const bool listed = logic.m_ForbiddenPointFinder.IsForbidden(p.x, p.y);
  // A point that completes a five is not listed, even if it also makes a forbidden shape:
  // BlackFiveAndDoubleThreeWins has result 1 and leaves listed false.
  EXPECT_EQ(listed, c.listed || c.result == 3) << "the point's place on the forbidden list before the stone";

  const BYTE number = logic.PlaceStone(BYTE(p.x), BYTE(p.y), c.colour);
  // The point '*' is in neither list, so with the four black stones of BlackExactFive loaded the
  // new stone is number 5.
  EXPECT_EQ(number, diagram.black.size() + diagram.white.size() + 1);
  EXPECT_EQ(logic.m_nLastResult, c.result);
  // A forbidden stone is not refused: with result 3 it still gets its number and stays on the
  // board.
  EXPECT_EQ(logic.m_cbChessBoard[p.x][p.y], c.colour);
  // With result 0 the length of the list is not checked, since the position may still hold
  // forbidden points.
  if (c.result != 0) {
    EXPECT_EQ(logic.m_ForbiddenPointFinder.m_nForbiddenPoints, 0);
  }

  // Under a forbidden-point rule WinEstimate hands the result over once.
  EXPECT_EQ(logic.WinEstimate(0), c.result);
  EXPECT_EQ(logic.WinEstimate(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, StoneResult, ::testing::ValuesIn(StoneCases()),
                         [](const ::testing::TestParamInfo<StoneCase>& info) { return info.param.name; });

// ----- Refusals -----------------------------------------------------------

struct Snapshot {
  // Copies the state instead of keeping a reference, so that it can be compared after further
  // calls on the same engine. The sizes come from the destination arrays, which have to keep the
  // element types and dimensions of the engine's arrays.
  explicit Snapshot(const CGameLogic& l)
      : black(l.m_cbBlackCount), white(l.m_cbWhiteCount), count(l.m_ChessManualArray.m_nElementCount),
        forbidden(l.m_ForbiddenPointFinder.m_nForbiddenPoints), result(l.m_nLastResult) {
    std::memcpy(points, l.m_cbChessBoard, sizeof(points));
    std::memcpy(numbers, l.m_cbMoveNumber, sizeof(numbers));
    std::memcpy(board, l.m_ForbiddenPointFinder.m_nBoard, sizeof(board));
  }
  // Compared member by member because one memcmp of the whole struct would also read the padding
  // between BYTE and int members, whose content is unspecified. A new member has to be added both
  // here and in the constructor.
  bool operator==(const Snapshot& o) const {
    return black == o.black && white == o.white && count == o.count && forbidden == o.forbidden &&
           result == o.result && std::memcmp(points, o.points, sizeof(points)) == 0 &&
           std::memcmp(numbers, o.numbers, sizeof(numbers)) == 0 && std::memcmp(board, o.board, sizeof(board)) == 0;
  }
  BYTE black, white;
  int count, forbidden, result;
  BYTE points[15][15], numbers[15][15];
  int board[15][15];
};

TEST(GameLogic, RefusedStonesChangeNothing) {
  CGameLogic logic;
  LoadLogic(logic, ParseDiagram({".........", "..XX.O...", "........."}));
  // Puts a letter on the board as well, so that the snapshot covers a mark and not just stones.
  logic.SetFlag(0, 0, 'A');
  const Snapshot before(logic);
  struct Refused {
    BYTE x, y, colour;
  };
  // The colours tried on the empty point (7, 7) include 3 and 4, the kinds of a Black and a White
  // pass, and 'A', the kind of a letter entry. They are valid in the move list but not as the
  // colour of a stone.
  const Refused refused[] = {
      {15, 0, 1}, {0, 15, 1}, {255, 255, 2}, {15, 15, 2},  // off the board
      {7, 7, 0}, {7, 7, 3}, {7, 7, 4}, {7, 7, 'A'}, {7, 7, 255},  // not a stone colour
      {5, 4, 1}, {5, 4, 2}, {8, 4, 1},  // occupied ((5, 4) black, (8, 4) white)
  };
  for (const Refused& r : refused) {
    // The casts print numbers; a BYTE streamed directly would appear as a character.
    EXPECT_EQ(logic.PlaceStone(r.x, r.y, r.colour), 0) << int(r.x) << "," << int(r.y) << " colour " << int(r.colour);
    EXPECT_TRUE(Snapshot(logic) == before);
  }
}

TEST(GameLogic, FirstStoneIsNumberOneAndPassesCount) {
  CGameLogic logic;
  EXPECT_EQ(logic.PlaceStone(7, 7, STONE_BLACK), 1);
  EXPECT_EQ(logic.m_cbMoveNumber[7][7], 1);

  logic.InitGameLogic();
  EXPECT_EQ(logic.Pass(true), 1);
  // The pass took number 1, so the first stone on the board gets 2.
  EXPECT_EQ(logic.PlaceStone(7, 7, STONE_WHITE), 2);
  EXPECT_EQ(logic.m_cbMoveNumber[7][7], 2);
  EXPECT_EQ(logic.Pass(false), 3);
  EXPECT_EQ(logic.PlaceStone(8, 8, STONE_BLACK), 4);
  // Passes count for their colour: Black has move 1, a pass, and move 4, a stone; White has move
  // 2, a stone, and move 3, a pass.
  EXPECT_EQ(logic.GetStepCount(STONE_BLACK), 2);
  EXPECT_EQ(logic.GetStepCount(STONE_WHITE), 2);
  EXPECT_EQ(logic.GetTotalStepCount(), 4);
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 4);
  // The values are x, y and kind. A pass is stored at (0, 0), so its kind, 3 for Black or 4 for
  // White, is what tells it from a stone on that point.
  const tagStoneInfo expected[] = {{0, 0, 3}, {7, 7, 2}, {0, 0, 4}, {8, 8, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::memcmp(&logic.m_ChessManualArray.m_pData[i], &expected[i], 3), 0) << i;
  }
  // A pass touches neither the points nor the finder.
  EXPECT_EQ(logic.m_cbChessBoard[0][0], 0);
  // The corner is the point to check because the pass entries carry its coordinates.
  EXPECT_EQ(logic.m_ForbiddenPointFinder.m_nBoard[0][0], 0);
}

TEST(GameLogic, MoveNumbersStopAt255) {
  CGameLogic logic;
  // 255 is the largest number a BYTE can hold. One more would wrap to 0, the value that Pass and
  // PlaceStone return for a refusal.
  for (int i = 0; i < 255; ++i) ASSERT_EQ(logic.Pass(i % 2 == 0), i + 1);
  EXPECT_EQ(logic.Pass(true), 0);
  EXPECT_EQ(logic.PlaceStone(7, 7, STONE_BLACK), 0);
  EXPECT_EQ(logic.GetTotalStepCount(), 255);
  // Leaves 255 - 200 = 55 moves; no letters were set, so the list has exactly as many entries.
  EXPECT_TRUE(logic.Undo(200));
  EXPECT_EQ(logic.GetTotalStepCount(), 55);
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 55);
}

// ----- Letter marks ------------------------------------------------------

TEST(GameLogic, StoneOnALetterKeepsTheLetterEntry) {
  CGameLogic logic;
  EXPECT_EQ(logic.PlaceStone(3, 3, STONE_BLACK), 1);
  EXPECT_EQ(logic.SetFlag(7, 7, 'A'), 1);
  EXPECT_EQ(logic.m_cbChessBoard[7][7], 'A');
  // The letter used no move number: the stone after it is move 2, although it becomes the third
  // entry of the list.
  EXPECT_EQ(logic.PlaceStone(7, 7, STONE_WHITE), 2);
  EXPECT_EQ(logic.m_cbChessBoard[7][7], STONE_WHITE);
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 3);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[1].kind, 'A');
  // A letter on a stone is refused.
  EXPECT_EQ(logic.SetFlag(7, 7, 'B'), 0);
  // Letter 0 is refused on a stone as well; clearing the point would take the stone off the board
  // while its move stayed in the list.
  EXPECT_EQ(logic.SetFlag(3, 3, 0), 0);
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 3);
}

TEST(GameLogic, SetFlagEntries) {
  CGameLogic logic;
  // Clearing a point without an entry only clears the point.
  EXPECT_EQ(logic.SetFlag(4, 4, 0), 0);
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 0);
  // A point that already has a letter gets a second entry.
  logic.SetFlag(4, 4, 'A');
  logic.SetFlag(4, 4, 'B');
  EXPECT_EQ(logic.m_cbChessBoard[4][4], 'B');
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 2);
  // Letter 0 removes the first entry of the point.
  logic.SetFlag(4, 4, 0);
  // The point is empty although its 'B' entry is still in the list, so a letter entry does not
  // prove that the letter is on the board.
  EXPECT_EQ(logic.m_cbChessBoard[4][4], 0);
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 1);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[0].kind, 'B');
  // Off the board or not a letter: refused.
  EXPECT_EQ(logic.SetFlag(15, 0, 'A'), 0);
  EXPECT_EQ(logic.SetFlag(0, 15, 'A'), 0);
  // The values 1 to 4 are the stone and pass kinds; '@' and '[' are the neighbours of 'A' and 'Z'
  // in ASCII, so they test both ends of the accepted range.
  for (BYTE letter : {BYTE(1), BYTE(2), BYTE(3), BYTE(4), BYTE('a'), BYTE('@'), BYTE('['), BYTE(200)}) {
    EXPECT_EQ(logic.SetFlag(5, 5, letter), 0) << int(letter);
  }
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 1);
  EXPECT_EQ(logic.m_cbChessBoard[5][5], 0);
}

TEST(GameLogic, ClearingLetterAtOriginLeavesPassEntries) {
  CGameLogic logic;
  logic.Pass(true);
  // The pass entry also has the coordinates (0, 0) and comes first in the list, so a search by
  // coordinates alone would remove the pass instead of the letter.
  logic.SetFlag(0, 0, 'C');
  logic.SetFlag(0, 0, 0);
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 1);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[0].kind, PASS_BLACK);
  EXPECT_EQ(logic.GetTotalStepCount(), 1);
}

TEST(GameLogic, GetLastChessManualSkipsLetters) {
  CGameLogic logic;
  EXPECT_EQ(logic.GetLastChessManual(), nullptr);
  logic.SetFlag(1, 1, 'A');
  // A list that holds nothing but letters gives null, just like an empty one, so callers have to
  // check the pointer.
  EXPECT_EQ(logic.GetLastChessManual(), nullptr);
  logic.PlaceStone(7, 7, STONE_BLACK);
  logic.SetFlag(2, 2, 'B');
  const tagStoneInfo* last = logic.GetLastChessManual();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->x, 7);
  EXPECT_EQ(last->kind, STONE_BLACK);
  logic.Pass(false);
  EXPECT_EQ(logic.GetLastChessManual()->kind, PASS_WHITE);
}

// ----- Undo --------------------------------------------------------------

TEST(GameLogic, UndoZeroClearsEverythingWithLetters) {
  CGameLogic logic;
  logic.PlaceStone(7, 7, STONE_BLACK);
  logic.SetFlag(3, 3, 'A');
  // Zero does not mean "take back nothing": it starts a new game, and the letters go with the
  // moves.
  EXPECT_TRUE(logic.Undo(0));
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 0);
  EXPECT_EQ(logic.m_cbChessBoard[3][3], 0);
  EXPECT_EQ(logic.m_cbChessBoard[7][7], 0);
  EXPECT_EQ(logic.GetTotalStepCount(), 0);
}

TEST(GameLogic, UndoAboveTotalIsRefused) {
  CGameLogic logic;
  logic.PlaceStone(7, 7, STONE_BLACK);
  logic.SetFlag(3, 3, 'A');
  const Snapshot before(logic);
  // One move has been played; the letter does not count, so 2 is already too many even though the
  // list has two entries.
  EXPECT_FALSE(logic.Undo(2));
  EXPECT_FALSE(logic.Undo(0xFFFF));
  EXPECT_TRUE(Snapshot(logic) == before);
  // Exactly the total: a new game, letters gone too.
  EXPECT_TRUE(logic.Undo(1));
  EXPECT_EQ(logic.m_ChessManualArray.m_nElementCount, 0);
  EXPECT_EQ(logic.m_cbChessBoard[3][3], 0);
}

TEST(GameLogic, UndoOneKeepsALaterLetter) {
  CGameLogic logic;
  logic.PlaceStone(7, 7, STONE_BLACK);
  logic.PlaceStone(8, 8, STONE_WHITE);
  logic.SetFlag(3, 3, 'A');
  // Undo counts moves, not entries. The last entry is the letter, so the White stone before it is
  // taken out and the letter moves up from index 2 to index 1.
  EXPECT_TRUE(logic.Undo(1));
  EXPECT_EQ(logic.m_cbChessBoard[8][8], 0);
  EXPECT_EQ(logic.m_cbMoveNumber[8][8], 0);
  EXPECT_EQ(logic.m_ForbiddenPointFinder.m_nBoard[8][8], 0);
  EXPECT_EQ(logic.m_cbChessBoard[7][7], STONE_BLACK);
  EXPECT_EQ(logic.m_cbChessBoard[3][3], 'A');
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 2);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[0].kind, STONE_BLACK);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[1].kind, 'A');
  EXPECT_EQ(logic.GetStepCount(STONE_WHITE), 0);
  EXPECT_EQ(logic.GetStepCount(STONE_BLACK), 1);
}

TEST(GameLogic, UndoTakesPassesAndStonesAcrossLetters) {
  CGameLogic logic;
  logic.PlaceStone(7, 7, STONE_BLACK);  // 1
  logic.PlaceStone(6, 6, STONE_WHITE);  // 2
  logic.SetFlag(1, 1, 'A');
  logic.Pass(true);                      // 3
  logic.SetFlag(2, 2, 'B');
  logic.PlaceStone(5, 5, STONE_WHITE);  // 4
  // Going back from the end, this removes move 4, skips 'B', removes the pass, skips 'A' and
  // removes move 2. Of six entries, move 1 and the two letters remain in their old order.
  EXPECT_TRUE(logic.Undo(3));
  EXPECT_EQ(logic.GetTotalStepCount(), 1);
  ASSERT_EQ(logic.m_ChessManualArray.m_nElementCount, 3);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[0].kind, STONE_BLACK);
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[1].kind, 'A');
  EXPECT_EQ(logic.m_ChessManualArray.m_pData[2].kind, 'B');
  EXPECT_EQ(logic.m_cbChessBoard[6][6], 0);
  EXPECT_EQ(logic.m_cbChessBoard[5][5], 0);
  // Numbering continues from the moves that are left: one remains, so the next stone is 2 again.
  EXPECT_EQ(logic.PlaceStone(6, 6, STONE_WHITE), 2);
}

TEST(GameLogic, UndoOfAForbiddenStoneRestoresTheList) {
  const ParsedDiagram diagram = ParseDiagram({
      ".........",
      ".........",
      "..XX*....",
      "....X....",
      "....X....",
  });
  const DiagramPoint p = diagram.Only('*');
  CGameLogic logic;
  LoadLogic(logic, diagram);
  ASSERT_TRUE(logic.m_ForbiddenPointFinder.IsForbidden(p.x, p.y));
  logic.PlaceStone(BYTE(p.x), BYTE(p.y), STONE_BLACK);
  EXPECT_EQ(logic.m_nLastResult, 3);
  // The forbidden stone has ended the game, so the list is empty here, and Undo has to find the
  // forbidden points again rather than just lift the stone.
  EXPECT_EQ(logic.m_ForbiddenPointFinder.m_nForbiddenPoints, 0);
  EXPECT_TRUE(logic.Undo(1));
  EXPECT_TRUE(logic.m_ForbiddenPointFinder.IsForbidden(p.x, p.y));
}

// ----- Fives -------------------------------------------------------------

struct FiveCase {
  const char* name;
  // The end 'a' is the one with the lower x, or the lower y in a vertical line. In AntiDiagonal it
  // is therefore at the bottom left, with the higher y.
  std::vector<std::string> rows;  // '*' the last stone, 'a' and 'b' the ends found
  BYTE colour;
};

void PrintTo(const FiveCase& c, std::ostream* os) { *os << c.name; }

class FiveLine : public ::testing::TestWithParam<FiveCase> {};

TEST_P(FiveLine, EndsOfTheFive) {
  const FiveCase& c = GetParam();
  const ParsedDiagram diagram = ParseDiagram(c.rows);
  const DiagramPoint p = diagram.Only('*');
  const DiagramPoint a = diagram.Only('a');
  const DiagramPoint b = diagram.Only('b');
  CGameLogic logic;
  LoadLogic(logic, diagram);
  // The ends are stones of the five too; '*' is played last.
  for (const DiagramPoint& end : {a, b}) logic.PlaceStone(BYTE(end.x), BYTE(end.y), c.colour);
  logic.PlaceStone(BYTE(p.x), BYTE(p.y), c.colour);
  tagStoneInfo first{}, last{};
  // The five found need not contain the last stone. In WhiteSixMarksTheLowEnd the stones fill
  // columns 1 to 6 with '*' in column 6, and the ends reported are columns 1 and 5.
  ASSERT_TRUE(logic.IsFive(first, last));
  EXPECT_EQ(first.x, a.x);
  EXPECT_EQ(first.y, a.y);
  EXPECT_EQ(last.x, b.x);
  EXPECT_EQ(last.y, b.y);
  EXPECT_EQ(first.kind, c.colour);
  EXPECT_EQ(last.kind, c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, FiveLine,
    ::testing::ValuesIn(std::vector<FiveCase>{
        {"Horizontal", {".........", ".aXX*b...", "........."}, STONE_BLACK},
        {"Vertical", {"....a....", "....O....", "....*....", "....O....", "....b...."}, STONE_WHITE},
        {"Diagonal", {"a........", ".X.......", "..*......", "...X.....", "....b...."}, STONE_BLACK},
        {"AntiDiagonal", {"....b....", "...X.....", "..X......", ".*.......", "a........"}, STONE_BLACK},
        // Six in a row: the five that begins at the - end.
        {"WhiteSixMarksTheLowEnd", {".........", ".aOOOb*..", "........."}, STONE_WHITE},
    }),
    [](const ::testing::TestParamInfo<FiveCase>& info) { return info.param.name; });

TEST(GameLogic, IsFiveAfterAPassOrWithoutFive) {
  CGameLogic logic;
  tagStoneInfo first{}, last{};
  EXPECT_FALSE(logic.IsFive(first, last));
  LoadLogic(logic, ParseDiagram({".........", ".XXXXX...", "........."}));
  EXPECT_TRUE(logic.IsFive(first, last));
  logic.Pass(false);
  // The five is still on the board, but the last move is now a pass, and IsFive answers for the
  // last move.
  EXPECT_FALSE(logic.IsFive(first, last));
  logic.InitGameLogic();
  logic.PlaceStone(7, 7, STONE_BLACK);
  EXPECT_FALSE(logic.IsFive(first, last));
}

// ----- WinEstimate for the rules without forbidden points ----------------

TEST(GameLogic, WinEstimateByRule) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    BYTE colour;
    BYTE rule;
    int expected;
  };
  // The same shapes differ by rule: six in a row wins for either colour under 7 and gives 0 for
  // either colour under 9, while exactly five wins for Black under both.
  const Case cases[] = {
      {"BlackFiveRule7", {".XXXX*..."}, STONE_BLACK, 7, 1},
      {"BlackSixRule7", {".XXX*XX.."}, STONE_BLACK, 7, 1},
      {"WhiteSixRule7", {".OOO*OO.."}, STONE_WHITE, 7, 2},
      {"BlackFiveRule9", {".XXXX*..."}, STONE_BLACK, 9, 1},
      {"BlackSixRule9", {".XXX*XX.."}, STONE_BLACK, 9, 0},
      {"WhiteSixRule9", {".OOO*OO.."}, STONE_WHITE, 9, 0},
      {"WhiteFourRule10", {"..OOO*..."}, STONE_WHITE, 10, 0},
  };
  for (const Case& c : cases) {
    const ParsedDiagram diagram = ParseDiagram(c.rows);
    const DiagramPoint p = diagram.Only('*');
    // A fresh engine for each case keeps the stones and the last result of one case out of the
    // next.
    CGameLogic logic;
    LoadLogic(logic, diagram);
    logic.PlaceStone(BYTE(p.x), BYTE(p.y), c.colour);
    // The finder's result is not simply passed on here: Black's six is a forbidden stone with
    // result 3 under rule 0, yet BlackSixRule7 expects 1.
    EXPECT_EQ(logic.WinEstimate(c.rule), c.expected) << c.name;
  }
  CGameLogic empty;
  // Without a last stone there is nothing to judge, so both an empty game and one that has only a
  // pass give 0.
  EXPECT_EQ(empty.WinEstimate(7), 0);
  empty.Pass(true);
  EXPECT_EQ(empty.WinEstimate(7), 0);
}

// ----- Alternatives ------------------------------------------------------

TEST(GameLogic, SetAlterationsCopies) {
  CGameLogic logic;
  CDArray<tagAlterationInfo> src;
  src.Add({1, 2});
  src.Add({3, 4});
  logic.SetAlterations(src);
  // This points at the engine's own array, not at a copy, so the later checks through it see what
  // SetAlterations and InitGameLogic do.
  const CDArray<tagAlterationInfo>* own = logic.GetAlterations();
  ASSERT_EQ(own->m_nElementCount, 2);
  // Separate storage keeps the engine's list independent of src, which the caller may change or
  // destroy afterwards.
  EXPECT_NE(own->m_pData, src.m_pData);
  EXPECT_EQ(own->m_pData[1].x, 3);
  EXPECT_EQ(own->m_pData[1].y, 4);
  // Given its own array: emptied.
  logic.SetAlterations(*own);
  EXPECT_EQ(own->m_nElementCount, 0);
  // Filled again first, because otherwise the array would already be empty and the check after
  // InitGameLogic would show nothing.
  logic.SetAlterations(src);
  logic.InitGameLogic();
  EXPECT_EQ(own->m_nElementCount, 0);
}

}  // namespace
