#pragma once
// Requests and answers between the players: undo, draw, cancel and resign,
// the server's requests and refusals, and the undo's result.

#include "game/CGameEngineHandler.h"

class CGameClocks;
class CGameOpeningSteps;

class CGameRequests : private CGameEngineHandler {
public:
  CGameRequests(IGameTableHost& host, CGameTableState& table, CGameClocks& clocks, CGameOpeningSteps& openingSteps)
      : CGameEngineHandler(host, table), m_Clocks(clocks), m_OpeningSteps(openingSteps) {}

  bool OnSubUndoReq(const void* data, WORD size);
  bool OnSubUndoFaile(const void* data, WORD size);
  bool OnSubUndoResult(const void* data, WORD size);
  bool OnSubDrawReq(const void* data, WORD size);
  bool OnSubDrawAnser(const void* data, WORD size);
  bool OnSubCancelReq(const void* data, WORD size);
  bool OnSubCancelAnser(const void* data, WORD size);

  LRESULT OnCancel(WPARAM, LPARAM);
  LRESULT OnDraw(WPARAM, LPARAM);
  LRESULT OnResign(WPARAM, LPARAM);
  LRESULT OnUndo(WPARAM, LPARAM);
  LRESULT OnUndoAnswer(WPARAM agree, LPARAM moveByte);
  LRESULT OnDrawAnswer(WPARAM agree, LPARAM);
  LRESULT OnCancelAnswer(WPARAM agree, LPARAM);
  // A granted step back to a move number, as the review and the lecture
  // take it.
  void SendUndoTo(BYTE moveNumber);

private:
  CGameClocks& m_Clocks;
  CGameOpeningSteps& m_OpeningSteps;
};
