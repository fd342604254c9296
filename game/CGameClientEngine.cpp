#include "game/CGameClientEngine.h"

#include <algorithm>
#include <cstring>

#include "game/CGameClientView.h"
#include "game/CGameOption.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameEngineSupport.h"
#include "platform/quilstone/CDataLocker.h"
#include "platform/tablecraft/CFrameGlobalUnits.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/IClientUserItem.h"
#include "platform/tablecraft/IGameFrameService.h"
#include "platform/tablecraft/IGameMessageOutput.h"
#include "platform/tablecraft/MessageBoxResponder.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinResource.h"
#include "protocol/GameMessageSize.h"

using namespace GameEngine;

namespace {

// One blink phase for every table of the library.
bool g_bBlinkPhase = false;

DWORD SecondsClock() { return static_cast<DWORD>(GetTickCount64() / 1000); }

}  // namespace


const CGameClientEngine::tagHandlerEntry CGameClientEngine::ms_Handlers[] = {
    {SUB_S_TABLE_PASSWORD, &CGameClientEngine::OnSubUserTablePassword},
    {SUB_S_GAME_DESCRIPTION, &CGameClientEngine::OnSubUserGameDescription},
    {SUB_S_GAME_START, &CGameClientEngine::OnSubGameStart},
    {SUB_S_PLACE_STONE, &CGameClientEngine::OnSubPlaceStone},
    {SUB_S_CONTINUE_2_STONES, &CGameClientEngine::OnSubContinue2Stones},
    {SUB_S_CONTINUE_3_STONES, &CGameClientEngine::OnSubContinue3Stones},
    {SUB_S_ALTERNATIVE_STONES, &CGameClientEngine::OnSubAlternativeStones},
    {SUB_S_CHOOSE_ALTERNATION, &CGameClientEngine::OnSubChooseAlternation},
    {SUB_S_STONE_AND_ALTERNATION_COUNT, &CGameClientEngine::OnSubPlaceStoneAndAlternationCount},
    {SUB_S_SET_BOARD_FLAG, &CGameClientEngine::OnSubSetBoardFlag},
    {SUB_S_ADD_TIME, &CGameClientEngine::OnSubAddTime},
    {SUB_S_UNDO_REQ, &CGameClientEngine::OnSubUndoReq},
    {SUB_S_UNDO_FAILE, &CGameClientEngine::OnSubUndoFaile},
    {SUB_S_UNDO_RESULT, &CGameClientEngine::OnSubUndoResult},
    {SUB_S_DRAW_REQ, &CGameClientEngine::OnSubDrawReq},
    {SUB_S_DRAW_ANSER, &CGameClientEngine::OnSubDrawAnser},
    {SUB_S_SWAP, &CGameClientEngine::OnSubSwap},
    {SUB_S_GAME_END, &CGameClientEngine::OnSubGameEnd},
    {SUB_S_CHESS_MANUAL, &CGameClientEngine::OnSubChessManual},
    {SUB_S_CANCEL_REQ, &CGameClientEngine::OnSubCancelReq},
    {SUB_S_CANCEL_ANSER, &CGameClientEngine::OnSubCancelAnser},
    {SUB_S_GAME_CANCEL, &CGameClientEngine::OnSubGameCancel},
    {SUB_S_RULE_REQUEST, &CGameClientEngine::OnSubRuleRequest},
    {SUB_S_GAME_TIME_CHECK, &CGameClientEngine::OnSubGameTimeCheck},
    {SUB_S_BYOYOMI_CHECK, &CGameClientEngine::OnSubByoYomiCheck},
    {SUB_S_REFRESH_CHESS_MANUAL, &CGameClientEngine::OnSubRefreshChessManual},
    {SUB_S_BET_START_1, &CGameClientEngine::OnSubBetStart1},
    {SUB_S_BET_START_2, &CGameClientEngine::OnSubBetStart2},
    {SUB_S_BET_PAUSE, &CGameClientEngine::OnSubBetPause},
    {SUB_S_BET_DISMISS, &CGameClientEngine::OnSubBetDismiss},
    {SUB_S_BET_END, &CGameClientEngine::OnSubBetEnd},
    {SUB_S_BET_USER_LIST, &CGameClientEngine::OnSubBetUserList},
    {SUB_S_USER_BET, &CGameClientEngine::OnSubUserBet},
};

CGameClientEngine::CGameClientEngine(CGameFrame* frame)
    : CGameFrameEngine(frame),
      m_GameRuleInfo(GameRule::EngineDefault()),
      m_pGameClientView(std::make_unique<CGameClientView>(frame)),
      m_pGameUserView(std::make_unique<CGameUserView>(frame)) {
  m_pGameClientView->SetUserView(m_pGameUserView.get());
  m_pGameUserView->SetGameView(m_pGameClientView.get());
  m_AnalyserTitles.Add(CString(u"RenjuSolver"));
  m_AnalyserTitles.Add(CString(u"爱五子棋打谱软件-2.2版"));
  m_AnalyserTitles.Add(CString(u"连珠终结者"));
}

CGameClientEngine::~CGameClientEngine() {
  if (m_hGameIcon) DestroyIcon(m_hGameIcon);
}

void CGameClientEngine::ResetState() {
  m_GameRuleInfo = GameRule::EngineDefault();
  m_bForbiddenRule = 1;
  m_cbOpeningMoves = 0;
  m_cbMovePhase = 0;
  m_cbGameStatus = GS_FREE;
  m_wBlackUser = NO_CHAIR;
  m_wCurrentUser = NO_CHAIR;
  m_dwLastTickCount = 0;
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = 0;
    m_wUserSteps[chair] = 0;
    m_cbClockStage[chair] = 1;
    m_cbOpeningState[chair] = 3;
    m_bOffline[chair] = 0;
    m_dwOfflineSeconds[chair] = kOfflineSeconds;
  }
  m_cbAlternativeCount = 0;
  m_cbPlacedCount = 0;
  m_ChosenAlternative = tagAlterationInfo{};
  m_cbCurrentFlag = 1;
  m_cbAutoFlagMode = 0;
  m_cbViewStep = 0;
  m_tmOfflineTick = 0;
  m_bManagerEdit = 0;
  std::memset(m_lBetSums, 0, sizeof(m_lBetSums));
  m_cbBetStatus = 4;
  m_GameLogic.InitGameLogic();
}

bool CGameClientEngine::OnInitGameEngine() {
  m_pGameClientView->SetGameEngine(this);
  ReadGameOptions();
  if (m_hGameIcon == nullptr) m_hGameIcon = LoadIcon(UseStonewickResources(), MAKEINTRESOURCE(IDI_GAME_ICON));
  m_pIGameFrameService->SetGameAttributes(1, 4, 0x01000001, m_hGameIcon, u"五子棋");
  SetIcon(m_hGameIcon, TRUE);
  SetIcon(m_hGameIcon, FALSE);
  ApplyDisplayOptions();
  return true;
}

bool CGameClientEngine::OnResetGameEngine() {
  ResetState();
  return true;
}

bool CGameClientEngine::OnGameOptionSet() {
  CGameOption option;
  option.m_bAllowSound = m_pGameFrame->GetSoundSwitch() != 0;
  option.m_bDoubleMouse = m_bDoubleMouse != 0;
  option.m_bShowCoordinate = m_bShowCoordinate != 0;
  option.m_bShowChessID = m_bShowChessID != 0;
  option.m_bShowFocus = m_bShowFocus != 0;
  option.m_bDisableByoyomi = m_bDisableByoyomi != 0;
  option.m_nBoardStyle = m_nBoardStyle;
  option.m_nStoneStyle = m_nStoneStyle;
  if (option.DoModal() != IDOK) return true;
  m_bDoubleMouse = option.m_bDoubleMouse ? 1 : 0;
  m_bShowCoordinate = option.m_bShowCoordinate ? 1 : 0;
  m_bShowChessID = option.m_bShowChessID ? 1 : 0;
  m_bShowFocus = option.m_bShowFocus ? 1 : 0;
  m_bDisableByoyomi = option.m_bDisableByoyomi ? 1 : 0;
  m_nBoardStyle = option.m_nBoardStyle;
  m_nStoneStyle = option.m_nStoneStyle;
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_COORDINATE, m_bShowCoordinate);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_CHESS_ID, m_bShowChessID);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_FOCUS, m_bShowFocus);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_DOUBLE_MOUSE, m_bDoubleMouse);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_DISABLE_BYOYOMI, m_bDisableByoyomi);
  ApplyDisplayOptions();
  CChessBoard::SetBoardStyle(m_nBoardStyle);
  CChessBoard::SetStoneStyle(m_nStoneStyle);
  m_pGameClientView->m_ChessBoard.UpdateBoard();
  return true;
}

void CGameClientEngine::ReadGameOptions() {
  const auto flag = [](LPCTSTR key) -> BYTE { return GetProfileInt(GAME_OPTION_SECTION, key, 0) != 0 ? 1 : 0; };
  m_bDoubleMouse = flag(GAME_OPTION_DOUBLE_MOUSE);
  m_bShowCoordinate = flag(GAME_OPTION_SHOW_COORDINATE);
  m_bShowChessID = flag(GAME_OPTION_SHOW_CHESS_ID);
  m_bShowFocus = flag(GAME_OPTION_SHOW_FOCUS);
  m_bDisableByoyomi = flag(GAME_OPTION_DISABLE_BYOYOMI);
  m_nBoardStyle = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, 0));
  m_nStoneStyle = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, 0));
}

void CGameClientEngine::ApplyDisplayOptions() {
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.ShowCoordinate(m_bShowCoordinate != 0);
  board.ShowChessID(m_bShowChessID != 0);
  board.ShowFocus(m_bShowFocus != 0);
  board.SetDoubleMouse(m_bDoubleMouse != 0);
}

void CGameClientEngine::AutoFlagUpdate() {
  switch (m_cbAutoFlagMode) {
    case 0:
      m_cbCurrentFlag = (MoveCount() % 2 == 1) ? STONE_WHITE : STONE_BLACK;
      break;
    case 1:
      m_cbCurrentFlag = STONE_BLACK;
      break;
    case 2:
      m_cbCurrentFlag = STONE_WHITE;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Helpers

BYTE CGameClientEngine::MoveCount() const {
  return static_cast<BYTE>(m_GameLogic.m_cbBlackCount + m_GameLogic.m_cbWhiteCount);
}

bool CGameClientEngine::IsMyTurn() const { return m_wCurrentUser == GetMeChairID(); }

const tagGameRuleInfo& CGameClientEngine::RoomDefaultRule() const {
  static_assert(ROOM_RULE_SIZE == sizeof(tagGameRuleInfo));
  return *reinterpret_cast<const tagGameRuleInfo*>(m_pGameFrame->GetRoomDefaultGameRule());
}

bool CGameClientEngine::IsMatchRoom() const { return m_pGameFrame->GetMatchRoomFlag() == 1; }

void CGameClientEngine::TakeClocks(const tagMoveHead& head) {
  const DWORD clocks[2] = {head.dwUserClock[0], head.dwUserClock[1]};
  const WORD steps[2] = {head.wUserSteps[0], head.wUserSteps[1]};
  TakeClocks(clocks, steps);
}

void CGameClientEngine::TakeClocks(const DWORD clock[2], const WORD steps[2]) {
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = clock[chair];
    m_wUserSteps[chair] = steps[chair];
  }
  ShowClocks(true);
  m_dwLastTickCount = timeGetTime();
}

void CGameClientEngine::ShowClocks(bool withSteps) {
  for (WORD chair = 0; chair < 2; ++chair) {
    const WORD viewChair = static_cast<WORD>(SwitchViewChairID(chair) % 2);
    m_pGameClientView->SetUserClock(viewChair, static_cast<WORD>(m_dwUserClock[chair] / 1000), m_cbClockStage[chair]);
    if (withSteps) m_pGameClientView->SetUserSteps(viewChair, m_wUserSteps[chair]);
  }
}

void CGameClientEngine::HandOverTurn() {
  if (IsPlayer() && IsMyTurn()) {
    ActiveGameFrame();
    m_pGameClientView->m_ChessBoard.SetSelectMode(1);
  }
}

void CGameClientEngine::ApplySwapRule() {
  m_pGameClientView->EnableButton(IDC_SWAP, IsPlayer() && CanSwap(MoveCount()) && IsMyTurn());
}

void CGameClientEngine::OpeningStatus() {
  UpdateContinuousStatus(MoveCount());
  ContinuousStatusSystemString();
}

BYTE CGameClientEngine::PlaceOnBoard(BYTE x, BYTE y, BYTE kind) {
  // NOTE: a point off the board is ignored, so that nothing is written
  // past the board's arrays.
  if (!OnBoard(x, y)) return 0;
  const BYTE number = m_GameLogic.PlaceStone(x, y, kind);
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.SetChess(x, y, kind, number, false);
  board.SetChessFocus(x, y);
  return number;
}

void CGameClientEngine::Follow(BYTE step, bool repaint) {
  m_cbViewStep = step;
  m_pGameClientView->m_ChessBoard.SetViewStep(step);
  if (repaint) m_pGameClientView->m_ChessBoard.UpdateBoard();
}

void CGameClientEngine::ClearBoardMarks() {
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.ShowFiveLine(false, 0, 0, 0, 0);
  board.ShowForbidden(false, 0, 0);
  board.UpdateBoard();
}

void CGameClientEngine::ShowRuleDialog() {
  m_pGameClientView->SetGameRuleInfo(m_GameRuleInfo);
  CDlgRuleOption& dialog = m_pGameClientView->m_DlgRuleOption;
  dialog.m_cbRoomRuleType = RoomDefaultRule().cbRuleType;
  if (dialog.IsCreated()) {
    dialog.UpdateRuleControls();
  } else {
    dialog.Create(m_pGameClientView.get());
  }
  dialog.SetRuleInfo(m_GameRuleInfo, m_pGameFrame->GetMatchRoomFlag());
  dialog.ShowDialog();
  CSoundPlayer::Play(SOUND_RULE);
}

void CGameClientEngine::ShowMasterButtons(bool recordButtonsShown) {
  IClientUserItem* me = GetMeUserItem();
  const bool master = me != nullptr && me->GetMasterOrder() != 0 &&
                      m_GameRuleInfo.cbGameMode <= GAME_MODE_BETTING;
  for (UINT id : {IDC_MANAGER_EDIT, IDC_MANAGER_OPERATION}) {
    m_pGameClientView->EnableButton(id, master);
    m_pGameClientView->ShowButton(id, master);
  }
  if (master && recordButtonsShown) {
    for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) {
      m_pGameClientView->ShowButton(id, true);
      m_pGameClientView->EnableButton(id, false);
    }
  }
}

void CGameClientEngine::SystemText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertSystemText(text);
}

void CGameClientEngine::NoticeText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertNoticeText(text);
}

void CGameClientEngine::ColorText(const CString& text) {
  if (m_pIGameMessageOutput) m_pIGameMessageOutput->InsertColorText(text, kColorText, kColorBack);
}

// ---------------------------------------------------------------------------
// Framework entries

bool CGameClientEngine::OnEventGameMessage(WORD sub, void* data, WORD size) {
  const tagMessageSizeRule* rule = FindServerSizeRule(sub);
  const auto entry = std::find_if(std::begin(ms_Handlers), std::end(ms_Handlers),
                                  [sub](const tagHandlerEntry& e) { return e.sub == sub; });
  if (rule == nullptr || entry == std::end(ms_Handlers)) return false;
  // The size rule comes first: nothing is read from a record that breaks it.
  if (!IsSizeAllowed(*rule, size) || data == nullptr) return false;
  if (ReadRecord<WORD>(data) != GetTableID()) return true;
  return (this->*(entry->handler))(data, size);
}

bool CGameClientEngine::OnEventSceneFreeMessage(BYTE, bool, void* data, WORD size) {
  if (size != sizeof(tagGameFreeScene) || data == nullptr) return false;
  const auto scene = ReadRecord<tagGameFreeScene>(data);
  if (scene.wTableID != GetTableID()) return true;
  const tagGameRuleInfo& room = RoomDefaultRule();
  if (IsMatchRoom()) {
    m_GameRuleInfo = GameRule::MatchRoomRule(room);
  } else {
    m_GameRuleInfo = scene.GameRuleInfo;
    if (m_pGameFrame->GetRoomGameMode() == GAME_MODE_FOUR_PLAYER) GameRule::OverlayFourPlayerRoom(m_GameRuleInfo, room);
  }
  m_wBlackUser = m_wCurrentUser = scene.GameRuleInfo.wBlackChair;
  m_pGameClientView->SetBlackUser(m_wBlackUser);
  m_pGameClientView->SetObserveMode(IsLookonMode());
  if (IsLookonMode()) {
    m_pGameClientView->EnableButton(IDC_START, false);
  } else {
    if (m_GameRuleInfo.cbRuleType != RULE_TYPE_NOT_SET) ShowRuleDialog();
    IClientUserItem* me = GetMeUserItem();
    if (me == nullptr || me->GetUserStatus() != US_READY) {
      m_pGameClientView->EnableButton(IDC_START, true);
      m_pGameClientView->FocusButton(IDC_START);
      SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsFree);
    }
  }
  ShowMasterButtons(false);
  return true;
}

bool CGameClientEngine::OnEventSceneMessage(BYTE, bool, void* data, WORD size) {
  if (size < sizeof(tagGamePlayScene) || (size - 1) % 2 != 0 || data == nullptr) return false;
  const auto scene = ReadRecord<tagGamePlayScene>(data);
  if (scene.wTableID != GetTableID()) return true;

  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  SetTimer(IDT_FAIR_PLAY_CHECK, 3000);

  m_cbGameStatus = scene.cbGameStatus;
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  CDArray<tagAlterationInfo> alterations;
  const BYTE* trailer = static_cast<const BYTE*>(data) + sizeof(tagGamePlayScene);
  for (std::size_t at = 0; at + sizeof(tagAlterationInfo) <= size - sizeof(tagGamePlayScene); at += 2) {
    alterations.Add(tagAlterationInfo{trailer[at], trailer[at + 1]});
  }
  m_GameLogic.SetAlterations(alterations);
  board.SetAlterations(alterations);
  if (m_cbViewStep == 4) Follow(5, false);
  CSoundPlayer::Play(SOUND_STONE);

  m_GameRuleInfo = scene.GameRuleInfo;
  std::memcpy(m_GameRuleInfo.szDescription, scene.szDescription, sizeof(m_GameRuleInfo.szDescription));
  m_wBlackUser = scene.wBlackUser;
  m_wCurrentUser = scene.wCurrentUser;
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = scene.dwUserClock[chair];
    m_cbClockStage[chair] = scene.cbClockStage[chair];
    m_wUserSteps[chair] = scene.wUserSteps[chair];
    m_cbOpeningState[chair] = scene.cbOpeningState[chair];
    m_wGameScore[chair] = scene.wGameScore[chair];
  }
  m_dwLastTickCount = timeGetTime();
  m_cbAlternativeCount = scene.cbAlternativeCount;
  const BYTE code = m_GameRuleInfo.cbRuleType;
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  m_bForbiddenRule = GameRule::HasForbiddenPoints(code) ? 1 : 0;
  m_cbOpeningMoves = GameRule::OpeningMoves(code);
  const WORD me = GetMeChairID();
  const BYTE opponentState = m_cbOpeningState[(me + 1) % 2];
  m_cbMovePhase = opponentState;
  if (m_cbGameStatus == GS_PLAYING && (!(mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED) || MoveCount() > 0)) {
    m_cbMovePhase = opponentState == 1 ? 3 : opponentState == 2 ? 2 : opponentState == 3 ? 1 : 0;
    ContinuousStatusSystemString();
  }

  m_pGameClientView->SetGameRuleInfo(m_GameRuleInfo);
  m_pGameClientView->SetBlackUser(m_wBlackUser);
  ShowClocks(true);
  m_pGameClientView->SetObserveMode(IsLookonMode());
  m_cbBetStatus = scene.cbBetStatus;
  CDlgGameBet& bet = m_pGameClientView->m_DlgGameBet;
  bet.SetBetStatus(m_cbBetStatus);
  bet.SetGameLevelParser(static_cast<IGameLevelParser*>(
      CFrameGlobalUnits::QueryGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser, VERSION_GAME_LEVEL_PARSER)));
  const int betStage = m_cbBetStatus == 0 ? 0 : 1;
  if (m_cbBetStatus <= 4) {
    m_pGameClientView->SetSumBets(m_lBetSums[betStage][0], m_lBetSums[betStage][1], m_lBetSums[betStage][2]);
  }
  // The own user, the silver and the table's users.
  RefreshBetWindow();

  WCHAR names[4][11];
  BYTE levels[4];
  std::memcpy(names, scene.szNickName, sizeof(names));
  std::memcpy(levels, scene.cbUserLevel, sizeof(levels));
  m_pGameUserView->SetUserInfo(names, levels, m_wBlackUser, scene.cbPanelKind);
  static constexpr BYTE kFlagByKind[][2] = {{2, 3}, {3, 2}, {4, 4}, {0, 0}, {0, 0}};
  if (scene.cbPanelKind < 5 && scene.cbPanelKind != 3) {
    m_pGameClientView->SetFlagStatus(0, kFlagByKind[scene.cbPanelKind][0]);
    m_pGameClientView->SetFlagStatus(1, kFlagByKind[scene.cbPanelKind][1]);
  }

  CGameClientView& view = *m_pGameClientView;
  if (m_cbGameStatus == GS_PLAYING) {
    if (m_cbAlternativeCount > 0 && scene.cbAlternativeAnnounced == 1 && IsCompetitiveMode(mode) &&
        IsOneOf(code, {0, 1, 4})) {
      SystemText(Format(u"本局要求的第五手打点数目为%d", m_cbAlternativeCount));
    }
    const BYTE stones = MoveCount();
    if (IsPlayer()) {
      view.EnableButton(IDC_SETTING, true);
      view.EnableButton(IDC_GAME_BET, true);
      view.EnableButton(IDC_START, false);
      view.EnableButton(IDC_CANCEL, mode != GAME_MODE_RATED);
      view.EnableButton(IDC_ADD_TIME, mode != GAME_MODE_RATED);
      if (mode == GAME_MODE_LECTURE) {
        for (UINT id : {IDC_SWAP, IDC_PASS, IDC_DRAW, IDC_RESIGN, IDC_UNDO, IDC_ADD_TIME, IDC_ANALYSE}) {
          view.EnableButton(id, false);
        }
        view.ShowButton(IDC_UNDO, false);
        view.ShowButton(IDC_BACK, true);
        for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) {
          view.EnableButton(id, true);
          view.ShowButton(id, true);
        }
        m_nLectureIdle = 0;
      } else {
        const BYTE myState = m_cbOpeningState[me % 2];
        view.EnableButton(IDC_PASS, IsMyTurn() && stones > m_cbOpeningMoves);
        view.EnableButton(IDC_UNDO, stones > m_cbOpeningMoves || (IsMyTurn() && IsOneOf(myState, {1, 4, 5})));
        view.EnableButton(IDC_DRAW, true);
        view.EnableButton(IDC_RESIGN, true);
        view.EnableButton(IDC_ANALYSE, false);
        for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.EnableButton(id, false);
        view.EnableButton(IDC_SWAP, IsMyTurn() && scene.cbCanSwap[me % 2] == 1);
        const WORD requests = scene.wRequestFlags[(me + 1) % 2];
        if (requests & 0x01) view.ShowDrawRequest();
        if (requests & 0x02) view.ShowUndoRequest(scene.cbUndoStep);
        if (requests & 0x04) view.ShowCancelRequest();
        if (IsMyTurn()) board.SetSelectMode(1);
      }
    } else {
      for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) view.EnableButton(id, false);
      view.EnableButton(IDC_ANALYSE, false);
      for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) view.EnableButton(id, false);
      view.EnableButton(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
    }
  } else {
    view.SetButtonDefault();
  }
  ShowMasterButtons(true);

  if (mode == GAME_MODE_PRACTICE && m_cbGameStatus == GS_PLAYING) {
    const LONGLONG fee = m_GameRuleInfo.lFeeAmount;
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_STAKES) {
      NoticeText(Format(u"根据双方协商，本局各挂彩头%I64d银两！获胜者赢得税后全部彩头，和棋或者对局取消则退还彩头。", fee));
    }
    if (m_GameRuleInfo.cbFeeKind == FEE_KIND_GUIDANCE) NoticeText(Format(u"根据双方协商，本局指导费为%I64d银两！", fee));
  }
  if (IsOneOf(code, {2, 3, 10})) ShowOpeningRecord(scene);

  SetTimer(IDT_GAME_CLOCK_TICK, 1000);
  if (IsPlayer() && m_cbGameStatus == GS_REVIEW && code != RULE_TYPE_NOT_SET) ShowRuleDialog();
  return true;
}

void CGameClientEngine::ShowOpeningRecord(const tagGamePlayScene& scene) {
  static constexpr const TCHAR* kCircled[6] = {u"①", u"②", u"③", u"④", u"⑤", u"⑥"};
  CString steps[2];
  for (int step = 0; step < 6; ++step) {
    const WORD chair = scene.wOpeningStepChair[step];
    if (chair < 2) steps[chair] += kCircled[step];
  }
  const bool fourChairs = m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER;
  const int chairs = fourChairs ? 4 : 2;
  CString names[4];
  bool allKnown = true;
  for (WORD chair = 0; chair < chairs; ++chair) allKnown = allKnown && GetTableUserItem(chair) != nullptr;
  for (WORD chair = 0; chair < chairs; ++chair) {
    names[chair] = allKnown ? CString(GetTableUserItem(chair)->GetNickName()) : RecordName(scene.szNickName[chair]);
  }
  CString text(m_GameRuleInfo.cbRuleType == 2 ? u"塔拉-山口规则 开局纪录:" : u"连换规则 开局纪录:");
  if (fourChairs) {
    text.AppendFormat(u"\n [%s %s] %s\n [%s %s] %s", names[0].GetString(), names[2].GetString(),
                      steps[0].GetString(), names[1].GetString(), names[3].GetString(), steps[1].GetString());
  } else {
    text.AppendFormat(u"\n [%s] %s\n [%s] %s", names[0].GetString(), steps[0].GetString(), names[1].GetString(),
                      steps[1].GetString());
  }
  NoticeText(text);
}

bool CGameClientEngine::OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) {
  switch (clockID) {
    case IDI_IDLE_CLOCK:
      if (chairID != GetMeChairID() || IsLookonMode()) return false;
      if (seconds == 0) {
        ::PostMessage(m_pGameFrame->GetMainWindow(), WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(m_pGameFrame), 0);
        return false;
      }
      return true;
    case IDI_USER_OFFLINE:
      m_bOffline[chairID % 2] = 1;
      m_dwOfflineSeconds[chairID % 2] = kOfflineStartSeconds;
      m_tmOfflineTick = SecondsClock();
      return true;
    case IDI_USER_ONLINE:
      m_bOffline[chairID % 2] = 0;
      m_dwOfflineSeconds[chairID % 2] = kOfflineSeconds;
      return true;
    default:
      return false;
  }
}

void CGameClientEngine::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDT_GAME_CLOCK_TICK:
      OnTimerClockTick();
      return;
    case IDT_FAIR_PLAY_CHECK:
      OnTimerFairPlayCheck();
      return;
    case IDT_FAIR_PLAY_GRACE:
      OnTimerFairPlayGrace();
      return;
    default:
      CGameFrameEngine::OnTimer(id);
      return;
  }
}

void CGameClientEngine::OnTimerClockTick() {
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (IsPlayer() && mode == GAME_MODE_LECTURE && m_cbGameStatus == GS_PLAYING) {
    if (++m_nLectureIdle > kLectureIdleLimit) SendSocketData(SUB_C_LECTURE_IDLE);
  }
  if (m_wCurrentUser == NO_CHAIR || m_cbGameStatus != GS_PLAYING || IsNoClockMode(mode)) return;

  const DWORD now = timeGetTime();
  const DWORD elapsed = now - m_dwLastTickCount;
  m_dwLastTickCount = now;
  const int mover = m_wCurrentUser % 2;
  DWORD& clock = m_dwUserClock[mover];
  clock -= std::min(elapsed, clock);

  g_bBlinkPhase = !g_bBlinkPhase;
  const BYTE timeMode = m_GameRuleInfo.cbTimeMode;
  const bool countdownMode = m_cbClockStage[mover] == 2 || timeMode == TIME_MODE_ABSOLUTE ||
                             timeMode == TIME_MODE_INCREMENT;
  m_pGameClientView->SetFlagStatus(static_cast<WORD>(mover), 1);
  m_pGameClientView->SetFlagStatus(static_cast<WORD>(1 - mover), 0);
  m_pGameClientView->UpdateTwinkle(static_cast<WORD>(1 - mover), false);
  m_pGameClientView->UpdateTwinkle(static_cast<WORD>(mover), g_bBlinkPhase && countdownMode && clock < 20000);

  const bool myClock = IsMyTurn() && IsPlayer();
  const WORD viewChair = static_cast<WORD>(SwitchViewChairID(m_wCurrentUser) % 2);
  bool reported = false;
  if (clock > 1000) {
    const DWORD shown = (clock + 500) / 1000;
    m_pGameClientView->SetUserClock(viewChair, static_cast<WORD>(shown), m_cbClockStage[mover]);
    if (myClock && m_bDisableByoyomi == 0 && countdownMode) {
      if (shown == 20) CSoundPlayer::Play(SOUND_TWENTY_SECONDS);
      if (shown >= 1 && shown <= 10) CSoundPlayer::Play(SOUND_COUNT_BASE + static_cast<int>(shown));
    }
  } else if (myClock && clock == 0) {
    if (timeMode == TIME_MODE_BYOYOMI && m_cbClockStage[mover] == 1) {
      m_cbClockStage[mover] = 2;
      clock += static_cast<DWORD>(m_GameRuleInfo.wPeriodMinutes) * 60000;
      m_wUserSteps[mover] = m_GameRuleInfo.wPeriodMoves;
      m_pGameClientView->SetUserClock(viewChair, static_cast<WORD>(clock / 1000), 2);
      m_pGameClientView->SetUserSteps(viewChair, m_wUserSteps[mover]);
      SendSocketData(SUB_C_BYOYOMI_ENTERED);
    } else {
      SendSocketData(SUB_C_TIME_OUT);
    }
    reported = true;
  }
  if (reported) return;

  const DWORD nowSeconds = SecondsClock();
  const DWORD elapsedSeconds = nowSeconds - m_tmOfflineTick;
  for (WORD chair = 0; chair < 2; ++chair) {
    if (m_bOffline[chair]) m_dwOfflineSeconds[chair] -= std::min(elapsedSeconds, m_dwOfflineSeconds[chair]);
  }
  m_tmOfflineTick = nowSeconds;
  for (WORD chair = 0; chair < 2; ++chair) {
    m_pGameClientView->SetUserOfflineClock(chair, m_bOffline[chair] != 0, static_cast<WORD>(m_dwOfflineSeconds[chair]));
  }
}
