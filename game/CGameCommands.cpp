/*
 * Answers the player's commands by checking the table state, updating it locally and sending the
 * matching message. A game start runs from OnStart, which picks a rule and opens the rule dialog,
 * to OnGameRuleAgree, which stores the dialog's rule and reports the player ready with it. Submit
 * and pass clear the current user before sending, which closes the turn on this side.
 */
#include "game/CGameCommands.h"

#include "game/CGameClientView.h"
#include "game/CGameDisplayOptions.h"
#include "game/CGameMoveViewer.h"
#include "game/GameEngineSupport.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "platform/tablecraft/IGameFrameService.h"

using namespace GameEngine;

LRESULT CGameCommands::OnStart(WPARAM, LPARAM) {
  const WORD serverType = Frame().GetServerType();
  if (serverType == 2 || serverType == 4) {
    FrameService().SendFrameCommand(MDM_GR_ROOM, SUB_GR_APPLY_RATED_GAME);
    return 0;
  }
  // A match room's rule replaces the table's at each start, while elsewhere the room default fills
  // in only an unset rule, so an earlier choice survives.
  if (IsMatchRoom()) {
    m_Table.m_GameRuleInfo = GameRule::MatchRoomRule(RoomDefaultRule());
  } else if (m_Table.m_GameRuleInfo.cbRuleType == RULE_TYPE_NOT_SET) {
    m_Table.m_GameRuleInfo = RoomDefaultRule();
  }
  OpenRuleDialog(m_Table.m_GameRuleInfo);
  KillGameClock(IDI_IDLE_CLOCK);
  return 0;
}

LRESULT CGameCommands::OnGameRuleAgree(WPARAM, LPARAM) {
  // A late answer must not change the rule of a running game.
  if (m_Table.m_cbGameStatus == GS_PLAYING) return 0;
  m_Table.m_GameRuleInfo = View().m_DlgRuleOption.GetRuleInfo();
  View().SetGameRuleInfo(m_Table.m_GameRuleInfo);
  View().m_GameResultWnd.HideWindow();
  KillGameClock(IDI_IDLE_CLOCK);
  const CMD_C_UserReady ready{0, m_Table.m_GameRuleInfo};
  Framework().SendUserReady(&ready, sizeof(ready));
  return 0;
}

LRESULT CGameCommands::OnGameRuleRefuse(WPARAM, LPARAM) { return 0; }

LRESULT CGameCommands::OnRecord(WPARAM, LPARAM) { return 0; }

LRESULT CGameCommands::OnApplyRatedGame(WPARAM, LPARAM) {
  FrameService().SendFrameCommand(MDM_GR_ROOM, SUB_GR_APPLY_RATED_GAME);
  return 0;
}

LRESULT CGameCommands::OnSetting(WPARAM, LPARAM) {
  m_Options.RunDialog(Frame(), Board());
  return 0;
}

LRESULT CGameCommands::OnSwap(WPARAM, LPARAM) {
  if (m_Table.m_wCurrentUser == NO_CHAIR) return 0;
  SendSocketData(SUB_C_SWAP);
  View().GetButtons().Enable(IDC_SWAP, false);
  ClearHoverPoint();
  return 0;
}

LRESULT CGameCommands::OnSubmit(WPARAM, LPARAM) {
  if (!IsPlayer() || !IsMyTurn() || !IsOneOf(m_Table.m_GameRuleInfo.cbRuleType, {3, 9, 10})) return 0;
  const BYTE stones = MoveCount();
  // While an earlier position is on view, the command only returns to the last move; it has to be
  // given again to submit.
  if (m_Table.m_cbViewStep < stones) {
    m_Viewer.OnViewLast(0, 0);
    return 0;
  }
  // NOTE: only the one stone of this turn goes out, never the opponent's.
  const tagStoneInfo* last = m_Table.m_GameLogic.GetLastChessManual();
  if (last == nullptr || m_Table.m_cbPlacedCount != 1 || m_Table.m_cbOpeningState[GetMeChairID() % 2] != 2) return 0;
  const tagStoneInfo stone = *last;
  // Moving both values on makes a repeated submit fail the check above.
  m_Table.m_cbPlacedCount = 2;
  m_Table.m_cbOpeningState[GetMeChairID() % 2] = 3;
  m_Table.m_wCurrentUser = NO_CHAIR;
  ClearHoverPoint();
  View().GetButtons().Enable(IDC_SWAP, false);
  View().GetButtons().Enable(IDC_SUBMIT, false);
  // The stone is already in the record, so its number is the count itself, while a pass takes the
  // next number.
  SendStone(stone.x, stone.y, stone.kind, stones);
  return 0;
}

LRESULT CGameCommands::OnPass(WPARAM, LPARAM) {
  const BYTE stones = MoveCount();
  if (!IsPlayer() || !IsMyTurn() || stones < 6) return 0;
  m_Table.m_wCurrentUser = NO_CHAIR;
  // The count is taken without the pass: 7 stones give white, 8 give black.
  m_Table.m_cbCurrentFlag = stones % 2 == 1 ? STONE_WHITE : STONE_BLACK;
  if (m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE) {
    View().GetButtons().Enable(IDC_PASS, false);
    View().GetButtons().Enable(IDC_UNDO, true);
  }
  SendStone(0, 0, GetMeChairID() == m_Table.m_wBlackUser ? PASS_BLACK : PASS_WHITE, static_cast<BYTE>(stones + 1));
  ClearHoverPoint();
  return 0;
}
