#pragma once
// The server's records of the table's rule and game: the rule proposal, the
// game start, the rule description and the table password notice.

#include "game/CGameEngineHandler.h"

class CFairPlayCheck;
class CGameBetDesk;
class CGameClocks;
class CGameOpeningRules;

class CGameTableMessages : private CGameEngineHandler {
public:
  CGameTableMessages(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules, CGameClocks& clocks,
                     CGameBetDesk& bets, CFairPlayCheck& fairPlay)
      : CGameEngineHandler(host, table), m_Rules(rules), m_Clocks(clocks), m_Bets(bets), m_FairPlay(fairPlay) {}

  bool OnSubRuleRequest(const void* data, WORD size);
  bool OnSubGameStart(const void* data, WORD size);
  bool OnSubUserGameDescription(const void* data, WORD size);
  bool OnSubUserTablePassword(const void* data, WORD size);

private:
  CGameOpeningRules& m_Rules;
  CGameClocks& m_Clocks;
  CGameBetDesk& m_Bets;
  CFairPlayCheck& m_FairPlay;
};
