#pragma once
// The server's echoes of the opening steps: two stones, three stones and
// the count, the fifth-move alternatives, the chosen fifth and the sixth,
// the white fourth and the count, and the swap of colours.

#include "game/CGameEngineHandler.h"

class CGameClocks;
class CGameOpeningRules;

class CGameOpeningMessages : private CGameEngineHandler {
public:
  CGameOpeningMessages(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules, CGameClocks& clocks)
      : CGameEngineHandler(host, table), m_Rules(rules), m_Clocks(clocks) {}

  bool OnSubContinue2Stones(const void* data, WORD size);
  bool OnSubContinue3Stones(const void* data, WORD size);
  bool OnSubAlternativeStones(const void* data, WORD size);
  bool OnSubChooseAlternation(const void* data, WORD size);
  bool OnSubPlaceStoneAndAlternationCount(const void* data, WORD size);
  bool OnSubSwap(const void* data, WORD size);

private:
  CGameOpeningRules& m_Rules;
  CGameClocks& m_Clocks;
};
