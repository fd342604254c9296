/*
 * Turns board clicks into view steps, opening steps, or stones, letters and undo requests sent to
 * the server. The three click handlers take the table's lock, branch on the game status, and let a
 * click on an older position move the view before it can place anything. Stones are not put on the
 * board here; they are only sent, and the local turn is given up meanwhile. The placement modes
 * set the flag and auto mode that FreeColour and the next click read.
 */
#include "game/CGameBoardInput.h"

#include "game/CGameClientView.h"
#include "game/CGameMoveViewer.h"
#include "game/CGameOpeningRules.h"
#include "game/CGameOpeningSteps.h"
#include "game/CGameRequests.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/win32/WinResource.h"

using namespace GameEngine;

// Auto mode 0 alternates by the number of moves: 0 gives black, 1 white, 2 black again. The other
// modes keep the flag that was chosen.
void CGameBoardInput::FreeColour() {
  if (m_Table.m_cbAutoFlagMode == 0) m_Table.m_cbCurrentFlag = MoveCount() % 2 == 1 ? STONE_WHITE : STONE_BLACK;
}

void CGameBoardInput::OnClickOrdinary(BYTE x, BYTE y) {
  const BYTE stones = MoveCount();
  if (!OnBoard(x, y) || !m_Rules.CanPlaceStone(stones, x, y)) return;
  FreeColour();
  if (IsLetter(m_Table.m_cbCurrentFlag)) {
    CDlgStringEdit dialog;
    dialog.InitInfo(u"请输入A-Z，取消可清除字符", 2, false);
    const INT_PTR result = dialog.DoModal();
    UseStonewickResources();
    if (result != 0) {
      // A nonzero result is the dialog's cancel, which its prompt offers as the way to clear a
      // letter; flag 0 asks for that.
      const CMD_C_SetFlag clear{x, y, 0};
      SendSocketData(SUB_C_SET_FLAG, &clear, sizeof(clear));
      return;
    }
    CString text = dialog.GetString();
    // Upper case comes before the range test, so "b" is accepted and sent as 66. An empty, longer
    // or non-letter text is dropped without a message.
    text.MakeUpper();
    if (text.GetLength() != 1 || text[0] < u'A' || text[0] > u'Z') return;
    const CMD_C_SetFlag flag{x, y, static_cast<BYTE>(text[0])};
    SendSocketData(SUB_C_SET_FLAG, &flag, sizeof(flag));
    return;
  }
  if (m_Table.m_cbCurrentFlag != STONE_BLACK && m_Table.m_cbCurrentFlag != STONE_WHITE) return;
  // NOTE: a stone on an occupied point would never be echoed and would
  // leave the player without the move.
  const BYTE there = m_Table.m_GameLogic.m_cbChessBoard[x][y];
  if (there == STONE_BLACK || there == STONE_WHITE) return;
  // The turn is dropped before the stone goes out, so a quick second click is not taken as another
  // move while the echo is on its way.
  m_Table.m_wCurrentUser = NO_CHAIR;
  Board().SetSelectMode(0);
  SendStone(x, y, m_Table.m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
  View().GetButtons().Enable(IDC_SWAP, false);
}

LRESULT CGameBoardInput::OnLHitChessBoard(WPARAM wx, LPARAM ly) {
  CDataLocker locker(m_Table.m_CriticalSection);
  // Values that do not fit a byte become BOARD_NO_POINT. A bare cast would turn 256 into 0, which
  // is a real row or column.
  const BYTE x = wx < 256 ? static_cast<BYTE>(wx) : BOARD_NO_POINT;
  const BYTE y = ly >= 0 && ly < 256 ? static_cast<BYTE>(ly) : BOARD_NO_POINT;
  const BYTE stones = MoveCount();
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (m_Table.m_cbGameStatus == GS_REVIEW || m_Table.m_cbGameStatus == 3) {
    if (IsLookonMode() || m_Table.m_cbGameStatus == 3) {
      m_Viewer.OnViewNext(0, 0);
    } else if (m_Table.m_cbViewStep < stones) {
      m_Viewer.OnViewLast(0, 0);
    } else if (OnBoard(x, y)) {
      FreeColour();
      SendStone(x, y, m_Table.m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
    }
    return 0;
  }
  if (m_Table.m_cbGameStatus != GS_PLAYING) return 0;
  // This comes before any placing, so no stone is set from an outdated position. The player to
  // move jumps to the end, others go one step forward.
  if (m_Table.m_cbViewStep < stones) {
    if (IsMyTurn() && IsPlayer()) {
      m_Viewer.OnViewLast(0, 0);
    } else {
      m_Viewer.OnViewNext(0, 0);
    }
    return 0;
  }
  // Both coordinates must be off the board to step the view; with only one off, the OnBoard tests
  // below drop the click.
  if (x >= RENJU_BOARD_SIZE && y >= RENJU_BOARD_SIZE) {
    m_Viewer.OnViewNext(0, 0);
    return 0;
  }
  // A manager's edit needs neither a seat nor the turn, and passes by the opening states.
  if (m_Table.m_bManagerEdit && IsPublishedMode(mode)) {
    if (!OnBoard(x, y)) return 0;
    FreeColour();
    m_Table.m_wCurrentUser = NO_CHAIR;
    Board().SetSelectMode(0);
    SendStone(x, y, m_Table.m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
    return 0;
  }
  if (!IsPlayer() || !IsMyTurn() || !OnBoard(x, y)) return 0;
  // The own chair's opening state picks the handler; values without a case, such as 0 and 3, place
  // an ordinary stone.
  switch (m_Table.m_cbOpeningState[GetMeChairID() % 2]) {
    case 1:
      m_OpeningSteps.OnClickThreeStones(x, y);
      break;
    case 2:
      m_OpeningSteps.OnClickTwoStones(x, y);
      break;
    case 4:
      m_OpeningSteps.OnClickAlternative(x, y);
      break;
    case 5:
      m_OpeningSteps.OnClickChooseAlternative(x, y);
      break;
    case 6:
      m_OpeningSteps.OnClickWhiteFourth(x, y);
      break;
    default:
      OnClickOrdinary(x, y);
      break;
  }
  return 0;
}

LRESULT CGameBoardInput::OnRHitChessBoard(WPARAM, LPARAM) {
  CDataLocker locker(m_Table.m_CriticalSection);
  const BYTE stones = MoveCount();
  // The move to go back to: 5 stones give 4, and 1 or 0 give 0 rather than wrapping below zero.
  const BYTE back = static_cast<BYTE>(stones > 1 ? stones - 1 : 0);
  const bool lecture = m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE;
  if (m_Table.m_cbGameStatus == GS_PLAYING && !m_Table.m_bManagerEdit) {
    if (!lecture || IsLookonMode()) {
      m_Viewer.OnViewPrevious(0, 0);
    } else if (IsMyTurn()) {
      SendSocketData(SUB_C_UNDO_REQ, &back, sizeof(back));
      // The button is disabled along with the request, so the same undo is not asked for again
      // from there.
      View().GetButtons().Enable(IDC_UNDO, false);
    }
    return 0;
  }
  if ((m_Table.m_cbGameStatus == GS_PLAYING && m_Table.m_bManagerEdit) || (m_Table.m_cbGameStatus == GS_REVIEW && IsPlayer())) {
    m_Requests.SendUndoTo(back);
    return 0;
  }
  if (m_Table.m_cbGameStatus == GS_REVIEW || m_Table.m_cbGameStatus == 3) m_Viewer.OnViewPrevious(0, 0);
  return 0;
}

LRESULT CGameBoardInput::OnRDoubleHitChessBoard(WPARAM, LPARAM) {
  CDataLocker locker(m_Table.m_CriticalSection);
  const BYTE stones = MoveCount();
  // With no stones, stones - 1u below would wrap to a huge limit. With 5 stones the question
  // allows 0 to 4.
  if (stones == 0) return 0;
  const bool lecture = m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE;
  if (m_Table.m_cbGameStatus == 3 || (m_Table.m_cbGameStatus == GS_REVIEW && IsLookonMode())) {
    m_Viewer.OnViewPrevious(0, 0);
    return 0;
  }
  const bool stepBack = (m_Table.m_cbGameStatus == GS_REVIEW && IsPlayer()) ||
                        (m_Table.m_cbGameStatus == GS_PLAYING && (m_Table.m_bManagerEdit || (lecture && IsPlayer() && IsMyTurn())));
  if (stepBack) {
    const BYTE status = m_Table.m_cbGameStatus;
    const int result = AskNumber(u"您希望退回到第几步?", 0, stones - 1u, stones - 1u, false);
    // The game can move on while the question is open, so the status and the move count are read
    // afresh; a negative result sends nothing.
    if (result >= 0 && m_Table.m_cbGameStatus == status && result < MoveCount()) m_Requests.SendUndoTo(static_cast<BYTE>(result));
    return 0;
  }
  if (m_Table.m_cbGameStatus == GS_PLAYING && (!lecture || IsLookonMode())) m_Viewer.OnViewPrevious(0, 0);
  return 0;
}

void CGameBoardInput::SetPlacementMode(BYTE flag, BYTE autoMode) {
  if (!IsNoClockMode(m_Table.m_GameRuleInfo.cbGameMode)) return;
  m_Table.m_cbCurrentFlag = flag;
  m_Table.m_cbAutoFlagMode = autoMode;
}

LRESULT CGameBoardInput::OnBlackMode(WPARAM, LPARAM) {
  SetPlacementMode(STONE_BLACK, 1);
  return 0;
}

LRESULT CGameBoardInput::OnWhiteMode(WPARAM, LPARAM) {
  SetPlacementMode(STONE_WHITE, 2);
  return 0;
}

LRESULT CGameBoardInput::OnBlackWhiteMode(WPARAM, LPARAM) {
  // Black is only a starting value here, since mode 0 lets FreeColour choose at each click.
  SetPlacementMode(STONE_BLACK, 0);
  return 0;
}

LRESULT CGameBoardInput::OnFlagMode(WPARAM, LPARAM) {
  SetPlacementMode(FLAG_FIRST, 3);
  return 0;
}

LRESULT CGameBoardInput::OnClearAll(WPARAM, LPARAM) {
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (!IsNoClockMode(mode) || (mode == GAME_MODE_LECTURE && !IsMyTurn())) return 0;
  // Clearing is sent as an undo to step 0. The move list is not touched here, and the sound does
  // not wait for the server.
  const CMD_C_UndoAnswer step{0, 1};
  SendSocketData(SUB_C_UNDO_ANSWER, &step, sizeof(step));
  CSoundPlayer::Play(SOUND_CLEAR_ALL);
  return 0;
}
