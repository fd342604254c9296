// The forbidden list kept up to date stone by stone must be the list the
// plain scan of every point finds, point for point and in order.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "BoardDiagram.h"
#include "rules/CForbiddenPointFinder.h"
#include "rules/CGameLogic.h"

namespace {

using PointList = std::vector<std::pair<int, int>>;

PointList ListOf(const CForbiddenPointFinder& finder) {
  PointList list;
  for (int i = 0; i < finder.m_nForbiddenPoints; ++i) list.emplace_back(finder.m_ptForbidden[i].x, finder.m_ptForbidden[i].y);
  return list;
}

// The list of a plain scan of the same board.
PointList ScannedList(const CForbiddenPointFinder& finder) {
  CForbiddenPointFinder scanned = finder;
  scanned.ScanForbiddenPoints();
  return ListOf(scanned);
}

class Random {
public:
  explicit Random(std::uint32_t seed) : m_seed(seed) {}
  int Below(int n) {
    m_seed = m_seed * 1664525u + 1013904223u;
    return int((m_seed >> 8) % std::uint32_t(n));
  }

private:
  std::uint32_t m_seed;
};

// The stones of a game crowd around one point.
struct Crowd {
  explicit Crowd(Random& random) : cx(2 + random.Below(11)), cy(2 + random.Below(11)) {}

  std::pair<int, int> EmptyPoint(Random& random, const int (&board)[15][15]) const {
    for (;;) {
      const int x = cx - 4 + random.Below(9);
      const int y = cy - 4 + random.Below(9);
      if (CForbiddenPointFinder::OnBoard(x, y) && board[x][y] == CForbiddenPointFinder::EMPTYSTONE) return {x, y};
    }
  }

  int cx;
  int cy;
};

// Compares the finder's list with the scan's, counting what was compared.
struct Differential {
  ::testing::AssertionResult Matches(const CForbiddenPointFinder& finder) {
    const PointList list = ListOf(finder);
    const PointList scanned = ScannedList(finder);
    ++positions;
    listed += int(list.size());
    if (list == scanned) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(list) << " where the scan lists "
                                         << ::testing::PrintToString(scanned);
  }

  int positions = 0;
  int listed = 0;
};

// Random crowded games on the finder alone, with stones of either colour
// in any order (fives and forbidden stones included) and stones taken back.
TEST(ForbiddenPointTracking, RandomCrowdedPositionsMatchTheScan) {
  Random random(20261219);
  Differential differential;
  for (int game = 0; game < 60; ++game) {
    SCOPED_TRACE(game);
    CForbiddenPointFinder finder;
    const Crowd crowd(random);
    std::vector<std::pair<int, int>> played;
    const int stones = 30 + random.Below(50);
    for (int k = 0; k < stones; ++k) {
      const auto [x, y] = crowd.EmptyPoint(random, finder.m_nBoard);
      const int value = random.Below(5) < 3 ? CForbiddenPointFinder::BLACKSTONE : CForbiddenPointFinder::WHITESTONE;
      if (finder.PutStone(x, y, value) == CForbiddenPointFinder::RESULT_NONE) {
        ASSERT_TRUE(differential.Matches(finder)) << "after stone " << k << " on (" << x << ", " << y << ")";
      } else {
        EXPECT_EQ(finder.m_nForbiddenPoints, 0);
      }
      played.emplace_back(x, y);
      if (random.Below(6) == 0) {
        for (int back = 1 + random.Below(3); back > 0 && !played.empty(); --back) {
          ASSERT_TRUE(finder.ClearPoint(played.back().first, played.back().second));
          played.pop_back();
          ASSERT_TRUE(differential.Matches(finder)) << "after taking back a stone at stone " << k;
        }
      }
    }
  }
  EXPECT_GT(differential.positions, 2500);
  EXPECT_GT(differential.listed, 2000);  // the positions do have forbidden points
}

// Games through the rules engine: alternating stones, passes, letter marks
// and undos of several moves at once.
TEST(ForbiddenPointTracking, ReplayedGamesWithUndosMatchTheScan) {
  Random random(7151);
  Differential differential;
  for (int game = 0; game < 25; ++game) {
    SCOPED_TRACE(game);
    CGameLogic logic;
    const CForbiddenPointFinder& finder = logic.m_ForbiddenPointFinder;
    const Crowd crowd(random);
    bool black = true;
    for (int move = 0; move < 70; ++move) {
      const int choice = random.Below(20);
      if (choice == 0) {
        ASSERT_NE(logic.Pass(black), 0);
        black = !black;
      } else if (choice == 1) {
        const auto [x, y] = crowd.EmptyPoint(random, finder.m_nBoard);
        const BYTE letter = BYTE('A' + random.Below(26));
        logic.SetFlag(BYTE(x), BYTE(y), letter);
        ASSERT_EQ(logic.m_cbChessBoard[x][y], letter);
      } else if (choice <= 3 && logic.GetTotalStepCount() > 4) {
        ASSERT_TRUE(logic.Undo(WORD(1 + random.Below(4))));
        black = logic.GetStepCount(STONE_BLACK) == logic.GetStepCount(STONE_WHITE);
        ASSERT_TRUE(differential.Matches(finder)) << "after an undo at move " << move;
      } else {
        const auto [x, y] = crowd.EmptyPoint(random, finder.m_nBoard);
        ASSERT_NE(logic.PlaceStone(BYTE(x), BYTE(y), black ? STONE_BLACK : STONE_WHITE), 0);
        black = !black;
        if (logic.m_nLastResult == CForbiddenPointFinder::RESULT_NONE) {
          ASSERT_TRUE(differential.Matches(finder)) << "after move " << move;
        }
      }
    }
  }
  EXPECT_GT(differential.positions, 1000);
  EXPECT_GT(differential.listed, 200);
}

// A three through a point is open only when its completing point is
// allowed, so stones off every line through the point can change it.
TEST(ForbiddenPointTracking, FollowsACompletingPointThatChanges) {
  // '*' (8, 7) has a horizontal three completed only at '#' (5, 7) and a
  // vertical three. The stones 'a' (6, 6) and 'b' (7, 5) lie on no line
  // through '*', but with both of them '#' is a double three itself.
  const ParsedDiagram d = ParseDiagram(
      {
          ".....b.....",
          "....a......",
          "...#XX*.O..",
          "...X..X....",
          "...X..X....",
      },
      2, 5);
  CForbiddenPointFinder finder;
  for (const DiagramPoint& p : d.black) finder.PutStone(p.x, p.y, CForbiddenPointFinder::BLACKSTONE);
  for (const DiagramPoint& p : d.white) finder.PutStone(p.x, p.y, CForbiddenPointFinder::WHITESTONE);
  const DiagramPoint star = d.Only('*');
  const DiagramPoint a = d.Only('a');
  const DiagramPoint b = d.Only('b');
  ASSERT_TRUE(finder.IsForbidden(star.x, star.y));

  finder.PutStone(a.x, a.y, CForbiddenPointFinder::BLACKSTONE);
  EXPECT_TRUE(finder.IsForbidden(star.x, star.y));
  finder.PutStone(b.x, b.y, CForbiddenPointFinder::BLACKSTONE);
  EXPECT_FALSE(finder.IsForbidden(star.x, star.y));
  EXPECT_EQ(ListOf(finder), ScannedList(finder));
  finder.ClearPoint(a.x, a.y);
  EXPECT_TRUE(finder.IsForbidden(star.x, star.y));
  EXPECT_EQ(ListOf(finder), ScannedList(finder));
}

// The board is a public field: stones written there directly are taken
// into account by the next stone.
TEST(ForbiddenPointTracking, BoardWrittenDirectlyIsReadAgain) {
  const ParsedDiagram d = ParseDiagram({
      ".........",
      ".........",
      "..XX*....",
      "....X....",
      "....X....",
  });
  const DiagramPoint star = d.Only('*');
  CForbiddenPointFinder finder;
  for (const DiagramPoint& p : d.black) finder.m_nBoard[p.x][p.y] = CForbiddenPointFinder::BLACKSTONE;
  EXPECT_EQ(finder.PutStone(0, 0, CForbiddenPointFinder::WHITESTONE), CForbiddenPointFinder::RESULT_NONE);
  EXPECT_TRUE(finder.IsForbidden(star.x, star.y));
  EXPECT_EQ(ListOf(finder), ScannedList(finder));

  finder.m_nBoard[star.x - 1][star.y] = CForbiddenPointFinder::EMPTYSTONE;
  EXPECT_TRUE(finder.ClearPoint(0, 0));
  EXPECT_FALSE(finder.IsForbidden(star.x, star.y));
  EXPECT_EQ(ListOf(finder), ScannedList(finder));
}

}  // namespace
