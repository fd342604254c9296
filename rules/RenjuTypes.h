#pragma once
// Records of the rules engine. Both travel inside game messages
// and ".cm" record files, so their sizes are fixed.

#include "platform/win32/WinTypes.h"

// Board size and move-list kinds.
constexpr int RENJU_BOARD_SIZE = 15;
constexpr BYTE STONE_EMPTY = 0;
constexpr BYTE STONE_BLACK = 1;
constexpr BYTE STONE_WHITE = 2;
constexpr BYTE PASS_BLACK = 3;
constexpr BYTE PASS_WHITE = 4;
constexpr BYTE FLAG_FIRST = 'A';
constexpr BYTE FLAG_LAST = 'Z';

#pragma pack(push, 1)

// One move-list entry: a stone (kind 1 black, 2 white), a pass (3 black,
// 4 white; x and y are 0) or a letter mark (kind 'A'..'Z').
struct tagStoneInfo {
  BYTE x;
  BYTE y;
  BYTE kind;
};

// One proposed fifth move.
struct tagAlterationInfo {
  BYTE x;
  BYTE y;
};

#pragma pack(pop)

static_assert(sizeof(tagStoneInfo) == 3);
static_assert(sizeof(tagAlterationInfo) == 2);
