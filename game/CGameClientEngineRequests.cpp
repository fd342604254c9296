// Requests and answers (undo, draw, cancel), the end and the cancel of a
// game.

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

// In lecture mode the undo is granted at once and no box is shown. The two bytes, step then 1 for
// agreement, have the layout of the CMD_C_UndoAnswer that OnUndoAnswer sends. In the other modes
// only a player is asked, while everyone at the table gets the text line.
bool CGameClientEngine::OnSubUndoReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_UndoReq>(data);
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    const BYTE answer[2] = {request.cbUndoStep, 1};
    SendSocketData(SUB_C_UNDO_ANSWER, answer, sizeof(answer));
    return true;
  }
  if (IsPlayer()) m_pGameClientView->ShowUndoRequest(request.cbUndoStep);
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s请求悔棋到第%d手.", asker->GetNickName(), request.cbUndoStep));
  }
  return true;
}

// OnUndo disabled the undo button when it sent the request, so this decides whether it comes back.
// Reason 1, the limit on requests, leaves it disabled. Reason 2, a refusal, enables it again if
// this side still has a stone on the board.
bool CGameClientEngine::OnSubUndoFaile(const void* data, WORD) {
  const auto failed = ReadRecord<CMD_S_UndoFaile>(data);
  if (failed.cbReason == 1) SystemText(u"你的 [ 悔棋 ] 请求次数已达上限");
  if (failed.cbReason == 2) {
    SystemText(u"对手不同意你 [ 悔棋 ]");
    const bool black = GetMeChairID() == m_wBlackUser;
    const BYTE mine = black ? m_GameLogic.m_cbBlackCount : m_GameLogic.m_cbWhiteCount;
    m_pGameClientView->EnableButton(IDC_UNDO, mine > 0);
  }
  return true;
}

// Applies an undo that the server has settled, both in a running game and in the review after it.
// The game logic goes back first, because the board, the move count and the focus mark below are
// all read from it. In any other status the message is dropped.
bool CGameClientEngine::OnSubUndoResult(const void* data, WORD) {
  const auto result = ReadRecord<CMD_S_UndoResult>(data);
  if (m_cbGameStatus != GS_PLAYING && m_cbGameStatus != GS_REVIEW) return true;
  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  const bool playing = m_cbGameStatus == GS_PLAYING;
  if (playing) {
    m_dwUserClock[0] = result.dwUserClock[0];
    m_dwUserClock[1] = result.dwUserClock[1];
    // The tick base restarts together with the server's clock values; otherwise time that passed
    // before this message would be charged again.
    m_dwLastTickCount = timeGetTime();
  } else {
    // In review, alterations and marks drawn on the board belong to the position being left, so
    // they go before the stones change.
    board.ShowAlterations(false);
    ClearBoardMarks();
  }
  m_GameLogic.Undo(result.wUndoSteps);
  board.SetChessBoard(m_GameLogic.m_cbChessBoard, m_GameLogic.m_cbMoveNumber);
  Follow(MoveCount(), false);
  const tagStoneInfo* last = m_GameLogic.GetLastChessManual();
  // When no last stone is left, both coordinates become BOARD_NO_POINT, which takes the focus mark
  // off the board.
  board.SetChessFocus(last ? last->x : BOARD_NO_POINT, last ? last->y : BOARD_NO_POINT);
  m_wCurrentUser = result.wNextUser;

  // In review both players may go on placing stones whoever is next, so turn, buttons and step
  // texts are not considered on this path.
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
  } else if (!m_bManagerEdit) {
    // While m_bManagerEdit is set, the select mode stays as it was, so an undo does not take the
    // board away from whoever is editing.
    board.SetSelectMode(0);
  }
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (IsNoClockMode(mode)) {
    // Without a clock the undo button remains usable after every undo, and only a jump of more
    // than one step is worth a text line.
    view.EnableButton(IDC_PASS, false);
    view.EnableButton(IDC_UNDO, true);
    if (result.wUndoSteps > 1) ColorText(Format(u"回退到第%d步", MoveCount()));
  } else {
    const bool black = GetMeChairID() == m_wBlackUser;
    const BYTE mine = black ? m_GameLogic.m_cbBlackCount : m_GameLogic.m_cbWhiteCount;
    // A player with no stone left has nothing to take back. Undone to move 1, black still counts
    // one stone and white none, so white's button goes off. Otherwise only the player who asked
    // gets the button back, since OnUndo disabled it on that side alone.
    if (IsPlayer() && mine == 0) {
      view.EnableButton(IDC_UNDO, false);
    } else if (result.wRequestUser == GetMeChairID()) {
      view.EnableButton(IDC_UNDO, true);
    }
    ColorText(Format(u"悔棋到第%d步", MoveCount()));
  }
  CSoundPlayer::Play(SOUND_UNDO);
  if (IsPlayer() && mode == GAME_MODE_LECTURE) m_nLectureIdle = 0;
  return true;
}

bool CGameClientEngine::OnSubDrawReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RequestChair>(data);
  if (IsPlayer()) m_pGameClientView->ShowDrawRequest();
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s提议和棋.", asker->GetNickName()));
  }
  return true;
}

// Arrives only for a refusal, and gives back the button that OnDraw disabled when the offer went
// out.
bool CGameClientEngine::OnSubDrawAnser(const void*, WORD) {
  m_pGameClientView->EnableButton(IDC_DRAW, true);
  SystemText(u"对手不同意 [ 和棋 ]");
  return true;
}

bool CGameClientEngine::OnSubCancelReq(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RequestChair>(data);
  if (IsPlayer()) m_pGameClientView->ShowCancelRequest();
  if (IClientUserItem* asker = GetTableUserItem(request.wRequestUser)) {
    SystemText(Format(u"%s请求取消本局.", asker->GetNickName()));
  }
  return true;
}

bool CGameClientEngine::OnSubCancelAnser(const void*, WORD) {
  // Rated games keep the button disabled, because OnCancel does nothing in that mode.
  m_pGameClientView->EnableButton(IDC_CANCEL, m_GameRuleInfo.cbGameMode != GAME_MODE_RATED);
  SystemText(u"对手不同意 [ 取消本局 ]");
  return true;
}

// Moves the client from play to review: it stops the checks, takes the final clocks, resets the
// buttons, then shows the result. Modes without a winner leave at the switch, before flags, result
// window and idle clock.
bool CGameClientEngine::OnSubGameEnd(const void* data, WORD) {
  const auto end = ReadRecord<CMD_S_GameEnd>(data);
  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  KillTimer(IDT_FAIR_PLAY_CHECK);
  // GS_REVIEW changes what later calls do: OnUndo then sends a step straight away instead of
  // asking the opponent, and OnSubUndoResult takes its review path.
  m_cbGameStatus = GS_REVIEW;
  m_wGameScore[0] = end.wGameScore[0];
  m_wGameScore[1] = end.wGameScore[1];

  for (WORD chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = end.dwUserClock[chair];
    // The stored clock is divided by 1000 and cut to whole seconds for display, so 61500 shows as
    // 61.
    view.SetUserClock(chair, static_cast<WORD>(m_dwUserClock[chair] / 1000.0), m_cbClockStage[chair]);
  }
  m_pGameUserView->UpdateClockArea();

  // Besides ending the turn, this cancels boxes still open: OnCancel, OnDraw and OnResign test for
  // NO_CHAIR after their confirmation and then send nothing.
  m_wCurrentUser = NO_CHAIR;
  // Must come before the calls below. It enables the start button for everybody and hides the back
  // button, and the two branches then correct this for players and for onlookers.
  view.SetButtonDefault();
  view.UpdateTwinkle(0, false);
  view.UpdateTwinkle(1, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    view.EnableButton(IDC_START, true);
    view.FocusButton(IDC_START);
    board.SetSelectMode(1);
    view.ShowButton(IDC_UNDO, false);
    view.ShowButton(IDC_BACK, true);
    view.DestroyRequestWindows();
  } else {
    view.EnableButton(IDC_START, false);
    board.SetSelectMode(0);
  }
  CSoundPlayer::Play(SOUND_GAME_END);

  const BYTE mode = m_GameRuleInfo.cbGameMode;
  switch (mode) {
    case GAME_MODE_LECTURE:
      SystemText(u"讲解已经取消");
      return true;
    case GAME_MODE_BROADCAST:
      SystemText(u"直播已经结束");
      return true;
    case GAME_MODE_PUZZLE:
      SystemText(u"习题已经取消");
      return true;
    case GAME_MODE_BETTING:
      SystemText(u"竞猜已经结束");
      return true;
    default:
      break;
  }

  const WORD winner = end.wWinUser;
  const bool noWinner = winner == NO_CHAIR;
  if (noWinner) {
    view.SetFlagStatus(0, 4);
    view.SetFlagStatus(1, 4);
  } else {
    view.SetFlagStatus(winner, 2);
    // Chairs count by parity, so in a four-player game a winner on chair 2 gives the losing flag
    // to side 1, and a winner on chair 3 gives it to side 0.
    view.SetFlagStatus(static_cast<WORD>((winner + 1) % 2), 3);
  }
  // Reason 3 is the win by five in a row, the same index as in kReasons. The line is drawn only if
  // the game logic finds the five on its own board.
  if (end.cbEndReason == 3) {
    tagStoneInfo first{}, last{};
    if (m_GameLogic.IsFive(first, last)) board.ShowFiveLine(true, first.x, first.y, last.x, last.y);
  }
  // Reason 4 is black's forbidden move, which ended the game, so the last stone in the record is
  // the one to mark.
  if (end.cbEndReason == 4) {
    if (const tagStoneInfo* last = m_GameLogic.GetLastChessManual()) board.ShowForbidden(true, last->x, last->y);
  }
  if (IsPlayer()) {
    view.m_GameResultWnd.SetGameEngine(this);
    // The window takes 0 for a win, 1 for a loss and 2 for no winner. Comparing parity lets
    // partners share a result: with winner 2, the player on chair 0 gets 0 and the one on chair 3
    // gets 1.
    const BYTE shown = noWinner ? 2 : (winner % 2 != GetMeChairID() % 2 ? 1 : 0);
    view.m_GameResultWnd.SetGameResult(shown);
  }
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);

  // Without a message output there is nowhere to write, so both the result lines and the time-out
  // sound are left out.
  if (m_pIGameMessageOutput == nullptr) return true;
  if (end.cbEndReason == 5) CSoundPlayer::Play(SOUND_TIME_OUT);
  // Indexes the line tables in ShowResultLines: 0 for a draw, 1 for black, 2 for white. With black
  // on chair 0 and winner 2, 2 % 2 is 0 and black has won.
  const BYTE result = noWinner ? 0 : (winner % 2 == m_wBlackUser ? 1 : 2);
  ShowResultLines(end, result);
  return true;
}

// Writes the result to the message area: first the reason with the score, then gains for each
// user, then the review notice. The result index must be 0 to 2, as it picks a row in both line
// tables, whose rows stand in the same order.
void CGameClientEngine::ShowResultLines(const CMD_S_GameEnd& end, BYTE result) {
  static constexpr const TCHAR* kReasons[] = {u"系统判定,对局结束.", u"用户离开,对局结束.", u"双方和棋,对局结束.",
                                              u"连五胜,对局结束.",   u"黑方禁手,对局结束.", u"选手超时,对局结束.",
                                              u"选手认输,对局结束."};
  static constexpr const TCHAR* kNamedLines[] = {u"%s\n[黑]%s - [白]%s  0.5 : 0.5", u"%s\n[黑]%s - [白]%s  1 : 0",
                                                 u"%s\n[黑]%s - [白]%s  0 : 1"};
  static constexpr const TCHAR* kNamelessLines[] = {u"%s\n[黑] - [白]  0.5 : 0.5", u"%s\n[黑] - [白]  1 : 0",
                                                    u"%s\n[黑] - [白]  0 : 1"};
  // The table covers reasons 0 to 6; a larger value from the server gives an empty reason instead
  // of reading past the end.
  const CString reason(end.cbEndReason < CountArray(kReasons) ? kReasons[end.cbEndReason] : u"");
  // Speaks only of gains, so a loss or a zero change passes silently. The user must not be null;
  // the callers test this first.
  const auto silverLine = [this](IClientUserItem* user, LONGLONG change) {
    if (change <= 0) return;
    const TCHAR* format = user->GetMemberOrder() != 0 ? u"%s的银两 %+I64d (会员加成中)" : u"%s的银两 %+I64d";
    ColorText(Format(format, user->GetNickName(), change).Left(127));
  };

  if (m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    IClientUserItem* users[4];
    bool allPresent = true;
    for (int k = 0; k < 4; ++k) {
      // Puts the users in playing order from black, so even places are the black pair and odd
      // places the white pair. With black on chair 1 the chairs are 1, 2, 3, 0: chairs 1 and 3
      // play black, 2 and 0 white.
      const WORD chair = static_cast<WORD>(k == 0 ? m_wBlackUser % 2 : (m_wBlackUser + k) % 4);
      users[k] = GetTableUserItem(chair);
      allPresent = allPresent && users[k] != nullptr;
    }
    // One empty seat is enough to fall back to the line without names, since a pair cannot be
    // named from one user. The silver lines are then left out too.
    if (!allPresent) {
      SystemText(Format(kNamelessLines[result], reason.GetString()));
      NoticeText(IsPlayer() ? u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n使用'开始'按钮可以新开一局."
                            : u"[复盘状态] 对局者可以自由摆放棋子.");
      return;
    }
    const CString blackPair = Format(u"%s %s", users[0]->GetNickName(), users[2]->GetNickName()).Left(63);
    const CString whitePair = Format(u"%s %s", users[1]->GetNickName(), users[3]->GetNickName()).Left(63);
    SystemText(Format(kNamedLines[result], reason.GetString(), blackPair.GetString(), whitePair.GetString()));
    for (WORD chair = 0; chair < 4; ++chair) {
      if (IClientUserItem* user = GetTableUserItem(chair)) silverLine(user, end.lSilverChange[chair]);
    }
    ShowReviewNotice();
    return;
  }

  IClientUserItem* black = GetTableUserItem(static_cast<WORD>(m_wBlackUser % 2));
  IClientUserItem* white = GetTableUserItem(static_cast<WORD>((m_wBlackUser + 1) % 2));
  if (black == nullptr || white == nullptr) {
    SystemText(Format(kNamelessLines[result], reason.GetString()));
    ShowReviewNotice();
    return;
  }
  SystemText(Format(kNamedLines[result], reason.GetString(), NickName(black, 10).GetString(),
                    NickName(white, 10).GetString()));
  static constexpr const TCHAR* kRewards[] = {u"%s获得快棋赛参与奖%d银两！", u"%s获得挑战赛对局奖励%d银两！",
                                              u"%s获得交流赛对局奖励%d银两！"};
  for (WORD chair = 0; chair < 2; ++chair) {
    IClientUserItem* user = GetTableUserItem(chair);
    if (user == nullptr) continue;
    silverLine(user, end.lSilverChange[chair]);
    const LONG honour = end.lHonour[chair];
    if (honour > 0) {
      ColorText(Format(u"%s为社团[%s]获得%d点荣誉.", user->GetNickName(), user->GetGroupName(), honour).Left(127));
    }
    const LONG reward = end.lReward[chair];
    // Reward kinds run from 1 to 3 and the table from 0 to 2, hence the range test before the
    // subtraction; kind 2 picks kRewards[1].
    if (reward > 0 && end.cbRewardKind >= 1 && end.cbRewardKind <= 3) {
      ColorText(Format(kRewards[end.cbRewardKind - 1], user->GetNickName(), reward).Left(127));
    }
  }
  // Only practice games carry a fee. Outcomes 1 and 2 are read for stakes, 3 and 4 for guidance.
  // Outcome 2 is a refund, and the result tells its two causes apart: a draw, or a game too short.
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_PRACTICE) {
    const BYTE outcome = end.cbFeeOutcome;
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      if (outcome == 1) ColorText(u"获胜方赢得彩头.");
      if (outcome == 2) ColorText(result == 0 ? u"无人获胜,彩头退还." : u"对局不足10手棋,彩头退还.");
    }
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) {
      if (outcome == 3) ColorText(u"支付指导费成功.");
      if (outcome == 4) ColorText(u"没有满足条件,指导费退还.");
    }
  }
  ShowReviewNotice();
}

// Onlookers get the short text in every mode. Players get one only in practice, four-player and
// rated games; the rated text also depends on the server type.
void CGameClientEngine::ShowReviewNotice() {
  if (IsLookonMode()) {
    NoticeText(u"[复盘状态] 对局者可以自由摆放棋子.");
    return;
  }
  switch (m_GameRuleInfo.cbGameMode) {
    case GAME_MODE_PRACTICE:
    case GAME_MODE_FOUR_PLAYER:
      NoticeText(u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n使用'开始'按钮可以新开一局.");
      break;
    case GAME_MODE_RATED: {
      const WORD serverType = m_pGameFrame->GetServerType();
      NoticeText(serverType == 2 || serverType == 4
                     ? u"[复盘状态] 对局者可以自由摆放棋子,使用'回退'按钮可任意回退多步. \n使用'开始'按钮可以新开一局."
                     : u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n重新申请系统匹配可继续进行计分对局.");
      break;
    }
    default:
      break;
  }
}

// Unlike OnSubGameEnd this goes to GS_FREE, so there is no review: the board takes no more stones,
// both flags show the state without a winner, and the undo button returns in place of the back
// button.
bool CGameClientEngine::OnSubGameCancel(const void*, WORD) {
  CGameClientView& view = *m_pGameClientView;
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  KillTimer(IDT_FAIR_PLAY_CHECK);
  m_nLectureIdle = 0;
  m_cbGameStatus = GS_FREE;
  m_wCurrentUser = NO_CHAIR;

  view.SetButtonDefault();
  view.m_ChessBoard.SetSelectMode(0);
  view.UpdateTwinkle(0, false);
  view.UpdateTwinkle(1, false);
  view.SetFlagStatus(0, 4);
  view.SetFlagStatus(1, 4);

  const BYTE mode = m_GameRuleInfo.cbGameMode;
  SystemText(mode == GAME_MODE_LECTURE ? u"讲解结束." : u"对局已取消.");
  if (mode == GAME_MODE_PRACTICE) {
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) ColorText(u"本局彩头退还.");
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) ColorText(u"本局指导费退还.");
  }
  CSoundPlayer::Play(SOUND_GAME_CANCEL);
  view.ShowButton(IDC_UNDO, IsPlayer());
  view.ShowButton(IDC_BACK, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    view.EnableButton(IDC_START, true);
    view.FocusButton(IDC_START);
    view.DestroyRequestWindows();
  }
  // The game tick stops before the idle clock starts, the same order as after a finished game.
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);
  return true;
}

// ---------------------------------------------------------------------------
// The player's requests and answers

LRESULT CGameClientEngine::OnCancel(WPARAM, LPARAM) {
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (mode == GAME_MODE_RATED) return 0;
  // A lecture has no opponent to ask, so ending it is sent as an agreed cancel answer, not as a
  // request. The stone colour returns to black for the next use of the board.
  if (mode == GAME_MODE_LECTURE) {
    if (!Confirm(u"你确实要 [ 结束讲解 ] 吗？") || m_wCurrentUser == NO_CHAIR) return 0;
    const BYTE agree = 1;
    SendSocketData(SUB_C_CANCEL_ANSWER, &agree, sizeof(agree));
    m_pGameClientView->SetButtonDefault();
    m_cbCurrentFlag = STONE_BLACK;
    m_cbAutoFlagMode = 0;
    return 0;
  }
  // The box is answered before m_wCurrentUser is read, so a game that ended while it was open
  // sends no request. The button stays disabled until OnSubCancelAnser or a reset of the buttons.
  if (!Confirm(u"你确实要 [ 请求取消本局 ] 吗？") || m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_CANCEL_REQ);
  m_pGameClientView->EnableButton(IDC_CANCEL, false);
  return 0;
}

LRESULT CGameClientEngine::OnDraw(WPARAM, LPARAM) {
  if (!Confirm(u"你确实要 [ 提出和棋 ] 吗？") || m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_DRAW_REQ);
  m_pGameClientView->EnableButton(IDC_DRAW, false);
  return 0;
}

// Resigning needs no consent, so all buttons return to their defaults at once, without waiting for
// the server's game end.
LRESULT CGameClientEngine::OnResign(WPARAM, LPARAM) {
  if (!Confirm(u"你确实要 [ 认输 ] 吗？") || m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_RESIGN);
  m_pGameClientView->SetButtonDefault();
  ClearHoverPoint();
  return 0;
}

// Takes one of three ways: a lecturer or anyone in review picks a step that takes effect without
// consent, a player past the opening asks the opponent, and within the opening only the player to
// move may step back.
LRESULT CGameClientEngine::OnUndo(WPARAM, LPARAM) {
  CDataLocker locker(m_CriticalSection);
  const BYTE stones = MoveCount();
  if (stones == 0) return 0;
  const BYTE status = m_cbGameStatus;
  const bool lecturePlayer = m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE && status == GS_PLAYING && IsPlayer();
  if (lecturePlayer || status == GS_REVIEW) {
    // The target is a move number, not a count of steps. With 10 stones the box offers 0 to 9 and
    // proposes 9, which takes back one stone.
    const int result = AskNumber(u"您希望退回到第几步?", 0, stones - 1u, stones - 1u, false);
    // The box ran a nested loop: the answer counts only for the same game.
    if (result >= 0 && m_cbGameStatus == status && result < MoveCount()) SendUndoTo(static_cast<BYTE>(result));
    return 0;
  }
  if (!IsPlayer()) return 0;
  // The opening moves cannot be undone by request. With 3 opening moves the lowest target is 4, so
  // a request needs at least 5 stones; with 4 or fewer, the call goes to UndoOpeningStep.
  const UINT first = m_cbOpeningMoves + 1u;
  if (stones > first) {
    const int result = AskNumber(u"您希望悔棋到第几步?", first, stones - 1u, stones - 1u, false);
    // Status and move count are read again after the box closes, because messages handled
    // meanwhile may have ended the game or removed stones.
    if (result < static_cast<int>(first) || m_cbGameStatus != status || result >= MoveCount()) return 0;
    const BYTE undoTo = static_cast<BYTE>(result);
    SendSocketData(SUB_C_UNDO_REQ, &undoTo, sizeof(undoTo));
    m_pGameClientView->EnableButton(IDC_UNDO, false);
    return 0;
  }
  if (IsMyTurn()) UndoOpeningStep();
  return 0;
}

LRESULT CGameClientEngine::OnAddTime(WPARAM, LPARAM) {
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_RATED) return 0;
  const int minutes = AskNumber(u"您希望给对手加时几分钟?", 1, 20, 5, false);
  // Checks the range again before the value is narrowed to a byte; anything outside 1 to 20 sends
  // nothing.
  if (minutes <= 0 || minutes > 20) return 0;
  const BYTE added = static_cast<BYTE>(minutes);
  SendSocketData(SUB_C_ADD_TIME, &added, sizeof(added));
  return 0;
}

// On agreement nobody is to move until OnSubUndoResult names the next user, which keeps a stone
// from being placed on a position about to change. The second parameter is the address of the step
// byte, not its value; a null address sends step 0.
LRESULT CGameClientEngine::OnUndoAnswer(WPARAM agree, LPARAM moveByte) {
  if (agree == 1) {
    m_wCurrentUser = NO_CHAIR;
    ClearHoverPoint();
  }
  const BYTE* step = reinterpret_cast<const BYTE*>(moveByte);
  const CMD_C_UndoAnswer answer{step != nullptr ? *step : BYTE{0}, static_cast<BYTE>(agree)};
  SendSocketData(SUB_C_UNDO_ANSWER, &answer, sizeof(answer));
  return 0;
}

// Only sends the choice. An agreed draw changes nothing here; the state moves on when the server's
// game end arrives.
LRESULT CGameClientEngine::OnDrawAnswer(WPARAM agree, LPARAM) {
  const BYTE answer = static_cast<BYTE>(agree);
  SendSocketData(SUB_C_DRAW_ANSWER, &answer, sizeof(answer));
  return 0;
}

LRESULT CGameClientEngine::OnCancelAnswer(WPARAM agree, LPARAM) {
  const BYTE answer = static_cast<BYTE>(agree);
  SendSocketData(SUB_C_CANCEL_ANSWER, &answer, sizeof(answer));
  return 0;
}
