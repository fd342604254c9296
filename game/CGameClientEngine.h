#pragma once
// The controller of one table's game window: the table's rule and game
// state, the rules engine, the players' clocks and the server's game
// sub-commands.

#include <memory>

#include "containers/CDArray.h"
#include "game/IGameBetEvent.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CString.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "protocol/GameMessages.h"
#include "protocol/GameRuleInfo.h"
#include "rules/CGameLogic.h"

class CGameClientView;
class CGameUserView;

// Posted to the program's main window (wParam the frame) to leave the table.
constexpr UINT WM_CLOSE_GAME_FRAME = 0x5F4;

// Engine window timers.
constexpr UINT_PTR IDT_GAME_CLOCK_TICK = 100;
constexpr UINT_PTR IDT_FAIR_PLAY_CHECK = 103;
constexpr UINT_PTR IDT_FAIR_PLAY_GRACE = 104;
// The idle clock of the framework.
constexpr UINT IDI_IDLE_CLOCK = 101;
// The game's icon in the library's resources.
constexpr UINT IDI_GAME_ICON = 128;

// Game status.
constexpr BYTE GS_PLAYING = 1;
constexpr BYTE GS_REVIEW = 2;
constexpr BYTE GS_FREE = 4;

constexpr WORD NO_CHAIR = 0xFFFF;

// Engine messages from the view's buttons, the board and the dialogs.
constexpr UINT IDM_START = 0x464;
constexpr UINT IDM_CANCEL = 0x465;
constexpr UINT IDM_SWAP = 0x466;
constexpr UINT IDM_SUBMIT = 0x467;
constexpr UINT IDM_PASS = 0x468;
constexpr UINT IDM_DRAW = 0x469;
constexpr UINT IDM_RESIGN = 0x46A;
constexpr UINT IDM_UNDO = 0x46B;
constexpr UINT IDM_ADD_TIME = 0x46C;
constexpr UINT IDM_SETTING = 0x46D;
constexpr UINT IDM_ANALYSE = 0x46E;
constexpr UINT IDM_SAVE_MANUAL = 0x46F;
constexpr UINT IDM_BLACK_MODE = 0x478;
constexpr UINT IDM_WHITE_MODE = 0x479;
constexpr UINT IDM_BLACK_WHITE_MODE = 0x47A;
constexpr UINT IDM_FLAG_MODE = 0x47B;
constexpr UINT IDM_CLEAR_ALL = 0x47C;
constexpr UINT IDM_OPEN_MANUAL = 0x47D;
constexpr UINT IDM_VIEW_FIRST = 0x482;
constexpr UINT IDM_VIEW_LAST = 0x483;
constexpr UINT IDM_VIEW_PREVIOUS_FAST = 0x484;
constexpr UINT IDM_VIEW_PREVIOUS = 0x485;
constexpr UINT IDM_VIEW_NEXT = 0x486;
constexpr UINT IDM_VIEW_NEXT_FAST = 0x487;
constexpr UINT IDM_VIEW_GOTO = 0x488;
constexpr UINT IDM_MANAGER_EDIT = 0x48C;
constexpr UINT IDM_MANAGER_OPERATION = 0x48D;
constexpr UINT IDM_UNDO_ANSWER = 0x497;
constexpr UINT IDM_DRAW_ANSWER = 0x498;
constexpr UINT IDM_CANCEL_ANSWER = 0x499;
constexpr UINT WM_LHIT_CHESSBOARD = 0x4C8;
constexpr UINT WM_RHIT_CHESSBOARD = 0x4C9;
constexpr UINT WM_RDOUBLEHIT_CHESSBOARD = 0x4CA;
constexpr UINT WM_GAME_RULE_AGREE = 0x52C;
constexpr UINT WM_GAME_RULE_REFUSE = 0x52D;
constexpr UINT WM_APPLY_RATED_GAME = 0x295;

class CGameClientEngine : public CGameFrameEngine, public IGameBetEvent {
public:
  explicit CGameClientEngine(CGameFrame* frame);
  ~CGameClientEngine() override;

  // IGameFrameEngine
  bool OnInitGameEngine() override;
  bool OnResetGameEngine() override;
  bool OnEventGameClockKill(WORD) override { return true; }
  bool OnEventGameClockInfo(WORD chairID, UINT seconds, WORD clockID) override;
  bool OnEventLookonMode(void*, WORD) override { return true; }
  bool OnEventGameMessage(WORD sub, void* data, WORD size) override;
  bool OnEventSceneMessage(BYTE gameStatus, bool lookon, void* data, WORD size) override;
  bool OnEventSceneFreeMessage(BYTE gameStatus, bool lookon, void* data, WORD size) override;
  bool OnGameOptionSet() override;

  BYTE GetGameStatus() const { return m_cbGameStatus; }
  WORD GetCurrentUser() const { return m_wCurrentUser; }
  const WORD* GetGameScore() const { return m_wGameScore; }
  void SetCurrentFlag(BYTE flag) { m_cbCurrentFlag = flag; }
  void SetAutoFlagMode(BYTE mode) { m_cbAutoFlagMode = mode; }
  void AutoFlagUpdate();

  // Opening rules.
  static BYTE FarFromBoardCenter(BYTE v) { return static_cast<BYTE>(v > 7 ? v - 7 : 7 - v); }
  bool CanPlaceStone(BYTE n, BYTE x, BYTE y) const;
  bool CanSwap(BYTE stones) const;
  void UpdateContinuousStatus(BYTE stones);
  void ContinuousStatusSystemString();
  // The line relation of two stones (0, 3 row or column, 4 an x + y line,
  // 8 an x - y line); mid gets their coordinate sums.
  static BYTE PosRelation(const tagStoneInfo& a, const tagStoneInfo& b, tagStoneInfo& mid);
  // -2 not four stones on the board, -1 already placed, 0 a mirror image of
  // a placed alternative, 1 allowed.
  int CanPlaceAlterativeMove(const CDArray<tagAlterationInfo>& placed, BYTE x, BYTE y) const;
  BYTE StonesOnBoard() const { return MoveCount(); }
  static int SquareDistance(float x1, float y1, float x2, float y2);
  // The last alternatives count a player declared, for every table.
  static int ms_nAlterationRecord;

  // The fair-play window scan: 0 stops the enumeration at a forbidden
  // analysis program's window.
  static BOOL FindRenLib(HWND window, LPARAM param);

  // State read by the view, the panel and tests.
  const tagGameRuleInfo& GetGameRuleInfo() const { return m_GameRuleInfo; }
  const CGameLogic& GetGameLogic() const { return m_GameLogic; }
  CGameClientView* GetGameClientView() const { return m_pGameClientView.get(); }
  CGameUserView* GetGameUserView() const { return m_pGameUserView.get(); }
  WORD GetBlackUser() const { return m_wBlackUser; }
  DWORD GetUserClock(WORD chair) const { return m_dwUserClock[chair % 2]; }
  WORD GetUserSteps(WORD chair) const { return m_wUserSteps[chair % 2]; }
  BYTE GetClockStage(WORD chair) const { return m_cbClockStage[chair % 2]; }
  BYTE GetOpeningState(WORD chair) const { return m_cbOpeningState[chair % 2]; }
  BYTE GetMovePhase() const { return m_cbMovePhase; }
  BYTE GetAlternativeCount() const { return m_cbAlternativeCount; }
  BYTE GetViewStep() const { return m_cbViewStep; }
  BYTE GetPlacedCount() const { return m_cbPlacedCount; }
  BYTE GetCurrentFlag() const { return m_cbCurrentFlag; }
  BYTE GetAutoFlagMode() const { return m_cbAutoFlagMode; }
  bool IsAnalyseMode() const { return m_bAnalyseMode != 0; }
  bool IsManagerEdit() const { return m_bManagerEdit != 0; }
  bool IsAnalyserWarned() const { return m_bAnalyserWarned != 0; }
  const CDArray<tagAlterationInfo>& GetAlterationArray() const { return m_AlterationArray; }
  tagAlterationInfo GetChosenAlternative() const { return m_ChosenAlternative; }
  BYTE GetOpeningMoves() const { return m_cbOpeningMoves; }
  bool IsForbiddenRule() const { return m_bForbiddenRule != 0; }
  bool IsOffline(WORD chair) const { return m_bOffline[chair % 2] != 0; }
  DWORD GetOfflineSeconds(WORD chair) const { return m_dwOfflineSeconds[chair % 2]; }
  BYTE GetBetStatus() const { return m_cbBetStatus; }
  int GetLectureIdle() const { return m_nLectureIdle; }
  bool IsDoubleMouse() const { return m_bDoubleMouse != 0; }
  bool IsShowCoordinate() const { return m_bShowCoordinate != 0; }
  bool IsShowChessID() const { return m_bShowChessID != 0; }
  bool IsShowFocus() const { return m_bShowFocus != 0; }
  bool IsByoyomiDisabled() const { return m_bDisableByoyomi != 0; }
  int GetBoardStyle() const { return m_nBoardStyle; }
  int GetStoneStyle() const { return m_nStoneStyle; }
  // The engine's lock; re-entrant, since a handler holding it may run a
  // modal box whose nested loop delivers more messages.
  CCriticalSection& GetCriticalSection() { return m_CriticalSection; }

protected:
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Engine messages; each returns 0.
  LRESULT OnStart(WPARAM, LPARAM);
  LRESULT OnCancel(WPARAM, LPARAM);
  LRESULT OnSwap(WPARAM, LPARAM);
  LRESULT OnSubmit(WPARAM, LPARAM);
  LRESULT OnPass(WPARAM, LPARAM);
  LRESULT OnDraw(WPARAM, LPARAM);
  LRESULT OnResign(WPARAM, LPARAM);
  LRESULT OnUndo(WPARAM, LPARAM);
  LRESULT OnAddTime(WPARAM, LPARAM);
  LRESULT OnSetting(WPARAM, LPARAM);
  LRESULT OnAnalyse(WPARAM, LPARAM);
  LRESULT OnSaveManualFile(WPARAM, LPARAM);
  LRESULT OnOpenManualFile(WPARAM, LPARAM);
  LRESULT OnBlackMode(WPARAM, LPARAM);
  LRESULT OnWhiteMode(WPARAM, LPARAM);
  LRESULT OnBlackWhiteMode(WPARAM, LPARAM);
  LRESULT OnFlagMode(WPARAM, LPARAM);
  LRESULT OnClearAll(WPARAM, LPARAM);
  LRESULT OnViewFirst(WPARAM, LPARAM);
  LRESULT OnViewLast(WPARAM, LPARAM);
  LRESULT OnViewPreviousFast(WPARAM, LPARAM);
  LRESULT OnViewPrevious(WPARAM, LPARAM);
  LRESULT OnViewNext(WPARAM, LPARAM);
  LRESULT OnViewNextFast(WPARAM, LPARAM);
  LRESULT OnViewGoTo(WPARAM moveByte, LPARAM show);
  LRESULT OnViewManagerEditMode(WPARAM, LPARAM);
  LRESULT OnViewManagerOperation(WPARAM, LPARAM);
  LRESULT OnUndoAnswer(WPARAM agree, LPARAM moveByte);
  LRESULT OnDrawAnswer(WPARAM agree, LPARAM);
  LRESULT OnCancelAnswer(WPARAM agree, LPARAM);
  LRESULT OnLHitChessBoard(WPARAM x, LPARAM y);
  LRESULT OnRHitChessBoard(WPARAM, LPARAM);
  LRESULT OnRDoubleHitChessBoard(WPARAM, LPARAM);
  LRESULT OnGameRuleAgree(WPARAM, LPARAM);
  LRESULT OnGameRuleRefuse(WPARAM, LPARAM);
  LRESULT OnApplyRatedGame(WPARAM, LPARAM);
  LRESULT OnRecord(WPARAM, LPARAM);

  bool OnSubUserTablePassword(const void* data, WORD size);
  bool OnSubUserGameDescription(const void* data, WORD size);
  bool OnSubGameStart(const void* data, WORD size);
  bool OnSubPlaceStone(const void* data, WORD size);
  bool OnSubContinue2Stones(const void* data, WORD size);
  bool OnSubContinue3Stones(const void* data, WORD size);
  bool OnSubAlternativeStones(const void* data, WORD size);
  bool OnSubChooseAlternation(const void* data, WORD size);
  bool OnSubPlaceStoneAndAlternationCount(const void* data, WORD size);
  bool OnSubSetBoardFlag(const void* data, WORD size);
  bool OnSubAddTime(const void* data, WORD size);
  bool OnSubUndoReq(const void* data, WORD size);
  bool OnSubUndoFaile(const void* data, WORD size);
  bool OnSubUndoResult(const void* data, WORD size);
  bool OnSubDrawReq(const void* data, WORD size);
  bool OnSubDrawAnser(const void* data, WORD size);
  bool OnSubSwap(const void* data, WORD size);
  bool OnSubGameEnd(const void* data, WORD size);
  bool OnSubChessManual(const void* data, WORD size);
  bool OnSubCancelReq(const void* data, WORD size);
  bool OnSubCancelAnser(const void* data, WORD size);
  bool OnSubGameCancel(const void* data, WORD size);
  bool OnSubRuleRequest(const void* data, WORD size);
  bool OnSubGameTimeCheck(const void* data, WORD size);
  bool OnSubByoYomiCheck(const void* data, WORD size);
  bool OnSubRefreshChessManual(const void* data, WORD size);
  bool OnSubBetStart1(const void* data, WORD size);
  bool OnSubBetStart2(const void* data, WORD size);
  bool OnSubBetPause(const void* data, WORD size);
  bool OnSubBetDismiss(const void* data, WORD size);
  bool OnSubBetEnd(const void* data, WORD size);
  bool OnSubBetUserList(const void* data, WORD size);
  bool OnSubUserBet(const void* data, WORD size);

public:
  // The bet window follows the table's players.
  void OnEventUserEnter(IClientUserItem* user, bool lookon) override;
  void OnEventUserLeave(IClientUserItem* user, bool lookon) override;

  // IGameBetEvent
  bool OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) override;
  IClientUserItem* GetMySelfUserItem() override;
  INT64 GetBetSum(BYTE stage, BYTE side) const { return m_lBetSums[stage % 2][side % 3]; }

private:
  using Handler = bool (CGameClientEngine::*)(const void*, WORD);
  struct tagHandlerEntry {
    WORD sub;
    Handler handler;
  };
  static const tagHandlerEntry ms_Handlers[];
  using MessageHandler = LRESULT (CGameClientEngine::*)(WPARAM, LPARAM);
  struct tagMessageEntry {
    UINT message;
    MessageHandler handler;
  };
  static const tagMessageEntry ms_Messages[];

  void ResetState();
  bool IsMyTurn() const;
  bool IsPlayer() const { return !IsLookonMode(); }
  BYTE MoveCount() const;
  const tagGameRuleInfo& RoomDefaultRule() const;
  bool IsMatchRoom() const;
  void TakeClocks(const DWORD clock[2], const WORD steps[2]);
  // The clocks and steps a move record carries.
  void TakeClocks(const tagMoveHead& head);
  void ShowClocks(bool withSteps);
  void HandOverTurn();
  void ApplySwapRule();
  void OpeningStatus();
  BYTE PlaceOnBoard(BYTE x, BYTE y, BYTE kind);
  void Follow(BYTE step, bool repaint);
  void ClearBoardMarks();
  void ShowRuleDialog();
  void OpenRuleDialog(const tagGameRuleInfo& rule);
  void SendStone(BYTE x, BYTE y, BYTE kind, BYTE number);
  void FreeColour();
  void ClearHoverPoint();
  void ShowViewStep(BYTE step);
  bool HasAlterations() const;
  bool IsMaster() const;
  bool IsMyColourOnBoard() const;
  // Number entry; a negative result is a cancel.
  int AskNumber(LPCTSTR prompt, UINT minimum, UINT maximum, UINT preset, bool mustAnswer);
  int AskAlternativeCount(LPCTSTR prompt, UINT maximum, UINT preset);
  bool Confirm(LPCTSTR text);
  void SendUndoTo(BYTE moveNumber);
  void OnClickOrdinary(BYTE x, BYTE y);
  void OnClickThreeStones(BYTE x, BYTE y);
  void OnClickTwoStones(BYTE x, BYTE y);
  void OnClickAlternative(BYTE x, BYTE y);
  void OnClickChooseAlternative(BYTE x, BYTE y);
  void OnClickWhiteFourth(BYTE x, BYTE y);
  BYTE PlaceOpeningStone(BYTE x, BYTE y, bool sound);
  void UndoOpeningStep();
  void OnTimerFairPlayCheck();
  void OnTimerFairPlayGrace();
  bool FairPlayCheckApplies() const;
  bool EnumerateForbiddenWindows() const;
  void Forfeit();
  void SendManualUpload(const CDArray<tagStoneInfo>& moves);
  void ShowMasterButtons(bool recordButtonsShown);
  void ReadGameOptions();
  void ApplyDisplayOptions();
  void RebuildManual(const void* data, WORD size, bool refresh);
  void ShowOpeningRecord(const tagGamePlayScene& scene);
  void ShowResultLines(const CMD_S_GameEnd& end, BYTE result);
  void ShowReviewNotice();
  void OnTimerClockTick();
  void SystemText(const CString& text);
  // The bet window takes the own user, the silver and the table users; the
  // view repaints its bet strip.
  void RefreshBetWindow();
  // A betting notice for spectators, outside lectures and puzzles.
  void BetNotice(LPCTSTR text);
  // The view's status and sums as the pools of the current stage give them.
  void ShowBetPools();
  void NoticeText(const CString& text);
  void ColorText(const CString& text);

  tagGameRuleInfo m_GameRuleInfo;
  BYTE m_bForbiddenRule = 1;
  BYTE m_cbOpeningMoves = 0;
  BYTE m_cbMovePhase = 0;
  BYTE m_bDoubleMouse = 0;
  BYTE m_bShowChessID = 0;
  BYTE m_bShowCoordinate = 0;
  BYTE m_bShowFocus = 0;
  BYTE m_bDisableByoyomi = 0;
  int m_nBoardStyle = 0;
  int m_nStoneStyle = 0;
  BYTE m_cbGameStatus = GS_FREE;
  BYTE m_bAnalyseMode = 0;
  WORD m_wBlackUser = NO_CHAIR;
  WORD m_wCurrentUser = NO_CHAIR;
  DWORD m_dwLastTickCount = 0;
  DWORD m_dwUserClock[2] = {0, 0};
  WORD m_wUserSteps[2] = {0, 0};
  BYTE m_cbClockStage[2] = {1, 1};
  BYTE m_cbOpeningState[2] = {3, 3};
  BYTE m_cbAlternativeCount = 0;
  BYTE m_cbPlacedCount = 0;
  CDArray<tagAlterationInfo> m_AlterationArray;
  tagAlterationInfo m_ChosenAlternative{};
  BYTE m_cbCurrentFlag = 1;
  BYTE m_cbAutoFlagMode = 0;
  BYTE m_cbViewStep = 0;
  BYTE m_bOffline[2] = {0, 0};
  DWORD m_dwOfflineSeconds[2] = {300, 300};
  DWORD m_tmOfflineTick = 0;
  WORD m_wGameScore[2] = {0, 0};
  int m_nLectureIdle = 0;
  BYTE m_bManagerEdit = 0;
  CDArray<CString> m_AnalyserTitles;
  BYTE m_bAnalyserWarned = 0;
  INT64 m_lBetSums[2][3] = {};
  BYTE m_cbBetStatus = 4;
  CGameLogic m_GameLogic;
  std::unique_ptr<CGameClientView> m_pGameClientView;
  std::unique_ptr<CGameUserView> m_pGameUserView;
  // Icon 128 of the library, the frame's and the engine window's icon.
  HICON m_hGameIcon = nullptr;
  CCriticalSection m_CriticalSection;
};
