// Pixel areas: the combination modes point by point, the rectangles they
// keep, and the edges the clip, hit tests and CombineRgn callers rely on.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/win32/Region.h"
#include "platform/win32/WinGdi.h"

namespace {

// Checks region results against a plain point test. Two lists of rectangles become regions, are
// combined under a mode, and the result is asked about each grid point, while the expected answer
// comes from the input lists alone and never from region code. The later tests use fixed numbers
// for merging, empty input, bounds, moves and copies. Rectangles are half-open throughout: {0, 0,
// 4, 4} holds x = 3 but not x = 4, so touching pieces share no pixel.
bool InRect(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool InAny(const std::vector<RECT>& rects, int x, int y) {
  for (const RECT& r : rects)
    if (InRect(r, x, y))
      return true;
  return false;
}

// Works on one point: a and b say whether it lies in the first and second operand. RGN_COPY
// ignores b, so the second operand must leave no trace in a copy.
bool Expected(int mode, bool a, bool b) {
  switch (mode) {
  case RGN_AND: return a && b;
  case RGN_OR: return a || b;
  case RGN_DIFF: return a && !b;
  case RGN_XOR: return a != b;
  default: return a;  // RGN_COPY
  }
}

// Every pixel of the grid is in the region exactly when it is in one of its
// rectangles, which do not overlap and run by top, then left.
void ExpectRectsCoverTheArea(const Region& region) {
  const std::vector<RECT> rects = region.Rects();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_LT(rects[i].left, rects[i].right);
    EXPECT_LT(rects[i].top, rects[i].bottom);
    if (i > 0) {
      const RECT& before = rects[i - 1];
      // Looks at neighbours in the list. Two pieces with the same top must run left to right
      // without overlap: {0, 0, 2, 3} then {2, 0, 5, 3} passes, because a right edge of 2 is
      // already outside. Overlaps between pieces with different tops are left to the pixel count
      // below.
      EXPECT_TRUE(before.top < rects[i].top || (before.top == rects[i].top && before.right <= rects[i].left));
    }
  }
  for (int y = -12; y < 24; ++y)
    for (int x = -12; x < 24; ++x) {
      int owners = 0;
      for (const RECT& r : rects)
        owners += InRect(r, x, y) ? 1 : 0;
      // Two owners would mean overlapping pieces. With at most one owner, the next check ties the
      // rectangle list to Contains in both directions.
      EXPECT_LE(owners, 1) << x << "," << y;
      EXPECT_EQ(owners == 1, region.Contains(x, y)) << x << "," << y;
    }
}

struct Operands {
  const char* name;
  std::vector<RECT> a;
  std::vector<RECT> b;
};

// Coordinates run from -10 to 12, inside the -12 to 23 grid the tests walk, so a result that
// spills over an outer edge is still seen. Pieces within one operand must not overlap, since they
// go to FromDisjoint.
const Operands kOperands[] = {
    {"overlapping", {{0, 0, 6, 6}}, {{3, 3, 9, 9}}},
    {"apart", {{0, 0, 2, 2}}, {{5, 5, 8, 8}}},
    {"touching edges", {{0, 0, 3, 6}}, {{3, 0, 6, 6}}},
    {"one inside the other", {{0, 0, 10, 10}}, {{2, 3, 5, 7}}},
    {"the same", {{1, 1, 4, 4}}, {{1, 1, 4, 4}}},
    {"empty second", {{0, 0, 4, 4}}, {}},
    {"empty first", {}, {{0, 0, 4, 4}}},
    {"negative coordinates", {{-10, -10, -2, 0}}, {{-4, -5, 3, 3}}},
    {"several pieces", {{0, 0, 4, 2}, {0, 4, 4, 6}}, {{2, -1, 3, 8}, {10, 10, 12, 12}}},
};

TEST(Region, EachModeKeepsThePointsOfItsRule) {
  for (const Operands& o : kOperands) {
    const Region a = Region::FromDisjoint(o.a);
    const Region b = Region::FromDisjoint(o.b);
    for (int mode : {RGN_AND, RGN_OR, RGN_DIFF, RGN_XOR, RGN_COPY}) {
      SCOPED_TRACE(std::string(o.name) + " mode " + std::to_string(mode));
      const Region result = Region::Combine(a, b, mode);
      bool any = false;
      for (int y = -12; y < 24; ++y)
        for (int x = -12; x < 24; ++x) {
          const bool inside = Expected(mode, InAny(o.a, x, y), InAny(o.b, x, y));
          any = any || inside;
          // Stops the test at the first wrong point, as one bad rectangle could otherwise report
          // up to 36 * 36 = 1296 failures.
          ASSERT_EQ(result.Contains(x, y), inside) << x << "," << y;
        }
      EXPECT_EQ(result.IsEmpty(), !any);
      // The two ways of asking for emptiness must agree with the points that were found, also for
      // modes that cancel out, such as RGN_XOR of equal areas.
      EXPECT_EQ(result.Complexity() == NULLREGION, !any);
      ExpectRectsCoverTheArea(result);
    }
  }
}

TEST(Region, ComplexityCountsTheRectanglesOfTheMergedArea) {
  const Region left(RECT{0, 0, 3, 6});
  const Region right(RECT{3, 0, 6, 6});
  const Region below(RECT{0, 6, 6, 9});
  const Region halves = Region::Combine(left, right, RGN_OR);
  EXPECT_EQ(halves.Complexity(), SIMPLEREGION) << "side by side halves are one rectangle";
  EXPECT_TRUE(halves.SameArea(Region(RECT{0, 0, 6, 6})));
  // The merged halves span 0 to 6 in both directions and the band adds rows 6 to 8, which makes
  // the single rectangle {0, 0, 6, 9}.
  EXPECT_EQ(Region::Combine(halves, below, RGN_OR).Complexity(), SIMPLEREGION) << "and so is a band below";
  // The right piece starts one row lower, so row 0 is 3 pixels wide and the rows below are 6. No
  // single rectangle covers that shape.
  EXPECT_EQ(Region::Combine(left, Region(RECT{3, 1, 6, 6}), RGN_OR).Complexity(), COMPLEXREGION);
  EXPECT_EQ(Region::Combine(left, right, RGN_AND).Complexity(), NULLREGION) << "edges that touch share no pixel";
  EXPECT_EQ(Region().Complexity(), NULLREGION);
}

TEST(Region, EmptyAndSwappedRectanglesGiveNoArea) {
  for (const RECT& r : {RECT{0, 0, 0, 5}, RECT{0, 0, 5, 0}, RECT{5, 0, 1, 4}, RECT{0, 4, 4, 1}}) {
    EXPECT_TRUE(Region(r).IsEmpty());
    EXPECT_TRUE(Region::FromDisjoint({r}).IsEmpty());
  }
  // The first rectangle has no size and the last has its edges swapped. Both drop out and must not
  // stretch the bounds, which stay those of {2, 2, 4, 4}.
  const Region kept = Region::FromDisjoint({RECT{0, 0, 0, 0}, RECT{2, 2, 4, 4}, RECT{9, 9, 1, 1}});
  EXPECT_EQ(kept.Complexity(), SIMPLEREGION);
  EXPECT_TRUE(kept.Contains(2, 2));
  const RECT box = kept.Bounds();
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 4);
  const RECT none = Region().Bounds();
  EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
}

TEST(Region, EdgesHitsAndMoves) {
  Region area = Region::FromDisjoint({RECT{0, 0, 4, 4}, RECT{6, 0, 8, 2}});
  // Right and bottom edges lie outside.
  EXPECT_TRUE(area.Contains(3, 3));
  EXPECT_FALSE(area.Contains(4, 3));
  EXPECT_FALSE(area.Contains(3, 4));
  EXPECT_FALSE(area.Contains(5, 1)) << "the gap between the pieces";
  const RECT box = area.Bounds();
  EXPECT_EQ(box.right, 8);
  EXPECT_EQ(box.bottom, 4);

  // The pieces become {-10, 5, -6, 9} and {-4, 5, -2, 7}, so (-3, 6) falls in the second one.
  area.Offset(-10, 5);
  EXPECT_TRUE(area.Contains(-10, 5));
  EXPECT_TRUE(area.Contains(-3, 6));
  EXPECT_FALSE(area.Contains(0, 0));
  EXPECT_EQ(area.Bounds().left, -10);

  // The first piece is trimmed to x from -9 to -6. The second starts at x = -4, which is the
  // excluded right edge of the cut, so nothing of it remains.
  const Region cut = area.Intersected(RECT{-9, 0, -4, 100});
  EXPECT_TRUE(cut.SameArea(Region(RECT{-9, 5, -6, 9})));
}

TEST(Region, CopiesAndMovesKeepTheirOwnArea) {
  Region original(RECT{0, 0, 5, 5});
  Region copy = original;
  // Moving the original after the copy shows whether the two share their rectangles: the copy has
  // to stay at the origin.
  original.Offset(10, 10);
  EXPECT_TRUE(copy.Contains(0, 0));
  EXPECT_FALSE(original.Contains(0, 0));
  Region moved = std::move(copy);
  EXPECT_TRUE(moved.Contains(4, 4));
  copy = Region(RECT{1, 1, 2, 2});  // a moved-from region can take a new area
  EXPECT_TRUE(copy.Contains(1, 1));
  const Region& same = moved;
  // The reference names the target itself, so an assignment that cleared its old area before
  // reading the source would lose it.
  moved = same;
  EXPECT_TRUE(moved.Contains(4, 4)) << "a region assigned to itself keeps its area";
}

TEST(Region, UnknownModeGivesNoArea) {
  // Equal operands have an area under RGN_AND, RGN_OR and RGN_COPY, so an unknown mode that fell
  // through to one of these would show up here.
  EXPECT_TRUE(Region::Combine(Region(RECT{0, 0, 2, 2}), Region(RECT{0, 0, 2, 2}), 0).IsEmpty());
}

}  // namespace
