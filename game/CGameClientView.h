#pragma once
// The client area of a table's game window: the board, a column of command
// buttons with tooltips, the rule name with its timing, the table
// description and, for spectators, the bet scale. Button and board clicks
// become engine messages; the engine and the message handlers update what
// it shows through its setters. The players panel draws the clocks and
// flags from the view's data with the view's CGameClockFaces. The buttons
// are its CGameViewButtons, the request windows its CGameRequestWindows.

#include "game/CChessBoard.h"
#include "game/CDlgGameBet.h"
#include "game/CDlgRuleOption.h"
#include "game/CGameClockFaces.h"
#include "game/CGameRequestWindows.h"
#include "game/CGameResultWnd.h"
#include "game/CGameViewButtons.h"
#include "image/CBitImageEx.h"
#include "image/CDFontEx.h"
#include "image/CPngImage.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"
#include "protocol/GameRuleInfo.h"

class CGameClientEngine;
class CGameUserView;

constexpr UINT IDC_CHESS_BOARD = 11;

// Pictures of the view.
constexpr UINT IDB_VIEW_BACK = 148;
constexpr UINT IDB_BET_PANEL = 157;

class CGameClientView : public CGameFrameViewGDI {
public:
  using Request = CGameRequestWindows::Request;

  explicit CGameClientView(CGameFrame* frame);
  ~CGameClientView() override;

  // The engine receives the answers of the request windows.
  void SetGameEngine(CGameClientEngine* engine);
  void SetUserView(CGameUserView* userView) { m_pGameUserView = userView; }

  // Framework operations.
  BOOL PreTranslateMessage(MSG* msg) override;
  void ResetGameView() override;
  void RectifyControl(int cx, int cy) override;
  bool RealizeWIN7() override { return true; }
  void DrawGameView(CDC* dc, int cx, int cy);
  void UpdateSkin() override;

  // Setters used by the engine and the message handlers.
  void SetObserveMode(bool observe);
  bool SetGameRuleInfo(const tagGameRuleInfo& rule);
  void SetBlackUser(WORD chair);
  void SetUserClock(WORD chair, WORD seconds, BYTE state);
  void SetUserSteps(WORD chair, WORD moves);
  void SetUserOfflineClock(WORD chair, bool shown, WORD seconds);
  void SetSumBets(INT64 win, INT64 lose, INT64 draw);
  void SetBetStatus(BYTE status);
  void SetFlagStatus(WORD chair, BYTE status);
  void UpdateTwinkle(WORD chair, bool twinkle);
  void ShowUndoButton(bool several);
  void SetButtonDefault();
  void UpdateUserInfoArea();
  void UpdateClockArea();
  void RefreshGameView();
  void RefreshGameView(const CRect& area);
  void RefreshGameViewBet();

  // The parts.
  CGameViewButtons& GetButtons() { return m_Buttons; }
  const CGameViewButtons& GetButtons() const { return m_Buttons; }
  CGameRequestWindows& GetRequests() { return m_Requests; }
  const CGameRequestWindows& GetRequests() const { return m_Requests; }
  // Also drawn with by the players panel.
  CGameClockFaces& GetClockFaces() { return m_ClockFaces; }

  const tagGameRuleInfo& GetGameRuleInfo() const { return m_GameRuleInfo; }
  WORD GetBlackUser() const { return m_wBlackUser; }
  WORD GetUserClock(WORD chair) const { return m_wUserClock[chair % 2]; }
  BYTE GetClockState(WORD chair) const { return m_cbClockState[chair % 2]; }
  WORD GetUserSteps(WORD chair) const { return m_wUserSteps[chair % 2]; }
  bool IsOfflineShown(WORD chair) const { return m_bOfflineShown[chair % 2]; }
  WORD GetOfflineSeconds(WORD chair) const { return m_wOfflineSeconds[chair % 2]; }
  BYTE GetFlagStatus(WORD chair) const { return m_cbFlagStatus[chair % 2]; }
  bool IsTwinkle(WORD chair) const { return m_bTwinkle[chair % 2]; }
  // Clears both blink flags (modes without clocks never blink).
  void ClearTwinkle() { m_bTwinkle[0] = m_bTwinkle[1] = false; }
  INT64 GetSumBet(int side) const { return m_lSumBets[side]; }
  BYTE GetBetStatus() const { return m_cbBetStatus; }
  CGameClientEngine* GetGameEngine() const { return m_pGameClientEngine; }
  CPoint GetFlagPosition(WORD chair) const { return m_ptFlag[chair % 2]; }
  CPoint GetRulePosition() const { return m_ptRule; }
  const CRect& GetDescriptionRect() const { return m_rcDescription; }
  unsigned GetRefreshCount() const { return m_nRefreshCount; }

  CChessBoard m_ChessBoard;
  CDlgRuleOption m_DlgRuleOption;
  CGameResultWnd m_GameResultWnd;
  CDlgGameBet m_DlgGameBet;
  // The betting stage before the last game start.
  BYTE m_cbLastBetStatus = 0;

protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void OnGoTo();
  void OnGameBet();
  void RepaintFlag(WORD chair);
  void DrawBetScale(CDC* dc, int cx, int cy);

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
  CPoint m_ptFlag[2];
  CPoint m_ptRule;
  CRect m_rcDescription;
  CBitImageEx m_ImageBack;
  CBitImageEx m_ImageBetPanel;
  CPngImage m_ImageBetScale;
  CDFontEx m_FontTitle;
  CDFontEx m_FontPercent;
  CDFontEx m_FontStage;
  CGameClockFaces m_ClockFaces{m_GameRuleInfo, m_FontTitle};
  CGameViewButtons m_Buttons;
  CGameRequestWindows m_Requests{*this};
  unsigned m_nRefreshCount = 0;
};
