/*
 * Judges black's forbidden moves by trial on an integer board: a test puts a stone on an empty
 * point for a moment, measures the runs through it and takes it off again. The tests build on each
 * other, from fives and overlines through fours to open threes, and the open-three and
 * double-three tests call each other for the points that would complete a three. PutStone judges a
 * move against the list made before it, then changes the board and takes the next list from the
 * tracker.
 */
#include "rules/CForbiddenPointFinder.h"

namespace {

// Direction numbers 1..4: (+1, 0), (0, +1), (+1, +1), (+1, -1).
constexpr int kDx[5] = {0, 1, 0, 1, 1};
// Entry 0 is a filler with step (0, 0). Walking a run with it would stay on the same stone
// forever, so the direction tests refuse numbers outside 1..4.
constexpr int kDy[5] = {0, 0, 1, 1, -1};

bool ValidDir(int dir) { return dir >= 1 && dir <= 4; }

// A stone put on the board for one test, taken off on every way out.
class TempStone {
public:
  TempStone(int& cell, int value) : m_cell(cell) { m_cell = value; }
  // The destructor writes EMPTYSTONE, not the former value, so a TempStone may only be set on an
  // empty point.
  ~TempStone() { m_cell = CForbiddenPointFinder::EMPTYSTONE; }
  TempStone(const TempStone&) = delete;
  TempStone& operator=(const TempStone&) = delete;

private:
  int& m_cell;
};

}  // namespace

CForbiddenPointFinder::CForbiddenPointFinder() { Clear(); }

void CForbiddenPointFinder::Clear() {
  m_nForbiddenPoints = 0;
  for (auto& point : m_ptForbidden) point = {0, 0};
  for (auto& column : m_nBoard) {
    for (int& cell : column) cell = EMPTYSTONE;
  }
  m_tracker.Clear();
}

void CForbiddenPointFinder::SetBoardPoint(int x, int y, int value) {
  // The tracker must be compared before the write, since afterwards the board differs by the new
  // stone. When it had lost step, Reset reads the whole board, new value included.
  const bool followed = m_tracker.Follows(m_nBoard);
  m_nBoard[x][y] = value;
  if (followed) {
    m_tracker.SetPoint(x, y, value);
  } else {
    m_tracker.Reset(m_nBoard);
  }
}

// The point itself is counted without being looked at, so callers set their stone first. With
// (3,7), (4,7) and (6,7) set, a stone on (5,7) gives 4 in direction 1: two behind, one ahead, and
// itself.
int CForbiddenPointFinder::LineRun(int x, int y, int value, int dir) const {
  int run = 1;
  for (int sign = -1; sign <= 1; sign += 2) {
    int i = x + sign * kDx[dir];
    int j = y + sign * kDy[dir];
    while (OnBoard(i, j) && m_nBoard[i][j] == value) {
      ++run;
      i += sign * kDx[dir];
      j += sign * kDy[dir];
    }
  }
  return run;
}

// An open shape needs room on both sides, so the point must be off the border along each axis that
// dir moves on: for direction 1, x in 1..13 and any y.
bool CForbiddenPointFinder::InsideEdge(int x, int y, int dir) {
  const bool xInside = x >= 1 && x <= BOARD_SIZE - 2;
  const bool yInside = y >= 1 && y <= BOARD_SIZE - 2;
  switch (dir) {
    case 1: return xInside;
    case 2: return yInside;
    case 3:
    case 4: return xInside && yInside;
    default: return false;
  }
}

// Only the first m_nForbiddenPoints entries are valid; older ones may remain behind them.
bool CForbiddenPointFinder::IsForbidden(int x, int y) const {
  for (int i = 0; i < m_nForbiddenPoints; ++i) {
    if (m_ptForbidden[i].x == x && m_ptForbidden[i].y == y) return true;
  }
  return false;
}

bool CForbiddenPointFinder::ClearPoint(int x, int y) {
  if (!OnBoard(x, y)) return false;
  SetBoardPoint(x, y, EMPTYSTONE);
  m_nForbiddenPoints = m_tracker.WriteList(m_ptForbidden);
  return true;
}

int CForbiddenPointFinder::PutStone(int x, int y, int value) {
  // NOTE: coordinates and values can come from server data; anything the
  // board cannot hold is refused without a change.
  if (!OnBoard(x, y)) return RESULT_NONE;
  // Both checks come before the stone is set, because IsFive accepts only an empty point and the
  // list describes the position before the move. Five is asked first, so a black five wins
  // whatever the list holds.
  int result = RESULT_NONE;
  if (value == BLACKSTONE) {
    if (IsFive(x, y, BLACKSTONE)) {
      result = RESULT_BLACK_FIVE;
    } else if (IsForbidden(x, y)) {
      result = RESULT_FORBIDDEN;
    }
  } else if (value == WHITESTONE) {
    if (IsFive(x, y, WHITESTONE)) result = RESULT_WHITE_FIVE;
  } else if (value != EMPTYSTONE) {
    return RESULT_NONE;
  }
  SetBoardPoint(x, y, value);
  // A five or a forbidden move leaves the list empty. ClearPoint fills it again from the tracker
  // when such a move is taken back.
  m_nForbiddenPoints = result == RESULT_NONE ? m_tracker.WriteList(m_ptForbidden) : 0;
  return result;
}

bool CForbiddenPointFinder::IsFive(int x, int y, int value) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  TempStone stone(m_nBoard[x][y], value);
  for (int dir = 1; dir <= 4; ++dir) {
    const int run = LineRun(x, y, value, dir);
    // Black needs exactly five, and one such line is enough even if another line is longer. White
    // also wins with six or more.
    if (run == 5) return true;
    if (value == WHITESTONE && run > 5) return true;
  }
  return false;
}

bool CForbiddenPointFinder::IsOverline(int x, int y) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  TempStone stone(m_nBoard[x][y], BLACKSTONE);
  bool overline = false;
  for (int dir = 1; dir <= 4; ++dir) {
    const int run = LineRun(x, y, BLACKSTONE, dir);
    // A five in any direction outranks an overline already found in another, so the loop can't
    // stop at the first overline.
    if (run == 5) return false;
    if (run >= 6) overline = true;
  }
  return overline;
}

bool CForbiddenPointFinder::IsFiveInDirection(int x, int y, int dir) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE || !ValidDir(dir)) return false;
  TempStone stone(m_nBoard[x][y], BLACKSTONE);
  return LineRun(x, y, BLACKSTONE, dir) == 5;
}

bool CForbiddenPointFinder::IsFourInDirection(int x, int y, int dir) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  // These tests need the point still empty, so they must run before the temporary stone is set.
  if (IsFive(x, y, BLACKSTONE) || IsOverline(x, y)) return false;
  if (!ValidDir(dir)) return false;
  TempStone stone(m_nBoard[x][y], BLACKSTONE);
  for (int sign = -1; sign <= 1; sign += 2) {
    int i = x + sign * kDx[dir];
    int j = y + sign * kDy[dir];
    while (OnBoard(i, j) && m_nBoard[i][j] == BLACKSTONE) {
      i += sign * kDx[dir];
      j += sign * kDy[dir];
    }
    // The first point past either end of the run is tried: if filling it makes exactly five, this
    // is a four. With stones at 3, 4 and 6, a stone at 7 walks back to the gap at 5, and 3..7 is
    // five.
    if (OnBoard(i, j) && m_nBoard[i][j] == EMPTYSTONE && IsFiveInDirection(i, j, dir)) return true;
  }
  return false;
}

// Gives 1 for a straight four, four in a row that either end turns into five, and 2 for two
// separate fours in one line. With black at 1, 3, 5 and 7, a stone at 4 makes the run 3..5;
// filling 2 gives 1..5 and filling 6 gives 3..7, so the result is 2.
int CForbiddenPointFinder::IsOpenFourInDirection(int x, int y, int value, int dir) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return 0;
  if (IsFive(x, y, value)) return 0;
  if (value == BLACKSTONE && IsOverline(x, y)) return 0;
  if (!InsideEdge(x, y, dir)) return 0;
  TempStone stone(m_nBoard[x][y], value);
  int run = 1;
  for (int sign = -1; sign <= 1; sign += 2) {
    int i = x + sign * kDx[dir];
    int j = y + sign * kDy[dir];
    while (OnBoard(i, j) && m_nBoard[i][j] == value) {
      ++run;
      i += sign * kDx[dir];
      j += sign * kDy[dir];
    }
    if (!OnBoard(i, j)) return 0;
    if (m_nBoard[i][j] != EMPTYSTONE || !IsFiveInDirection(i, j, dir)) return 0;
  }
  return run == 4 ? 1 : 2;
}

bool CForbiddenPointFinder::IsDoubleFour(int x, int y) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  if (IsFive(x, y, BLACKSTONE)) return false;
  int fours = 0;
  for (int dir = 1; dir <= 4; ++dir) {
    // Two fours in one line count double and suffice alone. A straight four (result 1) falls
    // through to the next test and counts once.
    if (IsOpenFourInDirection(x, y, BLACKSTONE, dir) == 2) {
      fours += 2;
    } else if (IsFourInDirection(x, y, dir)) {
      fours += 1;
    }
  }
  return fours >= 2;
}

bool CForbiddenPointFinder::IsOpenThreeInDirection(int x, int y, int dir) {
  // NOTE: callers pass an empty point; an occupied one would be emptied by
  // the temporary stone, so it is refused.
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  if (IsFive(x, y, BLACKSTONE) || IsOverline(x, y)) return false;
  if (!InsideEdge(x, y, dir)) return false;
  TempStone stone(m_nBoard[x][y], BLACKSTONE);
  // A three is open when one of its completing points makes a straight four
  // and is itself not forbidden.
  auto completes = [this, dir](int i, int j) {
    // Nested calls see this stone still on the board. Each deeper level sets one more stone on an
    // empty point, so the recursion between open three and double three comes to an end.
    return m_nBoard[i][j] == EMPTYSTONE && IsOpenFourInDirection(i, j, BLACKSTONE, dir) == 1 &&
           !IsDoubleFour(i, j) && !IsDoubleThree(i, j);
  };
  int i = x - kDx[dir];
  int j = y - kDy[dir];
  while (OnBoard(i, j) && m_nBoard[i][j] == BLACKSTONE) {
    i -= kDx[dir];
    j -= kDy[dir];
  }
  // One good side is enough. With black at 5 and 6, a stone at 8 tries the gap at 7, which makes
  // the run 5..8.
  if (OnBoard(i, j) && completes(i, j)) return true;
  i = x + kDx[dir];
  j = y + kDy[dir];
  while (OnBoard(i, j) && m_nBoard[i][j] == BLACKSTONE) {
    i += kDx[dir];
    j += kDy[dir];
  }
  if (!OnBoard(i, j)) return false;
  return completes(i, j);
}

bool CForbiddenPointFinder::IsDoubleThree(int x, int y) {
  if (!OnBoard(x, y) || m_nBoard[x][y] != EMPTYSTONE) return false;
  if (IsFive(x, y, BLACKSTONE)) return false;
  int threes = 0;
  for (int dir = 1; dir <= 4; ++dir) {
    if (IsOpenThreeInDirection(x, y, dir)) ++threes;
  }
  return threes >= 2;
}

bool CForbiddenPointFinder::MayBeForbidden(int x, int y) const {
  // Every forbidden shape needs at least four other black stones on the
  // point's four lines within five points of it (two for each three, three
  // for each four in two lines, four for two fives in one line, five for an
  // overline). With fewer than three none of the tests can hold, so the scan
  // skips the point; its list is the same as when every point is tried.
  int near = 0;
  for (int dir = 1; dir <= 4; ++dir) {
    for (int sign = -1; sign <= 1; sign += 2) {
      for (int step = 1; step <= 5; ++step) {
        const int i = x + sign * step * kDx[dir];
        const int j = y + sign * step * kDy[dir];
        if (!OnBoard(i, j)) break;
        // White stones don't end the walk, so the count can be higher than what a shape could
        // really use. That costs a few needless tests but drops no point.
        if (m_nBoard[i][j] == BLACKSTONE && ++near >= 3) return true;
      }
    }
  }
  return false;
}

// Rebuilds the list by x, then y, without the tracker. A point that makes five is not listed,
// because each of the three tests returns false for it.
void CForbiddenPointFinder::ScanForbiddenPoints() {
  m_nForbiddenPoints = 0;
  for (int x = 0; x < BOARD_SIZE; ++x) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
      if (m_nBoard[x][y] != EMPTYSTONE || !MayBeForbidden(x, y)) continue;
      if (IsOverline(x, y) || IsDoubleFour(x, y) || IsDoubleThree(x, y)) {
        m_ptForbidden[m_nForbiddenPoints] = {x, y};
        ++m_nForbiddenPoints;
      }
    }
  }
}
