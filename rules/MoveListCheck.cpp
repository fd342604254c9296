/*
 * Checks a move list entry by entry and stops at the first one that breaks a rule; an empty list
 * passes.
 */
#include "rules/MoveListCheck.h"

bool MoveListCheck::IsKnownKind(BYTE kind) {
  return (kind >= STONE_BLACK && kind <= PASS_WHITE) || (kind >= FLAG_FIRST && kind <= FLAG_LAST);
}

bool MoveListCheck::IsRecordable(const tagStoneInfo* moves, int count) {
  if (count < 0 || count > MAX_ENTRIES) return false;
  bool occupied[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE] = {};
  for (int i = 0; i < count; ++i) {
    const tagStoneInfo& move = moves[i];
    if (move.x >= RENJU_BOARD_SIZE || move.y >= RENJU_BOARD_SIZE || !IsKnownKind(move.kind)) return false;
    // Passes and letter marks may share a point, but their coordinates must still be on the board.
    if (move.kind != STONE_BLACK && move.kind != STONE_WHITE) continue;
    if (occupied[move.x][move.y]) return false;
    occupied[move.x][move.y] = true;
  }
  return true;
}
