#pragma once
// The client area of a table's game window: board, buttons, rule, clocks,
// flags, request windows and betting figures, as the engine sets them.
// Drawing and the buttons' own windows arrive with the view's window.

#include <map>

#include "game/CChessBoard.h"
#include "game/CDlgGameBet.h"
#include "game/CDlgRuleOption.h"
#include "game/CGameResultWnd.h"
#include "game/GameRuleInfo.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"

class CGameClientEngine;
class CGameUserView;

// Command ids of the view's buttons.
constexpr UINT IDC_START = 100;
constexpr UINT IDC_CANCEL = 101;
constexpr UINT IDC_SWAP = 102;
constexpr UINT IDC_SUBMIT = 103;
constexpr UINT IDC_PASS = 104;
constexpr UINT IDC_DRAW = 105;
constexpr UINT IDC_RESIGN = 106;
constexpr UINT IDC_UNDO = 107;
constexpr UINT IDC_BACK = 108;
constexpr UINT IDC_ADD_TIME = 109;
constexpr UINT IDC_SETTING = 110;
constexpr UINT IDC_ANALYSE = 111;
constexpr UINT IDC_SAVE_MANUAL = 112;
constexpr UINT IDC_VIEW_FIRST = 120;
constexpr UINT IDC_VIEW_NEXT_FAST = 125;
constexpr UINT IDC_BLACK_MODE = 130;
constexpr UINT IDC_BLACK_WHITE_MODE = 132;
constexpr UINT IDC_OPEN_MANUAL = 135;
constexpr UINT IDC_MANAGER_EDIT = 140;
constexpr UINT IDC_MANAGER_OPERATION = 141;
constexpr UINT IDC_GAME_BET = 150;

class CGameClientView : public CGameFrameViewGDI {
public:
  enum class Request { Draw, Undo, Cancel };

  explicit CGameClientView(CGameFrame* frame);

  void SetGameEngine(CGameClientEngine* engine) { m_pGameClientEngine = engine; }
  void SetUserView(CGameUserView* userView) { m_pGameUserView = userView; }

  bool SetGameRuleInfo(const tagGameRuleInfo& rule);
  void SetObserveMode(bool observe);
  void SetBlackUser(WORD chair);
  void SetUserClock(WORD chair, WORD seconds, BYTE state);
  void SetUserSteps(WORD chair, WORD moves);
  void SetUserOfflineClock(WORD chair, bool shown, WORD seconds);
  void SetSumBets(INT64 win, INT64 lose, INT64 draw);
  void SetBetStatus(BYTE status);
  void SetFlagStatus(WORD chair, BYTE status);
  void UpdateTwinkle(WORD chair, bool twinkle);
  void ShowUndoButton(bool several);
  void ShowUndoRequest(BYTE undoTo);
  void ShowDrawRequest();
  void ShowCancelRequest();
  // The open request windows close without an answer.
  void DestroyRequestWindows();
  void SetButtonDefault();
  void RefreshGameView() { ++m_nRefreshCount; }
  void RefreshGameViewBet() { ++m_nBetRefreshCount; }
  void ResetGameView() override;
  bool RealizeWIN7() override { return true; }

  // The buttons by command id.
  void EnableButton(UINT id, bool enable);
  void ShowButton(UINT id, bool show);
  void FocusButton(UINT id) { m_nFocusButton = id; }
  bool IsButtonEnabled(UINT id) const;
  bool IsButtonVisible(UINT id) const;
  UINT GetFocusButton() const { return m_nFocusButton; }

  const tagGameRuleInfo& GetGameRuleInfo() const { return m_GameRuleInfo; }
  bool IsObserveMode() const { return m_bObserveMode; }
  WORD GetBlackUser() const { return m_wBlackUser; }
  WORD GetUserClock(WORD chair) const { return m_wUserClock[chair % 2]; }
  BYTE GetClockState(WORD chair) const { return m_cbClockState[chair % 2]; }
  WORD GetUserSteps(WORD chair) const { return m_wUserSteps[chair % 2]; }
  bool IsOfflineShown(WORD chair) const { return m_bOfflineShown[chair % 2]; }
  WORD GetOfflineSeconds(WORD chair) const { return m_wOfflineSeconds[chair % 2]; }
  BYTE GetFlagStatus(WORD chair) const { return m_cbFlagStatus[chair % 2]; }
  bool IsTwinkle(WORD chair) const { return m_bTwinkle[chair % 2]; }
  bool IsRequestOpen(Request request) const { return m_bRequestOpen[static_cast<int>(request)]; }
  BYTE GetUndoRequestStep() const { return m_cbUndoRequestStep; }
  INT64 GetSumBet(int side) const { return m_lSumBets[side]; }
  BYTE GetBetStatus() const { return m_cbBetStatus; }
  unsigned GetRefreshCount() const { return m_nRefreshCount; }

  CChessBoard m_ChessBoard;
  CDlgRuleOption m_DlgRuleOption;
  CGameResultWnd m_GameResultWnd;
  CDlgGameBet m_DlgGameBet;
  // The betting stage before the last game start.
  BYTE m_cbLastBetStatus = 0;

private:
  struct tagButtonState {
    bool enabled;
    bool visible;
  };

  CGameClientEngine* m_pGameClientEngine = nullptr;
  CGameUserView* m_pGameUserView = nullptr;
  tagGameRuleInfo m_GameRuleInfo;
  WORD m_wBlackUser = 0xFFFF;
  WORD m_wUserClock[2] = {0, 0};
  WORD m_wUserSteps[2] = {0, 0};
  BYTE m_cbClockState[2] = {1, 1};
  BYTE m_cbFlagStatus[2] = {0, 0};
  bool m_bTwinkle[2] = {false, false};
  INT64 m_lSumBets[3] = {0, 0, 0};
  BYTE m_cbBetStatus = 0;
  bool m_bObserveMode = true;
  bool m_bOfflineShown[2] = {false, false};
  WORD m_wOfflineSeconds[2] = {0, 0};
  bool m_bRequestOpen[3] = {false, false, false};
  BYTE m_cbUndoRequestStep = 0;
  std::map<UINT, tagButtonState> m_Buttons;
  UINT m_nFocusButton = 0;
  unsigned m_nRefreshCount = 0;
  unsigned m_nBetRefreshCount = 0;
};
