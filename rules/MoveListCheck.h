#pragma once
// Whether a move list read from or written to a record file can be a game:
// every entry a known kind on the board, never two stones on one point, and
// no more entries than one upload of a record carries.

#include "containers/CDArray.h"
#include "rules/RenjuTypes.h"

class MoveListCheck {
public:
  // The record upload gathers its moves in 16372 bytes.
  static constexpr int MAX_UPLOAD_BYTES = 16372;
  static constexpr int MAX_ENTRIES = MAX_UPLOAD_BYTES / static_cast<int>(sizeof(tagStoneInfo));

  static bool IsKnownKind(BYTE kind);
  static bool IsRecordable(const tagStoneInfo* moves, int count);
  static bool IsRecordable(const CDArray<tagStoneInfo>& moves) {
    return IsRecordable(moves.m_pData, moves.m_nElementCount);
  }
};
