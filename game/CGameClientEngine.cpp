#include "game/CGameClientEngine.h"

#include <algorithm>
#include <cstring>

#include "game/CGameClientView.h"
#include "game/CGameOption.h"
#include "game/CGameUserView.h"
#include "game/CSoundPlayer.h"
#include "game/GameMessageSize.h"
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

namespace {

// Sound ids of the sound list.
constexpr int SOUND_RULE = 11;
constexpr int SOUND_GAME_START = 13;
constexpr int SOUND_GAME_END = 14;
constexpr int SOUND_GAME_CANCEL = 15;
constexpr int SOUND_STONE = 16;
constexpr int SOUND_UNDO = 17;
constexpr int SOUND_BYOYOMI_CHECK = 21;
constexpr int SOUND_TIME_OUT = 22;
constexpr int SOUND_COUNT_BASE = 23;  // plus the seconds left, 1 to 10
constexpr int SOUND_TWENTY_SECONDS = 34;

constexpr COLORREF kColorText = 0x0080FF;
constexpr COLORREF kColorBack = 0xFFFFFF;
constexpr UINT kIdleSecondsFree = 180;
constexpr UINT kIdleSecondsAfterGame = 900;
constexpr DWORD kOfflineSeconds = 300;
constexpr DWORD kOfflineStartSeconds = 298;
constexpr int kLectureIdleLimit = 1200;

// One blink phase for every table of the library.
bool g_bBlinkPhase = false;

template <class T>
T ReadRecord(const void* data) {
  T record;
  std::memcpy(&record, data, sizeof(T));
  return record;
}

bool OnBoard(BYTE x, BYTE y) { return x < RENJU_BOARD_SIZE && y < RENJU_BOARD_SIZE; }
bool IsLetter(BYTE kind) { return kind >= FLAG_FIRST && kind <= FLAG_LAST; }
bool IsPass(BYTE kind) { return kind == PASS_BLACK || kind == PASS_WHITE; }
bool IsNoClockMode(BYTE mode) {
  return mode == GAME_MODE_LECTURE || mode == GAME_MODE_BROADCAST || mode == GAME_MODE_PUZZLE ||
         mode == GAME_MODE_BETTING;
}
bool IsCompetitiveMode(BYTE mode) {
  return mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED || mode == GAME_MODE_PRACTICE ||
         mode == GAME_MODE_FOUR_PLAYER;
}
bool IsOneOf(BYTE value, std::initializer_list<BYTE> set) { return std::find(set.begin(), set.end(), value) != set.end(); }

CString Format(const TCHAR* format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return text;
}

// A name of a record: at most 11 characters, ending at a NUL.
CString RecordName(const WCHAR (&name)[11]) {
  int length = 0;
  while (length < 11 && name[length] != 0) ++length;
  return CString(name, length);
}

CString NickName(IClientUserItem* user, int maxLength) {
  CString name(user->GetNickName() ? user->GetNickName() : u"");
  return name.GetLength() > maxLength ? name.Left(maxLength) : name;
}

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
    {SUB_S_BET_START_1, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_BET_START_2, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_BET_PAUSE, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_BET_DISMISS, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_BET_END, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_BET_USER_LIST, &CGameClientEngine::OnSubBetMessage},
    {SUB_S_USER_BET, &CGameClientEngine::OnSubBetMessage},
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

CGameClientEngine::~CGameClientEngine() = default;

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
  m_pIGameFrameService->SetGameAttributes(1, 4, 0x01000001, nullptr, u"五子棋");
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
  dialog.m_bForbiddenFamily = RoomDefaultRule().cbRuleType == 0;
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
// Opening rules

bool CGameClientEngine::CanSwap(BYTE stones) const {
  if (stones > m_cbOpeningMoves || m_cbMovePhase == 0) return false;
  if (m_cbMovePhase == 3) return true;
  const BYTE code = m_GameRuleInfo.cbRuleType;
  if (code == 6 || code == 7) return false;
  if (code == 2) return true;
  if (IsOneOf(code, {3, 9, 10})) return m_cbMovePhase == 2;
  switch (stones) {
    case 1:
      return code == 8;
    case 3:
      return IsOneOf(code, {0, 1, 4, 5});
    case 4:
      return code == 1 || code == 4;
    default:
      return false;
  }
}

void CGameClientEngine::UpdateContinuousStatus(BYTE stones) {
  if (m_wCurrentUser == NO_CHAIR) return;
  const BYTE code = m_GameRuleInfo.cbRuleType;
  if (IsNoClockMode(m_GameRuleInfo.cbGameMode) || stones > m_cbOpeningMoves || IsOneOf(code, {2, 6, 7, 8})) {
    m_cbOpeningState[0] = m_cbOpeningState[1] = 3;
    return;
  }
  const int mover = m_wCurrentUser % 2;
  m_cbOpeningState[1 - mover] = 3;
  if (code == 3 || code == 10) {
    if (stones <= 4) m_cbOpeningState[mover] = 2;
    return;
  }
  const bool fifthRules = IsOneOf(code, {0, 1, 4, 5});
  if (stones == 0 && (fifthRules || code == 9)) m_cbOpeningState[mover] = 1;
  if (stones == 3 && (code == 1 || code == 4)) m_cbOpeningState[mover] = 6;
  if (stones == 3 && code == 9) m_cbOpeningState[mover] = 2;
  if (stones == 4 && fifthRules) m_cbOpeningState[mover] = 4;
  if (stones == 5 && fifthRules) {
    m_cbOpeningState[mover] = 5;
    m_pGameClientView->m_ChessBoard.SetSelectMode(2);
  }
}

void CGameClientEngine::ContinuousStatusSystemString() {
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_LECTURE || IsLookonMode() || !IsMyTurn()) return;
  const BYTE state = m_cbOpeningState[GetMeChairID() % 2];
  const BYTE code = m_GameRuleInfo.cbRuleType;
  const BYTE n = MoveCount();
  const int count = m_cbAlternativeCount;
  const bool swap = CanSwap(n);
  CString text;
  switch (state) {
    case 1:
      if (IsOneOf(code, {1, 4, 5})) text = u"(0) 请在棋盘上连续摆三颗棋子.对方有权交换.";
      if (code == 9) text = u"(0) 请在棋盘上任意位置连续摆三颗棋子.对方有权交换.";
      if (code == 0) text = u"(0) 请在棋盘上连续摆三颗棋子并声明第五手棋的打点数量.对方有权交换.";
      break;
    case 2:
      if (!IsOneOf(code, {3, 9, 10})) break;
      text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.只下一手棋,并按提交按钮;\n3.连下两手不同颜色的棋.对方有权交换.", n)
                  : Format(u"(%d) 您有权选择:\n1.只下一手棋,并按提交按钮;\n2.连下两手不同颜色的棋.对方有权交换.", n);
      break;
    case 3:
      if (code == 2) {
        static constexpr const TCHAR* kSwapTexts[] = {
            nullptr,
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心3*3范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心5*5范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心7*7范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心9*9范围内摆放一颗棋子.对方有权交换;\n3.在棋盘上任意位置摆放7个打点,对方无权交换.",
            u"(%d) 您有权选择交换."};
        static constexpr const TCHAR* kPlaceTexts[] = {
            u"(%d) 请在棋盘天元摆放第一颗棋子,对方有权交换.", u"(%d) 请在棋盘中心3*3范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心5*5范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心7*7范围内摆放一颗棋子,对方有权交换.",
            u"(%d) 请在棋盘中心9*9范围内摆放一颗棋子.对方有权交换."};
        if (swap && n >= 1 && n <= 5) text = Format(kSwapTexts[n], n);
        if (!swap && n <= 4) text = Format(kPlaceTexts[n], n);
      } else if (IsOneOf(code, {3, 9, 10}) && n == 5 && CanSwap(5)) {
        text = u"(5) 您有权交换.";
      } else if ((code == 3 || code == 10) && n == 6 && CanSwap(6)) {
        text = u"(6) 您有权交换.";
      } else if (code == 8 && n == 1 && CanSwap(1) && m_cbMovePhase != 0) {
        text = Format(u"(%d) 您有权交换.", n);
      } else if (n == 3 && CanSwap(3) && m_cbMovePhase != 0) {
        text = Format(u"(%d) 您有权交换.", n);
      }
      break;
    case 4:
      if ((code == 1 || code == 4) && n == 4 && swap) {
        text = count == 1
                   ? Format(u"(%d) 对方提出第五手的打点数量为%d个.您有权选择:\n1.交换.\n2.在棋盘中放上%d个第五子.", 4, 1, 1)
                   : Format(u"(%d) 对方提出第五手的打点数量为%d个.您有权选择:\n1.交换.\n2.在棋盘中放上%d个不同的第五子.", 4,
                            count, count);
      } else {
        const int shown = ((code == 1 || code == 4) && n == 4) ? 4 : n;
        text = count == 1 ? Format(u"(%d) 请在棋盘中放上%d个第五子.", shown, 1)
                          : Format(u"(%d) 请在棋盘中放上%d个不同的第五子.", shown, count);
      }
      break;
    case 5:
      text = u"(5) 请选择一个打点并继续下第六手棋.";
      break;
    case 6:
      if (code == 4) {
        text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.在棋盘中心5*5范围内落下一颗白子并声明第五手棋的打点数量.对方有权交换.", n)
                    : Format(u"(%d) 请在棋盘中心5*5范围内落下一颗白子并声明第五手棋的打点数量.对方有权交换.", n);
      }
      if (code == 1) {
        text = swap ? Format(u"(%d) 您有权选择:\n1.交换;\n2.在棋盘任意位置落下一颗白子并声明第五手棋的打点数量(1-8).对方有权交换.", n)
                    : Format(u"(%d) 请在棋盘任意位置落下一颗白子并声明第五手棋的打点数量(1-8).对方有权交换.", n);
      }
      break;
    default:
      break;
  }
  if (!text.IsEmpty()) NoticeText(text);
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
  IClientUserItem* const users[4] = {GetTableUserItem(0), GetTableUserItem(1), GetTableUserItem(2),
                                     GetTableUserItem(3)};
  bet.SetGameUserItem(users);
  const int betStage = m_cbBetStatus == 0 ? 0 : 1;
  if (m_cbBetStatus <= 4) {
    m_pGameClientView->SetSumBets(m_lBetSums[betStage][0], m_lBetSums[betStage][1], m_lBetSums[betStage][2]);
  }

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
  if (id == IDT_GAME_CLOCK_TICK) {
    OnTimerClockTick();
    return;
  }
  CGameFrameEngine::OnTimer(id);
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

// ---------------------------------------------------------------------------
// The course of a game

bool CGameClientEngine::OnSubRuleRequest(const void* data, WORD) {
  const auto request = ReadRecord<CMD_S_RuleRequest>(data);
  m_GameRuleInfo = request.GameRuleInfo;
  if (IsMatchRoom()) GameRule::OverlayMatchProposal(m_GameRuleInfo, RoomDefaultRule());
  if (IsLookonMode()) return true;
  ShowRuleDialog();
  m_pGameClientView->RefreshGameView();
  return true;
}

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

  m_GameRuleInfo = start.GameRuleInfo;
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  const BYTE code = m_GameRuleInfo.cbRuleType;
  m_wBlackUser = m_wCurrentUser = m_GameRuleInfo.wBlackChair;
  m_dwLastTickCount = timeGetTime();
  for (int chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = static_cast<DWORD>(m_GameRuleInfo.wBaseMinutes) * 60000;
    m_cbClockStage[chair] = 1;
    if (m_GameRuleInfo.cbTimeMode == TIME_MODE_BYOYOMI) m_wUserSteps[chair] = m_GameRuleInfo.wPeriodMoves;
  }
  if (mode == GAME_MODE_LECTURE) {
    m_bForbiddenRule = 0;
    m_cbOpeningMoves = 0;
    m_cbAlternativeCount = 1;
  } else {
    m_bForbiddenRule = GameRule::HasForbiddenPoints(code) ? 1 : 0;
    m_cbOpeningMoves = GameRule::OpeningMoves(code);
    m_cbAlternativeCount = code == 5 ? 2 : code == 2 ? 7 : 1;
  }
  ShowClocks(true);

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
    view.EnableButton(IDC_CANCEL, mode != GAME_MODE_RATED);
    view.EnableButton(IDC_ADD_TIME, mode != GAME_MODE_RATED);
    view.EnableButton(IDC_PASS, false);
    if (mode == GAME_MODE_LECTURE) {
      for (UINT id : {IDC_DRAW, IDC_RESIGN, IDC_UNDO, IDC_ADD_TIME, IDC_ANALYSE}) view.EnableButton(id, false);
      view.ShowButton(IDC_UNDO, false);
      view.ShowButton(IDC_BACK, true);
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
  if (m_cbBetStatus <= 4) view.m_cbLastBetStatus = m_cbBetStatus;
  m_cbBetStatus = 4;
  view.m_DlgGameBet.ResetData();
  view.m_DlgGameBet.SetBetStatus(4);
  view.RefreshGameViewBet();
  return true;
}

bool CGameClientEngine::OnSubPlaceStone(const void* data, WORD) {
  const auto stone = ReadRecord<CMD_S_PlaceStone>(data);
  const WORD me = GetMeChairID();
  const BYTE code = m_GameRuleInfo.cbRuleType;
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (stone.Head.wPlaceUser == me) AutoFlagUpdate();

  const BYTE before = MoveCount();
  const bool skipCheck = ((code == 3 || code == 10) && before <= 6) || (code == 9 && before <= 4);
  if (!skipCheck && stone.cbMoveNumber != before + 1) {
    SendSocketData(SUB_C_REQUEST_MANUAL);
    return true;
  }
  if (m_cbGameStatus != GS_PLAYING && m_cbGameStatus != GS_REVIEW) return true;

  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  const bool pass = IsPass(stone.cbKind);
  const BYTE oldViewStep = m_cbViewStep;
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
  m_wCurrentUser = stone.Head.wNextUser;
  const DWORD clocks[2] = {stone.Head.dwUserClock[0], stone.Head.dwUserClock[1]};
  const WORD steps[2] = {stone.Head.wUserSteps[0], stone.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
  if (pass) {
    CString text = Format(u"%s方 [ 放弃一手 ]", stone.cbKind == PASS_BLACK ? u"黑" : u"白");
    SystemText(text.Left(31));
  }

  BYTE n = 0;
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
  const auto record = ReadRecord<CMD_S_Continue2Stones>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 2;
  m_wCurrentUser = record.Head.wNextUser;
  m_wBlackUser = static_cast<WORD>((m_wBlackUser + 1) % 2);
  m_pGameClientView->SetBlackUser(m_wBlackUser);
  const DWORD clocks[2] = {record.Head.dwUserClock[0], record.Head.dwUserClock[1]};
  const WORD steps[2] = {record.Head.wUserSteps[0], record.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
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
  const DWORD clocks[2] = {record.Head.dwUserClock[0], record.Head.dwUserClock[1]};
  const WORD steps[2] = {record.Head.wUserSteps[0], record.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
  const BYTE code = m_GameRuleInfo.cbRuleType;
  if (code == 0) {
    m_cbAlternativeCount = record.cbAlternativeCount;
    SystemText(Format(u"(3) 开局方申明第五手棋的打点数目为%d个.", record.cbAlternativeCount));
  } else {
    m_cbAlternativeCount = code == 5 ? 2 : 1;
  }
  if (IsLookonMode() || record.Head.wPlaceUser != GetMeChairID()) {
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
    for (WORD at = 0; at + sizeof(tagAlterationInfo) <= size - sizeof(tagMoveHead); at += 2) {
      alterations.Add(tagAlterationInfo{points[at], points[at + 1]});
    }
    m_GameLogic.SetAlterations(alterations);
    m_pGameClientView->m_ChessBoard.SetAlterations(alterations);
    Follow(5, true);
    CSoundPlayer::Play(SOUND_STONE);
  }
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

bool CGameClientEngine::OnSubChooseAlternation(const void* data, WORD) {
  const auto record = ReadRecord<CMD_S_ChooseAlternation>(data);
  m_cbPlacedCount = 0;
  m_cbMovePhase = 1;
  m_wCurrentUser = record.Head.wNextUser;
  const DWORD clocks[2] = {record.Head.dwUserClock[0], record.Head.dwUserClock[1]};
  const WORD steps[2] = {record.Head.wUserSteps[0], record.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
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
  const DWORD clocks[2] = {record.Head.dwUserClock[0], record.Head.dwUserClock[1]};
  const WORD steps[2] = {record.Head.wUserSteps[0], record.Head.wUserSteps[1]};
  TakeClocks(clocks, steps);
  const BYTE count = record.cbAlternativeCount;
  if (m_GameRuleInfo.cbRuleType == 1 && (count == 0 || count > 8)) return false;
  m_cbAlternativeCount = count;
  SystemText(Format(u"(4) 白棋方申明第五手棋的打点数目为%d个.", count));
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
  if (!IsNoClockMode(m_GameRuleInfo.cbGameMode) || !OnBoard(flag.cbX, flag.cbY)) return true;
  CChessBoard& board = m_pGameClientView->m_ChessBoard;
  board.SetChess(flag.cbX, flag.cbY, flag.cbLetter, 255, false);
  m_GameLogic.SetFlag(flag.cbX, flag.cbY, flag.cbLetter);
  board.UpdateBoard();
  CSoundPlayer::Play(SOUND_STONE);
  return true;
}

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
  m_dwUserClock[0] = added.dwUserClock[0];
  m_dwUserClock[1] = added.dwUserClock[1];
  m_dwLastTickCount = timeGetTime();
  ShowClocks(false);
  IClientUserItem* giver = GetTableUserItem(added.wGiveUser);
  IClientUserItem* receiver = GetTableUserItem(added.wReceiveUser);
  if (giver == nullptr || receiver == nullptr) return true;
  if (m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    IClientUserItem* partner = GetTableUserItem(static_cast<WORD>((added.wReceiveUser + 2) % 4));
    if (partner == nullptr) return true;
    SystemText(Format(u"[%s]给[%s %s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(),
                      partner->GetNickName(), added.cbMinutes));
  } else {
    SystemText(Format(u"[%s]给[%s]加时%d分钟.", giver->GetNickName(), receiver->GetNickName(), added.cbMinutes));
  }
  return true;
}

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
  m_GameLogic.InitGameLogic();
  board.CleanChess();
  const BYTE* entries = static_cast<const BYTE*>(data) + sizeof(WORD);
  const WORD count = static_cast<WORD>((size - sizeof(WORD)) / sizeof(tagStoneInfo));
  for (WORD i = 0; i < count; ++i) {
    const tagStoneInfo entry{entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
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
  if (refresh || !((mode == GAME_MODE_MATCH || mode == GAME_MODE_RATED) && stones == 0)) {
    ContinuousStatusSystemString();
  }
}

bool CGameClientEngine::OnSubUserGameDescription(const void* data, WORD) {
  const auto description = ReadRecord<CMD_S_GameDescription>(data);
  std::memcpy(m_GameRuleInfo.szDescription, description.szDescription, sizeof(m_GameRuleInfo.szDescription));
  m_pGameClientView->SetGameRuleInfo(m_GameRuleInfo);
  m_pGameClientView->RefreshGameView();
  return true;
}

bool CGameClientEngine::OnSubUserTablePassword(const void* data, WORD) {
  const auto password = ReadRecord<CMD_S_TablePassword>(data);
  if (IsLookonMode()) return true;
  SystemText(password.szPassword[0] == 0 ? u"进入本棋室的密码取消了" : u"本棋室已设置了进入密码");
  return true;
}

bool CGameClientEngine::OnSubBetMessage(const void*, WORD) {
  // The betting stages and bets belong to the bet window, which is not
  // built yet; the records are checked and accepted.
  return true;
}

// ---------------------------------------------------------------------------
// Requests, answers and the end of a game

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

bool CGameClientEngine::OnSubUndoResult(const void* data, WORD) {
  const auto result = ReadRecord<CMD_S_UndoResult>(data);
  if (m_cbGameStatus != GS_PLAYING && m_cbGameStatus != GS_REVIEW) return true;
  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  const bool playing = m_cbGameStatus == GS_PLAYING;
  if (playing) {
    m_dwUserClock[0] = result.dwUserClock[0];
    m_dwUserClock[1] = result.dwUserClock[1];
    m_dwLastTickCount = timeGetTime();
  } else {
    board.ShowAlterations(false);
    ClearBoardMarks();
  }
  m_GameLogic.Undo(result.wUndoSteps);
  board.SetChessBoard(m_GameLogic.m_cbChessBoard, m_GameLogic.m_cbMoveNumber);
  Follow(MoveCount(), false);
  const tagStoneInfo* last = m_GameLogic.GetLastChessManual();
  board.SetChessFocus(last ? last->x : BOARD_NO_POINT, last ? last->y : BOARD_NO_POINT);
  m_wCurrentUser = result.wNextUser;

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
    board.SetSelectMode(0);
  }
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  if (IsNoClockMode(mode)) {
    view.EnableButton(IDC_PASS, false);
    view.EnableButton(IDC_UNDO, true);
    if (result.wUndoSteps > 1) ColorText(Format(u"回退到第%d步", MoveCount()));
  } else {
    const bool black = GetMeChairID() == m_wBlackUser;
    const BYTE mine = black ? m_GameLogic.m_cbBlackCount : m_GameLogic.m_cbWhiteCount;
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
  m_pGameClientView->EnableButton(IDC_CANCEL, m_GameRuleInfo.cbGameMode != GAME_MODE_RATED);
  SystemText(u"对手不同意 [ 取消本局 ]");
  return true;
}

bool CGameClientEngine::OnSubGameEnd(const void* data, WORD) {
  const auto end = ReadRecord<CMD_S_GameEnd>(data);
  CGameClientView& view = *m_pGameClientView;
  CChessBoard& board = view.m_ChessBoard;
  m_bAnalyserWarned = 0;
  KillTimer(IDT_FAIR_PLAY_GRACE);
  KillTimer(IDT_FAIR_PLAY_CHECK);
  m_cbGameStatus = GS_REVIEW;
  m_wGameScore[0] = end.wGameScore[0];
  m_wGameScore[1] = end.wGameScore[1];

  for (WORD chair = 0; chair < 2; ++chair) {
    m_dwUserClock[chair] = end.dwUserClock[chair];
    view.SetUserClock(chair, static_cast<WORD>(m_dwUserClock[chair] / 1000.0), m_cbClockStage[chair]);
  }
  m_pGameUserView->UpdateClockArea();

  m_wCurrentUser = NO_CHAIR;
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
    view.SetFlagStatus(static_cast<WORD>((winner + 1) % 2), 3);
  }
  if (end.cbEndReason == 3) {
    tagStoneInfo first{}, last{};
    if (m_GameLogic.IsFive(first, last)) board.ShowFiveLine(true, first.x, first.y, last.x, last.y);
  }
  if (end.cbEndReason == 4) {
    if (const tagStoneInfo* last = m_GameLogic.GetLastChessManual()) board.ShowForbidden(true, last->x, last->y);
  }
  if (IsPlayer()) {
    view.m_GameResultWnd.SetGameEngine(this);
    const BYTE shown = noWinner ? 2 : (winner % 2 != GetMeChairID() % 2 ? 1 : 0);
    view.m_GameResultWnd.SetGameResult(shown);
  }
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);

  if (m_pIGameMessageOutput == nullptr) return true;
  if (end.cbEndReason == 5) CSoundPlayer::Play(SOUND_TIME_OUT);
  const BYTE result = noWinner ? 0 : (winner % 2 == m_wBlackUser ? 1 : 2);
  ShowResultLines(end, result);
  return true;
}

void CGameClientEngine::ShowResultLines(const CMD_S_GameEnd& end, BYTE result) {
  static constexpr const TCHAR* kReasons[] = {u"系统判定,对局结束.", u"用户离开,对局结束.", u"双方和棋,对局结束.",
                                              u"连五胜,对局结束.",   u"黑方禁手,对局结束.", u"选手超时,对局结束.",
                                              u"选手认输,对局结束."};
  static constexpr const TCHAR* kNamedLines[] = {u"%s\n[黑]%s - [白]%s  0.5 : 0.5", u"%s\n[黑]%s - [白]%s  1 : 0",
                                                 u"%s\n[黑]%s - [白]%s  0 : 1"};
  static constexpr const TCHAR* kNamelessLines[] = {u"%s\n[黑] - [白]  0.5 : 0.5", u"%s\n[黑] - [白]  1 : 0",
                                                    u"%s\n[黑] - [白]  0 : 1"};
  const CString reason(end.cbEndReason < CountArray(kReasons) ? kReasons[end.cbEndReason] : u"");
  const auto silverLine = [this](IClientUserItem* user, LONGLONG change) {
    if (change <= 0) return;
    const TCHAR* format = user->GetMemberOrder() != 0 ? u"%s的银两 %+I64d (会员加成中)" : u"%s的银两 %+I64d";
    ColorText(Format(format, user->GetNickName(), change).Left(127));
  };

  if (m_GameRuleInfo.cbGameMode == GAME_MODE_FOUR_PLAYER) {
    IClientUserItem* users[4];
    bool allPresent = true;
    for (int k = 0; k < 4; ++k) {
      const WORD chair = static_cast<WORD>(k == 0 ? m_wBlackUser % 2 : (m_wBlackUser + k) % 4);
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
    if (reward > 0 && end.cbRewardKind >= 1 && end.cbRewardKind <= 3) {
      ColorText(Format(kRewards[end.cbRewardKind - 1], user->GetNickName(), reward).Left(127));
    }
  }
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
  KillTimer(IDT_GAME_CLOCK_TICK);
  if (IsPlayer()) SetGameClock(GetMeChairID(), IDI_IDLE_CLOCK, kIdleSecondsAfterGame);
  return true;
}
