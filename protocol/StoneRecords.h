#pragma once
// The move records that game messages and ".cm" record files carry; their
// sizes are fixed.

#include <cstddef>

#include "platform/win32/WinTypes.h"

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
static_assert(offsetof(tagStoneInfo, kind) == 2);
static_assert(sizeof(tagAlterationInfo) == 2);
