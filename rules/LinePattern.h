#pragma once
// What one line through an empty point holds for Black once a black stone
// is on the point, as far as the forbidden-point tests ask: read from the
// five points on either side (LineBoard::Window), which is all they look at.

#include <cstdint>

struct LinePattern {
  enum Run : std::uint8_t { kFourOrLess, kFive, kLong };

  // The run through the point.
  Run run = kFourOrLess;
  // Weight towards a double four when the run is four or less: 2 for two
  // fives in this line, 1 for a four, 0 for none.
  std::uint8_t fours = 0;
  // Distance to the first point past the run towards - (and towards +) when
  // a stone there makes a straight four, 0 otherwise; the three is open
  // when one of them is not itself forbidden with this stone in place.
  std::uint8_t threeEndMinus = 0;
  std::uint8_t threeEndPlus = 0;

  static constexpr int kWindows = 59049;  // 3^10

  // The pattern of a window, worked out by the finder's own tests the first
  // time it is asked for and looked up after that.
  static LinePattern Of(int window);
};
