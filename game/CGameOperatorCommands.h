#pragma once
// The operator of a published game: the edit mode and the operations of
// the operator dialog.

#include "game/CGameEngineHandler.h"

class CGameOperatorCommands : private CGameEngineHandler {
public:
  CGameOperatorCommands(IGameTableHost& host, CGameTableState& table) : CGameEngineHandler(host, table) {}

  LRESULT OnViewManagerEditMode(WPARAM, LPARAM);
  LRESULT OnViewManagerOperation(WPARAM, LPARAM);

private:
  bool IsMaster() const;
};
