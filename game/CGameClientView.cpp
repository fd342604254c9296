#include "game/CGameClientView.h"

#include <algorithm>

#include "game/CGameClientEngine.h"
#include "game/CGameUserView.h"
#include "platform/frameloom/CSkinRenderManager.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/tablecraft/CGameFrame.h"

struct CGameClientView::tagButtonInfo {
  UINT id;
  const TCHAR* tip;  // null: no tooltip
  UINT image;
  bool enabled;
  bool visible;
  UINT message;  // 0: handled by the view itself
};

// In creation order.
const CGameClientView::tagButtonInfo CGameClientView::ms_Buttons[] = {
    {IDC_START, u"新开棋局", 300, true, true, IDM_START},
    {IDC_CANCEL, u"请求取消本局", 301, false, true, IDM_CANCEL},
    {IDC_SWAP, u"交换黑白", 302, false, true, IDM_SWAP},
    {IDC_SUBMIT, u"完成本次行棋权", 303, false, true, IDM_SUBMIT},
    {IDC_PASS, u"放弃一手棋", 304, false, true, IDM_PASS},
    {IDC_DRAW, u"提出和棋", 305, false, true, IDM_DRAW},
    {IDC_RESIGN, u"认输", 306, false, true, IDM_RESIGN},
    {IDC_UNDO, u"请求悔棋", 307, false, true, IDM_UNDO},
    {IDC_BACK, u"回退多步", 308, true, true, IDM_UNDO},
    {IDC_ADD_TIME, u"给对方加时间", 309, false, true, IDM_ADD_TIME},
    {IDC_SETTING, u"显示和习惯设置", 326, true, true, IDM_SETTING},
    {IDC_ANALYSE, u"分析棋局", 311, true, true, IDM_ANALYSE},
    {IDC_SAVE_MANUAL, u"保存棋谱文件", 312, true, true, IDM_SAVE_MANUAL},
    {IDC_BLACK_MODE, u"黑棋模式", 313, false, true, IDM_BLACK_MODE},
    {IDC_WHITE_MODE, u"白棋模式", 314, false, true, IDM_WHITE_MODE},
    {IDC_BLACK_WHITE_MODE, u"黑白模式", 315, false, true, IDM_BLACK_WHITE_MODE},
    {IDC_FLAG_MODE, u"标记模式", 317, false, true, IDM_FLAG_MODE},
    {IDC_CLEAR_ALL, u"清空盘面", 316, false, true, IDM_CLEAR_ALL},
    {IDC_OPEN_MANUAL, u"载入棋谱", 318, false, true, IDM_OPEN_MANUAL},
    {IDC_VIEW_FIRST, u"观看开头", 319, true, true, IDM_VIEW_FIRST},
    {IDC_VIEW_LAST, u"观看最后", 320, true, true, IDM_VIEW_LAST},
    {IDC_VIEW_PREVIOUS_FAST, u"观看向前五手", 321, true, true, IDM_VIEW_PREVIOUS_FAST},
    {IDC_VIEW_PREVIOUS, u"观看前一手", 322, true, true, IDM_VIEW_PREVIOUS},
    {IDC_VIEW_NEXT, u"观看后一手", 323, true, true, IDM_VIEW_NEXT},
    {IDC_VIEW_NEXT_FAST, u"观看向后五手", 324, true, true, IDM_VIEW_NEXT_FAST},
    {IDC_MANAGER_EDIT, nullptr, 327, true, false, IDM_MANAGER_EDIT},
    {IDC_MANAGER_OPERATION, nullptr, 328, true, false, IDM_MANAGER_OPERATION},
    {IDC_GAME_BET, u"对局胜负竞猜", 330, true, true, 0},
};

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kTextFormat = DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr int kBetPanelHeight = 169;
constexpr int kBetBarWidth = 20;
constexpr int kBetBarScale = 120;
constexpr UINT kBetStageCount = 5;

// Rows of small buttons from the bottom (k = 3 down to 0), left to right.
constexpr UINT kSmallRows[4][3] = {{IDC_FLAG_MODE, IDC_CLEAR_ALL, IDC_OPEN_MANUAL},
                                   {IDC_BLACK_WHITE_MODE, IDC_BLACK_MODE, IDC_WHITE_MODE},
                                   {IDC_VIEW_NEXT, IDC_VIEW_NEXT_FAST, IDC_VIEW_LAST},
                                   {IDC_VIEW_FIRST, IDC_VIEW_PREVIOUS_FAST, IDC_VIEW_PREVIOUS}};

// Big buttons and their row counted from the bottom.
struct tagColumnRow {
  UINT id;
  int row;
};
constexpr tagColumnRow kColumn[] = {
    {IDC_START, 16}, {IDC_CANCEL, 15}, {IDC_SWAP, 14},     {IDC_SUBMIT, 13},    {IDC_PASS, 12},
    {IDC_DRAW, 11},  {IDC_RESIGN, 10}, {IDC_UNDO, 9},      {IDC_BACK, 9},       {IDC_ADD_TIME, 8},
    {IDC_GAME_BET, 7}, {IDC_SETTING, 6}, {IDC_ANALYSE, 5}, {IDC_SAVE_MANUAL, 4}};

// Digits of a value: tens only from 10, hundreds only from 100.
int AppendNumber(int* glyphs, int count, int value, int minimumDigits) {
  if (value >= 100 || minimumDigits >= 3) glyphs[count++] = (value / 100) % 10;
  if (value >= 10 || minimumDigits >= 2) glyphs[count++] = (value / 10) % 10;
  glyphs[count++] = value % 10;
  return count;
}

}  // namespace

CGameClientView::CGameClientView(CGameFrame* frame)
    : CGameFrameViewGDI(frame), m_GameRuleInfo(GameRule::EngineDefault()) {
  static_assert(sizeof(ms_Buttons) / sizeof(ms_Buttons[0]) == kButtonCount);
}

CGameClientView::~CGameClientView() {
  m_FontTitle.DeleteFont();
  m_FontPercent.DeleteFont();
  m_FontStage.DeleteFont();
}

int CGameClientView::ButtonIndex(UINT id) const {
  for (int i = 0; i < kButtonCount; ++i) {
    if (ms_Buttons[i].id == id) return i;
  }
  return -1;
}

CSkinButton* CGameClientView::GetButton(UINT id) {
  const int index = ButtonIndex(id);
  return (index >= 0 && m_Buttons[index].GetSafeHwnd()) ? &m_Buttons[index] : nullptr;
}

const CSkinButton* CGameClientView::GetButton(UINT id) const {
  const int index = ButtonIndex(id);
  return (index >= 0 && m_Buttons[index].GetSafeHwnd()) ? &m_Buttons[index] : nullptr;
}

CString CGameClientView::GetButtonTip(UINT id) const {
  const CSkinButton* button = GetButton(id);
  if (button == nullptr || m_ToolTip.GetSafeHwnd() == nullptr) return CString();
  return m_ToolTip.GetText(const_cast<CSkinButton*>(button));
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  const HINSTANCE module = UseStonewickResources();
  if (CGameFrameViewGDI::OnCreate(cs) == -1) return -1;

  m_ImageDigits.LoadFromResource(this, module, IDB_CLOCK_DIGITS);
  m_ImageBack.LoadFromResource(this, module, IDB_VIEW_BACK);
  m_ImageFlag.LoadImageW(module, u"CHESS_FLAG");
  m_ImageBetPanel.LoadFromResource(this, module, IDB_BET_PANEL);
  m_ImageBetScale.LoadImageW(module, u"PNG_BET_SCALE_V");
  if (!m_ImageBack.IsNull()) CSkinRenderManager::GetInstance()->RenderImage(m_ImageBack);
  m_FontTitle.CreateFontW(this, u"宋体", 16, 600);
  m_FontPercent.CreateFontW(this, u"宋体", 10, 300);
  m_FontStage.CreateFontW(this, u"宋体", 12, 600);

  const CRect none(0, 0, 0, 0);
  m_GameResultWnd.Create(IDD_GAME_RESULT, this);
  m_ChessBoard.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, IDC_CHESS_BOARD);
  m_DlgGameBet.Create(this);
  CreateButtons(module);
  InitRequestWindows();
  return 0;
}

void CGameClientView::CreateButtons(HINSTANCE module) {
  const CRect none(0, 0, 0, 0);
  for (int i = 0; i < kButtonCount; ++i) {
    const tagButtonInfo& info = ms_Buttons[i];
    DWORD style = WS_CHILD;
    if (info.visible) style |= WS_VISIBLE;
    if (!info.enabled) style |= WS_DISABLED;
    m_Buttons[i].Create(u"", style, none, this, info.id);
    m_Buttons[i].SetButtonImage(info.image, module);
  }
  GetButton(IDC_BLACK_WHITE_MODE)->SetState(TRUE);

  m_ToolTip.Create(this);
  m_ToolTip.SetMaxTipWidth(100);
  m_ToolTip.Activate(TRUE);
  for (int i = 0; i < kButtonCount; ++i) {
    if (ms_Buttons[i].tip) m_ToolTip.AddTool(&m_Buttons[i], ms_Buttons[i].tip);
  }
}

BOOL CGameClientView::PreTranslateMessage(MSG* msg) {
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
  return CGameFrameViewGDI::PreTranslateMessage(msg);
}

void CGameClientView::OnSize(UINT type, int cx, int cy) {
  CGameFrameViewGDI::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

void CGameClientView::RectifyControl(int cx, int cy) {
  const CSkinButton* start = GetButton(IDC_START);
  const CSkinButton* first = GetButton(IDC_VIEW_FIRST);
  if (start == nullptr || first == nullptr) return;
  CRect rect;
  start->GetWindowRect(&rect);
  const int W = rect.Width();
  const int H = rect.Height();
  first->GetWindowRect(&rect);
  const int w = rect.Width();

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
    m_GameResultWnd.SetWindowPos(nullptr, boardX + (S - result.Width()) / 2, boardY + (S - result.Height()) / 2, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  const int x = cx - W - 1;
  const auto rowY = [&](int k) { return cy - 3 - H - k * (H + 2); };
  HDWP batch = ::BeginDeferWindowPos(kButtonCount);
  constexpr UINT kFlags = SWP_NOSIZE | SWP_NOZORDER;
  for (const tagColumnRow& place : kColumn) {
    batch = ::DeferWindowPos(batch, GetButton(place.id)->GetSafeHwnd(), nullptr, x, rowY(place.row), 0, 0, kFlags);
  }
  for (int k = 0; k < 4; ++k) {
    for (int column = 0; column < 3; ++column) {
      batch = ::DeferWindowPos(batch, GetButton(kSmallRows[k][column])->GetSafeHwnd(), nullptr, x + column * (w + 1),
                               rowY(k), 0, 0, kFlags);
    }
  }
  batch = ::DeferWindowPos(batch, GetButton(IDC_MANAGER_EDIT)->GetSafeHwnd(), nullptr, x, 10, 0, 0, kFlags);
  batch = ::DeferWindowPos(batch, GetButton(IDC_MANAGER_OPERATION)->GetSafeHwnd(), nullptr, x, 10 + H + 2, 0, 0,
                           kFlags);
  ::EndDeferWindowPos(batch);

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

BOOL CGameClientView::OnEraseBkgnd(CDC*) { return TRUE; }

void CGameClientView::DrawGameView(CDC* dc, int cx, int cy) {
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
  m_ImageBack.DrawImageTile(dc, 0, 0, cx, cy);
  if (m_bObserveMode) DrawBetScale(dc, cx, cy);
  DrawRuleTiming(dc, m_ptRule.x, m_ptRule.y);
  CRect description = m_rcDescription;
  WCHAR text[41] = {};
  std::copy(std::begin(m_GameRuleInfo.szDescription), std::end(m_GameRuleInfo.szDescription), text);
  m_FontTitle.DrawTextW(dc, text, &description, RGB(255, 255, 0), kTextFormat);
}

void CGameClientView::DrawBetScale(CDC* dc, int cx, int cy) {
  const CSkinButton* start = GetButton(IDC_START);
  if (start == nullptr || m_ImageBetPanel.IsNull() || m_ImageBetScale.IsNull()) return;
  CRect rect;
  start->GetWindowRect(&rect);
  const int x0 = cx - rect.Width() - 1;
  const int y0 = cy - 8 * (rect.Height() + 2) - kBetPanelHeight - 3;
  m_ImageBetPanel.BitBlt(*dc, x0, y0);

  const double sum = static_cast<double>(m_lSumBets[0]) + static_cast<double>(m_lSumBets[1]) +
                     static_cast<double>(m_lSumBets[2]);
  double share[3];
  for (int side = 0; side < 3; ++side) share[side] = sum > 0 ? m_lSumBets[side] / sum : 1.0 / 3;
  struct tagBar {
    int pool;
    int cell;
    int x;
    COLORREF textColor;
  };
  const tagBar bars[] = {{0, 0, 2, RGB(255, 0, 0)}, {2, 1, 27, RGB(0xAA, 0xAA, 0)}, {1, 2, 52, RGB(0, 0, 255)}};
  const int baseLine = y0 + kBetPanelHeight - 3;
  for (const tagBar& bar : bars) {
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

bool CGameClientView::DrawGlyph(CDC* dc, int x, int y, int slot, int glyph) {
  if (m_ImageDigits.IsNull()) return false;
  return m_ImageDigits.TransDrawImage(dc, x + slot * CLOCK_GLYPH_PITCH, y, CLOCK_GLYPH_WIDTH, CLOCK_GLYPH_HEIGHT,
                                      glyph * CLOCK_GLYPH_WIDTH, 0, kMagenta);
}

bool CGameClientView::DrawRuleTiming(CDC* dc, int x, int y) {
  const tagGameRuleInfo& rule = m_GameRuleInfo;
  const BYTE mode = rule.cbGameMode;
  CRect title(x - 14, y, x + 166, y + 16);
  if (mode == GAME_MODE_BROADCAST || mode == GAME_MODE_BETTING || mode == GAME_MODE_LECTURE) title.OffsetRect(84, 0);
  const TCHAR* name = nullptr;
  if (mode == GAME_MODE_LECTURE || mode == GAME_MODE_BETTING || mode == GAME_MODE_PUZZLE) {
    name = GameRule::GameModeName(mode);
  } else {
    name = GameRule::RuleName(rule.cbRuleType);
  }
  if (name) m_FontTitle.DrawTextW(dc, name, &title, RGB(255, 255, 255), kTextFormat);
  if (mode == GAME_MODE_LECTURE || mode == GAME_MODE_BETTING || mode == GAME_MODE_PUZZLE) return true;
  if (mode == GAME_MODE_BROADCAST || rule.cbRuleType == RULE_TYPE_NOT_SET) return true;

  int glyphs[16];
  int slots[16];
  int count = 0;
  const auto put = [&](int slot, int glyph) {
    slots[count] = slot;
    glyphs[count++] = glyph;
  };
  const int minutes = rule.wBaseMinutes;
  if (minutes / 100 != 0) put(0, (minutes / 100) % 10);
  if (minutes / 10 != 0) put(1, (minutes / 10) % 10);
  put(2, minutes % 10);
  put(3, CLOCK_GLYPH_COLON);
  put(4, 0);
  put(5, 0);
  int next = 6;
  const auto number = [&](int value, int minimumDigits) {
    int digits[3];
    const int n = AppendNumber(digits, 0, value, minimumDigits);
    for (int i = 0; i < n; ++i) put(next++, digits[i]);
  };
  if (rule.cbTimeMode == TIME_MODE_BYOYOMI) {
    put(next++, CLOCK_GLYPH_SLASH);
    number(rule.wPeriodMinutes, 1);
    put(next++, CLOCK_GLYPH_MINUS);
    number(rule.wPeriodMoves, 1);
  } else if (rule.cbTimeMode == TIME_MODE_INCREMENT) {
    put(next++, CLOCK_GLYPH_SLASH);
    put(next++, CLOCK_GLYPH_PLUS);
    number(rule.wAddSeconds, 2);
    put(next++, CLOCK_GLYPH_SECONDS);
  }
  bool drawn = true;
  for (int i = 0; i < count; ++i) drawn = DrawGlyph(dc, x + 160, y, slots[i], glyphs[i]) && drawn;
  return drawn;
}

bool CGameClientView::DrawUserClock(CDC* dc, int x, int y, WORD seconds, WORD moves, BYTE state, bool leftAligned) {
  constexpr int kEmpty = -1;
  int glyphs[16];
  int count = AppendNumber(glyphs, 0, seconds / 60, 1);
  glyphs[count++] = CLOCK_GLYPH_COLON;
  count = AppendNumber(glyphs, count, seconds % 60, 2);
  if (m_GameRuleInfo.cbTimeMode == TIME_MODE_BYOYOMI && state == 2 && moves <= m_GameRuleInfo.wPeriodMoves) {
    glyphs[count++] = kEmpty;
    count = AppendNumber(glyphs, count, moves % 100, 1);
    glyphs[count++] = CLOCK_GLYPH_SLASH;
    count = AppendNumber(glyphs, count, m_GameRuleInfo.wPeriodMoves % 100, 1);
  }
  const int left = leftAligned ? x : x - CLOCK_GLYPH_PITCH * count;
  bool drawn = true;
  for (int slot = 0; slot < count; ++slot) {
    if (glyphs[slot] != kEmpty) drawn = DrawGlyph(dc, left, y, slot, glyphs[slot]) && drawn;
  }
  return drawn;
}

bool CGameClientView::DrawOfflineTiming(CDC* dc, int x, int y, WORD seconds) {
  if (seconds / 60 > 9) return true;
  const int glyphs[4] = {seconds / 60, CLOCK_GLYPH_COLON, (seconds % 60) / 10, seconds % 10};
  bool drawn = true;
  for (int slot = 0; slot < 4; ++slot) drawn = DrawGlyph(dc, x, y, slot, glyphs[slot]) && drawn;
  return drawn;
}

CSize CGameClientView::GetFlagSize() {
  if (m_ImageFlag.IsNull()) return CSize(0, 0);
  return CSize(m_ImageFlag.GetWidth() / 4, m_ImageFlag.GetHeight() / 2);
}

bool CGameClientView::DrawFlag(CDC* dc, int x, int y, int row, int column) {
  const CSize face = GetFlagSize();
  if (face.cx == 0) return false;
  return m_ImageFlag.DrawImage(dc, x, y, face.cx, face.cy, column * face.cx, row * face.cy);
}

void CGameClientView::UpdateSkin() {
  m_ImageBack.Destroy();
  m_ImageBack.LoadFromResource(this, UseStonewickResources(), IDB_VIEW_BACK);
  if (!m_ImageBack.IsNull()) CSkinRenderManager::GetInstance()->RenderImage(m_ImageBack);
  RefreshGameView();
}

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
  const int index = ButtonIndex(id);
  if (index < 0) return CGameFrameViewGDI::OnCommand(wParam, lParam);
  if (id >= IDC_BLACK_MODE && id <= IDC_FLAG_MODE) OnEditMode(id);
  SendEngineMessage(ms_Buttons[index].message, 0, 0);
  return TRUE;
}

void CGameClientView::OnEditMode(UINT id) {
  for (UINT mode = IDC_BLACK_MODE; mode <= IDC_FLAG_MODE; ++mode) GetButton(mode)->SetState(mode == id);
}

void CGameClientView::OnGoTo() {
  BYTE step = 0;
  SendEngineMessage(IDM_VIEW_GOTO, reinterpret_cast<WPARAM>(&step), 0);
}

void CGameClientView::OnGameBet() {
  UseStonewickResources();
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
  for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) ShowButton(id, !observe);
  if (!observe) ShowButton(IDC_BACK, false);
  RefreshGameViewBet();
}

void CGameClientView::SetBlackUser(WORD chair) {
  if (chair == m_wBlackUser) return;
  m_wBlackUser = chair;
  UpdateClockArea();
  UpdateUserInfoArea();
}

void CGameClientView::SetUserClock(WORD chair, WORD seconds, BYTE state) {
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
  if (win < 0 || lose < 0 || draw < 0) return;
  m_lSumBets[0] = win;
  m_lSumBets[1] = lose;
  m_lSumBets[2] = draw;
}

void CGameClientView::SetBetStatus(BYTE status) {
  if (status < kBetStageCount) m_cbBetStatus = status;
}

void CGameClientView::RepaintFlag(WORD chair) {
  const CSize sheet = m_ImageFlag.IsNull() ? CSize(0, 0) : CSize(m_ImageFlag.GetWidth(), m_ImageFlag.GetHeight());
  const CPoint at = m_ptFlag[chair % 2];
  InvalidGameView(at.x, at.y, sheet.cx / 2, sheet.cy);
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
}

void CGameClientView::SetFlagStatus(WORD chair, BYTE status) {
  if (status >= 5) return;
  m_cbFlagStatus[chair % 2] = status;
  RepaintFlag(chair);
}

void CGameClientView::UpdateTwinkle(WORD chair, bool twinkle) {
  m_bTwinkle[chair % 2] = twinkle;
  RepaintFlag(chair);
}

void CGameClientView::ShowUndoButton(bool several) {
  if (m_bObserveMode) {
    ShowButton(IDC_UNDO, false);
    ShowButton(IDC_BACK, false);
    return;
  }
  ShowButton(IDC_BACK, several);
  ShowButton(IDC_UNDO, !several);
}

void CGameClientView::SetGameEngine(CGameClientEngine* engine) {
  m_pGameClientEngine = engine;
  m_DlgGameBet.SetGameBetEvent(engine);
  InitRequestWindows();
}

void CGameClientView::InitRequestWindows() {
  constexpr UINT kSeconds = 30;
  CWnd* target = m_pGameClientEngine;
  RequestWindow(Request::Draw).InitRequest(target, IDM_DRAW_ANSWER, kSeconds, u"对手请求 [ 和棋 ] 你是否同意？");
  RequestWindow(Request::Undo).InitRequest(target, IDM_UNDO_ANSWER, kSeconds, u"对手请求 [ 悔棋 ] 你是否同意？");
  RequestWindow(Request::Cancel).InitRequest(target, IDM_CANCEL_ANSWER, kSeconds, u"对手请求 [ 取消本局 ] 你是否同意？");
}

void CGameClientView::ShowUndoRequest(BYTE undoTo) {
  CDlgUserRequest& window = RequestWindow(Request::Undo);
  window.ShowRequest(this);
  window.SetUndoTo(undoTo);
}

void CGameClientView::ShowDrawRequest() { RequestWindow(Request::Draw).ShowRequest(this); }

void CGameClientView::ShowCancelRequest() { RequestWindow(Request::Cancel).ShowRequest(this); }

void CGameClientView::DestroyRequestWindows() {
  for (CDlgUserRequest& window : m_DlgUserRequest) {
    if (window.GetSafeHwnd()) window.DestroyWindow();
  }
}

void CGameClientView::SetButtonDefault() {
  EnableButton(IDC_START, true);
  for (UINT id = IDC_CANCEL; id <= IDC_UNDO; ++id) EnableButton(id, false);
  EnableButton(IDC_ADD_TIME, false);
  ShowButton(IDC_BACK, false);
  for (UINT id = IDC_SETTING; id <= IDC_SAVE_MANUAL; ++id) EnableButton(id, true);
  for (UINT id = IDC_VIEW_FIRST; id <= IDC_VIEW_NEXT_FAST; ++id) EnableButton(id, true);
  for (UINT id = IDC_BLACK_MODE; id <= IDC_OPEN_MANUAL; ++id) EnableButton(id, false);
  const BYTE mode = m_GameRuleInfo.cbGameMode;
  EnableButton(IDC_GAME_BET, mode != GAME_MODE_LECTURE && mode != GAME_MODE_PUZZLE);
  OnEditMode(IDC_BLACK_WHITE_MODE);
}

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
  DestroyRequestWindows();
}

void CGameClientView::UpdateUserInfoArea() {
  if (m_pGameUserView) m_pGameUserView->UpdateUserInfoArea();
}

void CGameClientView::UpdateClockArea() {
  if (m_pGameUserView) m_pGameUserView->UpdateClockArea();
}

void CGameClientView::RefreshGameView() {
  ++m_nRefreshCount;
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_pGameUserView && m_pGameUserView->GetSafeHwnd()) m_pGameUserView->Invalidate(TRUE);
}

void CGameClientView::RefreshGameView(const CRect& area) {
  if (GetSafeHwnd()) InvalidateRect(&area, FALSE);
}

void CGameClientView::RefreshGameViewBet() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int width = m_ImageBetPanel.IsNull() ? 0 : m_ImageBetPanel.GetWidth() + 3;
  InvalidGameView(client.Width() - width, 0, width, client.Height());
}

void CGameClientView::EnableButton(UINT id, bool enable) {
  if (CSkinButton* button = GetButton(id)) button->EnableWindow(enable);
}

void CGameClientView::ShowButton(UINT id, bool show) {
  if (CSkinButton* button = GetButton(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CGameClientView::FocusButton(UINT id) {
  m_nFocusButton = id;
  if (CSkinButton* button = GetButton(id)) button->SetFocus();
}

bool CGameClientView::IsButtonEnabled(UINT id) const {
  const CSkinButton* button = GetButton(id);
  return button && button->IsWindowEnabled();
}

bool CGameClientView::IsButtonVisible(UINT id) const {
  const CSkinButton* button = GetButton(id);
  return button && (button->GetStyle() & WS_VISIBLE) != 0;
}

bool CGameClientView::IsButtonPressed(UINT id) const {
  const CSkinButton* button = GetButton(id);
  return button && (button->GetState() & BST_PUSHED) != 0;
}
