#pragma once
// The server's stones and board records: a stone or a pass, a letter mark,
// and the move list sent whole (after a refused stone, or refreshed).

#include "game/CGameEngineHandler.h"

class CGameClocks;
class CGameOpeningRules;

class CGameStoneMessages : private CGameEngineHandler {
public:
  CGameStoneMessages(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules, CGameClocks& clocks)
      : CGameEngineHandler(host, table), m_Rules(rules), m_Clocks(clocks) {}

  bool OnSubPlaceStone(const void* data, WORD size);
  bool OnSubSetBoardFlag(const void* data, WORD size);
  bool OnSubChessManual(const void* data, WORD size);
  bool OnSubRefreshChessManual(const void* data, WORD size);

private:
  void RebuildManual(const void* data, WORD size, bool refresh);

  CGameOpeningRules& m_Rules;
  CGameClocks& m_Clocks;
};
