#pragma once
// One point of a board position and the tests on points the board window
// and its analysis position share.

#include <algorithm>
#include <iterator>

#include "rules/RenjuTypes.h"

// Kind 0 empty, 1 black, 2 white, 'A'..'Z' a letter; the move number of a
// stone.
struct tagBoardInfo {
  BYTE cbKind;
  BYTE cbNumber;
};

constexpr BYTE BOARD_NO_POINT = 255;
constexpr int BOARD_POINTS = RENJU_BOARD_SIZE * RENJU_BOARD_SIZE;

using BoardPosition = tagBoardInfo[BOARD_POINTS];

inline bool OnBoard(BYTE x, BYTE y) { return x < RENJU_BOARD_SIZE && y < RENJU_BOARD_SIZE; }
inline int BoardIndex(int x, int y) { return x * RENJU_BOARD_SIZE + y; }
inline bool IsBoardLetter(BYTE kind) { return kind >= 'A' && kind <= 'Z'; }
inline bool IsBoardStone(BYTE kind) { return kind >= 1 && kind < 65; }

inline void EmptyPosition(BoardPosition& position) {
  std::fill(std::begin(position), std::end(position), tagBoardInfo{});
}
