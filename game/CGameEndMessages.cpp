/*
 * Takes a table out of play when the server ends or cancels the game. Both handlers first stop the
 * fair play watch and set the status and the mover, then reset buttons and flags, and finally give
 * a seated player the Start button and an idle clock. An end leads to the review state and passes
 * its record on to ShowResultLines, which closes with the review notice; a cancel leads to the
 * free state and reports no result. Spectators share the status and the texts but get no Start
 * button, result window or idle clock.
 */
#include "game/CGameEndMessages.h"

#include "game/CFairPlayCheck.h"
#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrame.h"

using namespace GameEngine;

// The order runs from state to display: scores, status and mover are stored first, then the
// windows follow. Returns true on every path, whether or not a result is reported.
bool CGameEndMessages::OnSubGameEnd(const void* data, WORD) {
  const auto end = ReadRecord<CMD_S_GameEnd>(data);
  CGameClientView& view = View();
  CChessBoard& board = view.m_ChessBoard;
  m_FairPlay.StopWatching();
  m_Table.m_cbGameStatus = GS_REVIEW;
  m_Table.m_wGameScore[0] = end.wGameScore[0];
  m_Table.m_wGameScore[1] = end.wGameScore[1];

  const DWORD clocks[2] = {end.dwUserClock[0], end.dwUserClock[1]};
  m_Clocks.ShowEndClocks(clocks);
  UserView().UpdateClockArea();

  // With no chair to move, IsMyTurn stops holding for a seated player, so HandOverTurn gives no
  // more board input for a turn.
  m_Table.m_wCurrentUser = NO_CHAIR;
  view.SetButtonDefault();
  view.UpdateTwinkle(0, false);
  view.UpdateTwinkle(1, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    view.GetButtons().Enable(IDC_START, true);
    view.GetButtons().Focus(IDC_START);
    // Board input stays on for a player because stones may be placed freely during the review; a
    // spectator's is turned off below.
    board.SetSelectMode(1);
    // The step-back button takes the place of the undo request while the game is under review;
    // OnSubGameCancel puts it back the other way.
    view.GetButtons().Show(IDC_UNDO, false);
    view.GetButtons().Show(IDC_BACK, true);
    view.GetRequests().DestroyAll();
  } else {
    view.GetButtons().Enable(IDC_START, false);
    board.SetSelectMode(0);
  }
  CSoundPlayer::Play(SOUND_GAME_END);

  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  // These four modes have no winner to report: each writes its closing text and returns, so the
  // flags, the result window and the result lines below are skipped.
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
    // The loser is the neighbouring chair of the pair: winner 0 gives 1, winner 1 gives 0.
    view.SetFlagStatus(static_cast<WORD>((winner + 1) % 2), 3);
  }
  // Reasons 3 and 4 leave a mark on the board, the winning five or the forbidden point. The five
  // is looked up in the local move list, so nothing is drawn if the list holds none.
  if (end.cbEndReason == 3) {
    tagStoneInfo first{}, last{};
    if (m_Table.m_GameLogic.IsFive(first, last)) board.ShowFiveLine(true, first.x, first.y, last.x, last.y);
  }
  if (end.cbEndReason == 4) {
    if (const tagStoneInfo* last = m_Table.m_GameLogic.GetLastChessManual()) board.ShowForbidden(true, last->x, last->y);
  }
  if (IsPlayer()) {
    view.m_GameResultWnd.SetGameEngine(view.GetGameEngine());
    // The result window takes 0 for a win, 1 for a loss and 2 for a draw. Chairs of equal parity
    // are one side, so in a four-player game a player in chair 0 sees a win when chair 2 is the
    // winner, and chair 1 sees a loss.
    const BYTE shown = noWinner ? 2 : (winner % 2 != GetMeChairID() % 2 ? 1 : 0);
    view.m_GameResultWnd.SetGameResult(shown);
  }
  // The game's tick ends before the idle clock starts; that clock belongs to the player's own
  // chair, hence the test for a spectator.
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);

  // Without a message output the result lines would go nowhere, so the work ends here, and the
  // time-out sound is left out too.
  if (!m_Host.HasMessageOutput()) return true;
  if (end.cbEndReason == 5) CSoundPlayer::Play(SOUND_TIME_OUT);
  // Seen from Black, unlike the value for the result window: 0 is a draw, 1 a win for Black, 2 a
  // win for White. It is the index into the line tables of ShowResultLines, so it has to stay
  // within 0 to 2.
  const BYTE result = noWinner ? 0 : (winner % 2 == m_Table.m_wBlackUser ? 1 : 2);
  ShowResultLines(end, result);
  return true;
}

// Writes the score line first, then silver, honour and rewards by chair, then the fee outcome, and
// the review notice last. If a user of the pairing has left, the nameless score line is used and
// the personal lines are dropped.
void CGameEndMessages::ShowResultLines(const CMD_S_GameEnd& end, BYTE result) {
  static constexpr const TCHAR* kReasons[] = {u"系统判定,对局结束.", u"用户离开,对局结束.", u"双方和棋,对局结束.",
                                              u"连五胜,对局结束.",   u"黑方禁手,对局结束.", u"选手超时,对局结束.",
                                              u"选手认输,对局结束."};
  static constexpr const TCHAR* kNamedLines[] = {u"%s\n[黑]%s - [白]%s  0.5 : 0.5", u"%s\n[黑]%s - [白]%s  1 : 0",
                                                 u"%s\n[黑]%s - [白]%s  0 : 1"};
  static constexpr const TCHAR* kNamelessLines[] = {u"%s\n[黑] - [白]  0.5 : 0.5", u"%s\n[黑] - [白]  1 : 0",
                                                    u"%s\n[黑] - [白]  0 : 1"};
  // The bound check keeps a reason number of 7 or more from reading past the seven texts.
  const CString reason(end.cbEndReason < CountArray(kReasons) ? kReasons[end.cbEndReason] : u"");
  const auto silverLine = [this](IClientUserItem* user, LONGLONG change) {
    // Gains alone are reported; a loss or an unchanged purse gives no line.
    if (change <= 0) return;
    const TCHAR* format = user->GetMemberOrder() != 0 ? u"%s的银两 %+I64d (会员加成中)" : u"%s的银两 %+I64d";
    ColorText(Format(format, user->GetNickName(), change).Left(127));
  };

  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    IClientUserItem* users[4];
    bool allPresent = true;
    for (int k = 0; k < 4; ++k) {
      // Collects the users in playing order from Black's first chair. With Black at 1 the chairs
      // are 1, 2, 3, 0, so entries 0 and 2 (chairs 1 and 3) form the black pair and entries 1 and
      // 3 (chairs 2 and 0) the white pair.
      const WORD chair = static_cast<WORD>(k == 0 ? m_Table.m_wBlackUser % 2 : (m_Table.m_wBlackUser + k) % 4);
      users[k] = GetTableUserItem(chair);
      allPresent = allPresent && users[k] != nullptr;
    }
    if (!allPresent) {
      SystemText(Format(kNamelessLines[result], reason.GetString()));
      NoticeText(IsPlayer() ? u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n使用'开始'按钮可以新开一局."
                            : u"[复盘状态] 对局者可以自由摆放棋子.");
      return;
    }
    const CString blackPair = Format(u"%s %s", users[0]->GetNickName(), users[2]->GetNickName()).Left(63);
    const CString whitePair = Format(u"%s %s", users[1]->GetNickName(), users[3]->GetNickName()).Left(63);
    SystemText(Format(kNamedLines[result], reason.GetString(), blackPair.GetString(), whitePair.GetString()));
    // The silver changes are indexed by chair, not by playing order, so the users are fetched
    // again by chair.
    for (WORD chair = 0; chair < 4; ++chair) {
      if (IClientUserItem* user = GetTableUserItem(chair)) silverLine(user, end.lSilverChange[chair]);
    }
    ShowReviewNotice();
    return;
  }

  IClientUserItem* black = GetTableUserItem(static_cast<WORD>(m_Table.m_wBlackUser % 2));
  IClientUserItem* white = GetTableUserItem(static_cast<WORD>((m_Table.m_wBlackUser + 1) % 2));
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
    // Reward kinds count from 1 while the table counts from 0: kind 2 takes entry 1. A kind
    // outside 1 to 3 gives no line.
    if (reward > 0 && end.cbRewardKind >= 1 && end.cbRewardKind <= 3) {
      ColorText(Format(kRewards[end.cbRewardKind - 1], user->GetNickName(), reward).Left(127));
    }
  }
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_PRACTICE) {
    const BYTE outcome = end.cbFeeOutcome;
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      if (outcome == 1) ColorText(u"获胜方赢得彩头.");
      // One outcome covers two kinds of refund, and the result tells them apart: a draw returns
      // the stakes for want of a winner, otherwise the game was too short.
      if (outcome == 2) ColorText(result == 0 ? u"无人获胜,彩头退还." : u"对局不足10手棋,彩头退还.");
    }
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) {
      if (outcome == 3) ColorText(u"支付指导费成功.");
      if (outcome == 4) ColorText(u"没有满足条件,指导费退还.");
    }
  }
  ShowReviewNotice();
}

// The text depends on who reads it and on the mode: spectators get the short one, rated games one
// that varies with the server type, and modes without a case get none.
void CGameEndMessages::ShowReviewNotice() {
  if (IsLookonMode()) {
    NoticeText(u"[复盘状态] 对局者可以自由摆放棋子.");
    return;
  }
  switch (m_Table.m_GameRuleInfo.cbGameMode) {
    case GAME_MODE_PRACTICE:
    case GAME_MODE_FOUR_PLAYER:
      NoticeText(u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n使用'开始'按钮可以新开一局.");
      break;
    case GAME_MODE_RATED: {
      const WORD serverType = Frame().GetServerType();
      NoticeText(serverType == 2 || serverType == 4
                     ? u"[复盘状态] 对局者可以自由摆放棋子,使用'回退'按钮可任意回退多步. \n使用'开始'按钮可以新开一局."
                     : u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n重新申请系统匹配可继续进行计分对局.");
      break;
    }
    default:
      break;
  }
}

// Needs nothing from the record. Unlike the end of a game it turns board input off for players as
// well, since there is no position to review.
bool CGameEndMessages::OnSubGameCancel(const void*, WORD) {
  CGameClientView& view = View();
  m_FairPlay.StopWatching();
  m_Table.m_nLectureIdle = 0;
  m_Table.m_cbGameStatus = GS_FREE;
  m_Table.m_wCurrentUser = NO_CHAIR;

  view.SetButtonDefault();
  view.m_ChessBoard.SetSelectMode(0);
  view.UpdateTwinkle(0, false);
  view.UpdateTwinkle(1, false);
  view.SetFlagStatus(0, 4);
  view.SetFlagStatus(1, 4);

  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  SystemText(mode == GAME_MODE_LECTURE ? u"讲解结束." : u"对局已取消.");
  if (mode == GAME_MODE_PRACTICE) {
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) ColorText(u"本局彩头退还.");
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) ColorText(u"本局指导费退还.");
  }
  CSoundPlayer::Play(SOUND_GAME_CANCEL);
  view.GetButtons().Show(IDC_UNDO, IsPlayer());
  view.GetButtons().Show(IDC_BACK, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    view.GetButtons().Enable(IDC_START, true);
    view.GetButtons().Focus(IDC_START);
    view.GetRequests().DestroyAll();
  }
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);
  return true;
}
