/*
 * Keeps Black's forbidden points current by retesting only the points a change can reach. Each
 * test gathers in looked the points whose lines it read, and SetPoint compares that set with the
 * points whose windows contain the changed one. m_board keeps the finder's values for Follows,
 * while m_lines holds the same position as bit masks for the tests. The tests recurse from a point
 * to the ends of its threes, putting trial stones in m_lines and taking them back.
 */
#include "rules/ForbiddenPointTracker.h"

#include <array>
#include <cstring>

#include "rules/CForbiddenPointFinder.h"

namespace {

constexpr int kSize = ForbiddenPointTracker::kSize;

// For each point, the points within five steps of it on its four lines,
// itself included: the points whose line windows it lies in.
constexpr auto kReach = [] {
  constexpr int dx[4] = {1, 0, 1, 1};
  constexpr int dy[4] = {0, 1, 1, -1};
  std::array<PointSet, PointSet::kPoints> reach{};
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      PointSet& near = reach[x * kSize + y];
      for (int dir = 0; dir < 4; ++dir) {
        // A window reads five points each way, so a change farther off cannot alter it: (7, 7) is
        // in the set of (7, 12) but not in that of (7, 13).
        for (int step = -5; step <= 5; ++step) {
          const int i = x + step * dx[dir];
          const int j = y + step * dy[dir];
          if (i >= 0 && i < kSize && j >= 0 && j < kSize) near.Add(i * kSize + j);
        }
      }
    }
  }
  return reach;
}();

LineBoard::Cell CellOf(int value) {
  if (value == CForbiddenPointFinder::EMPTYSTONE) return LineBoard::kEmpty;
  return value == CForbiddenPointFinder::BLACKSTONE ? LineBoard::kBlack : LineBoard::kWhite;
}

}  // namespace

void ForbiddenPointTracker::Clear() {
  std::memset(m_board, 0, sizeof(m_board));
  m_lines.Clear();
  m_forbidden = {};
  // NOTE: on an empty board a point's test looks at its own lines only.
  // Clear must not test: working out a line pattern builds a finder.
  for (int point = 0; point < PointSet::kPoints; ++point) {
    m_looked[point] = {};
    m_looked[point].Add(point);
  }
}

bool ForbiddenPointTracker::Follows(const int (&board)[kSize][kSize]) const {
  return std::memcmp(board, m_board, sizeof(m_board)) == 0;
}

void ForbiddenPointTracker::Reset(const int (&board)[kSize][kSize]) {
  std::memcpy(m_board, board, sizeof(m_board));
  m_lines.Clear();
  // All points are laid down before the first test, since a test reads the cells around its point.
  for (int point = 0; point < PointSet::kPoints; ++point) m_lines.Set(point, CellOf(board[point / kSize][point % kSize]));
  for (int point = 0; point < PointSet::kPoints; ++point) Retest(point);
}

void ForbiddenPointTracker::SetPoint(int x, int y, int value) {
  const int changed = x * kSize + y;
  m_board[x][y] = value;
  m_lines.Set(changed, CellOf(value));
  const PointSet& reach = kReach[changed];
  for (int point = 0; point < PointSet::kPoints; ++point) {
    // The changed point is named apart because a stone's looked set is empty: without this, a
    // point whose stone is removed would not be retested.
    if (point == changed || m_looked[point].Intersects(reach)) Retest(point);
  }
}

int ForbiddenPointTracker::WriteList(tagForbiddenPoint* list) const {
  int count = 0;
  m_forbidden.ForEach([&](int point) { list[count++] = {point / kSize, point % kSize}; });
  return count;
}

void ForbiddenPointTracker::Retest(int point) {
  PointSet looked;
  if (m_lines.IsEmpty(point) && IsForbidden(point, looked)) {
    m_forbidden.Add(point);
  } else {
    m_forbidden.Remove(point);
  }
  m_looked[point] = looked;
}

ForbiddenPointTracker::PointLines ForbiddenPointTracker::Look(int point, PointSet& looked) const {
  looked.Add(point);
  PointLines lines;
  bool longRun = false;
  for (int dir = 0; dir < 4; ++dir) {
    const LinePattern line = LinePattern::Of(m_lines.Window(point, dir));
    lines.lines[dir] = line;
    lines.five |= line.run == LinePattern::kFive;
    longRun |= line.run == LinePattern::kLong;
    lines.fours += line.fours;
  }
  lines.overline = longRun && !lines.five;
  return lines;
}

bool ForbiddenPointTracker::IsForbidden(int point, PointSet& looked) {
  // The early returns below may leave looked smaller, which is enough: the verdict then rests only
  // on the lines read so far.
  const PointLines lines = Look(point, looked);
  if (lines.overline) return true;
  if (lines.five) return false;
  return lines.fours >= 2 || IsDoubleThree(point, lines, looked);
}

bool ForbiddenPointTracker::IsDoubleThree(int point, const PointLines& lines, PointSet& looked) {
  int threes = 0;
  for (int dir = 0; dir < 4; ++dir) {
    if (IsOpenThree(point, lines.lines[dir], dir, looked) && ++threes == 2) return true;
  }
  return false;
}

bool ForbiddenPointTracker::IsOpenThree(int point, const LinePattern& line, int dir, PointSet& looked) {
  if (line.threeEndMinus == 0 && line.threeEndPlus == 0) return false;
  const int step = LineBoard::Step(dir);
  // The point must be empty on entry, because the trial stone is undone by writing kEmpty. For
  // point 112, which is (7, 7), direction 0 has step 15, so a threeEndPlus of 2 asks about 142,
  // which is (9, 7).
  m_lines.Set(point, LineBoard::kBlack);
  const bool open = (line.threeEndMinus != 0 && IsAllowedEnd(point - line.threeEndMinus * step, looked)) ||
                    (line.threeEndPlus != 0 && IsAllowedEnd(point + line.threeEndPlus * step, looked));
  m_lines.Set(point, LineBoard::kEmpty);
  return open;
}

bool ForbiddenPointTracker::IsAllowedEnd(int point, PointSet& looked) {
  const PointLines lines = Look(point, looked);
  // A five rules the end out here, though IsForbidden permits it: such a stone completes five
  // rather than a straight four. The recursion ends because each level has one more black stone in
  // m_lines.
  if (lines.five || lines.overline) return false;
  return lines.fours < 2 && !IsDoubleThree(point, lines, looked);
}
