#pragma once
// Board size, stone kinds and the move records of the rules engine.

#include "platform/win32/WinTypes.h"
#include "protocol/StoneRecords.h"

// Board size and move-list kinds.
constexpr int RENJU_BOARD_SIZE = 15;
constexpr BYTE STONE_EMPTY = 0;
constexpr BYTE STONE_BLACK = 1;
constexpr BYTE STONE_WHITE = 2;
constexpr BYTE PASS_BLACK = 3;
constexpr BYTE PASS_WHITE = 4;
constexpr BYTE FLAG_FIRST = 'A';
constexpr BYTE FLAG_LAST = 'Z';
