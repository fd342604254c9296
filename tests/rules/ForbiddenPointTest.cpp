// Black's forbidden points on real positions.
// In the diagrams '#' must be on the forbidden list and '+' must not be.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BoardDiagram.h"
#include "rules/CForbiddenPointFinder.h"

namespace {

enum class Kind { Overline, DoubleFour, DoubleThree };

struct ForbiddenCase {
  const char* name;
  std::vector<std::string> rows;
  Kind kind;  // which test finds the '#' points
  int ox = 3;
  int oy = 3;
};

void PrintTo(const ForbiddenCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ForbiddenCase>& Cases() {
  static const std::vector<ForbiddenCase> cases = {
      {"Overline",
       {".........",
        ".........",
        ".XXX#XX..",
        "........."},
       Kind::Overline},
      {"OverlineDiagonal",
       {"X........",
        ".X.......",
        "..X......",
        "...#.....",
        "....X....",
        ".....X...",
        "........."},
       Kind::Overline},
      {"SixWithExactFiveElsewhereIsNoOverline",
       {"....X....",
        "....X....",
        "....X....",
        "....X....",
        ".XXX+XX..",
        "........."},
       Kind::Overline},
      {"DoubleFourInTwoLines",
       {".........",
        "....#XXX.",
        "....X....",
        "....X....",
        "....X....",
        "........."},
       Kind::DoubleFour},
      {"DoubleFourOfTwoClosedFours",
       {".........",
        "...O#XXX.",
        "....X....",
        "....X....",
        "....X....",
        "....O...."},
       Kind::DoubleFour},
      {"DoubleFourInOneLine0246",
       {".........",
        ".X.X#X.X.",
        "........."},
       Kind::DoubleFour},
      {"DoubleFourInOneLineThreeGapThree",
       {".........",
        "XXX.#.XXX",
        "........."},
       Kind::DoubleFour},
      {"FourAndThreeIsAllowed",
       {".........",
        "....+XXX.",
        "....X....",
        "....X....",
        ".........",
        "........."},
       Kind::DoubleFour},
      {"DoubleThree",
       {".........",
        ".........",
        ".........",
        "..XX#....",
        "....X....",
        "....X....",
        ".........",
        "........."},
       Kind::DoubleThree},
      {"DoubleThreeSplit",
       {".........",
        ".........",
        ".........",
        ".X.X#....",
        ".........",
        "....X....",
        "....X....",
        "........."},
       Kind::DoubleThree},
      {"ThreeClosedByWhiteIsNoThree",
       {".........",
        ".........",
        ".........",
        ".OXX+....",
        "....X....",
        "....X....",
        ".........",
        "........."},
       Kind::DoubleThree},
      {"ThreeAgainstTheEdgeIsNoThree",
       {"...",
        "...",
        "XX+",
        "..X",
        "..X",
        "...",
        "..."},
       Kind::DoubleThree, 0, 3},
      // The horizontal three through '+' could only become a straight four
      // at '#' (the right side is closed by White), and '#' is itself a
      // double three (vertical and diagonal), so that three is not open:
      // '+' has one real three and is allowed.
      {"ThreeWhoseCompletingPointIsForbidden",
       {"...........",
        "...........",
        "...........",
        ".....X.....",
        "....X......",
        "...#XX+.O..",
        "...X..X....",
        "...X..X....",
        "...........",
        "..........."},
       Kind::DoubleThree, 2, 2},
      // The same without the diagonal stones: the left point is now only a
      // four-three once the right one is played, so it completes a real
      // three and the right point is a double three. (Both are forbidden on
      // this board: the left one makes a horizontal and a vertical three.)
      {"SameThreeWithAllowedCompletingPoint",
       {"...........",
        "...........",
        "...........",
        "...........",
        "...........",
        "...#XX#.O..",
        "...X..X....",
        "...X..X....",
        "...........",
        "..........."},
       Kind::DoubleThree, 2, 2},
  };
  return cases;
}

class ForbiddenPoints : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(ForbiddenPoints, ScanMatchesDiagram) {
  const ForbiddenCase& c = GetParam();
  const ParsedDiagram diagram = ParseDiagram(c.rows, c.ox, c.oy);
  ASSERT_FALSE(diagram.marks.empty());
  CForbiddenPointFinder finder;
  LoadFinder(finder, diagram);
  for (const DiagramPoint& p : diagram.Marked('#')) {
    EXPECT_TRUE(finder.IsForbidden(p.x, p.y)) << "(" << p.x << ", " << p.y << ") should be forbidden";
    switch (c.kind) {
      case Kind::Overline: EXPECT_TRUE(finder.IsOverline(p.x, p.y)); break;
      case Kind::DoubleFour:
        EXPECT_FALSE(finder.IsOverline(p.x, p.y));
        EXPECT_TRUE(finder.IsDoubleFour(p.x, p.y));
        break;
      case Kind::DoubleThree:
        EXPECT_FALSE(finder.IsOverline(p.x, p.y));
        EXPECT_FALSE(finder.IsDoubleFour(p.x, p.y));
        EXPECT_TRUE(finder.IsDoubleThree(p.x, p.y));
        break;
    }
  }
  for (const DiagramPoint& p : diagram.Marked('+')) {
    EXPECT_FALSE(finder.IsForbidden(p.x, p.y)) << "(" << p.x << ", " << p.y << ") should be allowed";
    EXPECT_FALSE(finder.IsOverline(p.x, p.y));
    EXPECT_FALSE(finder.IsDoubleFour(p.x, p.y));
    EXPECT_FALSE(finder.IsDoubleThree(p.x, p.y));
  }
}

TEST_P(ForbiddenPoints, TestsLeaveTheBoardAsFound) {
  const ForbiddenCase& c = GetParam();
  CForbiddenPointFinder finder;
  LoadFinder(finder, ParseDiagram(c.rows, c.ox, c.oy));
  int before[15][15];
  std::memcpy(before, finder.m_nBoard, sizeof(before));
  for (int x = 0; x < 15; ++x) {
    for (int y = 0; y < 15; ++y) {
      finder.IsOverline(x, y);
      finder.IsDoubleFour(x, y);
      finder.IsDoubleThree(x, y);
      for (int dir = 0; dir <= 5; ++dir) {
        finder.IsFourInDirection(x, y, dir);
        finder.IsOpenFourInDirection(x, y, CForbiddenPointFinder::BLACKSTONE, dir);
        finder.IsOpenThreeInDirection(x, y, dir);
      }
    }
  }
  EXPECT_EQ(std::memcmp(before, finder.m_nBoard, sizeof(before)), 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, ForbiddenPoints, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ForbiddenCase>& info) { return info.param.name; });

const ForbiddenCase& CaseNamed(const std::string& name) {
  for (const ForbiddenCase& c : Cases()) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no case " << name;
  return Cases().front();
}

// The horizontal three through the right point is open exactly when its
// completing point (the left one, with the right stone played) is allowed.
TEST(ForbiddenPointFinder, ThreeIsOpenOnlyWhenItsCompletingPointIsAllowed) {
  struct Probe {
    const char* diagram;
    char mark;  // the right point
    bool open;
  };
  const Probe probes[] = {
      {"ThreeWhoseCompletingPointIsForbidden", '+', false},
      {"SameThreeWithAllowedCompletingPoint", '#', true},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE(probe.diagram);
    const ForbiddenCase& c = CaseNamed(probe.diagram);
    const ParsedDiagram d = ParseDiagram(c.rows, c.ox, c.oy);
    CForbiddenPointFinder finder;
    LoadFinder(finder, d);
    DiagramPoint right{0, 0, 0};
    for (const DiagramPoint& p : d.marks) {
      if (p.mark == probe.mark && p.x > right.x) right = p;
    }
    EXPECT_EQ(finder.IsOpenThreeInDirection(right.x, right.y, 1), probe.open);
    EXPECT_TRUE(finder.IsOpenThreeInDirection(right.x, right.y, 2));  // the vertical three
    // With the right stone played, the left point completes a straight four
    // horizontally; whether it is forbidden decides.
    finder.m_nBoard[right.x][right.y] = CForbiddenPointFinder::BLACKSTONE;
    const int lx = right.x - 3;
    EXPECT_EQ(finder.IsOpenFourInDirection(lx, right.y, CForbiddenPointFinder::BLACKSTONE, 1), 1);
    EXPECT_EQ(finder.IsDoubleThree(lx, right.y), !probe.open);
  }
}

// The scan lists exactly the forbidden points, in x-major order.
TEST(ForbiddenPointScan, ListsEveryForbiddenPointInScanOrder) {
  // Two separate overline points.
  const ParsedDiagram diagram = ParseDiagram({
      ".XXX#XX..",
      ".........",
      ".........",
      ".........",
      ".XX#XXX..",
  });
  CForbiddenPointFinder finder;
  LoadFinder(finder, diagram);
  ASSERT_EQ(finder.m_nForbiddenPoints, 2);
  EXPECT_EQ(finder.m_ptForbidden[0].x, 6);
  EXPECT_EQ(finder.m_ptForbidden[0].y, 7);
  EXPECT_EQ(finder.m_ptForbidden[1].x, 7);
  EXPECT_EQ(finder.m_ptForbidden[1].y, 3);
}

// The scan skips points with too few black stones near them; on random
// crowded positions it must list exactly the points that the three tests
// find when every empty point is tried.
TEST(ForbiddenPointScan, AgreesWithEveryPointTested) {
  std::uint32_t seed = 20240611;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int listed = 0;
  for (int round = 0; round < 150; ++round) {
    CForbiddenPointFinder finder;
    const int stones = 20 + int(next() % 60);
    for (int k = 0; k < stones; ++k) {
      // Crowd the stones towards the centre, two black for each white.
      const int x = 3 + int(next() % 9);
      const int y = 3 + int(next() % 9);
      finder.m_nBoard[x][y] = next() % 3 ? CForbiddenPointFinder::BLACKSTONE : CForbiddenPointFinder::WHITESTONE;
    }
    finder.ScanForbiddenPoints();
    std::vector<std::pair<int, int>> expected;
    for (int x = 0; x < 15; ++x) {
      for (int y = 0; y < 15; ++y) {
        if (finder.m_nBoard[x][y] == 0 &&
            (finder.IsOverline(x, y) || finder.IsDoubleFour(x, y) || finder.IsDoubleThree(x, y))) {
          expected.emplace_back(x, y);
        }
      }
    }
    std::vector<std::pair<int, int>> scanned;
    for (int i = 0; i < finder.m_nForbiddenPoints; ++i) {
      scanned.emplace_back(finder.m_ptForbidden[i].x, finder.m_ptForbidden[i].y);
    }
    ASSERT_EQ(scanned, expected) << "round " << round;
    listed += int(scanned.size());
  }
  EXPECT_GT(listed, 100);  // the positions do have forbidden points
}

TEST(ForbiddenPointFinder, OpenFourKinds) {
  CForbiddenPointFinder finder;
  {
    // '*' makes a straight four: 1.
    const ParsedDiagram d = ParseDiagram({".........", "..XX*X...", "........."});
    LoadFinder(finder, d);
    const DiagramPoint p = d.Only('*');
    EXPECT_EQ(finder.IsOpenFourInDirection(p.x, p.y, CForbiddenPointFinder::BLACKSTONE, 1), 1);
    EXPECT_EQ(finder.IsOpenFourInDirection(p.x, p.y, CForbiddenPointFinder::BLACKSTONE, 2), 0);
  }
  {
    // Points 0, 2, 4, 6 with '*' on 3: two fives in one line: 2.
    const ParsedDiagram d = ParseDiagram({".........", ".X.X*X.X.", "........."});
    LoadFinder(finder, d);
    const DiagramPoint p = d.Only('*');
    EXPECT_EQ(finder.IsOpenFourInDirection(p.x, p.y, CForbiddenPointFinder::BLACKSTONE, 1), 2);
  }
  {
    // A four closed by White is a four but not an open one.
    const ParsedDiagram d = ParseDiagram({".........", ".OXX*X...", "........."});
    LoadFinder(finder, d);
    const DiagramPoint p = d.Only('*');
    EXPECT_EQ(finder.IsOpenFourInDirection(p.x, p.y, CForbiddenPointFinder::BLACKSTONE, 1), 0);
    EXPECT_TRUE(finder.IsFourInDirection(p.x, p.y, 1));
    EXPECT_FALSE(finder.IsFourInDirection(p.x, p.y, 2));
  }
}

TEST(ForbiddenPointFinder, PutStoneResults) {
  CForbiddenPointFinder finder;
  // A five on a forbidden point still wins.
  const ParsedDiagram d = ParseDiagram({
      "....X....",
      "....X....",
      "....X....",
      "....X....",
      ".XXX*XX..",
      ".........",
  });
  LoadFinder(finder, d);
  const DiagramPoint p = d.Only('*');
  EXPECT_EQ(finder.PutStone(p.x, p.y, CForbiddenPointFinder::BLACKSTONE), CForbiddenPointFinder::RESULT_BLACK_FIVE);
  EXPECT_EQ(finder.m_nForbiddenPoints, 0);
  EXPECT_EQ(finder.m_nBoard[p.x][p.y], CForbiddenPointFinder::BLACKSTONE);
}

TEST(ForbiddenPointFinder, RefusesWhatTheBoardCannotHold) {
  CForbiddenPointFinder finder;
  const ParsedDiagram d = ParseDiagram({".XXX#XX.."});
  LoadFinder(finder, d);
  int before[15][15];
  std::memcpy(before, finder.m_nBoard, sizeof(before));
  const int count = finder.m_nForbiddenPoints;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {15, 0}, {0, 15}, {1 << 30, 3}}) {
    EXPECT_EQ(finder.PutStone(x, y, CForbiddenPointFinder::BLACKSTONE), 0);
    EXPECT_EQ(finder.PutStone(x, y, CForbiddenPointFinder::WHITESTONE), 0);
    EXPECT_FALSE(finder.IsFive(x, y, CForbiddenPointFinder::BLACKSTONE));
    EXPECT_FALSE(finder.IsOverline(x, y));
    EXPECT_FALSE(finder.IsDoubleFour(x, y));
    EXPECT_FALSE(finder.IsDoubleThree(x, y));
    EXPECT_FALSE(finder.ClearPoint(x, y));
  }
  EXPECT_EQ(finder.PutStone(0, 0, 7), 0);  // neither stone nor empty
  EXPECT_EQ(std::memcmp(before, finder.m_nBoard, sizeof(before)), 0);
  EXPECT_EQ(finder.m_nForbiddenPoints, count);
}

}  // namespace
