#pragma once
// Move lists shared by the record tests.

#include <ostream>
#include <vector>

#include "containers/CDArray.h"
#include "rules/RenjuTypes.h"

using MoveList = std::vector<tagStoneInfo>;

inline void Fill(CDArray<tagStoneInfo>& moves, const MoveList& entries) {
  moves.RemoveAll();
  for (const tagStoneInfo& entry : entries) moves.Add(entry);
}

inline MoveList Entries(const CDArray<tagStoneInfo>& moves) {
  return MoveList(moves.m_pData, moves.m_pData + moves.m_nElementCount);
}

inline bool operator==(const tagStoneInfo& a, const tagStoneInfo& b) {
  return a.x == b.x && a.y == b.y && a.kind == b.kind;
}

inline std::ostream& operator<<(std::ostream& out, const tagStoneInfo& move) {
  return out << "{" << int(move.x) << "," << int(move.y) << "," << int(move.kind) << "}";
}

// A short game: Black off the centre, a black pass, White in a corner.
inline MoveList ShortGame() {
  return {{3, 4, STONE_BLACK}, {7, 7, STONE_WHITE}, {0, 0, PASS_BLACK}, {14, 0, STONE_WHITE}, {0, 14, STONE_BLACK}};
}
