#pragma once
// The controller of one table's game window: the table's rule and game
// state, the rules engine, the players' clocks and the server's game
// sub-commands.

#include <memory>

#include "game/GameMessages.h"
#include "game/GameRuleInfo.h"
#include "platform/mfc/CCriticalSection.h"
#include "platform/mfc/CString.h"
#include "platform/tablecraft/CGameFrameEngine.h"
#include "rules/CDArray.h"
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

// Game status.
constexpr BYTE GS_PLAYING = 1;
constexpr BYTE GS_REVIEW = 2;
constexpr BYTE GS_FREE = 4;

constexpr WORD NO_CHAIR = 0xFFFF;

class CGameClientEngine : public CGameFrameEngine {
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
  bool CanSwap(BYTE stones) const;
  void UpdateContinuousStatus(BYTE stones);
  void ContinuousStatusSystemString();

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
  bool OnSubBetMessage(const void* data, WORD size);

private:
  using Handler = bool (CGameClientEngine::*)(const void*, WORD);
  struct tagHandlerEntry {
    WORD sub;
    Handler handler;
  };
  static const tagHandlerEntry ms_Handlers[];

  void ResetState();
  bool IsMyTurn() const;
  bool IsPlayer() const { return !IsLookonMode(); }
  BYTE MoveCount() const;
  const tagGameRuleInfo& RoomDefaultRule() const;
  bool IsMatchRoom() const;
  void TakeClocks(const DWORD clock[2], const WORD steps[2]);
  void ShowClocks(bool withSteps);
  void HandOverTurn();
  void ApplySwapRule();
  void OpeningStatus();
  BYTE PlaceOnBoard(BYTE x, BYTE y, BYTE kind);
  void Follow(BYTE step, bool repaint);
  void ClearBoardMarks();
  void ShowRuleDialog();
  void ShowMasterButtons(bool recordButtonsShown);
  void ReadGameOptions();
  void ApplyDisplayOptions();
  void RebuildManual(const void* data, WORD size, bool refresh);
  void ShowOpeningRecord(const tagGamePlayScene& scene);
  void ShowResultLines(const CMD_S_GameEnd& end, BYTE result);
  void ShowReviewNotice();
  void OnTimerClockTick();
  void SystemText(const CString& text);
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
  CCriticalSection m_CriticalSection;
};
