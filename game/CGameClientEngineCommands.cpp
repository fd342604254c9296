// The player's commands: the engine messages of the view's buttons, the
// board's clicks and the rule dialog, and what each sends to the server.

#include "game/CGameClientEngine.h"

#include "game/CDlgOperateGame.h"
#include "game/CGameClientView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/cordwain/CDlgNumberEdit.h"
#include "platform/cordwain/CDlgStringEdit.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/WinDialog.h"

using namespace GameEngine;

// WindowProc walks this table from the top and calls the first entry whose message matches, so a
// message needs one row here to reach its handler. The handlers share one signature, and their
// return value becomes the result of the message.
const CGameClientEngine::tagMessageEntry CGameClientEngine::ms_Messages[] = {
    {IDM_START, &CGameClientEngine::OnStart},
    {IDM_CANCEL, &CGameClientEngine::OnCancel},
    {IDM_SWAP, &CGameClientEngine::OnSwap},
    {IDM_SUBMIT, &CGameClientEngine::OnSubmit},
    {IDM_PASS, &CGameClientEngine::OnPass},
    {IDM_DRAW, &CGameClientEngine::OnDraw},
    {IDM_RESIGN, &CGameClientEngine::OnResign},
    {IDM_UNDO, &CGameClientEngine::OnUndo},
    {IDM_ADD_TIME, &CGameClientEngine::OnAddTime},
    {IDM_SETTING, &CGameClientEngine::OnSetting},
    {IDM_ANALYSE, &CGameClientEngine::OnAnalyse},
    {IDM_SAVE_MANUAL, &CGameClientEngine::OnSaveManualFile},
    {IDM_BLACK_MODE, &CGameClientEngine::OnBlackMode},
    {IDM_WHITE_MODE, &CGameClientEngine::OnWhiteMode},
    {IDM_BLACK_WHITE_MODE, &CGameClientEngine::OnBlackWhiteMode},
    {IDM_FLAG_MODE, &CGameClientEngine::OnFlagMode},
    {IDM_CLEAR_ALL, &CGameClientEngine::OnClearAll},
    {IDM_OPEN_MANUAL, &CGameClientEngine::OnOpenManualFile},
    {IDM_VIEW_FIRST, &CGameClientEngine::OnViewFirst},
    {IDM_VIEW_LAST, &CGameClientEngine::OnViewLast},
    {IDM_VIEW_PREVIOUS_FAST, &CGameClientEngine::OnViewPreviousFast},
    {IDM_VIEW_PREVIOUS, &CGameClientEngine::OnViewPrevious},
    {IDM_VIEW_NEXT, &CGameClientEngine::OnViewNext},
    {IDM_VIEW_NEXT_FAST, &CGameClientEngine::OnViewNextFast},
    {IDM_VIEW_GOTO, &CGameClientEngine::OnViewGoTo},
    {IDM_MANAGER_EDIT, &CGameClientEngine::OnViewManagerEditMode},
    {IDM_MANAGER_OPERATION, &CGameClientEngine::OnViewManagerOperation},
    {IDM_UNDO_ANSWER, &CGameClientEngine::OnUndoAnswer},
    {IDM_DRAW_ANSWER, &CGameClientEngine::OnDrawAnswer},
    {IDM_CANCEL_ANSWER, &CGameClientEngine::OnCancelAnswer},
    {WM_LHIT_CHESSBOARD, &CGameClientEngine::OnLHitChessBoard},
    {WM_RHIT_CHESSBOARD, &CGameClientEngine::OnRHitChessBoard},
    {WM_RDOUBLEHIT_CHESSBOARD, &CGameClientEngine::OnRDoubleHitChessBoard},
    {WM_GAME_RULE_AGREE, &CGameClientEngine::OnGameRuleAgree},
    {WM_GAME_RULE_REFUSE, &CGameClientEngine::OnGameRuleRefuse},
    {WM_APPLY_RATED_GAME, &CGameClientEngine::OnApplyRatedGame},
};

// A message found in the table ends here, even if its handler does nothing, and the base class
// does not see it. Whatever is not in the table goes on to CGameFrameEngine unchanged.
LRESULT CGameClientEngine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  for (const tagMessageEntry& entry : ms_Messages) {
    if (entry.message == message) return (this->*(entry.handler))(wParam, lParam);
  }
  return CGameFrameEngine::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Helpers of the commands

void CGameClientEngine::SendStone(BYTE x, BYTE y, BYTE kind, BYTE number) {
  // Sending changes nothing on this side. The turn and, for an ordinary move, the stone itself
  // come back with the server's message in OnSubPlaceStone, which compares the number given here
  // with its own count plus one.
  const CMD_C_PlaceStone stone{x, y, kind, number};
  SendSocketData(SUB_C_PLACE_STONE, &stone, sizeof(stone));
}

// In automatic mode 0 the colour follows the parity of the move list: with 0 or 2 entries the next
// stone is black, with 1 or 3 it is white. In the other modes the colour chosen by the mode
// buttons stays as it is, so callers run this before they read m_cbCurrentFlag.
void CGameClientEngine::FreeColour() {
  if (m_cbAutoFlagMode == 0) m_cbCurrentFlag = MoveCount() % 2 == 1 ? STONE_WHITE : STONE_BLACK;
}

void CGameClientEngine::ClearHoverPoint() { m_pGameClientView->m_ChessBoard.SetSelectMode(0); }

// With no user item for the player yet, the answer is no rather than an error. Order 0 is an
// ordinary user.
bool CGameClientEngine::IsMaster() const {
  IClientUserItem* me = m_pIGameFrameService->GetSelfUserItem();
  return me != nullptr && me->GetMasterOrder() != 0;
}

bool CGameClientEngine::Confirm(LPCTSTR text) {
  return ShowMessageBox(text, MESSAGE_BOX_YES_NO_QUESTION, 0) == MESSAGE_BOX_ANSWER_YES;
}

// Runs modally and hands back the result of the box. A negative result has to be taken as no
// answer, as OnRDoubleHitChessBoard does, and since messages are handled while the box is open, a
// caller must test the game's state again before it uses the number.
int CGameClientEngine::AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT preset, bool mustAnswer) {
  // Owned by the game window, which is in front again when it ends.
  CDlgNumberEdit dialog(m_pGameClientView.get());
  dialog.InitInfo(prompt, minimum, maximum, preset, mustAnswer);
  const INT_PTR result = dialog.DoModal();
  UseStonewickResources();
  return static_cast<int>(result);
}

// Asks the server to go back to the position after moveNumber moves; 0 is the empty board. The
// move list is not shortened here and the sound does not wait for the reply.
void CGameClientEngine::SendUndoTo(BYTE moveNumber) {
  const CMD_C_UndoAnswer step{moveNumber, 1};
  SendSocketData(SUB_C_UNDO_ANSWER, &step, sizeof(step));
  CSoundPlayer::Play(SOUND_UNDO);
}

// ---------------------------------------------------------------------------
// Start, rule and the room

void CGameClientEngine::OpenRuleDialog(const tagGameRuleInfo& rule) {
  CDlgRuleOption& dialog = m_pGameClientView->m_DlgRuleOption;
  // The room's rule type goes in before the controls are created or updated, so that they are
  // built for this room.
  dialog.m_cbRoomRuleType = RoomDefaultRule().cbRuleType;
  // The dialog is kept between proposals, so an existing one is brought up to date and just a
  // missing one is created. The rule is filled in afterwards, when the controls exist in both
  // cases.
  if (dialog.IsCreated()) {
    dialog.UpdateRuleControls();
  } else {
    dialog.Create(m_pGameClientView.get());
  }
  dialog.SetRuleInfo(rule, m_pGameFrame->GetMatchRoomFlag());
  dialog.ShowDialog();
}

LRESULT CGameClientEngine::OnStart(WPARAM, LPARAM) {
  const WORD serverType = m_pGameFrame->GetServerType();
  // These two server types do not negotiate a rule at the table: the start button applies for a
  // rated game, with the same command as OnApplyRatedGame, and no dialog opens.
  if (serverType == 2 || serverType == 4) {
    m_pIGameFrameService->SendFrameCommand(MDM_GR_ROOM, SUB_GR_APPLY_RATED_GAME);
    return 0;
  }
  // In a match room the rule is built anew from the room's default at each start. Elsewhere the
  // default fills in just when no rule is set, so a rule from an earlier game or proposal is
  // offered again.
  if (IsMatchRoom()) {
    m_GameRuleInfo = GameRule::MatchRoomRule(RoomDefaultRule());
  } else if (m_GameRuleInfo.cbRuleType == RULE_TYPE_NOT_SET) {
    m_GameRuleInfo = RoomDefaultRule();
  }
  OpenRuleDialog(m_GameRuleInfo);
  KillGameClock(IDI_IDLE_CLOCK);
  return 0;
}

LRESULT CGameClientEngine::OnGameRuleAgree(WPARAM, LPARAM) {
  // The dialog's yes can arrive when the game is already running. Taking its rule then would
  // replace the one the clocks and the opening are working with.
  if (m_cbGameStatus == GS_PLAYING) return 0;
  // The rule is read back from the dialog because the player may have changed it there. It travels
  // with the ready message, and OnSubGameStart later overwrites this copy with the rule the server
  // starts the game with.
  m_GameRuleInfo = m_pGameClientView->m_DlgRuleOption.GetRuleInfo();
  m_pGameClientView->SetGameRuleInfo(m_GameRuleInfo);
  m_pGameClientView->m_GameResultWnd.HideWindow();
  KillGameClock(IDI_IDLE_CLOCK);
  const CMD_C_UserReady ready{0, m_GameRuleInfo};
  SendUserReady(&ready, sizeof(ready));
  return 0;
}

// Refusing sends nothing and leaves the rule as it was. The entry in the table still matters,
// because it keeps the message from going on to the base class.
LRESULT CGameClientEngine::OnGameRuleRefuse(WPARAM, LPARAM) { return 0; }

LRESULT CGameClientEngine::OnRecord(WPARAM, LPARAM) { return 0; }

LRESULT CGameClientEngine::OnApplyRatedGame(WPARAM, LPARAM) {
  m_pIGameFrameService->SendFrameCommand(MDM_GR_ROOM, SUB_GR_APPLY_RATED_GAME);
  return 0;
}

LRESULT CGameClientEngine::OnSetting(WPARAM, LPARAM) {
  OnGameOptionSet();
  return 0;
}

// ---------------------------------------------------------------------------
// Moves of the game

LRESULT CGameClientEngine::OnSwap(WPARAM, LPARAM) {
  // NO_CHAIR stands while a move just sent waits for the server's answer, and a swap in that gap
  // would refer to an unsettled position. The colours are not exchanged here; OnSubSwap brings the
  // new black chair. Until then the disabled button keeps the request from being sent twice.
  if (m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_SWAP);
  m_pGameClientView->EnableButton(IDC_SWAP, false);
  ClearHoverPoint();
  return 0;
}

// Under rule types 3, 9 and 10 a stone can be put down locally first and sent later by this
// command. It needs opening state 2 with exactly one stone placed in this turn.
LRESULT CGameClientEngine::OnSubmit(WPARAM, LPARAM) {
  if (!IsPlayer() || !IsMyTurn() || !IsOneOf(m_GameRuleInfo.cbRuleType, {3, 9, 10})) return 0;
  const BYTE stones = MoveCount();
  // While an earlier position is on view, the first press just returns to the last one, so the
  // player sees the stone before sending it. A second press submits.
  if (m_cbViewStep < stones) {
    OnViewLast(0, 0);
    return 0;
  }
  // NOTE: only the one stone of this turn goes out, never the opponent's.
  const tagStoneInfo* last = m_GameLogic.GetLastChessManual();
  if (last == nullptr || m_cbPlacedCount != 1 || m_cbOpeningState[GetMeChairID() % 2] != 2) return 0;
  const tagStoneInfo stone = *last;
  // Placed count 2 and opening state 3 each fail the test above, and NO_CHAIR fails the turn test,
  // so a repeated press cannot send the stone again. This is done before the send.
  m_cbPlacedCount = 2;
  m_cbOpeningState[GetMeChairID() % 2] = 3;
  m_wCurrentUser = NO_CHAIR;
  ClearHoverPoint();
  m_pGameClientView->EnableButton(IDC_SWAP, false);
  m_pGameClientView->EnableButton(IDC_SUBMIT, false);
  // The number is the count itself, not count plus one, because the stone is already in the list:
  // as fourth stone it goes out with number 4. OnSubPlaceStone recognises this echo and does not
  // place it again.
  SendStone(stone.x, stone.y, stone.kind, stones);
  return 0;
}

// A pass needs at least six entries in the move list, besides a seat and the turn. Giving up the
// turn before sending blocks a second pass until the server names the next user.
LRESULT CGameClientEngine::OnPass(WPARAM, LPARAM) {
  const BYTE stones = MoveCount();
  if (!IsPlayer() || !IsMyTurn() || stones < 6) return 0;
  m_wCurrentUser = NO_CHAIR;
  m_cbCurrentFlag = stones % 2 == 1 ? STONE_WHITE : STONE_BLACK;
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    m_pGameClientView->EnableButton(IDC_PASS, false);
    m_pGameClientView->EnableButton(IDC_UNDO, true);
  }
  // A pass travels as a stone whose kind marks it, so the coordinates 0, 0 carry no point. It
  // takes a move number like a stone: after 8 entries it is sent as 9. The kind comes from the
  // player's chair, not from the parity of the count.
  SendStone(0, 0, GetMeChairID() == m_wBlackUser ? PASS_BLACK : PASS_WHITE, static_cast<BYTE>(stones + 1));
  ClearHoverPoint();
  return 0;
}

// ---------------------------------------------------------------------------
// Placement modes of the published games and lectures

LRESULT CGameClientEngine::OnBlackMode(WPARAM, LPARAM) {
  // The four mode commands work just in the modes without clocks. A non-zero automatic mode fixes
  // the choice, so that FreeColour leaves black in force for one stone after another.
  if (IsNoClockMode(m_GameRuleInfo.cbGameMode)) {
    m_cbCurrentFlag = STONE_BLACK;
    m_cbAutoFlagMode = 1;
  }
  return 0;
}

LRESULT CGameClientEngine::OnWhiteMode(WPARAM, LPARAM) {
  if (IsNoClockMode(m_GameRuleInfo.cbGameMode)) {
    m_cbCurrentFlag = STONE_WHITE;
    m_cbAutoFlagMode = 2;
  }
  return 0;
}

// Back to alternating colours. Black is just a starting value: at the next click FreeColour works
// the colour out from the count, so after 5 entries the stone is white.
LRESULT CGameClientEngine::OnBlackWhiteMode(WPARAM, LPARAM) {
  if (IsNoClockMode(m_GameRuleInfo.cbGameMode)) {
    m_cbCurrentFlag = STONE_BLACK;
    m_cbAutoFlagMode = 0;
  }
  return 0;
}

// Mode 3 starts from the first flag instead of a stone colour. When the current flag is a letter,
// OnClickOrdinary asks for one instead of sending a stone.
LRESULT CGameClientEngine::OnFlagMode(WPARAM, LPARAM) {
  if (IsNoClockMode(m_GameRuleInfo.cbGameMode)) {
    m_cbCurrentFlag = FLAG_FIRST;
    m_cbAutoFlagMode = 3;
  }
  return 0;
}

// Clearing is an undo to move 0. In a lecture it takes the turn to do so, while the other modes
// without clocks do not ask for it. The board stays filled until the server answers.
LRESULT CGameClientEngine::OnClearAll(WPARAM, LPARAM) {
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (!IsNoClockMode(mode) || (mode == GAME_MODE_LECTURE && !IsMyTurn())) return 0;
  const CMD_C_UndoAnswer step{0, 1};
  SendSocketData(SUB_C_UNDO_ANSWER, &step, sizeof(step));
  CSoundPlayer::Play(SOUND_CLEAR_ALL);
  return 0;
}

LRESULT CGameClientEngine::OnAnalyse(WPARAM, LPARAM) {
  m_bAnalyseMode = m_bAnalyseMode ? 0 : 1;
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.SetAnalyseMode(m_bAnalyseMode != 0);
  // Leaving analysis puts the view back on the newest move of the game, whatever step was shown
  // before. Entering it leaves m_cbViewStep alone, since the board keeps the analysis position
  // itself.
  if (!m_bAnalyseMode) {
    m_cbViewStep = MoveCount();
    board.SetViewStep(m_cbViewStep);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Record navigation

bool CGameClientEngine::HasAlterations() const {
  // A missing list and an empty one both mean that there are no fifth-move alternatives, so step 4
  // stays an ordinary step.
  const CDArray<tagAlterationInfo>* alterations = m_GameLogic.GetAlterations();
  return alterations != nullptr && alterations->m_nElementCount > 0;
}

// The step is not checked against the move list, so callers must bound it. With alternatives
// present, Next from 3 asks for 4 and gets 5, and Previous from 5 asks for 4 and gets 3. A fast
// step back from 9 also asks for 4 and lands on 3.
void CGameClientEngine::ShowViewStep(BYTE step) {
  // Step 5 shows the position of four stones with the fifth-move
  // alternatives, so 4 is shown as 5 going forward; going back from 5 the
  // next earlier position is 3, else the step could never go below 5.
  if (step == 4 && HasAlterations()) step = m_cbViewStep > 4 ? 3 : 5;
  m_cbViewStep = step;
  m_pGameClientView->m_ChessBoard.SetViewStep(step);
}

// The navigation commands share one pattern: marks are cleared first, then analysis mode passes
// the command to the board and returns, so m_cbViewStep keeps the game's own position. Otherwise
// ShowViewStep moves the view and a sound follows.
LRESULT CGameClientEngine::OnViewFirst(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalyseFirst();
    return 0;
  }
  ShowViewStep(0);
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameClientEngine::OnViewLast(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalyseLast();
    return 0;
  }
  const BYTE stones = MoveCount();
  // At the end of the list there is nothing to show and no sound. A count of 4 is let through
  // because step 5, the alternatives, can still follow the fourth stone.
  if (m_cbViewStep == stones && stones != 4) return 0;
  ShowViewStep(m_cbViewStep == stones ? 5 : stones);
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

LRESULT CGameClientEngine::OnViewPreviousFast(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalysePreviousFast();
    return 0;
  }
  // A player on turn in opening state 4, who is laying out alternatives, cannot jump back five
  // steps. Step 0 has nothing before it.
  if ((IsMyTurn() && m_cbOpeningState[GetMeChairID() % 2] == 4) || m_cbViewStep == 0) return 0;
  // Goes back five steps and stops at the empty board: 12 becomes 7, 6 becomes 1, 3 becomes 0.
  // Without the lower limit, 3 - 5 would wrap in the BYTE to 254.
  ShowViewStep(static_cast<BYTE>(m_cbViewStep < 6 ? 0 : m_cbViewStep - 5));
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameClientEngine::OnViewPrevious(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalysePrevious();
    return 0;
  }
  // Step 0 must end here, because 0 - 1 would become 255 in the BYTE.
  if (m_cbViewStep == 0) return 0;
  ShowViewStep(static_cast<BYTE>(m_cbViewStep - 1));
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

LRESULT CGameClientEngine::OnViewNext(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalyseNext();
    return 0;
  }
  const BYTE stones = MoveCount();
  // At the end of the list the one step left is 5, over exactly four stones, and just if it is not
  // shown yet. In any other case the command ends without a sound.
  if (m_cbViewStep >= stones) {
    if (stones != 4 || m_cbViewStep == 5) return 0;
    ShowViewStep(5);
  } else {
    ShowViewStep(static_cast<BYTE>(m_cbViewStep + 1));
  }
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

LRESULT CGameClientEngine::OnViewNextFast(WPARAM, LPARAM) {
  ClearBoardMarks();
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalyseNextFast();
    return 0;
  }
  const BYTE stones = MoveCount();
  if (m_cbViewStep >= stones) return 0;
  // Goes forward five steps but not past the last move: of 20 moves, 3 becomes 8 and 17 becomes
  // 20. The sum is compared as an int, before the cast to BYTE.
  ShowViewStep(m_cbViewStep + 5 < stones ? static_cast<BYTE>(m_cbViewStep + 5) : stones);
  CSoundPlayer::Play(SOUND_VIEW_FORWARD);
  return 0;
}

LRESULT CGameClientEngine::OnViewGoTo(WPARAM moveByte, LPARAM show) {
  ClearBoardMarks();
  // The parameter is the address of a byte, not the number itself, so the sender has to keep that
  // byte valid until the call returns. A null address means step 0. With show at 0 the empty board
  // appears whatever the target is.
  const BYTE* step = reinterpret_cast<const BYTE*>(moveByte);
  const BYTE target = step != nullptr ? *step : 0;
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  if (board.IsAnalyseMode()) {
    board.AnalyseGoto(target);
    return 0;
  }
  // NOTE: a step past the move list would show stones that do not exist.
  ShowViewStep(show != 0 ? std::min(target, MoveCount()) : 0);
  CSoundPlayer::Play(SOUND_UNDO);
  return 0;
}

// ---------------------------------------------------------------------------
// The operator of a published game

LRESULT CGameClientEngine::OnViewManagerEditMode(WPARAM, LPARAM) {
  if (!IsMaster()) return 0;
  // Edit mode changes what the board's clicks mean: in a published game the operator's left click
  // sends a stone without needing a seat or the turn, and the right click takes one back.
  m_bManagerEdit = m_bManagerEdit ? 0 : 1;
  if (m_bManagerEdit) {
    m_pGameClientView->m_ChessBoard.SetSelectMode(1);
  } else {
    ClearHoverPoint();
  }
  if (IsOneOf(m_GameRuleInfo.cbGameMode, {GAME_MODE_BROADCAST, GAME_MODE_PUZZLE, GAME_MODE_BETTING})) {
    // The loop runs through the ids from the black mode button to the open manual button, so these
    // must stay consecutive in the resources. An id put between them would be switched along with
    // them.
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) m_pGameClientView->EnableButton(id, m_bManagerEdit != 0);
  }
  return 0;
}

LRESULT CGameClientEngine::OnViewManagerOperation(WPARAM, LPARAM) {
  IClientUserItem* me = m_pIGameFrameService->GetSelfUserItem();
  if (me == nullptr || me->GetMasterOrder() == 0) return 0;
  CDlgOperateGame dialog;
  const INT_PTR result = dialog.DoModal();
  // The dialog's result picks one message to the server, and closing it in another way sends
  // nothing. The table number is read after the dialog, so it is the table in use when the message
  // goes out.
  const WORD table = GetTableID();
  switch (result) {
    case CDlgOperateGame::RESULT_DESCRIPTION: {
      CMD_GR_GameDescription description{table, {}};
      // The whole field is copied, including what lies behind the terminator, so the dialog's
      // buffer must be at least as large as the one in the message.
      std::memcpy(description.szDescription, dialog.m_szDescription, sizeof(description.szDescription));
      m_pIGameFrameService->SendFrameData(MDM_GR_MANAGER, SUB_GR_GAME_DESCRIPTION, &description, sizeof(description));
      break;
    }
    case CDlgOperateGame::RESULT_CONCLUDE_BET:
      m_pIGameFrameService->SendFrameData(MDM_GR_MANAGER, SUB_GR_STOP_BETTING, &table, sizeof(table));
      break;
    case CDlgOperateGame::RESULT_CONCLUDE_GAME: {
      const CMD_GR_GameResult gameResult{table, dialog.m_cbGameResult};
      m_pIGameFrameService->SendFrameData(MDM_GR_MANAGER, SUB_GR_GAME_RESULT, &gameResult, sizeof(gameResult));
      break;
    }
    case CDlgOperateGame::RESULT_DISMISS_ALL:
      // This command carries no table number, unlike the others here: it is meant for all games,
      // not for this one.
      m_pIGameFrameService->SendFrameData(MDM_GR_MANAGER, SUB_GR_DISMISS_ALL_GAMES, nullptr, 0);
      break;
    case CDlgOperateGame::RESULT_LOAD_BET_RECORD: {
      // The box ran a nested loop: the order is read again.
      IClientUserItem* self = m_pIGameFrameService->GetSelfUserItem();
      // Any non-zero order opens the dialog, but this request needs 4 or more; with order 3 it
      // ends without sending.
      if (self == nullptr || self->GetMasterOrder() < 4) break;
      const CMD_GR_LoadBetRecord load{table, dialog.m_wRecordTable};
      m_pIGameFrameService->SendFrameData(MDM_GR_MANAGER, SUB_GR_LOAD_BET_RECORD, &load, sizeof(load));
      break;
    }
    default:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The board's clicks

void CGameClientEngine::OnClickOrdinary(BYTE x, BYTE y) {
  const BYTE stones = MoveCount();
  if (!OnBoard(x, y) || !CanPlaceStone(stones, x, y)) return;
  // The colour is settled first because the tests below read m_cbCurrentFlag: a letter opens the
  // dialog, black or white sends a stone, and any other value sends nothing.
  FreeColour();
  if (IsLetter(m_cbCurrentFlag)) {
    CDlgStringEdit dialog;
    dialog.InitInfo(u"请输入A-Z，取消可清除字符", 2, false);
    const INT_PTR result = dialog.DoModal();
    UseStonewickResources();
    // A non-zero result means that the dialog was cancelled, which the prompt offers as the way to
    // erase: flag 0 is sent for the point. Setting or erasing a letter uses no move number and
    // leaves the turn with the player.
    if (result != 0) {
      const CMD_C_SetFlag clear{x, y, 0};
      SendSocketData(SUB_C_SET_FLAG, &clear, sizeof(clear));
      return;
    }
    CString text = dialog.GetString();
    text.MakeUpper();
    // The text is upper-cased before this test, so a small a counts as A. An empty text, two
    // characters or a digit are dropped without a message.
    if (text.GetLength() != 1 || text[0] < u'A' || text[0] > u'Z') return;
    const CMD_C_SetFlag flag{x, y, static_cast<BYTE>(text[0])};
    SendSocketData(SUB_C_SET_FLAG, &flag, sizeof(flag));
    return;
  }
  if (m_cbCurrentFlag != STONE_BLACK && m_cbCurrentFlag != STONE_WHITE) return;
  // NOTE: a stone on an occupied point would never be echoed and would
  // leave the player without the move.
  const BYTE there = m_GameLogic.m_cbChessBoard[x][y];
  if (there == STONE_BLACK || there == STONE_WHITE) return;
  // The turn is given up before sending, so a quick second click fails the IsMyTurn test in
  // OnLHitChessBoard. OnSubPlaceStone sets the next user when the stone comes back. With 10
  // entries in the list this stone goes out as 11.
  m_wCurrentUser = NO_CHAIR;
  m_pGameClientView->m_ChessBoard.SetSelectMode(0);
  SendStone(x, y, m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
  m_pGameClientView->EnableButton(IDC_SWAP, false);
}

LRESULT CGameClientEngine::OnLHitChessBoard(WPARAM wx, LPARAM ly) {
  CDataLocker locker(m_CriticalSection);
  // Values outside a byte become BOARD_NO_POINT instead of being cut off; a plain cast would turn
  // 256 into 0, which is a real point.
  const BYTE x = wx < 256 ? static_cast<BYTE>(wx) : BOARD_NO_POINT;
  const BYTE y = ly >= 0 && ly < 256 ? static_cast<BYTE>(ly) : BOARD_NO_POINT;
  const BYTE stones = MoveCount();
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  // Outside a running game a click browses for onlookers and in status 3. A player in review
  // returns to the last move first, and at the end of the list the click sends a stone without a
  // turn test.
  if (m_cbGameStatus == GS_REVIEW || m_cbGameStatus == 3) {
    if (IsLookonMode() || m_cbGameStatus == 3) {
      OnViewNext(0, 0);
    } else if (m_cbViewStep < stones) {
      OnViewLast(0, 0);
    } else if (OnBoard(x, y)) {
      FreeColour();
      SendStone(x, y, m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
    }
    return 0;
  }
  if (m_cbGameStatus != GS_PLAYING) return 0;
  // A click on an earlier position browses and does not place a stone. The player on turn jumps
  // straight to the newest move, since that is where the next click counts; the others advance one
  // step.
  if (m_cbViewStep < stones) {
    if (IsMyTurn() && IsPlayer()) {
      OnViewLast(0, 0);
    } else {
      OnViewNext(0, 0);
    }
    return 0;
  }
  // Both coordinates must lie off the board for the click to mean one step forward. With just one
  // of them off, the OnBoard tests below drop it.
  if (x >= RENJU_BOARD_SIZE && y >= RENJU_BOARD_SIZE) {
    OnViewNext(0, 0);
    return 0;
  }
  // This stands before the tests for seat and turn because the operator may have neither. The
  // colour follows FreeColour, as for a player.
  if (m_bManagerEdit && IsPublishedMode(mode)) {
    if (!OnBoard(x, y)) return 0;
    FreeColour();
    m_wCurrentUser = NO_CHAIR;
    m_pGameClientView->m_ChessBoard.SetSelectMode(0);
    SendStone(x, y, m_cbCurrentFlag, static_cast<BYTE>(stones + 1));
    return 0;
  }
  if (!IsPlayer() || !IsMyTurn() || !OnBoard(x, y)) return 0;
  // The opening state says what the click means. It is held per side, so with four chairs, 0 and 2
  // share one entry. States without a case, such as 3, place a single ordinary stone.
  switch (m_cbOpeningState[GetMeChairID() % 2]) {
    case 1:
      OnClickThreeStones(x, y);
      break;
    case 2:
      OnClickTwoStones(x, y);
      break;
    case 4:
      OnClickAlternative(x, y);
      break;
    case 5:
      OnClickChooseAlternative(x, y);
      break;
    case 6:
      OnClickWhiteFourth(x, y);
      break;
    default:
      OnClickOrdinary(x, y);
      break;
  }
  return 0;
}

LRESULT CGameClientEngine::OnRHitChessBoard(WPARAM, LPARAM) {
  CDataLocker locker(m_CriticalSection);
  const BYTE stones = MoveCount();
  // One move back from 12 is 11; with 0 or 1 moves the target is 0, as 0 - 1 would become 255 in
  // the BYTE.
  const BYTE back = static_cast<BYTE>(stones > 1 ? stones - 1 : 0);
  const bool lecture = m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE;
  // In a running game without edit mode the right click browses, except for a lecture's players:
  // on turn they send an undo request, and off turn nothing happens. The disabled button marks the
  // request as pending.
  if (m_cbGameStatus == GS_PLAYING && !m_bManagerEdit) {
    if (!lecture || IsLookonMode()) {
      OnViewPrevious(0, 0);
    } else if (IsMyTurn()) {
      SendSocketData(SUB_C_UNDO_REQ, &back, sizeof(back));
      m_pGameClientView->EnableButton(IDC_UNDO, false);
    }
    return 0;
  }
  // The operator and the players of a review take the move back directly, without the request that
  // a lecture sends.
  if ((m_cbGameStatus == GS_PLAYING && m_bManagerEdit) || (m_cbGameStatus == GS_REVIEW && IsPlayer())) {
    SendUndoTo(back);
    return 0;
  }
  if (m_cbGameStatus == GS_REVIEW || m_cbGameStatus == 3) OnViewPrevious(0, 0);
  return 0;
}

LRESULT CGameClientEngine::OnRDoubleHitChessBoard(WPARAM, LPARAM) {
  CDataLocker locker(m_CriticalSection);
  const BYTE stones = MoveCount();
  // Besides having nothing to undo, an empty list would make stones - 1u below wrap to a huge
  // limit.
  if (stones == 0) return 0;
  const bool lecture = m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE;
  if (m_cbGameStatus == 3 || (m_cbGameStatus == GS_REVIEW && IsLookonMode())) {
    OnViewPrevious(0, 0);
    return 0;
  }
  // Those who may take moves back are asked for a move number here; a lecture's player needs the
  // turn as well. Other users get the ordinary step back of the view.
  const bool stepBack = (m_cbGameStatus == GS_REVIEW && IsPlayer()) ||
                        (m_cbGameStatus == GS_PLAYING && (m_bManagerEdit || (lecture && IsPlayer() && IsMyTurn())));
  if (stepBack) {
    // The status is kept because the game can start, end or lose stones while the box is open. The
    // answer counts just if it is not negative, the status is the same and the move still exists.
    // With 12 moves the choice runs from 0 to 11, with 11 preset.
    const BYTE status = m_cbGameStatus;
    const int result = AskNumber(u"您希望退回到第几步?", 0, stones - 1u, stones - 1u, false);
    if (result >= 0 && m_cbGameStatus == status && result < MoveCount()) SendUndoTo(static_cast<BYTE>(result));
    return 0;
  }
  if (m_cbGameStatus == GS_PLAYING && (!lecture || IsLookonMode())) OnViewPrevious(0, 0);
  return 0;
}
