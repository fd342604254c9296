#pragma once
// The board as bit masks, one pair per line in each of the finder's four
// directions, so that the ten points around a point on one of its lines
// are read with a few shifts.

#include <cstdint>

class LineBoard {
public:
  enum Cell : std::uint8_t { kEmpty, kBlack, kWhite };

  LineBoard() { Clear(); }

  // Every point empty.
  void Clear();
  // point is x * 15 + y.
  void Set(int point, Cell cell);
  bool IsEmpty(int point) const;

  // The five points on either side of point along dir (0..3 for the
  // finder's directions 1..4) as a base-3 number: digit i (weight 3^i) is
  // the point at offset i - 5 for i < 5 and i - 4 above, 0 empty, 1 black,
  // 2 closed (white or off the board).
  int Window(int point, int dir) const;

  // The change of point index for one step along dir.
  static constexpr int Step(int dir) { return kSteps[dir]; }

private:
  static constexpr int kLines = 29;
  static constexpr int kSteps[4] = {15, 1, 16, 14};

  // Bit pos + 5 of a line is its point at position pos; the five bits on
  // either side of the board are closed.
  std::uint32_t m_black[4][kLines];
  std::uint32_t m_closed[4][kLines];
};
