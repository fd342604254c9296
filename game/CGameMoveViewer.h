#pragma once
// Going through the move list on the board: first, last, back, forward,
// five at a time, to a move number, and the board's analysis mode.

#include "game/CGameEngineHandler.h"

class CAnalysePosition;
class CChessBoard;

class CGameMoveViewer : private CGameEngineHandler {
public:
  CGameMoveViewer(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {}

  LRESULT OnAnalyse(WPARAM, LPARAM);
  LRESULT OnViewFirst(WPARAM, LPARAM);
  LRESULT OnViewLast(WPARAM, LPARAM);
  LRESULT OnViewPreviousFast(WPARAM, LPARAM);
  LRESULT OnViewPrevious(WPARAM, LPARAM);
  LRESULT OnViewNext(WPARAM, LPARAM);
  LRESULT OnViewNextFast(WPARAM, LPARAM);
  LRESULT OnViewGoTo(WPARAM moveByte, LPARAM show);

private:
  // The board's marks go; in analysis mode the board takes the step itself
  // (true).
  bool StepInAnalysis(void (CAnalysePosition::*step)());
  bool HasAlterations() const;
  void ShowViewStep(BYTE step);
};
