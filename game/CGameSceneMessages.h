#pragma once
// The two scene records with which a game window learns its table on
// entry: a free table, and a game that runs or is in review.

#include "game/CGameEngineHandler.h"

class CFairPlayCheck;
class CGameBetDesk;
class CGameClocks;
class CGameOpeningRules;
struct tagGamePlayScene;

class CGameSceneMessages : private CGameEngineHandler {
public:
  CGameSceneMessages(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules, CGameClocks& clocks,
                     CGameBetDesk& bets, CFairPlayCheck& fairPlay)
      : CGameEngineHandler(host, table), m_Rules(rules), m_Clocks(clocks), m_Bets(bets), m_FairPlay(fairPlay) {}

  bool OnEventSceneFreeMessage(const void* data, WORD size);
  bool OnEventSceneMessage(const void* data, WORD size);

private:
  void ShowOpeningRecord(const tagGamePlayScene& scene);
  // The operator buttons for a master in a published game.
  void ShowMasterButtons(bool recordButtonsShown);

  CGameOpeningRules& m_Rules;
  CGameClocks& m_Clocks;
  CGameBetDesk& m_Bets;
  CFairPlayCheck& m_FairPlay;
};
