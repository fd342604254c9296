/*
 * Carries the undo, draw, cancel and resign exchange between the players. The user's commands ask
 * first, then send a request and, except for resigning, disable its button; a refusal can enable
 * it again. An opponent's request opens a window in the view, whose answer comes back through the
 * answer handlers and is sent on. Moves are taken back only when OnSubUndoResult arrives, which
 * shortens the move list, redraws the board from it and passes the turn.
 */
#include "game/CGameRequests.h"

#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningSteps.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/rosterly/IClientUserItem.h"

using namespace GameEngine;

bool CGameRequests::OnSubUndoReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_UndoReq>(data);
  // In a lecture the step back is granted at once: the reply is the asked move number followed by
  // 1 for agreed, with no window shown.
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    const BYTE answer[2] = {request.cbUndoStep, 1};
    SendSocketData(SUB_C_UNDO_ANSWER, answer, sizeof(answer));
    return true;
  }
  if (IsPlayer()) View().GetRequests().ShowUndo(request.cbUndoStep);
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s请求悔棋到第%d手.", asker->GetNickName(), request.cbUndoStep));
  }
  return true;
}

bool CGameRequests::OnSubUndoFaile(const void* data, WORD) {
  const auto failed = ReadRecord<CMD_S_UndoFailed>(data);
  // At the request limit the button stays as OnUndo left it. After a refusal it is enabled again,
  // provided the player still has a stone of their colour to take back.
  if (failed.cbReason == 1) SystemText(u"你的 [ 悔棋 ] 请求次数已达上限");
  if (failed.cbReason == 2) {
    SystemText(u"对手不同意你 [ 悔棋 ]");
    const bool black = GetMeChairID() == m_Table.m_wBlackUser;
    const BYTE mine = black ? m_Table.m_GameLogic.m_cbBlackCount : m_Table.m_GameLogic.m_cbWhiteCount;
    View().GetButtons().Enable(IDC_UNDO, mine > 0);
  }
  return true;
}

bool CGameRequests::OnSubUndoResult(const void* data, WORD) {
  const auto result = ReadRecord<CMD_S_UndoResult>(data);
  if (m_Table.m_cbGameStatus != GS_PLAYING && m_Table.m_cbGameStatus != GS_REVIEW) return true;
  CGameClientView& view = View();
  CChessBoard& board = view.m_ChessBoard;
  const bool playing = m_Table.m_cbGameStatus == GS_PLAYING;
  // A running game takes both clocks from the message. A review leaves the clocks alone and
  // instead drops the alterations and marks of the position being left.
  if (playing) {
    const DWORD clocks[2] = {result.dwUserClock[0], result.dwUserClock[1]};
    m_Clocks.SetUserClocks(clocks);
  } else {
    board.ShowAlterations(false);
    ClearBoardMarks();
  }
  // The logic drops the moves first; the board is then set from its arrays, and MoveCount gives
  // the shortened count to Follow and to the texts below.
  m_Table.m_GameLogic.Undo(result.wUndoSteps);
  board.SetChessBoard(m_Table.m_GameLogic.m_cbChessBoard, m_Table.m_GameLogic.m_cbMoveNumber);
  Follow(MoveCount(), false);
  const tagStoneInfo* last = m_Table.m_GameLogic.GetLastChessManual();
  // With all moves undone there is no last move, so the focus goes to no point.
  board.SetChessFocus(last ? last->x : BOARD_NO_POINT, last ? last->y : BOARD_NO_POINT);
  // Set before the select mode is chosen below, which depends on whose turn it is.
  m_Table.m_wCurrentUser = result.wNextUser;

  if (!playing) {
    if (IsPlayer()) {
      ActiveGameFrame();
      board.SetSelectMode(1);
    } else {
      board.SetSelectMode(0);
    }
    CSoundPlayer::Play(SOUND_UNDO);
    return true;
  }

  if (IsPlayer() && IsMyTurn()) {
    ActiveGameFrame();
    board.SetSelectMode(1);
  } else if (!m_Table.m_bManagerEdit) {
    // While m_bManagerEdit is set the select mode is left alone, so editing can go on out of turn.
    board.SetSelectMode(0);
  }
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (IsNoClockMode(mode)) {
    view.GetButtons().Enable(IDC_PASS, false);
    view.GetButtons().Enable(IDC_UNDO, true);
    if (result.wUndoSteps > 1) ColorText(Format(u"回退到第%d步", MoveCount()));
  } else {
    const bool black = GetMeChairID() == m_Table.m_wBlackUser;
    const BYTE mine = black ? m_Table.m_GameLogic.m_cbBlackCount : m_Table.m_GameLogic.m_cbWhiteCount;
    // With no stone of one's own left there is nothing to ask back. Otherwise only the player who
    // asked gets the button again, since OnUndo disabled it for them.
    if (IsPlayer() && mine == 0) {
      view.GetButtons().Enable(IDC_UNDO, false);
    } else if (result.wRequestUser == GetMeChairID()) {
      view.GetButtons().Enable(IDC_UNDO, true);
    }
    ColorText(Format(u"悔棋到第%d步", MoveCount()));
  }
  CSoundPlayer::Play(SOUND_UNDO);
  if (IsPlayer() && mode == GAME_MODE_LECTURE) m_Table.m_nLectureIdle = 0;
  return true;
}

bool CGameRequests::OnSubDrawReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RequestChair>(data);
  if (IsPlayer()) View().GetRequests().Show(CGameRequestWindows::Request::Draw);
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s提议和棋.", asker->GetNickName()));
  }
  return true;
}

bool CGameRequests::OnSubDrawAnser(const void*, WORD) {
  View().GetButtons().Enable(IDC_DRAW, true);
  SystemText(u"对手不同意 [ 和棋 ]");
  return true;
}

bool CGameRequests::OnSubCancelReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RequestChair>(data);
  if (IsPlayer()) View().GetRequests().Show(CGameRequestWindows::Request::Cancel);
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s请求取消本局.", asker->GetNickName()));
  }
  return true;
}

bool CGameRequests::OnSubCancelAnser(const void*, WORD) {
  // OnCancel does nothing in a rated game, so the button is enabled again only outside one.
  View().GetButtons().Enable(IDC_CANCEL, m_Table.m_GameRuleInfo.cbGameMode != GAME_MODE_RATED);
  SystemText(u"对手不同意 [ 取消本局 ]");
  return true;
}

// A lecture ends by sending an agreement that nobody asked for; other modes except rated ask the
// opponent and wait for the answer.
LRESULT CGameRequests::OnCancel(WPARAM, LPARAM) {
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (mode == GAME_MODE_RATED) return 0;
  if (mode == GAME_MODE_LECTURE) {
    // The turn is tested only after Confirm returns, so if no chair holds it by then, nothing is
    // sent. The draw, resign and other cancel questions keep the same order.
    if (!Confirm(u"你确实要 [ 结束讲解 ] 吗？") || m_Table.m_wCurrentUser == NO_CHAIR) return 0;
    const BYTE agree = 1;
    SendSocketData(SUB_C_CANCEL_ANSWER, &agree, sizeof(agree));
    View().SetButtonDefault();
    m_Table.m_cbCurrentFlag = STONE_BLACK;
    m_Table.m_cbAutoFlagMode = 0;
    return 0;
  }
  if (!Confirm(u"你确实要 [ 请求取消本局 ] 吗？") || m_Table.m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_CANCEL_REQ);
  View().GetButtons().Enable(IDC_CANCEL, false);
  return 0;
}

LRESULT CGameRequests::OnDraw(WPARAM, LPARAM) {
  if (!Confirm(u"你确实要 [ 提出和棋 ] 吗？") || m_Table.m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_DRAW_REQ);
  View().GetButtons().Enable(IDC_DRAW, false);
  return 0;
}

LRESULT CGameRequests::OnResign(WPARAM, LPARAM) {
  if (!Confirm(u"你确实要 [ 认输 ] 吗？") || m_Table.m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_RESIGN);
  View().SetButtonDefault();
  ClearHoverPoint();
  return 0;
}

// Takes one of three ways: a lecturer or a review steps back without asking, a player past the
// opening asks the opponent, and within the opening the side to move undoes its opening step.
LRESULT CGameRequests::OnUndo(WPARAM, LPARAM) {
  CDataLocker locker(m_Table.m_CriticalSection);
  const BYTE stones = MoveCount();
  if (stones == 0) return 0;
  const BYTE status = m_Table.m_cbGameStatus;
  const bool lecturePlayer = m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE && status == GS_PLAYING && IsPlayer();
  if (lecturePlayer || status == GS_REVIEW) {
    // With 12 moves the range is 0 to 11. There is at least one move here, so the subtraction
    // cannot wrap.
    const int result = AskNumber(u"您希望退回到第几步?", 0, stones - 1u, stones - 1u, false);
    // The box ran a nested loop: the answer counts only for the same game.
    if (result >= 0 && m_Table.m_cbGameStatus == status && result < MoveCount()) SendUndoTo(static_cast<BYTE>(result));
    return 0;
  }
  if (!IsPlayer()) return 0;
  // If the opening has 3 moves and 8 are played, the choice is 4 to 7. With only 4 played the test
  // below fails and the opening step is undone instead.
  const UINT first = m_Table.m_cbOpeningMoves + 1u;
  if (stones > first) {
    const int result = AskNumber(u"您希望悔棋到第几步?", first, stones - 1u, stones - 1u, false);
    if (result < static_cast<int>(first) || m_Table.m_cbGameStatus != status || result >= MoveCount()) return 0;
    const BYTE undoTo = static_cast<BYTE>(result);
    SendSocketData(SUB_C_UNDO_REQ, &undoTo, sizeof(undoTo));
    View().GetButtons().Enable(IDC_UNDO, false);
    return 0;
  }
  if (IsMyTurn()) m_OpeningSteps.UndoOpeningStep();
  return 0;
}

LRESULT CGameRequests::OnUndoAnswer(WPARAM agree, LPARAM moveByte) {
  // Agreeing gives up the turn at once, so no stone is placed while the undo is on its way;
  // OnSubUndoResult then sets the next user.
  if (agree == 1) {
    m_Table.m_wCurrentUser = NO_CHAIR;
    ClearHoverPoint();
  }
  // The parameter holds the address of the move number, not the number, so that byte must still
  // exist when this handler runs. A null address sends 0.
  const BYTE* step = reinterpret_cast<const BYTE*>(moveByte);
  const CMD_C_UndoAnswer answer{step != nullptr ? *step : BYTE{0}, static_cast<BYTE>(agree)};
  SendSocketData(SUB_C_UNDO_ANSWER, &answer, sizeof(answer));
  return 0;
}

LRESULT CGameRequests::OnDrawAnswer(WPARAM agree, LPARAM) {
  const BYTE answer = static_cast<BYTE>(agree);
  SendSocketData(SUB_C_DRAW_ANSWER, &answer, sizeof(answer));
  return 0;
}

LRESULT CGameRequests::OnCancelAnswer(WPARAM agree, LPARAM) {
  const BYTE answer = static_cast<BYTE>(agree);
  SendSocketData(SUB_C_CANCEL_ANSWER, &answer, sizeof(answer));
  return 0;
}

// The 1 marks the step as already agreed, so nobody is asked. The moves stay as they are until the
// result comes back.
void CGameRequests::SendUndoTo(BYTE moveNumber) {
  const CMD_C_UndoAnswer step{moveNumber, 1};
  SendSocketData(SUB_C_UNDO_ANSWER, &step, sizeof(step));
  CSoundPlayer::Play(SOUND_UNDO);
}
