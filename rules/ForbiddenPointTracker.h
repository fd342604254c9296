#pragma once
// Black's forbidden points kept up to date one point at a time. Each empty
// point remembers which points' lines its test looked at (its own and
// those of the completing points its threes depend on); when a point
// changes, only the points whose test looked at a line through it are
// tested again. The tests read their lines from pattern tables.

#include "rules/LineBoard.h"
#include "rules/LinePattern.h"
#include "rules/PointSet.h"

struct tagForbiddenPoint;

class ForbiddenPointTracker {
public:
  static constexpr int kSize = 15;

  ForbiddenPointTracker() { Clear(); }

  // Empty board, nothing forbidden.
  void Clear();
  // Whether board (the finder's values) is the board followed here.
  bool Follows(const int (&board)[kSize][kSize]) const;
  // Starts again from board, testing every point.
  void Reset(const int (&board)[kSize][kSize]);
  // (x, y) takes value (the finder's values); the points it can affect are tested again.
  void SetPoint(int x, int y, int value);
  // Writes the forbidden points in x-major order and returns their count.
  int WriteList(tagForbiddenPoint* list) const;

private:
  // The four lines through an empty point with a black stone on it.
  struct PointLines {
    LinePattern lines[4];
    bool five = false;      // exactly five in some line
    bool overline = false;  // six or more in some line, exactly five in none
    int fours = 0;          // double-four weight, meaningful when neither
  };

  void Retest(int point);
  PointLines Look(int point, PointSet& looked) const;
  bool IsForbidden(int point, PointSet& looked);
  // For a point whose runs are all four or less.
  bool IsDoubleThree(int point, const PointLines& lines, PointSet& looked);
  bool IsOpenThree(int point, const LinePattern& line, int dir, PointSet& looked);
  // A point that completes a straight four: whether it is allowed there.
  bool IsAllowedEnd(int point, PointSet& looked);

  int m_board[kSize][kSize];
  LineBoard m_lines;
  PointSet m_forbidden;
  // For each empty point, the points whose lines its last test looked at;
  // empty for a stone.
  PointSet m_looked[PointSet::kPoints];
};
