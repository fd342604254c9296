#pragma once
// The Renju rules engine: the position of one game, its move
// list (stones, passes, letter marks), the fifth-move alternatives and
// Black's forbidden points.

#include "containers/CDArray.h"
#include "platform/win32/WinTypes.h"
#include "rules/CForbiddenPointFinder.h"
#include "rules/RenjuTypes.h"

class CGameLogic {
public:
  CGameLogic();
  virtual ~CGameLogic() = default;
  CGameLogic(const CGameLogic&) = delete;
  CGameLogic& operator=(const CGameLogic&) = delete;

  void InitGameLogic();
  // The new stone's move number; 0 when refused (off the board, a colour
  // other than 1 or 2, an occupied point, or 255 moves already).
  BYTE PlaceStone(BYTE x, BYTE y, BYTE colour);
  // Black + white moves after the pass; 0 when refused (255 moves already).
  BYTE Pass(bool black);
  // letter 'A'..'Z' marks the point, 0 clears it; black + white moves, or 0
  // when refused (off the board, a stone there, any other letter value).
  BYTE SetFlag(BYTE x, BYTE y, BYTE letter);
  bool Undo(WORD steps);
  bool IsFive(tagStoneInfo& first, tagStoneInfo& last);
  const tagStoneInfo* GetLastChessManual() const;
  BYTE GetStepCount(BYTE colour) const;
  BYTE GetTotalStepCount() const;
  void SetAlterations(const CDArray<tagAlterationInfo>& src);
  const CDArray<tagAlterationInfo>* GetAlterations() const;
  int WinEstimate(BYTE rule);

  // Read directly by the game window, the board and the record writers.
  BYTE m_cbBlackCount;
  BYTE m_cbWhiteCount;
  BYTE m_cbMoveNumber[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE];
  BYTE m_cbChessBoard[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE];
  CDArray<tagStoneInfo> m_ChessManualArray;
  CDArray<tagAlterationInfo> m_AlterationArray;
  CForbiddenPointFinder m_ForbiddenPointFinder;
  int m_nLastResult;

private:
  void ClearPosition();
};
