/*
 * Moves the displayed position through the move list without changing the list itself. Each view
 * command first lets the analysis position take the step; outside analysis it works out a target
 * from the current view step and the stone count, and ShowViewStep applies it. The special case
 * throughout is a list of four stones, where the fifth-move alternatives are shown as step 5.
 */
#include "game/CGameMoveViewer.h"

#include <algorithm>

#include "game/CGameClientView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"

using namespace GameEngine;

bool CGameMoveViewer::HasAlterations() const {
  const CDArray<tagAlterationInfo>* alterations = m_Table.m_GameLogic.GetAlterations();
  return alterations != nullptr && alterations->m_nElementCount > 0;
}

void CGameMoveViewer::ShowViewStep(BYTE step) {
  // Step 5 shows the position of four stones with the fifth-move
  // alternatives, so 4 is shown as 5 going forward; going back from 5 the
  // next earlier position is 3, else the step could never go below 5.
  if (step == 4 && HasAlterations()) step = m_Table.m_cbViewStep > 4 ? 3 : 5;
  m_Table.m_cbViewStep = step;
  Board().SetViewStep(step);
}

// The marks are cleared even when the answer is false, so callers start on a clean board either
// way. On true the caller must stop, or the game's view step would move too.
bool CGameMoveViewer::StepInAnalysis(void (CAnalysePosition::*step)()) {
  ClearBoardMarks();
  CChessBoard& board = Board();
  if (!board.IsAnalyseMode()) return false;
  (board.GetAnalysis().*step)();
  return true;
}

LRESULT CGameMoveViewer::OnAnalyse(WPARAM, LPARAM) {
  m_Table.m_bAnalyseMode = m_Table.m_bAnalyseMode ? 0 : 1;
  CChessBoard& board = Board();
  board.SetAnalyseMode(m_Table.m_bAnalyseMode != 0);
  // Leaving analysis returns the view to the latest move, wherever it stood before.
  if (!m_Table.m_bAnalyseMode) {
    m_Table.m_cbViewStep = MoveCount();
    board.SetViewStep(m_Table.m_cbViewStep);
  }
  return 0;
}

LRESULT CGameMoveViewer::OnViewFirst(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::First)) return 0;
  ShowViewStep(0);
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameMoveViewer::OnViewLast(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::Last)) return 0;
  const BYTE stones = MoveCount();
  // At the end of the list there is nowhere to go, except with four stones, where step 5 still
  // follows.
  if (m_Table.m_cbViewStep == stones && stones != 4) return 0;
  ShowViewStep(m_Table.m_cbViewStep == stones ? 5 : stones);
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

LRESULT CGameMoveViewer::OnViewPreviousFast(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::PreviousFast)) return 0;
  // The jump back is refused to a player on the move whose opening state is 4, and at the start of
  // the list.
  if ((IsMyTurn() && m_Table.m_cbOpeningState[GetMeChairID() % 2] == 4) || m_Table.m_cbViewStep == 0) return 0;
  // Stops at the empty board instead of wrapping below zero: step 8 goes to 3, step 4 to 0.
  ShowViewStep(static_cast<BYTE>(m_Table.m_cbViewStep < 6 ? 0 : m_Table.m_cbViewStep - 5));
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameMoveViewer::OnViewPrevious(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::Previous)) return 0;
  if (m_Table.m_cbViewStep == 0) return 0;
  ShowViewStep(static_cast<BYTE>(m_Table.m_cbViewStep - 1));
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameMoveViewer::OnViewNext(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::Next)) return 0;
  const BYTE stones = MoveCount();
  if (m_Table.m_cbViewStep >= stones) {
    // With four stones, Next goes on from 4 to 5 once; at 5 it stops.
    if (stones != 4 || m_Table.m_cbViewStep == 5) return 0;
    ShowViewStep(5);
  } else {
    ShowViewStep(static_cast<BYTE>(m_Table.m_cbViewStep + 1));
  }
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

LRESULT CGameMoveViewer::OnViewNextFast(WPARAM, LPARAM) {
  if (StepInAnalysis(&CAnalysePosition::NextFast)) return 0;
  const BYTE stones = MoveCount();
  if (m_Table.m_cbViewStep >= stones) return 0;
  // The sum is an int, so it cannot wrap as a byte. From step 3 with 12 stones the view goes to 8,
  // with 7 stones to 7.
  ShowViewStep(m_Table.m_cbViewStep + 5 < stones ? static_cast<BYTE>(m_Table.m_cbViewStep + 5) : stones);
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

// The move number arrives as a pointer to a byte, which must be valid during the call; null means
// step 0. With show at zero the view goes to the empty board, though in analysis mode show is not
// looked at.
LRESULT CGameMoveViewer::OnViewGoTo(WPARAM moveByte, LPARAM show) {
  ClearBoardMarks();
  const BYTE* step = reinterpret_cast<const BYTE*>(moveByte);
  const BYTE target = step != nullptr ? *step : 0;
  CChessBoard& board = Board();
  if (board.IsAnalyseMode()) {
    board.GetAnalysis().Goto(target);
    return 0;
  }
  // NOTE: a step past the move list would show stones that do not exist.
  ShowViewStep(show != 0 ? std::min(target, MoveCount()) : 0);
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}
