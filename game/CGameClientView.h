#pragma once
// The client area of a table's game window: the board, a column of command
// buttons with tooltips, the rule name with its timing, the table
// description and, for spectators, the bet scale. Button and board clicks
// become engine messages; the engine and the message handlers update what
// it shows through its setters. The players panel draws the clocks and
// flags from the view's data with the view's digit and flag pictures.

#include "game/CChessBoard.h"
#include "game/CDlgGameBet.h"
#include "game/CDlgRuleOption.h"
#include "game/CDlgUserRequest.h"
#include "game/CGameResultWnd.h"
#include "image/CBitImageEx.h"
#include "image/CDFontEx.h"
#include "image/CPngImage.h"
#include "platform/frameloom/CSkinButton.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"
#include "protocol/GameRuleInfo.h"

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
constexpr UINT IDC_VIEW_LAST = 121;
constexpr UINT IDC_VIEW_PREVIOUS_FAST = 122;
constexpr UINT IDC_VIEW_PREVIOUS = 123;
constexpr UINT IDC_VIEW_NEXT = 124;
constexpr UINT IDC_VIEW_NEXT_FAST = 125;
constexpr UINT IDC_VIEW_GOTO = 126;
constexpr UINT IDC_BLACK_MODE = 130;
constexpr UINT IDC_WHITE_MODE = 131;
constexpr UINT IDC_BLACK_WHITE_MODE = 132;
constexpr UINT IDC_FLAG_MODE = 133;
constexpr UINT IDC_CLEAR_ALL = 134;
constexpr UINT IDC_OPEN_MANUAL = 135;
constexpr UINT IDC_MANAGER_EDIT = 140;
constexpr UINT IDC_MANAGER_OPERATION = 141;
constexpr UINT IDC_GAME_BET = 150;
constexpr UINT IDC_CHESS_BOARD = 11;

// Pictures of the view.
constexpr UINT IDB_VIEW_BACK = 148;
constexpr UINT IDB_BET_PANEL = 157;
constexpr UINT IDB_CLOCK_DIGITS = 167;

// Glyphs of the digit strip after the digits 0 to 9.
constexpr int CLOCK_GLYPH_COLON = 10;
constexpr int CLOCK_GLYPH_MINUS = 11;
constexpr int CLOCK_GLYPH_PLUS = 12;
constexpr int CLOCK_GLYPH_SECONDS = 13;
constexpr int CLOCK_GLYPH_SLASH = 14;
constexpr int CLOCK_GLYPH_WIDTH = 9;
constexpr int CLOCK_GLYPH_HEIGHT = 16;
// Glyph pitch: the glyph's width and three pixels.
constexpr int CLOCK_GLYPH_PITCH = CLOCK_GLYPH_WIDTH + 3;

class CGameClientView : public CGameFrameViewGDI {
public:
  enum class Request { Draw, Undo, Cancel };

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
  void ShowUndoRequest(BYTE undoTo);
  void ShowDrawRequest();
  void ShowCancelRequest();
  // The open request windows close without an answer.
  void DestroyRequestWindows();
  void SetButtonDefault();
  void UpdateUserInfoArea();
  void UpdateClockArea();
  void RefreshGameView();
  void RefreshGameView(const CRect& area);
  void RefreshGameViewBet();

  // Drawing helpers, also used by the players panel; true when every glyph
  // was drawn.
  bool DrawRuleTiming(CDC* dc, int x, int y);
  bool DrawUserClock(CDC* dc, int x, int y, WORD seconds, WORD moves, BYTE state, bool leftAligned);
  bool DrawOfflineTiming(CDC* dc, int x, int y, WORD seconds);
  // The flag face of a chair's row (0 black, 1 white) and column.
  bool DrawFlag(CDC* dc, int x, int y, int row, int column);
  CSize GetFlagSize();

  // The buttons by command id.
  void EnableButton(UINT id, bool enable);
  void ShowButton(UINT id, bool show);
  void FocusButton(UINT id);
  bool IsButtonEnabled(UINT id) const;
  bool IsButtonVisible(UINT id) const;
  bool IsButtonPressed(UINT id) const;
  CSkinButton* GetButton(UINT id);
  const CSkinButton* GetButton(UINT id) const;
  CString GetButtonTip(UINT id) const;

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
  bool IsRequestOpen(Request request) const { return RequestWindow(request).GetSafeHwnd() != nullptr; }
  BYTE GetUndoRequestStep() const { return RequestWindow(Request::Undo).GetUndoTo(); }
  CDlgUserRequest& RequestWindow(Request request) { return m_DlgUserRequest[static_cast<int>(request)]; }
  const CDlgUserRequest& RequestWindow(Request request) const { return m_DlgUserRequest[static_cast<int>(request)]; }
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
  struct tagButtonInfo;
  static const tagButtonInfo ms_Buttons[];
  static constexpr int kButtonCount = 28;

  int ButtonIndex(UINT id) const;
  void CreateButtons(HINSTANCE module);
  // Time-out, answer message, prompt and target of the request windows.
  void InitRequestWindows();
  void OnEditMode(UINT id);
  void OnGoTo();
  void OnGameBet();
  void RepaintFlag(WORD chair);
  void DrawBetScale(CDC* dc, int cx, int cy);
  // One glyph of the digit strip at slot k from x; false when not drawn.
  bool DrawGlyph(CDC* dc, int x, int y, int slot, int glyph);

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
  CPngImage m_ImageFlag;
  CBitImageEx m_ImageDigits;
  CBitImageEx m_ImageBetPanel;
  CPngImage m_ImageBetScale;
  CDFontEx m_FontTitle;
  CDFontEx m_FontPercent;
  CDFontEx m_FontStage;
  CToolTipCtrl m_ToolTip;
  CSkinButton m_Buttons[kButtonCount];
  // Draw, undo and cancel, in the order of Request.
  CDlgUserRequest m_DlgUserRequest[3];
  UINT m_nFocusButton = 0;
  unsigned m_nRefreshCount = 0;
};
