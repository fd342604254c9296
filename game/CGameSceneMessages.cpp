/*
 * Restores a table's state from a single record when a game window enters it. The free-table
 * handler sets the rule and black's chair and offers the start button. The other handler restores
 * the rule, clocks, scores, bets and names, then derives buttons, pending requests and notices
 * from them. The fields in m_Table must be filled before those later steps, which read them. A
 * record of the wrong size is refused, while one for another table is ignored and still returns
 * true.
 */
#include "game/CGameSceneMessages.h"

#include <cstring>

#include "game/CFairPlayCheck.h"
#include "game/CGameBetDesk.h"
#include "game/CGameClientView.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameEngine.h"

using namespace GameEngine;

bool CGameSceneMessages::OnEventSceneFreeMessage(const void* data, WORD size) {
  if (size != sizeof(tagGameFreeScene) || data == nullptr) return false;
  const auto scene = ReadRecord<tagGameFreeScene>(data);
  if (scene.wTableID != GetTableID()) return true;
  const tagGameRuleInfo& room = RoomDefaultRule();
  // A match room derives its rule from the room's default and ignores the one in the scene.
  // Elsewhere the scene's rule counts, with the room's settings laid over it in a four-player
  // room.
  if (IsMatchRoom()) {
    m_Table.m_GameRuleInfo = GameRule::MatchRoomRule(room);
  } else {
    m_Table.m_GameRuleInfo = scene.GameRuleInfo;
    if (Frame().GetRoomGameMode() == GAME_MODE_FOUR_PLAYER) GameRule::OverlayFourPlayerRoom(m_Table.m_GameRuleInfo, room);
  }
  // Black's chair comes from the scene even in a match room, and black also gets the turn.
  m_Table.m_wBlackUser = m_Table.m_wCurrentUser = scene.GameRuleInfo.wBlackChair;
  View().SetBlackUser(m_Table.m_wBlackUser);
  View().SetObserveMode(IsLookonMode());
  if (IsLookonMode()) {
    View().GetButtons().Enable(IDC_START, false);
  } else {
    if (m_Table.m_GameRuleInfo.cbRuleType != RULE_TYPE_NOT_SET) ShowRuleDialog();
    IClientUserItem* me = Framework().GetMeUserItem();
    // A player already marked ready needs neither the start button nor the idle clock. A missing
    // user item counts as not ready.
    if (me == nullptr || me->GetUserStatus() != US_READY) {
      View().GetButtons().Enable(IDC_START, true);
      View().GetButtons().Focus(IDC_START);
      SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsFree);
    }
  }
  ShowMasterButtons(false);
  return true;
}

bool CGameSceneMessages::OnEventSceneMessage(const void* data, WORD size) {
  // The message may be longer than the fixed record, since TakeAlterations gets the rest, but its
  // total size must be odd. A tail short of one byte is thus refused before any state changes.
  if (size < sizeof(tagGamePlayScene) || (size - 1) % 2 != 0 || data == nullptr) return false;
  const auto scene = ReadRecord<tagGamePlayScene>(data);
  if (scene.wTableID != GetTableID()) return true;

  m_FairPlay.StartWatching();

  // Set early because the phase, the buttons and the rule dialog below all depend on the status.
  m_Table.m_cbGameStatus = scene.cbGameStatus;
  CChessBoard& board = Board();
  TakeAlterations(data, size, sizeof(tagGamePlayScene));
  if (m_Table.m_cbViewStep == 4) Follow(5, false);
  CSoundPlayer::Play(SOUND_STONE);

  m_Table.m_GameRuleInfo = scene.GameRuleInfo;
  // Must follow the assignment above, which would otherwise overwrite the text.
  std::memcpy(m_Table.m_GameRuleInfo.szDescription, scene.szDescription, sizeof(m_Table.m_GameRuleInfo.szDescription));
  m_Table.m_wBlackUser = scene.wBlackUser;
  m_Table.m_wCurrentUser = scene.wCurrentUser;
  m_Clocks.RestoreScene(scene);
  for (int chair = 0; chair < 2; ++chair) {
    m_Table.m_cbOpeningState[chair] = scene.cbOpeningState[chair];
    m_Table.m_wGameScore[chair] = scene.wGameScore[chair];
  }
  m_Table.m_cbAlternativeCount = scene.cbAlternativeCount;
  const BYTE code = m_Table.m_GameRuleInfo.cbRuleType;
  const BYTE mode = m_Table.m_GameRuleInfo.cbGameMode;
  // This flag and the number of opening moves are derived from the rule type, so they must follow
  // the assignment of the rule.
  m_Table.m_bForbiddenRule = GameRule::HasForbiddenPoints(code) ? 1 : 0;
  m_Table.m_cbOpeningMoves = GameRule::OpeningMoves(code);
  const WORD me = GetMeChairID();
  // Gives the opposing side for four chairs too: chair 0 or 2 reads entry 1, and chair 1 or 3
  // reads entry 0.
  const BYTE opponentState = m_Table.m_cbOpeningState[(me + 1) % 2];
  m_Table.m_cbMovePhase = opponentState;
  if (m_Table.m_cbGameStatus == GS_PLAYING && (!(mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED) || MoveCount() > 0)) {
    // The opponent's state is turned round: 1 gives phase 3, 2 stays 2, 3 gives 1, and any other
    // value gives 0. A match or rated game without a move skips this and keeps the raw state set
    // above.
    m_Table.m_cbMovePhase = opponentState == 1 ? 3 : opponentState == 2 ? 2 : opponentState == 3 ? 1 : 0;
    m_Rules.ContinuousStatusSystemString();
  }

  View().SetGameRuleInfo(m_Table.m_GameRuleInfo);
  View().SetBlackUser(m_Table.m_wBlackUser);
  m_Clocks.ShowClocks(true);
  View().SetObserveMode(IsLookonMode());
  m_Bets.RestoreScene(scene.cbBetStatus);

  WCHAR names[4][11];
  BYTE levels[4];
  std::memcpy(names, scene.szNickName, sizeof(names));
  std::memcpy(levels, scene.cbUserLevel, sizeof(levels));
  UserView().SetUserInfo(names, levels, m_Table.m_wBlackUser, scene.cbPanelKind);
  static constexpr BYTE kFlagByKind[][2] = {{2, 3}, {3, 2}, {4, 4}, {0, 0}, {0, 0}};
  // Kind 3 and kinds above 4 leave the flags alone, which also keeps the index within the five
  // rows. Kind 0 sets flags 2 and 3, kind 1 sets them the other way round, and kind 4 sets both to
  // 0.
  if (scene.cbPanelKind < 5 && scene.cbPanelKind != 3) {
    View().SetFlagStatus(0, kFlagByKind[scene.cbPanelKind][0]);
    View().SetFlagStatus(1, kFlagByKind[scene.cbPanelKind][1]);
  }

  CGameClientView& view = View();
  if (m_Table.m_cbGameStatus == GS_PLAYING) {
    // The number is told only if the scene says it has been announced, so entering the table does
    // not reveal it early.
    if (m_Table.m_cbAlternativeCount > 0 && scene.cbAlternativeAnnounced == 1 && IsCompetitiveMode(mode) &&
        IsOneOf(code, {0, 1, 4})) {
      SystemText(Format(u"本局要求的第五手打点数目为%d", m_Table.m_cbAlternativeCount));
    }
    const BYTE stones = MoveCount();
    if (IsPlayer()) {
      view.GetButtons().Enable(IDC_SETTING, true);
      view.GetButtons().Enable(IDC_GAME_BET, true);
      view.GetButtons().Enable(IDC_START, false);
      view.GetButtons().Enable(IDC_CANCEL, mode != GAME_MODE_RATED);
      view.GetButtons().Enable(IDC_ADD_TIME, mode != GAME_MODE_RATED);
      if (mode == GAME_MODE_LECTURE) {
        ShowLectureButtons();
      } else {
        const BYTE myState = m_Table.m_cbOpeningState[me % 2];
        view.GetButtons().Enable(IDC_PASS, IsMyTurn() && stones > m_Table.m_cbOpeningMoves);
        // Past the opening undo is open on either side's turn; within it, only on one's own turn
        // and in state 1, 4 or 5. OnSubPlaceStone tests the same states.
        view.GetButtons().Enable(IDC_UNDO, stones > m_Table.m_cbOpeningMoves || (IsMyTurn() && IsOneOf(myState, {1, 4, 5})));
        view.GetButtons().Enable(IDC_DRAW, true);
        view.GetButtons().Enable(IDC_RESIGN, true);
        view.GetButtons().Enable(IDC_ANALYSE, false);
        for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.GetButtons().Enable(id, false);
        view.GetButtons().Enable(IDC_SWAP, IsMyTurn() && scene.cbCanSwap[me % 2] == 1);
        // The opponent's open requests are separate bits, so 5 opens both the draw and the cancel
        // window. Without this a player who comes back could not answer them.
        const WORD requests = scene.wRequestFlags[(me + 1) % 2];
        if (requests & 0x01) view.GetRequests().Show(CGameRequestWindows::Request::Draw);
        if (requests & 0x02) view.GetRequests().ShowUndo(scene.cbUndoStep);
        if (requests & 0x04) view.GetRequests().Show(CGameRequestWindows::Request::Cancel);
        if (IsMyTurn()) board.SetSelectMode(1);
      }
    } else {
      // These loops need the button ids of each range to be consecutive. Betting is set after them
      // and stays open to spectators except in lectures and puzzles.
      for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) view.GetButtons().Enable(id, false);
      view.GetButtons().Enable(IDC_ANALYSE, false);
      for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.GetButtons().Enable(id, false);
      view.GetButtons().Enable(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
    }
  } else {
    view.SetButtonDefault();
  }
  ShowMasterButtons(true);

  if (mode == GAME_MODE_PRACTICE && m_Table.m_cbGameStatus == GS_PLAYING) {
    const LONGLONG fee = m_Table.m_GameRuleInfo.lFeeAmount;
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      NoticeText(Format(u"根据双方协商，本局各挂彩头%I64d银两！获胜者赢得税后全部彩头，和棋或者对局取消则退还彩头。", fee));
    }
    if (m_Table.m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) NoticeText(Format(u"根据双方协商，本局指导费为%I64d银两！", fee));
  }
  if (IsOneOf(code, {2, 3, 10})) ShowOpeningRecord(scene);

  SetTimer(IDT_GAME_CLOCK_TICK, 1000);
  if (IsPlayer() && m_Table.m_cbGameStatus == GS_REVIEW && code != RULE_TYPE_NOT_SET) ShowRuleDialog();
  return true;
}

// Lists which side took each of the six opening steps. If the chairs are 0, 1, 1, 0 for the first
// four steps, chair 0 gets ①④ and chair 1 gets ②③; a chair of 2 or more is left out.
void CGameSceneMessages::ShowOpeningRecord(const tagGamePlayScene& scene) {
  static constexpr const TCHAR* kCircled[6] = {u"①", u"②", u"③", u"④", u"⑤", u"⑥"};
  CString steps[2];
  for (int step = 0; step < 6; ++step) {
    const WORD chair = scene.wOpeningStepChair[step];
    if (chair < 2) steps[chair] += kCircled[step];
  }
  const bool fourChairs = m_Table.m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER;
  const int chairs = fourChairs ? 4 : 2;
  CString names[4];
  bool allKnown = true;
  // If one player is absent, all names come from the record, so live and recorded names are not
  // mixed. It also lets the next loop use the user items without a null check.
  for (WORD chair = 0; chair < chairs; ++chair) allKnown = allKnown && GetTableUserItem(chair) != nullptr;
  for (WORD chair = 0; chair < chairs; ++chair) {
    names[chair] = allKnown ? CString(GetTableUserItem(chair)->GetNickName()) : RecordName(scene.szNickName[chair]);
  }
  CString text(m_Table.m_GameRuleInfo.cbRuleType == 2 ? u"塔拉-山口规则 开局纪录:" : u"连换规则 开局纪录:");
  // Partners share one list of steps: chairs 0 and 2 the first, chairs 1 and 3 the second.
  if (fourChairs) {
    text.AppendFormat(u"\n [%s %s] %s\n [%s %s] %s", names[0].GetString(), names[2].GetString(),
                      steps[0].GetString(), names[1].GetString(), names[3].GetString(), steps[1].GetString());
  } else {
    text.AppendFormat(u"\n [%s] %s\n [%s] %s", names[0].GetString(), steps[0].GetString(), names[1].GetString(),
                      steps[1].GetString());
  }
  NoticeText(text);
}

// Runs for all users: without master rights, or in a mode above GAME_MODE_BETTING, both operator
// buttons are disabled and hidden. It reads the game mode, so the rule must be set before the
// call.
void CGameSceneMessages::ShowMasterButtons(bool recordButtonsShown) {
  IClientUserItem* me = Framework().GetMeUserItem();
  const bool master = me != nullptr && me->GetMasterOrder() != 0 &&
                      m_Table.m_GameRuleInfo.cbGameMode <= GAME_MODE_BETTING;
  for (UINT id : {IDC_MANAGER_EDIT, IDC_MANAGER_OPERATION}) {
    View().GetButtons().Enable(id, master);
    View().GetButtons().Show(id, master);
  }
  if (master && recordButtonsShown) {
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) {
      View().GetButtons().Show(id, true);
      View().GetButtons().Enable(id, false);
    }
  }
}
