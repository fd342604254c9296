/*
 * Holds one table's game state, puts it back to a free table's values, and derives from it the
 * stone count and the colour of a free placement.
 */
#include "game/CGameTableState.h"

CGameTableState::CGameTableState() : m_GameRuleInfo(GameRule::EngineDefault()) {}

void CGameTableState::Reset() {
  m_GameRuleInfo = GameRule::EngineDefault();
  m_bForbiddenRule = 1;
  m_cbOpeningMoves = 0;
  m_cbMovePhase = 0;
  m_cbGameStatus = GS_FREE;
  m_wBlackUser = NO_CHAIR;
  m_wCurrentUser = NO_CHAIR;
  for (int chair = 0; chair < 2; ++chair) m_cbOpeningState[chair] = 3;
  m_cbAlternativeCount = 0;
  m_cbPlacedCount = 0;
  m_ChosenAlternative = tagAlterationInfo{};
  m_cbCurrentFlag = 1;
  m_cbAutoFlagMode = 0;
  m_cbViewStep = 0;
  m_bManagerEdit = 0;
  m_GameLogic.InitGameLogic();
}

BYTE CGameTableState::StonesOnBoard() const {
  return static_cast<BYTE>(m_GameLogic.m_cbBlackCount + m_GameLogic.m_cbWhiteCount);
}

void CGameTableState::AutoFlagUpdate() {
  // Mode 0 alternates by the count: 0 stones give black, 1 gives white, 2 black again. Modes 1 and
  // 2 fix the colour, and any other mode keeps the current one.
  switch (m_cbAutoFlagMode) {
    case 0:
      m_cbCurrentFlag = (StonesOnBoard() % 2 == 1) ? STONE_WHITE : STONE_BLACK;
      break;
    case 1:
      m_cbCurrentFlag = STONE_BLACK;
      break;
    case 2:
      m_cbCurrentFlag = STONE_WHITE;
      break;
    default:
      break;
  }
}
