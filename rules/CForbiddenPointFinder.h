#pragma once
// Black's forbidden points: overline, double four, double three, on the
// finder's own integer board. After every stone the list comes from a
// tracker that tests again only the points the stone can affect;
// ScanForbiddenPoints is the plain scan of every point with the tests below.

#include "rules/ForbiddenPointTracker.h"

struct tagForbiddenPoint {
  int x;
  int y;
};

class CForbiddenPointFinder {
public:
  static constexpr int BOARD_SIZE = 15;
  static constexpr int BLACKSTONE = 1000;
  static constexpr int WHITESTONE = -10;
  static constexpr int EMPTYSTONE = 0;

  // Results of PutStone.
  static constexpr int RESULT_NONE = 0;
  static constexpr int RESULT_BLACK_FIVE = 1;
  static constexpr int RESULT_WHITE_FIVE = 2;
  static constexpr int RESULT_FORBIDDEN = 3;

  CForbiddenPointFinder();
  virtual ~CForbiddenPointFinder() = default;

  // Count 0, board empty.
  void Clear();

  int PutStone(int x, int y, int value);
  bool IsFive(int x, int y, int value);
  bool IsOverline(int x, int y);
  bool IsFiveInDirection(int x, int y, int dir);
  bool IsFourInDirection(int x, int y, int dir);
  int IsOpenFourInDirection(int x, int y, int value, int dir);
  bool IsDoubleFour(int x, int y);
  bool IsOpenThreeInDirection(int x, int y, int dir);
  bool IsDoubleThree(int x, int y);
  void ScanForbiddenPoints();

  // Empties one point and brings the list up to date (Undo); false for a
  // point off the board.
  bool ClearPoint(int x, int y);
  // Whether (x, y) is on the forbidden list.
  bool IsForbidden(int x, int y) const;

  static bool OnBoard(int x, int y) { return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE; }

  int m_nForbiddenPoints;
  tagForbiddenPoint m_ptForbidden[BOARD_SIZE * BOARD_SIZE];
  // NOTE: a board written here directly is re-read by the tracker at the
  // next PutStone or ClearPoint.
  int m_nBoard[BOARD_SIZE][BOARD_SIZE];

private:
  // The point takes value, and the tracker follows the board.
  void SetBoardPoint(int x, int y, int value);
  // The run of value through (x, y) in dir, the point itself counted as one.
  int LineRun(int x, int y, int value, int dir) const;
  // Whether enough black stones lie near (x, y) on its lines for it to be
  // forbidden at all; the scan skips the points where they do not.
  bool MayBeForbidden(int x, int y) const;
  // Whether the open-four and open-three edge rule lets dir be tested at (x, y).
  static bool InsideEdge(int x, int y, int dir);

  ForbiddenPointTracker m_tracker;
};
