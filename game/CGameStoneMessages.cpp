/*
 * Applies the server's stone, letter and move-list messages to the game logic and the board
 * together. When a stone's number does not follow the last known move, the client asks for the
 * whole list, and RebuildManual replays such a list from an empty board. A stone accepted in a
 * running game then updates the turn and clocks, the board, the opening state and finally the
 * buttons, as later steps read what earlier ones set.
 */
#include "game/CGameStoneMessages.h"

#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "platform/tablecraft/MessageBoxResponder.h"

using namespace GameEngine;

bool CGameStoneMessages::OnSubPlaceStone(const void* data, WORD) {
  const auto stone = ReadRecord<CMD_S_PlaceStone>(data);
  const WORD me = GetMeChairID();
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  if (stone.Head.wPlaceUser == me) m_Table.AutoFlagUpdate();

  const BYTE before = MoveCount();
  // In these openings the number is not compared, because the player's own stones may already be
  // on the board when their message arrives.
  const bool skipCheck = ((code == 3 || code == 10) && before <= 6) || (code == 9 && before <= 4);
  // With 10 moves known only number 11 is accepted. Any other means the lists differ, so the stone
  // is dropped and the full list requested.
  if (!skipCheck && stone.cbMoveNumber != before + 1) {
    SendSocketData(SUB_C_REQUEST_MANUAL);
    return true;
  }
  if (m_Table.m_cbGameStatus != GS_PLAYING && m_Table.m_cbGameStatus != GS_REVIEW) return true;

  CGameClientView& view = View();
  CChessBoard& board = view.m_ChessBoard;
  const bool pass = IsPass(stone.cbKind);
  const BYTE oldViewStep = m_Table.m_cbViewStep;
  // Players are taken to the new move. A spectator follows only from the latest position: when
  // move 8 arrives, one at step 7 goes on to 8, while one looking back at step 5 stays there. A
  // number of 0 means nothing was added.
  const auto followMove = [&](BYTE n, bool extraRepaint) {
    if (n == 0) return;
    if (IsPlayer()) {
      Follow(n, false);
      if (extraRepaint && n - 1 > oldViewStep) board.UpdateBoard();
    } else {
      if (n - 1 <= oldViewStep) m_Table.m_cbViewStep = n;
      board.SetViewStep(m_Table.m_cbViewStep);
    }
  };

  // A review only adds the move and passes the turn; clocks, opening rules and buttons are left
  // alone.
  if (m_Table.m_cbGameStatus == GS_REVIEW) {
    m_Table.m_wCurrentUser = stone.Head.wNextUser;
    board.ShowAlterations(false);
    ClearBoardMarks();
    const BYTE n = pass ? m_Table.m_GameLogic.Pass(stone.cbKind == PASS_BLACK) : PlaceOnBoard(stone.cbX, stone.cbY, stone.cbKind);
    followMove(n, false);
    CSoundPlayer::Play(SOUND_STONE);
    if (IsPlayer()) {
      ActiveGameFrame();
      board.SetSelectMode(1);
    }
    return true;
  }

  m_Table.m_cbMovePhase = 1;
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_wCurrentUser = stone.Head.wNextUser;
  m_Clocks.TakeClocks(stone.Head);
  if (pass) {
    CString text = Format(u"%s方 [ 放弃一手 ]", stone.cbKind == PASS_BLACK ? u"黑" : u"白");
    SystemText(text.Left(31));
  }

  BYTE n = 0;
  // Such a stone is taken to be on the board already, so only its number is used; placing it again
  // would repeat the move. This covers numbers 1 to 5 under rules 3 and 10, and 1 to 4 under rule
  // 9.
  const bool echoOfMine = IsPlayer() && stone.Head.wPlaceUser == me &&
                          (((code == 3 || code == 10) && stone.cbMoveNumber < 6) || (code == 9 && stone.cbMoveNumber < 5));
  if (pass) {
    n = m_Table.m_GameLogic.Pass(stone.cbKind == PASS_BLACK);
  } else if (echoOfMine) {
    n = stone.cbMoveNumber;
  } else {
    n = PlaceOnBoard(stone.cbX, stone.cbY, stone.cbKind);
  }
  followMove(n, true);
  CSoundPlayer::Play(SOUND_STONE);

  const BYTE stones = MoveCount();
  // This stage takes the place of OpeningStatus for everyone, though only the player to move is
  // asked. Yes sets 7 alternatives and opening state 4, no sets state 3.
  if (IsCompetitiveMode(mode) && code == 2 && stones == 4) {
    if (IsPlayer() && IsMyTurn()) {
      NoticeText(u"(4) 您有权选择:\n1.交换;\n2.在棋盘中心9*9范围内摆放一颗棋子.对方有权交换;\n3.在棋盘上任意位置摆放7个打点,对方无权交换.");
      const WORD chooser = m_Table.m_wCurrentUser;
      const int answer = Framework().ShowMessageBox(u"你希望提供7个不同的第5子吗？", MESSAGE_BOX_YES_NO_QUESTION, 0);
      // NOTE: the box runs a nested loop; apply the answer only to the turn
      // it was asked for.
      if (m_Table.m_cbGameStatus == GS_PLAYING && m_Table.m_wCurrentUser == chooser) {
        if (answer == MESSAGE_BOX_ANSWER_YES) {
          m_Table.m_cbAlternativeCount = 7;
          m_Table.m_cbOpeningState[chooser % 2] = 4;
        } else {
          m_Table.m_cbOpeningState[chooser % 2] = 3;
        }
      }
    }
  } else {
    m_Rules.OpeningStatus();
  }

  HandOverTurn();
  if (IsPlayer() && mode == GAME_MODE_LECTURE) m_Table.m_nLectureIdle = 0;
  // Comes after the turn has been handed over, so an editing operator can go on placing stones
  // whoever is to move.
  if (m_Table.m_bManagerEdit && mode <= GAME_MODE_BETTING) {
    ActiveGameFrame();
    board.SetSelectMode(1);
  }

  if (mode == GAME_MODE_LECTURE) {
    if (IsPlayer()) {
      view.GetButtons().Enable(IDC_PASS, false);
      view.GetButtons().Enable(IDC_UNDO, true);
    }
  } else {
    view.GetButtons().Enable(IDC_PASS, IsPlayer() && IsMyTurn() && stones > m_Table.m_cbOpeningMoves);
    // Within the opening the button is set only for the side to move; for the other side it keeps
    // its earlier state.
    if (IsPlayer() && stones > m_Table.m_cbOpeningMoves) {
      view.GetButtons().Enable(IDC_UNDO, true);
    } else if (IsMyTurn()) {
      view.GetButtons().Enable(IDC_UNDO, IsOneOf(m_Table.m_cbOpeningState[me % 2], {1, 4, 5}));
    }
  }
  m_Rules.ApplySwapRule();
  return true;
}

bool CGameStoneMessages::OnSubSetBoardFlag(const void* data, WORD) {
  const auto flag = ReadRecord<CMD_S_SetBoardFlag>(data);
  if (!IsNoClockMode(m_Table.m_GameRuleInfo.cbGameMode) || !OnBoard(flag.cbX, flag.cbY)) return true;
  CChessBoard& board = View().m_ChessBoard;
  // The letter goes to the logic as well, because an undo sets the board again from the logic's
  // arrays.
  board.SetChess(flag.cbX, flag.cbY, flag.cbLetter, 255);
  m_Table.m_GameLogic.SetFlag(flag.cbX, flag.cbY, flag.cbLetter);
  board.UpdateBoard();
  CSoundPlayer::Play(SOUND_STONE);
  return true;
}

bool CGameStoneMessages::OnSubChessManual(const void* data, WORD size) {
  RebuildManual(data, size, false);
  return true;
}

bool CGameStoneMessages::OnSubRefreshChessManual(const void* data, WORD size) {
  // Unlike OnSubChessManual, the refresh holds the lock for the whole rebuild.
  CDataLocker locker(m_Table.m_CriticalSection);
  RebuildManual(data, size, true);
  return true;
}

void CGameStoneMessages::RebuildManual(const void* data, WORD size, bool refresh) {
  CChessBoard& board = View().m_ChessBoard;
  m_Table.m_GameLogic.InitGameLogic();
  board.CleanChess();
  const BYTE* entries = static_cast<const BYTE*>(data) + sizeof(WORD);
  // After a leading WORD come three-byte entries of x, y and kind: a size of 32 gives (32 - 2) / 3
  // = 10 entries, and an incomplete last entry is dropped by the division.
  const WORD count = static_cast<WORD>((size - sizeof(WORD)) / sizeof(tagStoneInfo));
  for (WORD i = 0; i < count; ++i) {
    const tagStoneInfo entry{entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
    if (IsPass(entry.kind)) {
      Follow(m_Table.m_GameLogic.Pass(entry.kind == PASS_BLACK), false);
    } else if (IsLetter(entry.kind)) {
      if (!OnBoard(entry.x, entry.y)) continue;
      m_Table.m_GameLogic.SetFlag(entry.x, entry.y, entry.kind);
      board.SetChess(entry.x, entry.y, entry.kind, 255);
    } else {
      const BYTE n = PlaceOnBoard(entry.x, entry.y, entry.kind);
      // A stone that could not be placed gives 0; the view then stays where it is and the replay
      // goes on.
      if (n != 0) Follow(n, false);
    }
  }
  if (count > 0) CSoundPlayer::Play(SOUND_STONE);
  m_Table.m_cbOpeningMoves = GameRule::OpeningMoves(m_Table.m_GameRuleInfo.cbRuleType);
  const BYTE stones = MoveCount();
  m_Rules.UpdateContinuousStatus(stones);
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  // A match or rated game without moves shows no status text unless the list came as a refresh.
  if (refresh || !((mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED) && stones == 0)) {
    m_Rules.ContinuousStatusSystemString();
  }
}
