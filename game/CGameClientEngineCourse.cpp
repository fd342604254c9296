// The server's messages of a game's course: rule, start, stones, swaps,
// clocks and move lists.

#include "game/CGameClientEngine.h"

#include "game/CGameClientView.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/Clock.h"

using namespace GameEngine;

// Takes over the rule the other side proposes. Onlookers keep it for display but get no dialog,
// since they have no say in it. In a match room the room's own rule is laid over the proposal
// before the dialog shows it.
bool CGameClientEngine::OnSubRuleRequest(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RuleRequest>(data);
  m_GameRuleInfo = request.GameRuleInfo;
  if (IsMatchRoom()) GameRule::OverlayMatchProposal(m_GameRuleInfo, RoomDefaultRule());
  if (IsLookonMode()) return true;
  ShowRuleDialog();
  m_pGameClientView->RefreshGameView();
  return true;
}

// Resets everything that belongs to a single game and then builds the new one. The order matters:
// the status and the agreed rule come first, the clocks and the opening count are derived from the
// rule, then the position is emptied, and the buttons and the turn come last because they read the
// results.
bool CGameClientEngine::OnSubGameStart(const void* data, WORD) {
  const auto start = ReadRecord<CMD_S_GameStart>(data);
  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  m_wGameScore[0] = start.wGameScore[0];
  m_wGameScore[1] = start.wGameScore[1];
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  SetTimer(IDT_FAIR_PLAY_CHECK, 3000);

  board.SetSelectMode(0);
  ClearBoardMarks();
  for (int chair = 0; chair < 2; ++chair) {
    m_bOffline[chair] = 0;
    m_dwOfflineSeconds[chair] = kOfflineSeconds;
  }
  m_cbPlacedCount = 0;
  m_cbMovePhase = 0;
  m_cbGameStatus = GS_PLAYING;
  // The rule is agreed: a proposal that came after my yes is spent.
  view.m_DlgRuleOption.DestroyDialog();

  // The server's rule replaces the local one for players and onlookers alike, and everything below
  // is derived from it. Black has the first move, so the black chair is also the current user.
  m_GameRuleInfo = start.GameRuleInfo;
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  const BYTE code = m_GameRuleInfo.cbRuleType;
  m_wBlackUser = m_wCurrentUser = m_GameRuleInfo.wBlackChair;
  m_dwLastTickCount = timeGetTime();
  for (int chair = 0; chair < 2; ++chair) {
    // The base time is given in minutes and the clock runs in milliseconds: 15 minutes become
    // 900000. Both clocks start in stage 1, and the moves per period are set just in byo-yomi
    // mode.
    m_dwUserClock[chair] = static_cast<DWORD>(m_GameRuleInfo.wBaseMinutes) * 60000;
    m_cbClockStage[chair] = 1;
    if (m_GameRuleInfo.cbTimeMode == TIME_MODE_BYOYOMI) m_wUserSteps[chair] = m_GameRuleInfo.wPeriodMoves;
  }
  // A lecture has no forbidden points and no opening phase, whatever rule code it carries;
  // otherwise both follow from the code.
  if (mode == GAME_MODE_LECTURE) {
    m_bForbiddenRule = 0;
    m_cbOpeningMoves = 0;
    m_cbAlternativeCount = 1;
  } else {
    m_bForbiddenRule = GameRule::HasForbiddenPoints(code) ? 1 : 0;
    m_cbOpeningMoves = GameRule::OpeningMoves(code);
    // The number of fifth-move alternatives: 2 under code 5, 7 under code 2, otherwise 1. This is
    // a first value, as the messages of the opening can replace it when the count is declared
    // during the game.
    m_cbAlternativeCount = code == 5 ? 2 : code == 2 ? 7 : 1;
  }
  ShowClocks(true);

  // The position is held twice, in the logic and on the board, and both are emptied together with
  // the view step. OpeningStatus follows, so that it starts from the empty position.
  m_GameLogic.InitGameLogic();
  board.CleanChess();
  m_cbViewStep = 0;
  OpeningStatus();

  view.SetObserveMode(IsLookonMode());
  m_pGameUserView->SetUserInfo(m_wBlackUser, 4);
  view.SetGameRuleInfo(m_GameRuleInfo);
  view.m_GameResultWnd.HideWindow();
  view.SetBlackUser(m_wBlackUser);
  view.SetFlagStatus(0, 0);
  view.SetFlagStatus(1, 0);

  view.EnableButton(IDC_SETTING, true);
  view.EnableButton(IDC_START, false);
  view.ShowButton(IDC_UNDO, IsPlayer());
  view.ShowButton(IDC_BACK, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    board.SetAnalyseMode(false);
    m_bAnalyseMode = 0;
    view.EnableButton(IDC_SWAP, false);
    // Cancelling and adding time are withheld in rated games. The lecture branch below turns
    // adding time off again.
    view.EnableButton(IDC_CANCEL, mode != GAME_MODE_RATED);
    view.EnableButton(IDC_ADD_TIME, mode != GAME_MODE_RATED);
    view.EnableButton(IDC_PASS, false);
    if (mode == GAME_MODE_LECTURE) {
      for (UINT id : {IDC_DRAW, IDC_RESIGN, IDC_UNDO, IDC_ADD_TIME, IDC_ANALYSE}) view.EnableButton(id, false);
      view.ShowButton(IDC_UNDO, false);
      view.ShowButton(IDC_BACK, true);
      // As in edit mode, the loop relies on consecutive button ids. A lecture shows and enables
      // the whole range, while the other games disable it.
      for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) {
        view.EnableButton(id, true);
        view.ShowButton(id, true);
      }
      m_nLectureIdle = 0;
    } else {
      view.EnableButton(IDC_DRAW, true);
      view.EnableButton(IDC_RESIGN, true);
      view.EnableButton(IDC_ANALYSE, false);
      for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.EnableButton(id, false);
      // At the start, undo is open just to the side in opening state 1, which puts down several
      // stones itself and may want to correct them. The state must be up to date by now, hence the
      // earlier OpeningStatus call.
      view.EnableButton(IDC_UNDO, m_cbOpeningState[GetMeChairID() % 2] == 1);
    }
    view.EnableButton(IDC_GAME_BET, true);
  } else {
    view.SetGameRuleInfo(m_GameRuleInfo);
    view.ShowButton(IDC_UNDO, false);
    view.EnableButton(IDC_ANALYSE, true);
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.EnableButton(id, false);
    view.EnableButton(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
  }
  HandOverTurn();

  SetTimer(IDT_GAME_CLOCK_TICK, 1000);
  CSoundPlayer::Play(mode == GAME_MODE_LECTURE ? SOUND_RULE : SOUND_GAME_START);

  // The notices tell the players what was agreed and take the amount from the rule; nothing is
  // charged or calculated here.
  if (mode == GAME_MODE_PRACTICE) {
    const LONGLONG fee = m_GameRuleInfo.lFeeAmount;
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      NoticeText(Format(u"根据双方协商，本局各挂彩头%I64d银两！获胜者赢得税后全部彩头，和棋或者对局取消则退还彩头。", fee));
    }
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) {
      NoticeText(Format(u"根据双方协商，本局指导费为%I64d银两！如果对局不满10分钟或者手数不足10手棋结束，则退还指导费。", fee));
    }
  }

  view.SetSumBets(0, 0, 0);
  // The previous status is saved before it is overwritten with 4, and just when it is 4 or less,
  // so a higher value does not reach the view.
  if (m_cbBetStatus <= 4) view.m_cbLastBetStatus = m_cbBetStatus;
  m_cbBetStatus = 4;
  view.m_DlgGameBet.ResetData();
  view.m_DlgGameBet.SetBetStatus(4);
  RefreshBetWindow();
  return true;
}

bool CGameClientEngine::OnSubPlaceStone(const void* data, WORD) {
  const auto stone = ReadRecord<CMD_S_PlaceStone>(data);
  const WORD me = GetMeChairID();
  const BYTE code = m_GameRuleInfo.cbRuleType;
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (stone.Head.wPlaceUser == me) AutoFlagUpdate();

  const BYTE before = MoveCount();
  // Under codes 3, 9 and 10 the opening stones may already lie in the local list before the server
  // confirms them, so their number can equal the count instead of exceeding it by one. The number
  // test is therefore left out in that range.
  const bool skipCheck = ((code == 3 || code == 10) && before <= 6) || (code == 9 && before <= 4);
  // A wrong number means that the local list has a gap or a surplus: with 10 moves here, number 12
  // shows that 11 is missing. The stone is dropped, along with its clocks and turn, and the whole
  // record is requested; RebuildManual restores the position from it.
  if (!skipCheck && stone.cbMoveNumber != before + 1) {
    SendSocketData(SUB_C_REQUEST_MANUAL);
    return true;
  }
  if (m_cbGameStatus != GS_PLAYING && m_cbGameStatus != GS_REVIEW) return true;

  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  const bool pass = IsPass(stone.cbKind);
  // Kept from before the stone is placed, because following the move changes the view step and the
  // repaint test needs the old one.
  const BYTE oldViewStep = m_cbViewStep;
  // Players are taken to the new move wherever they were looking. Onlookers follow just if they
  // were at the latest move: when stone 9 arrives, a view at 8 goes to 9, but a view at 5 stays
  // there. A result of 0 means that nothing was placed, and the view is left alone.
  const auto followMove = [&](BYTE n, bool extraRepaint) {
    if (n == 0) return;
    if (IsPlayer()) {
      Follow(n, false);
      if (extraRepaint && n - 1 > oldViewStep) board.UpdateBoard();
    } else {
      if (n - 1 <= oldViewStep) m_cbViewStep = n;
      board.SetViewStep(m_cbViewStep);
    }
  };

  // In review a stone has no clocks, opening states or swaps to settle, so this branch places it
  // and returns. Players can click again at once.
  if (m_cbGameStatus == GS_REVIEW) {
    m_wCurrentUser = stone.Head.wNextUser;
    board.ShowAlterations(false);
    ClearBoardMarks();
    const BYTE n = pass ? m_GameLogic.Pass(stone.cbKind == PASS_BLACK) : PlaceOnBoard(stone.cbX, stone.cbY, stone.cbKind);
    followMove(n, false);
    CSoundPlayer::Play(SOUND_STONE);
    if (IsPlayer()) {
      ActiveGameFrame();
      board.SetSelectMode(1);
    }
    return true;
  }

  m_cbMovePhase = 1;
  m_cbPlacedCount = 0;
  // The next user is set before the clocks are taken over, and everything below that asks IsMyTurn
  // already refers to the new turn.
  m_wCurrentUser = stone.Head.wNextUser;
  const DWORD clocks[2] = {stone.Head.dwUserClock[0], stone.Head.dwUserClock[1]};
  const WORD steps[2] = {stone.Head.wUserSteps[0], stone.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
  if (pass) {
    CString text = Format(u"%s方 [ 放弃一手 ]", stone.cbKind == PASS_BLACK ? u"黑" : u"白");
    SystemText(text.Left(31));
  }

  BYTE n = 0;
  // A player's own opening stones under these codes were placed locally before they were sent.
  // Placing one a second time would upset the list, so just its number is used to move the view.
  const bool echoOfMine = IsPlayer() && stone.Head.wPlaceUser == me &&
                          (((code == 3 || code == 10) && stone.cbMoveNumber < 6) || (code == 9 && stone.cbMoveNumber < 5));
  if (pass) {
    n = m_GameLogic.Pass(stone.cbKind == PASS_BLACK);
  } else if (echoOfMine) {
    n = stone.cbMoveNumber;
  } else {
    n = PlaceOnBoard(stone.cbX, stone.cbY, stone.cbKind);
  }
  followMove(n, true);
  CSoundPlayer::Play(SOUND_STONE);

  const BYTE stones = MoveCount();
  // Under code 2 the fourth stone leaves a choice, so the opening state comes from the player's
  // answer and OpeningStatus is not called. Yes leads to state 4, where clicks collect seven
  // alternatives; no leads to state 3, where a click places one ordinary stone.
  if (IsCompetitiveMode(mode) && code == 2 && stones == 4) {
    if (IsPlayer() && IsMyTurn()) {
      NoticeText(u"(4) 您有权选择:\n1.交换;\n2.在棋盘中心9*9范围内摆放一颗棋子.对方有权交换;\n3.在棋盘上任意位置摆放7个打点,对方无权交换.");
      const WORD chooser = m_wCurrentUser;
      const int answer = ShowMessageBox(u"你希望提供7个不同的第5子吗？", MESSAGE_BOX_YES_NO_QUESTION, 0);
      // NOTE: the box runs a nested loop; apply the answer only to the turn
      // it was asked for.
      if (m_cbGameStatus == GS_PLAYING && m_wCurrentUser == chooser) {
        if (answer == MESSAGE_BOX_ANSWER_YES) {
          m_cbAlternativeCount = 7;
          m_cbOpeningState[chooser % 2] = 4;
        } else {
          m_cbOpeningState[chooser % 2] = 3;
        }
      }
    }
  } else {
    OpeningStatus();
  }

  HandOverTurn();
  if (IsPlayer() && mode == GAME_MODE_LECTURE) m_nLectureIdle = 0;
  // Sending a stone switched the board's select mode off. An operator in edit mode needs it back
  // to place the next one.
  if (m_bManagerEdit && mode <= GAME_MODE_BETTING) {
    ActiveGameFrame();
    board.SetSelectMode(1);
  }

  if (mode == GAME_MODE_LECTURE) {
    if (IsPlayer()) {
      view.EnableButton(IDC_PASS, false);
      view.EnableButton(IDC_UNDO, true);
    }
  } else {
    // Passing opens once the opening moves are over and belongs to the player on turn. Undo is
    // open to both players from then on; during the opening it depends on the state of the side to
    // move, and just 1, 4 and 5 allow it.
    view.EnableButton(IDC_PASS, IsPlayer() && IsMyTurn() && stones > m_cbOpeningMoves);
    if (IsPlayer() && stones > m_cbOpeningMoves) {
      view.EnableButton(IDC_UNDO, true);
    } else if (IsMyTurn()) {
      view.EnableButton(IDC_UNDO, IsOneOf(m_cbOpeningState[me % 2], {1, 4, 5}));
    }
  }
  ApplySwapRule();
  return true;
}

bool CGameClientEngine::OnSubContinue2Stones(const void* data, WORD) {
  // Two stones arrive as one move, and the colours change sides with it: black chair 0 becomes 1,
  // and 1 becomes 0. The new chair is handed to the view before the stones are drawn.
  const auto record = ReadRecord<CMD_S_Continue2Stones>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 2;
  m_wCurrentUser = record.Head.wNextUser;
  m_wBlackUser = static_cast<WORD>((m_wBlackUser + 1) % 2);
  m_pGameClientView->SetBlackUser(m_wBlackUser);
  TakeClocks(record.Head);
  // The player who made the move keeps the stones already on the board; the opponent and the
  // onlookers place them here. The view follows once, after the second stone.
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    PlaceOnBoard(record.cbX[0], record.cbY[0], record.cbKind[0]);
    Follow(PlaceOnBoard(record.cbX[1], record.cbY[1], record.cbKind[1]), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  OpeningStatus();
  HandOverTurn();
  ApplySwapRule();
  return true;
}

bool CGameClientEngine::OnSubContinue3Stones(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_Continue3Stones>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 3;
  m_wCurrentUser = record.Head.wNextUser;
  TakeClocks(record.Head);
  const BYTE code = m_GameRuleInfo.cbRuleType;
  // Under code 0 the opening side declares the number of alternatives along with its three stones,
  // so the value comes from the message and is announced. Other codes have a fixed count: 2 under
  // code 5, otherwise 1.
  if (code == 0) {
    m_cbAlternativeCount = record.cbAlternativeCount;
    SystemText(Format(u"(3) 开局方申明第五手棋的打点数目为%d个.", record.cbAlternativeCount));
  } else {
    m_cbAlternativeCount = code == 5 ? 2 : 1;
  }
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    // The opening's colours are fixed as black, white, black, so the message carries just points,
    // and their order decides which stone is which.
    PlaceOnBoard(record.cbX[0], record.cbY[0], STONE_BLACK);
    PlaceOnBoard(record.cbX[1], record.cbY[1], STONE_WHITE);
    Follow(PlaceOnBoard(record.cbX[2], record.cbY[2], STONE_BLACK), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  OpeningStatus();
  HandOverTurn();
  ApplySwapRule();
  return true;
}

// The message is a move head followed by a list of points of two bytes each; its length is not
// stored, so it follows from the size. These are offers and not moves: the move list stays at four
// until one is chosen.
bool CGameClientEngine::OnSubAlternativeStones(const void* data, WORD size) {
  const auto head = ReadRecord<tagMoveHead>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 0;
  m_wCurrentUser = head.wNextUser;
  const DWORD clocks[2] = {head.dwUserClock[0], head.dwUserClock[1]};
  const WORD steps[2] = {head.wUserSteps[0], head.wUserSteps[1]};
  TakeClocks(clocks, steps);
  if (IsLookonMode() || head.wPlaceUser != GetMeChairID()) {
    CDArray<tagAlterationInfo> alterations;
    const BYTE* points = static_cast<const BYTE*>(data) + sizeof(tagMoveHead);
    // Reads whole pairs and ignores an odd byte at the end. With 14 bytes behind the head, the
    // offset runs from 0 to 12 and gives seven points.
    for (WORD at = 0; at + sizeof(tagAlterationInfo) <= size - sizeof(tagMoveHead); at += 2) {
      alterations.Add(tagAlterationInfo{points[at], points[at + 1]});
    }
    // The logic and the board both need the list: ShowViewStep asks the logic whether alternatives
    // exist, and the board draws them. Step 5 is the view that shows them over the four stones.
    m_GameLogic.SetAlterations(alterations);
    m_pGameClientView->m_ChessBoard.SetAlterations(alterations);
    Follow(5, true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  // The next user has to choose one of the points, which is what clicks mean in state 5. The state
  // is set directly here, without a call to OpeningStatus.
  if (m_wCurrentUser != NO_CHAIR) m_cbOpeningState[m_wCurrentUser % 2] = 5;
  ContinuousStatusSystemString();
  HandOverTurn();
  ApplySwapRule();
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    m_pGameClientView->EnableButton(IDC_PASS, false);
    m_pGameClientView->EnableButton(IDC_UNDO, true);
  } else {
    m_pGameClientView->EnableButton(IDC_UNDO, IsMyTurn());
  }
  return true;
}

// Settles the fifth move: the chosen black stone and White's sixth stone arrive together and are
// placed in that order, so that they get the right numbers. The chooser's board is just repainted,
// and undo is closed afterwards.
bool CGameClientEngine::OnSubChooseAlternation(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_ChooseAlternation>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 1;
  m_wCurrentUser = record.Head.wNextUser;
  TakeClocks(record.Head);
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    PlaceOnBoard(record.cbX5, record.cbY5, STONE_BLACK);
    Follow(PlaceOnBoard(record.cbX6, record.cbY6, STONE_WHITE), false);
  }
  m_pGameClientView->m_ChessBoard.UpdateBoard();
  CSoundPlayer::Play(SOUND_STONE);
  OpeningStatus();
  HandOverTurn();
  ApplySwapRule();
  m_pGameClientView->EnableButton(IDC_UNDO, false);
  return true;
}

bool CGameClientEngine::OnSubPlaceStoneAndAlternationCount(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_StoneAndAlternationCount>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 1;
  m_wCurrentUser = record.Head.wNextUser;
  TakeClocks(record.Head);
  const BYTE count = record.cbAlternativeCount;
  // Under code 1 a declared count must lie between 1 and 8. Another value fails the message before
  // it is stored or announced, though the turn and the clocks have been taken over by then. Other
  // codes accept the count as sent.
  if (m_GameRuleInfo.cbRuleType == 1 && (count == 0 || count > 8)) return false;
  m_cbAlternativeCount = count;
  SystemText(Format(u"(4) 白棋方申明第五手棋的打点数目为%d个.", count));
  // The fourth stone is white in this variant and comes in the same message as the count. As with
  // the other opening messages, its sender does not place it again.
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
    Follow(PlaceOnBoard(record.cbX, record.cbY, STONE_WHITE), true);
    CSoundPlayer::Play(SOUND_STONE);
  }
  OpeningStatus();
  HandOverTurn();
  m_pGameClientView->EnableButton(IDC_UNDO, IsPlayer() && IsMyTurn());
  ApplySwapRule();
  return true;
}

bool CGameClientEngine::OnSubSetBoardFlag(const void* data, WORD) {
  const auto flag = ReadRecord<CMD_S_SetBoardFlag>(data);
  // Letters belong to the modes without clocks. Elsewhere, or for a point off the board, the
  // message counts as handled but changes nothing. A letter does not touch the turn or the opening
  // state.
  if (!IsNoClockMode(m_GameRuleInfo.cbGameMode) || !OnBoard(flag.cbX, flag.cbY)) return true;
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.SetChess(flag.cbX, flag.cbY, flag.cbLetter, 255, false);
  m_GameLogic.SetFlag(flag.cbX, flag.cbY, flag.cbLetter);
  board.UpdateBoard();
  CSoundPlayer::Play(SOUND_STONE);
  return true;
}

// The black chair is taken from the message, not flipped locally, so a repeated message cannot
// turn the colours back. No stone is placed, and the move list stays as it is.
bool CGameClientEngine::OnSubSwap(const void* data, WORD) {
  const auto swap = ReadRecord<CMD_S_Swap>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 0;
  m_wCurrentUser = swap.wNextUser;
  m_wBlackUser = swap.wBlackUser;
  const DWORD clocks[2] = {swap.dwUserClock[0], swap.dwUserClock[1]};
  const WORD steps[2] = {swap.wUserSteps[0], swap.wUserSteps[1]};
  TakeClocks(clocks, steps);
  SystemText(u"[ 黑方 ] 与 [ 白方 ] 交换了.");
  m_pGameClientView->SetBlackUser(m_wBlackUser);
  HandOverTurn();
  OpeningStatus();
  CSoundPlayer::Play(SOUND_STONE);
  return true;
}

bool CGameClientEngine::OnSubAddTime(const void* data, WORD) {
  const auto added = ReadRecord<CMD_S_AddTime>(data);
  // Both clocks arrive as new totals; the minutes in the message are used just for the text. The
  // tick count is renewed with them, so that local counting goes on from this moment.
  m_dwUserClock[0] = added.dwUserClock[0];
  m_dwUserClock[1] = added.dwUserClock[1];
  m_dwLastTickCount = timeGetTime();
  ShowClocks(false);
  IClientUserItem* giver = GetTableUserItem(added.wGiveUser);
  IClientUserItem* receiver = GetTableUserItem(added.wReceiveUser);
  // The clocks are already set by now, so when a user has left the table just the text is lost.
  if (giver == nullptr || receiver == nullptr) return true;
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    // In a four-player game the time belongs to a pair, and partners sit opposite each other:
    // chair 3 has partner 1, since (3 + 2) % 4 is 1.
    IClientUserItem* partner = GetTableUserItem(static_cast<WORD>((added.wReceiveUser + 2) % 4));
    if (partner == nullptr) return true;
    SystemText(Format(u"[%s]给[%s %s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(),
                      partner->GetNickName(), added.cbMinutes));
  } else {
    SystemText(Format(u"[%s]给[%s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(), added.cbMinutes));
  }
  return true;
}

// The server's clocks replace the locally counted ones, which removes any drift between the two.
// Stages and remaining moves are untouched here; OnSubByoYomiCheck carries those.
bool CGameClientEngine::OnSubGameTimeCheck(const void* data, WORD) {
  const auto check = ReadRecord<CMD_S_GameTimeCheck>(data);
  m_dwUserClock[0] = check.dwUserClock[0];
  m_dwUserClock[1] = check.dwUserClock[1];
  m_dwLastTickCount = timeGetTime();
  ShowClocks(false);
  return true;
}

bool CGameClientEngine::OnSubByoYomiCheck(const void* data, WORD) {
  const auto check = ReadRecord<CMD_S_ByoYomiCheck>(data);
  CSoundPlayer::Play(SOUND_BYOYOMI_CHECK);
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = check.dwUserClock[chair];
    m_wUserSteps[chair] = check.wUserSteps[chair];
    m_cbClockStage[chair] = check.cbClockStage[chair];
  }
  m_dwLastTickCount = timeGetTime();
  ShowClocks(true);
  return true;
}

// Both record messages rebuild the position in the same way. The refresh variant takes the lock
// and has the status text written even when the list is empty.
bool CGameClientEngine::OnSubChessManual(const void* data, WORD size) {
  RebuildManual(data, size, false);
  return true;
}

bool CGameClientEngine::OnSubRefreshChessManual(const void* data, WORD size) {
  CDataLocker locker(m_CriticalSection);
  RebuildManual(data, size, true);
  return true;
}

void CGameClientEngine::RebuildManual(const void* data, WORD size, bool refresh) {
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  // Starts from nothing and replays the record, so a local list that had gone wrong leaves no
  // trace. The logic and the board are emptied together, or they would number the stones
  // differently.
  m_GameLogic.InitGameLogic();
  board.CleanChess();
  const BYTE* entries = static_cast<const BYTE*>(data) + sizeof(WORD);
  // The count comes from the message size and not from the leading WORD, which is skipped. An
  // entry has three bytes, so a size of 62 gives (62 - 2) / 3 = 20 entries, and an incomplete one
  // at the end is left out.
  const WORD count = static_cast<WORD>((size - sizeof(WORD)) / sizeof(tagStoneInfo));
  for (WORD i = 0; i < count; ++i) {
    const tagStoneInfo entry{entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
    // Passes are sorted out first because their coordinates need not be a point. Letters are set
    // without moving the view, and those off the board are skipped. Everything else is placed as a
    // stone, and one that yields 0 is passed over while the replay goes on.
    if (IsPass(entry.kind)) {
      Follow(m_GameLogic.Pass(entry.kind == PASS_BLACK), false);
    } else if (IsLetter(entry.kind)) {
      if (!OnBoard(entry.x, entry.y)) continue;
      m_GameLogic.SetFlag(entry.x, entry.y, entry.kind);
      board.SetChess(entry.x, entry.y, entry.kind, 255, false);
    } else {
      const BYTE n = PlaceOnBoard(entry.x, entry.y, entry.kind);
      if (n != 0) Follow(n, false);
    }
  }
  if (count > 0) CSoundPlayer::Play(SOUND_STONE);
  m_cbOpeningMoves = GameRule::OpeningMoves(m_GameRuleInfo.cbRuleType);
  const BYTE stones = MoveCount();
  UpdateContinuousStatus(stones);
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  // A match or rated game without any stones gets no status text from the plain record message. A
  // refresh writes it in any case.
  if (refresh || !((mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED) && stones == 0)) {
    ContinuousStatusSystemString();
  }
}

bool CGameClientEngine::OnSubUserGameDescription(const void* data, WORD) {
  const auto description = ReadRecord<CMD_S_GameDescription>(data);
  // The whole field is copied in the size of the destination, so the message field must be at
  // least as long. The view is given the changed rule before it is refreshed.
  std::memcpy(m_GameRuleInfo.szDescription, description.szDescription, sizeof(m_GameRuleInfo.szDescription));
  m_pGameClientView->SetGameRuleInfo(m_GameRuleInfo);
  m_pGameClientView->RefreshGameView();
  return true;
}

bool CGameClientEngine::OnSubUserTablePassword(const void* data, WORD) {
  const auto password = ReadRecord<CMD_S_TablePassword>(data);
  if (IsLookonMode()) return true;
  // Just the first character is looked at: an empty text means that the password was removed,
  // anything else that one is set. The password itself is neither shown nor kept, and onlookers
  // are not told.
  SystemText(password.szPassword[0] == 0 ? u"进入本棋室的密码取消了" : u"本棋室已设置了进入密码");
  return true;
}
