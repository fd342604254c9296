#pragma once
// The state of one table's game that every part of the engine reads: the
// rule, the status, the chairs, the move list and the opening's progress.

#include "containers/CDArray.h"
#include "game/GameEngineIds.h"
#include "platform/mfc/CCriticalSection.h"
#include "protocol/GameMessages.h"
#include "protocol/GameRuleInfo.h"
#include "rules/CGameLogic.h"

class CGameTableState {
public:
  CGameTableState();

  // Back to a free table; the score, the lecture's idle count and the
  // analysis mode stay.
  void Reset();
  // The black plus the white stones on the board.
  BYTE StonesOnBoard() const;
  // The colour of a free placement from the auto-flag mode.
  void AutoFlagUpdate();

  tagGameRuleInfo m_GameRuleInfo;
  BYTE m_bForbiddenRule = 1;
  BYTE m_cbOpeningMoves = 0;
  BYTE m_cbGameStatus = GS_FREE;
  BYTE m_bAnalyseMode = 0;
  WORD m_wBlackUser = NO_CHAIR;
  WORD m_wCurrentUser = NO_CHAIR;
  BYTE m_cbCurrentFlag = 1;
  BYTE m_cbAutoFlagMode = 0;
  BYTE m_cbViewStep = 0;
  WORD m_wGameScore[2] = {0, 0};
  int m_nLectureIdle = 0;
  BYTE m_bManagerEdit = 0;

  // The opening's progress, per chair where there are two.
  BYTE m_cbMovePhase = 0;
  BYTE m_cbOpeningState[2] = {3, 3};
  BYTE m_cbAlternativeCount = 0;
  BYTE m_cbPlacedCount = 0;
  CDArray<tagAlterationInfo> m_AlterationArray;
  tagAlterationInfo m_ChosenAlternative{};

  CGameLogic m_GameLogic;
  // Held over the work on the move list by the board's clicks, the undo
  // command and the move-list refresh; re-entrant, since a holder may run
  // a modal box whose nested loop delivers more messages.
  CCriticalSection m_CriticalSection;
};
