/*
 * Applies the server's rule, game-start, description and password records to the shared table
 * state, then brings the view in line with it. A game start is the long path: it stores the agreed
 * rule, derives the opening settings from it, empties the board, sets the panel and buttons by
 * role, hands over the turn, and finally starts the one-second tick and the bets. The order
 * matters, because later steps read fields that earlier ones wrote.
 */
#include "game/CGameTableMessages.h"

#include <cstring>

#include "game/CFairPlayCheck.h"
#include "game/CGameBetDesk.h"
#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"

using namespace GameEngine;

// The proposal is stored before the looker-on check, so onlookers hold the current rule too,
// though they get no dialog. In a match room the room's default rule is laid over the proposal
// first, so the dialog opens on the combined rule.
bool CGameTableMessages::OnSubRuleRequest(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RuleRequest>(data);
  m_Table.m_GameRuleInfo = request.GameRuleInfo;
  if (IsMatchRoom()) GameRule::OverlayMatchProposal(m_Table.m_GameRuleInfo, RoomDefaultRule());
  if (IsLookonMode()) return true;
  ShowRuleDialog();
  View().RefreshGameView();
  return true;
}

bool CGameTableMessages::OnSubGameStart(const void* data, WORD) {
  const auto start = ReadRecord<CMD_S_GameStart>(data);
  CGameClientView& view = View();
  CChessBoard& board = view.m_ChessBoard;
  m_Table.m_wGameScore[0] = start.wGameScore[0];
  m_Table.m_wGameScore[1] = start.wGameScore[1];
  m_FairPlay.StartWatching();

  board.SetSelectMode(0);
  ClearBoardMarks();
  m_Clocks.ClearOffline();
  m_Table.m_cbPlacedCount = 0;
  m_Table.m_cbMovePhase = 0;
  m_Table.m_cbGameStatus = GS_PLAYING;
  // The rule is agreed: a proposal that came after my yes is spent.
  view.m_DlgRuleOption.DestroyDialog();

  m_Table.m_GameRuleInfo = start.GameRuleInfo;
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  // Black opens, so the chair to move starts as Black's chair. Both come from the agreed rule,
  // which must be stored first.
  m_Table.m_wBlackUser = m_Table.m_wCurrentUser = m_Table.m_GameRuleInfo.wBlackChair;
  m_Clocks.StartGame();
  if (mode == GAME_MODE_LECTURE) {
    m_Table.m_bForbiddenRule = 0;
    m_Table.m_cbOpeningMoves = 0;
    m_Table.m_cbAlternativeCount = 1;
  } else {
    m_Table.m_bForbiddenRule = GameRule::HasForbiddenPoints(code) ? 1 : 0;
    m_Table.m_cbOpeningMoves = GameRule::OpeningMoves(code);
    // Code 5 gives 2 alternatives, code 2 gives 7, and any other code gives 1.
    m_Table.m_cbAlternativeCount = code == 5 ? 2 : code == 2 ? 7 : 1;
  }
  m_Clocks.ShowClocks(true);

  m_Table.m_GameLogic.InitGameLogic();
  board.CleanChess();
  m_Table.m_cbViewStep = 0;
  // By now the rule, the black chair, the counters and the empty board are all in place for the
  // opening rules.
  m_Rules.OpeningStatus();

  view.SetObserveMode(IsLookonMode());
  UserView().SetUserInfo(m_Table.m_wBlackUser, 4);
  view.SetGameRuleInfo(m_Table.m_GameRuleInfo);
  view.m_GameResultWnd.HideWindow();
  view.SetBlackUser(m_Table.m_wBlackUser);
  view.SetFlagStatus(0, 0);
  view.SetFlagStatus(1, 0);

  view.GetButtons().Enable(IDC_SETTING, true);
  view.GetButtons().Enable(IDC_START, false);
  view.GetButtons().Show(IDC_UNDO, IsPlayer());
  view.GetButtons().Show(IDC_BACK, false);
  if (IsPlayer()) {
    ActiveGameFrame();
    board.SetAnalyseMode(false);
    m_Table.m_bAnalyseMode = 0;
    view.GetButtons().Enable(IDC_SWAP, false);
    view.GetButtons().Enable(IDC_CANCEL, mode != GAME_MODE_RATED);
    view.GetButtons().Enable(IDC_ADD_TIME, mode != GAME_MODE_RATED);
    view.GetButtons().Enable(IDC_PASS, false);
    if (mode == GAME_MODE_LECTURE) {
      ShowLectureButtons();
    } else {
      view.GetButtons().Enable(IDC_DRAW, true);
      view.GetButtons().Enable(IDC_RESIGN, true);
      view.GetButtons().Enable(IDC_ANALYSE, false);
      for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.GetButtons().Enable(id, false);
      // Undo depends on the player's own opening state. The remainder folds the chair onto the two
      // entries, so chair 3 reads entry 1.
      view.GetButtons().Enable(IDC_UNDO, m_Table.m_cbOpeningState[GetMeChairID() % 2] == 1);
    }
    view.GetButtons().Enable(IDC_GAME_BET, true);
  } else {
    view.SetGameRuleInfo(m_Table.m_GameRuleInfo);
    view.GetButtons().Show(IDC_UNDO, false);
    view.GetButtons().Enable(IDC_ANALYSE, true);
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.GetButtons().Enable(id, false);
    // Onlookers may bet except on lecture and puzzle games, while a player's bet button is enabled
    // in every mode.
    view.GetButtons().Enable(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
  }
  HandOverTurn();

  SetTimer(IDT_GAME_CLOCK_TICK, 1000);
  CSoundPlayer::Play(mode == GAME_MODE_LECTURE ? SOUND_RULE : SOUND_GAME_START);

  if (mode == GAME_MODE_PRACTICE) {
    const LONGLONG fee = m_Table.m_GameRuleInfo.lFeeAmount;
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      NoticeText(Format(u"根据双方协商，本局各挂彩头%I64d银两！获胜者赢得税后全部彩头，和棋或者对局取消则退还彩头。", fee));
    }
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) {
      NoticeText(Format(u"根据双方协商，本局指导费为%I64d银两！如果对局不满10分钟或者手数不足10手棋结束，则退还指导费。", fee));
    }
  }

  m_Bets.StartGame();
  return true;
}

bool CGameTableMessages::OnSubUserGameDescription(const void* data, WORD) {
  const auto description = ReadRecord<CMD_S_GameDescription>(data);
  // Only the description is replaced; the rest of the rule stays. The length is the destination's,
  // so the record's text must be at least as long.
  std::memcpy(m_Table.m_GameRuleInfo.szDescription, description.szDescription, sizeof(m_Table.m_GameRuleInfo.szDescription));
  View().SetGameRuleInfo(m_Table.m_GameRuleInfo);
  View().RefreshGameView();
  return true;
}

bool CGameTableMessages::OnSubUserTablePassword(const void* data, WORD) {
  const auto password = ReadRecord<CMD_S_TablePassword>(data);
  if (IsLookonMode()) return true;
  // An empty password means that it was lifted. The notice tells which case it is without showing
  // the password.
  SystemText(password.szPassword[0] == 0 ? u"进入本棋室的密码取消了" : u"本棋室已设置了进入密码");
  return true;
}
