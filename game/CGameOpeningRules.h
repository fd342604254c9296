#pragma once
// The opening rules: where the first stones may stand, when a player may
// swap, the opening state of each chair, its prompt, and the test of the
// fifth-move alternatives.

#include "game/CGameEngineHandler.h"

class CGameOpeningRules : private CGameEngineHandler {
public:
  CGameOpeningRules(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {}

  BYTE GetOpeningState(WORD chair) const { return m_Table.m_cbOpeningState[chair % 2]; }
  BYTE GetMovePhase() const { return m_Table.m_cbMovePhase; }
  BYTE GetAlternativeCount() const { return m_Table.m_cbAlternativeCount; }
  BYTE GetPlacedCount() const { return m_Table.m_cbPlacedCount; }

  static BYTE FarFromBoardCenter(BYTE v) { return static_cast<BYTE>(v > 7 ? v - 7 : 7 - v); }
  bool CanPlaceStone(BYTE n, BYTE x, BYTE y) const;
  bool CanSwap(BYTE stones) const;
  void UpdateContinuousStatus(BYTE stones);
  void ContinuousStatusSystemString();
  // Both of the above for the stones on the board.
  void OpeningStatus();
  // The Swap button as the rule allows it now.
  void ApplySwapRule();
  // The line relation of two stones (0, 3 row or column, 4 an x + y line,
  // 8 an x - y line); mid gets their coordinate sums.
  static BYTE PosRelation(const tagStoneInfo& a, const tagStoneInfo& b, tagStoneInfo& mid);
  // -2 not four stones on the board, -1 already placed, 0 a mirror image of
  // a placed alternative, 1 allowed.
  int CanPlaceAlterativeMove(const CDArray<tagAlterationInfo>& placed, BYTE x, BYTE y) const;
  static int SquareDistance(float x1, float y1, float x2, float y2);
};
