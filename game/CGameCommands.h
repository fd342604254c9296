#pragma once
// The player's game commands: Start and the rule dialog's answers, the
// rated-game application, the settings, Swap, Submit and Pass.

#include "game/CGameEngineHandler.h"

class CGameDisplayOptions;
class CGameMoveViewer;

class CGameCommands : private CGameEngineHandler {
public:
  CGameCommands(IGameTableHost& host, CGameTableState& table, CGameDisplayOptions& options, CGameMoveViewer& viewer)
      : CGameEngineHandler(host, table), m_Options(options), m_Viewer(viewer) {}

  LRESULT OnStart(WPARAM, LPARAM);
  LRESULT OnGameRuleAgree(WPARAM, LPARAM);
  LRESULT OnGameRuleRefuse(WPARAM, LPARAM);
  LRESULT OnRecord(WPARAM, LPARAM);
  LRESULT OnApplyRatedGame(WPARAM, LPARAM);
  LRESULT OnSetting(WPARAM, LPARAM);
  LRESULT OnSwap(WPARAM, LPARAM);
  LRESULT OnSubmit(WPARAM, LPARAM);
  LRESULT OnPass(WPARAM, LPARAM);

private:
  CGameDisplayOptions& m_Options;
  CGameMoveViewer& m_Viewer;
};
