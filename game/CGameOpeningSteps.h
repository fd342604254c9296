#pragma once
// The opening steps a player lays on the board: three stones, two stones,
// the fifth-move alternatives, the chosen fifth and the sixth, the white
// fourth with the alternatives count, and taking a step back.

#include "game/CGameEngineHandler.h"

class CGameOpeningRules;

class CGameOpeningSteps : private CGameEngineHandler {
public:
  CGameOpeningSteps(IGameTableHost& host, CGameTableState& table, CGameOpeningRules& rules)
      : CGameEngineHandler(host, table), m_Rules(rules) {}

  void OnClickThreeStones(BYTE x, BYTE y);
  void OnClickTwoStones(BYTE x, BYTE y);
  void OnClickAlternative(BYTE x, BYTE y);
  void OnClickChooseAlternative(BYTE x, BYTE y);
  void OnClickWhiteFourth(BYTE x, BYTE y);
  // The Undo button while the opening step of this turn is being laid.
  void UndoOpeningStep();

  // The last alternatives count a player declared, for every table.
  static int ms_nAlterationRecord;

private:
  BYTE PlaceOpeningStone(BYTE x, BYTE y, bool sound);
  int AskAlternativeCount(LPCTSTR prompt, UINT maximum, UINT preset);

  CGameOpeningRules& m_Rules;
};
