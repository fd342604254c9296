#pragma once
// The points of a society match's boards by their results: 0 and 5 give
// the first side a point, 1 and 6 the second side, 2 half a point each, 3
// and 4 nothing.

#include "platform/win32/WinTypes.h"

inline void CountBoardScore(const BYTE* results, int boards, double& first, double& second) {
  first = second = 0;
  for (int i = 0; i < boards; ++i) {
    switch (results[i]) {
      case 0:
      case 5: first += 1; break;
      case 1:
      case 6: second += 1; break;
      case 2:
        first += 0.5;
        second += 0.5;
        break;
      default: break;
    }
  }
}
