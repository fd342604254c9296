/*
 * Lays out and paints the table around the chess board and passes the user's input to the engine.
 * Button clicks travel from OnCommand through the button set's message table to SendEngineMessage,
 * and hits on the board take the same road through WindowProc. In the other direction, setters
 * store what they are given and most invalidate the area concerned, so painting works from stored
 * state alone. Clock and user details are repainted by the separate user view, which may be
 * absent. Nothing is laid out until OnCreate has loaded the buttons, because their size drives the
 * whole geometry.
 */
#include "game/CGameClientView.h"

#include <algorithm>

#include "game/CGameClientEngine.h"
#include "game/CGameUserView.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/tablecraft/CGameFrame.h"

namespace {

constexpr UINT kTextFormat = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr int kBetPanelHeight = 169;
constexpr int kBetBarWidth = 20;
// Height in pixels of a bar that holds the entire sum; a pool with half the bets gets 60.
constexpr int kBetBarScale = 120;
constexpr UINT kBetStageCount = 5;

}  // namespace

CGameClientView::CGameClientView(CGameFrame* frame)
    : CGameFrameViewGDI(frame), m_GameRuleInfo(GameRule::EngineDefault()) {}

CGameClientView::~CGameClientView() {
  m_FontTitle.DeleteFont();
  m_FontPercent.DeleteFont();
  m_FontStage.DeleteFont();
}

// The base window must exist before images, fonts and child windows can be made on it, so a
// failure there ends creation with -1.
int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  const HINSTANCE module = UseStonewickResources();
  if (CGameFrameViewGDI::OnCreate(cs) == -1) return -1;

  m_ClockFaces.Load(this, module);
  m_ImageBack.LoadFromResource(this, module, IDB_VIEW_BACK);
  m_ImageBetPanel.LoadFromResource(this, module, IDB_BET_PANEL);
  m_ImageBetScale.LoadImageW(module, u"PNG_BET_SCALE_V");
  if (!m_ImageBack.IsNull()) CSkinRenderManager::GetInstance()->RenderImage(m_ImageBack);
  m_FontTitle.CreateFontW(this, u"宋体", 16, 600);
  m_FontPercent.CreateFontW(this, u"宋体", 10, 300);
  m_FontStage.CreateFontW(this, u"宋体", 12, 600);

  // The board starts with an empty rectangle; RectifyControl gives it its real place once the
  // button size is known.
  const CRect none(0, 0, 0, 0);
  m_GameResultWnd.Create(IDD_GAME_RESULT, this);
  m_ChessBoard.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, IDC_CHESS_BOARD);
  m_DlgGameBet.Create(this);
  m_Buttons.Create(*this, module);
  // SetGameEngine repeats this call, so the requests also get the engine when it is set after the
  // window was created.
  m_Requests.Init(m_pGameClientEngine);
  return 0;
}

BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  m_Buttons.RelayEvent(msg);
  return CGameFrameViewGDI::PreTranslateMessage(msg);
}

void CGameClientView::OnSize(UINT type, int cx, int cy) {
  CGameFrameViewGDI::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

// Places the board as the largest square left of the button column and below a 35 pixel strip.
// With cx 1000, cy 735 and buttons 98 wide, S is the smaller of 900 and 700, so the board is 700
// wide at 100, 35. A zero button width means the images are not loaded yet, and nothing is placed.
void CGameClientView::RectifyControl(int cx, int cy) {
  const CSize button = m_Buttons.BigButtonSize();
  if (button.cx == 0) return;
  const int W = button.cx;
  const int S = std::min(cx - 2 - W, cy - 35);
  const int boardX = static_cast<int>((cx - 2 - W) / 2.0 - S / 2.0);
  const int boardY = static_cast<int>((cy - 35) / 2.0 + 35 - S / 2.0);
  m_ChessBoard.MoveWindow(boardX, boardY, S, S, TRUE);

  const int descriptionX = static_cast<int>((cx - W - 2) / 2.0 - S / 2.0);
  m_rcDescription = CRect(descriptionX, 2, descriptionX + S, 18);
  m_ptRule = CPoint(static_cast<int>((cx - W - 2) / 2.0 - 160), 19);
  if (m_GameResultWnd.GetSafeHwnd()) {
    CRect result;
    m_GameResultWnd.GetWindowRect(&result);
    // Centres the result window on the board. The zero size is ignored because of SWP_NOSIZE.
    m_GameResultWnd.SetWindowPos(nullptr, boardX + (S - result.Width()) / 2, boardY + (S - result.Height()) / 2, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_Buttons.Place(cx, cy);

  // Applies the stored mode again after the buttons were placed, and repaints the strip that holds
  // the bet panel.
  SetObserveMode(m_bObserveMode);
  const int h = cy / 2;
  m_ptFlag[0] = CPoint(115, h + 10);
  m_ptFlag[1] = CPoint(115, h + 282);
}

void CGameClientView::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // Only the part to paint is composed (a clock's figures each second), in
  // client coordinates all the same.
  CPaintPartBuffer buffer(paint, client);
  if (buffer.IsEmpty()) return;
  buffer.DC().SetBkMode(TRANSPARENT);
  DrawGameView(&buffer.DC(), client.Width(), client.Height());
  buffer.Present();
}

// Reports the background as erased, because OnPaint composes the tiled background in its buffer;
// erasing first would only flicker.
BOOL CGameClientView::OnEraseBkgnd(CDC*) { return TRUE; }

void CGameClientView::DrawGameView(CDC* dc, int cx, int cy) {
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
  m_ImageBack.DrawImageTile(dc, 0, 0, cx, cy);
  if (m_bObserveMode) DrawBetScale(dc, cx, cy);
  m_ClockFaces.DrawRuleTiming(dc, m_ptRule.x, m_ptRule.y);
  CRect description = m_rcDescription;
  // The buffer starts zeroed, so a description of up to 40 characters is terminated even if the
  // field itself has no closing null.
  WCHAR text[41] = {};
  std::copy(std::begin(m_GameRuleInfo.szDescription), std::end(m_GameRuleInfo.szDescription), text);
  m_FontTitle.DrawTextW(dc, text, &description, RGB(255, 255, 0), kTextFormat);
}

// Draws the bet panel in the button column, just above the space of eight button rows. With cy 735
// and buttons 30 high, y0 is 735 - 256 - 169 - 3 = 307. Without buttons or images it draws
// nothing.
void CGameClientView::DrawBetScale(CDC* dc, int cx, int cy) {
  const CSize button = m_Buttons.BigButtonSize();
  if (button.cx == 0 || m_ImageBetPanel.IsNull() || m_ImageBetScale.IsNull()) return;
  const int x0 = cx - button.cx - 1;
  const int y0 = cy - 8 * (button.cy + 2) - kBetPanelHeight - 3;
  m_ImageBetPanel.BitBlt(*dc, x0, y0);

  // Added as doubles, so three very large pools cannot overflow a 64-bit sum.
  const double sum = static_cast<double>(m_lSumBets[0]) + static_cast<double>(m_lSumBets[1]) +
                     static_cast<double>(m_lSumBets[2]);
  double share[3];
  // With no bets at all each side gets a third, which avoids dividing by zero and shows 33 three
  // times.
  for (int side = 0; side < 3; ++side) share[side] = sum > 0 ? m_lSumBets[side] / sum : 1.0 / 3;
  struct tagBar {
    int pool;
    int cell;
    int x;
    COLORREF textColor;
  };
  // The pools are stored as win, lose, draw, but the bars stand as win, draw, lose, so pool and
  // cell differ in the last two entries. Keep the pool numbers in step with SetSumBets.
  const tagBar bars[] = {{0, 0, 2, RGB(255, 0, 0)}, {2, 1, 27, RGB(0xAA, 0xAA, 0)}, {1, 2, 52, RGB(0, 0, 255)}};
  const int baseLine = y0 + kBetPanelHeight - 3;
  for (const tagBar& bar : bars) {
    // Bars grow upwards from the base line. Pools of 50, 30 and 20 give heights of 60, 36 and 24
    // or a pixel less through truncation, while the percentage is rounded. A height of zero skips
    // the image but still prints the figure.
    const int height = static_cast<int>(kBetBarScale * share[bar.pool]);
    if (height > 0) {
      m_ImageBetScale.DrawImage(dc, x0 + bar.x, baseLine - height, kBetBarWidth, height, bar.cell * 20 + 1, 1, 18,
                                18);
    }
    CString percent;
    percent.Format(u"%d", static_cast<int>(share[bar.pool] * 100 + 0.5));
    CRect area(x0 + bar.x - 1, y0 + 26, x0 + bar.x + 21, y0 + 40);
    m_FontPercent.DrawTextW(dc, percent.GetString(), &area, bar.textColor, kTextFormat);
  }
  static const TCHAR* const kStages[kBetStageCount] = {u"第一阶段", u"第二阶段", u"第二阶段", u"竞猜结束",
                                                        u"尚未开始"};
  CRect stage(x0 + 12, y0 + 5, x0 + 64, y0 + 22);
  m_FontStage.DrawTextW(dc, kStages[m_cbBetStatus % kBetStageCount], &stage, RGB(0x33, 0x69, 0x95), kTextFormat);
}

// The old background is released before the new one is loaded, and it gets the same RenderImage
// step as in OnCreate, so both ways lead to the same look.
void CGameClientView::UpdateSkin() {
  m_ImageBack.Destroy();
  m_ImageBack.LoadFromResource(this, UseStonewickResources(), IDB_VIEW_BACK);
  if (!m_ImageBack.IsNull()) CSkinRenderManager::GetInstance()->RenderImage(m_ImageBack);
  RefreshGameView();
}

// Going to a move and betting are handled by the view itself. Other clicks need an engine message
// from the button set; ids without one go to the base class.
BOOL CGameClientView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CGameFrameViewGDI::OnCommand(wParam, lParam);
  if (id == IDC_VIEW_GOTO) {
    OnGoTo();
    return TRUE;
  }
  if (id == IDC_GAME_BET) {
    OnGameBet();
    return TRUE;
  }
  UINT message = 0;
  if (!m_Buttons.EngineMessage(id, message)) return CGameFrameViewGDI::OnCommand(wParam, lParam);
  // Relies on the edit mode ids being consecutive from IDC_BLACK_MODE to IDC_FLAG_MODE. The
  // pressed look is set before the engine hears of the click.
  if (id >= IDC_BLACK_MODE && id <= IDC_FLAG_MODE) m_Buttons.PressEditMode(id);
  SendEngineMessage(message, 0, 0);
  return TRUE;
}

void CGameClientView::OnGoTo() {
  // The engine gets the address of this local, so it must finish reading it before the call
  // returns; the message must not be posted for later.
  BYTE step = 0;
  SendEngineMessage(IDM_VIEW_GOTO, reinterpret_cast<WPARAM>(&step), 0);
}

void CGameClientView::OnGameBet() {
  UseStonewickResources();
  // The dialog's window may be gone since OnCreate, so it is made again when needed. Engine and
  // users are handed over at every opening, because seats may have changed since the last one.
  if (!m_DlgGameBet.GetSafeHwnd()) m_DlgGameBet.Create(this);
  m_DlgGameBet.SetGameBetEvent(m_pGameClientEngine);
  if (IClientUserItem* me = m_pGameClientEngine ? m_pGameClientEngine->GetMySelfUserItem() : nullptr) {
    m_DlgGameBet.SetMyClientUserItem(me);
  }
  IClientUserItem* users[4];
  for (WORD chair = 0; chair < 4; ++chair) users[chair] = GetClientUserItem(chair);
  m_DlgGameBet.SetGameUserItem(users);
  m_DlgGameBet.ShowWindow(SW_SHOW);
  m_DlgGameBet.SetForegroundWindow();
}

LRESULT CGameClientView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LHIT_CHESSBOARD:
    case WM_RHIT_CHESSBOARD:
    case WM_RDOUBLEHIT_CHESSBOARD:
      SendEngineMessage(message, wParam, lParam);
      return 0;
    default:
      return CGameFrameViewGDI::WindowProc(message, wParam, lParam);
  }
}

// Besides the repaint, the stored mode decides the bet button in SetButtonDefault, so a new rule
// has to be set before the buttons are reset.
bool CGameClientView::SetGameRuleInfo(const tagGameRuleInfo& rule) {
  m_GameRuleInfo = rule;
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  InvalidGameView(23, client.Height() / 2 + 48, 200, 300);
  // The rule's name and timing stand at the rule position.
  InvalidGameView(m_ptRule.x - 14, m_ptRule.y, 400, CLOCK_GLYPH_HEIGHT);
  InvalidGameView(m_rcDescription.left, m_rcDescription.top, m_rcDescription.Width(), m_rcDescription.Height());
  return true;
}

void CGameClientView::SetObserveMode(bool observe) {
  m_bObserveMode = observe;
  // Switches the whole id range from start to add time, which includes the back button. That one
  // is hidden again when not observing, since it shares its role with the undo button and only one
  // of them should show.
  for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) m_Buttons.Show(id, !observe);
  if (!observe) m_Buttons.Show(IDC_BACK, false);
  RefreshGameViewBet();
}

void CGameClientView::SetBlackUser(WORD chair) {
  // An unchanged chair costs no repaint. ResetGameView stores 0xFFFF, so the first real chair
  // afterwards always counts as a change.
  if (chair == m_wBlackUser) return;
  m_wBlackUser = chair;
  UpdateClockArea();
  UpdateUserInfoArea();
}

void CGameClientView::SetUserClock(WORD chair, WORD seconds, BYTE state) {
  // Four-player chairs fold onto the two sides: chairs 0 and 2 share one clock, 1 and 3 the other.
  m_wUserClock[chair % 2] = seconds;
  m_cbClockState[chair % 2] = state;
  UpdateClockArea();
}

void CGameClientView::SetUserSteps(WORD chair, WORD moves) {
  m_wUserSteps[chair % 2] = moves;
  UpdateClockArea();
}

void CGameClientView::SetUserOfflineClock(WORD chair, bool shown, WORD seconds) {
  m_bOfflineShown[chair % 2] = shown;
  m_wOfflineSeconds[chair % 2] = seconds;
  UpdateClockArea();
  UpdateUserInfoArea();
}

void CGameClientView::SetSumBets(INT64 win, INT64 lose, INT64 draw) {
  // All three pools are taken or none: a single negative value keeps the earlier sums, so the
  // shares never mix two updates. Nothing is repainted here; that takes RefreshGameViewBet.
  if (win < 0 || lose < 0 || draw < 0) return;
  m_lSumBets[0] = win;
  m_lSumBets[1] = lose;
  m_lSumBets[2] = draw;
}

void CGameClientView::SetBetStatus(BYTE status) {
  // A status of 5 or more is ignored and the former stage stays on show.
  if (status < kBetStageCount) m_cbBetStatus = status;
}

void CGameClientView::RepaintFlag(WORD chair) {
  const CSize sheet = m_ClockFaces.FlagSheetSize();
  const CPoint at = m_ptFlag[chair % 2];
  // Half the sheet's width is the size of one flag picture, so only that part of this view is
  // repainted. The user view is repainted as a whole.
  InvalidGameView(at.x, at.y, sheet.cx / 2, sheet.cy);
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
}

void CGameClientView::SetFlagStatus(WORD chair, BYTE status) {
  // Accepts 0 to 4. The engine uses 2 for the winner, 3 for the loser and 4 when there is no
  // winner.
  if (status >= 5) return;
  m_cbFlagStatus[chair % 2] = status;
  RepaintFlag(chair);
}

void CGameClientView::UpdateTwinkle(WORD chair, bool twinkle) {
  m_bTwinkle[chair % 2] = twinkle;
  RepaintFlag(chair);
}

// Shows either the back button, for several steps, or the undo button, never both. When observing,
// both stay hidden whatever is asked.
void CGameClientView::ShowUndoButton(bool several) {
  if (m_bObserveMode) {
    m_Buttons.Show(IDC_UNDO, false);
    m_Buttons.Show(IDC_BACK, false);
    return;
  }
  m_Buttons.Show(IDC_BACK, several);
  m_Buttons.Show(IDC_UNDO, !several);
}

// The engine pointer is kept here and also handed to the bet dialog and the requests, so all three
// must be changed together through this call.
void CGameClientView::SetGameEngine(CGameClientEngine* engine) {
  m_pGameClientEngine = engine;
  m_DlgGameBet.SetGameBetEvent(engine);
  m_Requests.Init(engine);
}

// Sets the resting state from which the engine then enables what the moment allows, so call it
// before such changes, not after. The loops depend on the order of the ids: a new id inside one of
// the ranges is switched along with its neighbours.
void CGameClientView::SetButtonDefault() {
  m_Buttons.Enable(IDC_START, true);
  for (UINT id = IDC_CANCEL; id <= IDC_UNDO; ++id) m_Buttons.Enable(id, false);
  m_Buttons.Enable(IDC_ADD_TIME, false);
  m_Buttons.Show(IDC_BACK, false);
  for (UINT id = IDC_SETTING; id <= IDC_SAVE_MANUAL; ++id) m_Buttons.Enable(id, true);
  for (UINT id = IDC_VIEW_FIRST; id <= IDC_VIEW_NEXT_FAST; ++id) m_Buttons.Enable(id, true);
  for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) m_Buttons.Enable(id, false);
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  // Lectures and puzzles offer no betting; in every other mode the button is on.
  m_Buttons.Enable(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
  m_Buttons.PressEditMode(IDC_BLACK_WHITE_MODE);
}

// Brings the view back to an empty table. The clock and step fields are written directly, without
// the repaint their setters would start, and open request windows are closed so that no answer to
// an old game can follow.
void CGameClientView::ResetGameView() {
  m_wBlackUser = 0xFFFF;
  for (int chair = 0; chair < 2; ++chair) {
    m_wUserClock[chair] = 0;
    m_wUserSteps[chair] = 0;
    m_cbClockState[chair] = 1;
  }
  SetButtonDefault();
  m_ChessBoard.CleanChess();
  m_ChessBoard.SetSelectMode(0);
  m_GameResultWnd.HideWindow();
  m_DlgRuleOption.DestroyDialog();
  m_Requests.DestroyAll();
}

void CGameClientView::UpdateUserInfoArea() {
  if (m_pGameUserView) m_pGameUserView->UpdateUserInfoArea();
}

void CGameClientView::UpdateClockArea() {
  if (m_pGameUserView) m_pGameUserView->UpdateClockArea();
}

void CGameClientView::RefreshGameView() {
  ++m_nRefreshCount;
  // FALSE skips the erase, as the whole background is painted anyway.
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
}

void CGameClientView::RefreshGameView(const CRect& area) {
  if (GetSafeHwnd()) InvalidateRect(&area, FALSE);
}

// Repaints a strip at the right edge over the full height, as wide as the bet panel plus 3 pixels.
// Without the panel image the width is 0 and the strip is empty.
void CGameClientView::RefreshGameViewBet() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int width = m_ImageBetPanel.IsNull() ? 0 : m_ImageBetPanel.GetWidth() + 3;
  InvalidGameView(client.Width() - width, 0, width, client.Height());
}
