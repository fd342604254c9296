#pragma once
// The board's clicks (left, right, right double) in every game status and
// opening state, and the colour modes of free placing.

#include "game/CGameEngineHandler.h"

class CGameMoveViewer;
class CGameOpeningRules;
class CGameOpeningSteps;
class CGameRequests;

class CGameBoardInput : private CGameEngineHandler {
public:
  CGameBoardInput(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules,
                  CGameOpeningSteps& openingSteps, CGameMoveViewer& viewer, CGameRequests& requests)
      : CGameEngineHandler(host, table),
        m_Rules(rules),
        m_OpeningSteps(openingSteps),
        m_Viewer(viewer),
        m_Requests(requests) {}

  LRESULT OnLHitChessBoard(WPARAM x, LPARAM y);
  LRESULT OnRHitChessBoard(WPARAM, LPARAM);
  LRESULT OnRDoubleHitChessBoard(WPARAM, LPARAM);
  LRESULT OnBlackMode(WPARAM, LPARAM);
  LRESULT OnWhiteMode(WPARAM, LPARAM);
  LRESULT OnBlackWhiteMode(WPARAM, LPARAM);
  LRESULT OnFlagMode(WPARAM, LPARAM);
  LRESULT OnClearAll(WPARAM, LPARAM);

private:
  // Free placing only: the colour (or letters) and its auto-flag mode.
  void SetPlacementMode(BYTE flag, BYTE autoMode);
  void FreeColour();
  void OnClickOrdinary(BYTE x, BYTE y);

  CGameOpeningRules& m_Rules;
  CGameOpeningSteps& m_OpeningSteps;
  CGameMoveViewer& m_Viewer;
  CGameRequests& m_Requests;
};
