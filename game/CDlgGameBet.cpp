/*
 * Lets the player bet on a game's outcome in two stages: chips go down on win, lose or draw and
 * are submitted to the engine as one bet per stage. Chip buttons only shift silver from
 * m_lAvailable to m_lChips; the bet counts as placed when AddUserBetInfo reports it with the new
 * pools. m_cbBetStatus says which stage is open and m_cbShowStage which page is shown;
 * UpdateButtons derives the enabled buttons from both, so it follows changes to either.
 * SetBetStatus also works before the window exists, and OnInitDialog then applies the stored
 * status. A timer compares the chips with the player's real silver.
 */
#include "game/CDlgGameBet.h"

#include <cmath>

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "platform/mfc/DialogKeys.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/tablecraft/CFrameGlobalUnits.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"

namespace {

constexpr UINT IDC_BET_STAGE = 1101;
constexpr UINT IDD_BET_STAGE_1 = 1102;
constexpr UINT IDD_BET_STAGE_2 = 1103;
constexpr UINT_PTR IDI_CHECK_SILVER = 333;
constexpr COLORREF kPanelColor = 0xB9D8DD;
constexpr COLORREF kNameColor = 0x0080FF;
constexpr COLORREF kPoolColor = 0xB77C33;
constexpr COLORREF kLabelColor = 0x273C50;

// Indexed by bet status, so SetBetStatus must refuse anything above 4.
constexpr const TCHAR* kTitles[5] = {u"游戏竞猜第一阶段进行中", u"游戏竞猜第二阶段进行中", u"游戏竞猜第二阶段结束",
                                     u"游戏竞猜结束", u"游戏竞猜"};

struct tagButtonPicture {
  UINT bitmap;
  const TCHAR* png;
};
// Indexed like kButtonIds and m_Buttons. An entry without a PNG name takes the plain bitmap form
// of SetButtonImage in OnInitDialog.
constexpr tagButtonPicture kPictures[CDlgGameBet::kButtonCount] = {
    {1122, u"BT_BET_BETON_WIN"}, {1122, u"BT_BET_BETON_LOSE"}, {1122, u"BT_BET_BETON_DRAW"},
    {1123, u"BT_BET_SUBMIT"},    {181, nullptr},              {1121, u"BT_BET_BETS_100"},
    {1121, u"BT_BET_BETS_1000"}, {1121, u"BT_BET_BETS_10000"}, {1121, u"BT_BET_BETS_100000"},
    {1121, u"BT_BET_BETS_1000000"}, {1121, u"BT_BET_BETS_CLEAR"}};

// Text rectangles: nicknames 0-3, the pool, rate and own-bet rows of the
// three sides 5-13, the silver line 14, the chip labels 15.
constexpr RECT kTextRects[16] = {
    {80, 55, 210, 80},    {385, 55, 515, 80},   {80, 80, 210, 105},   {385, 80, 515, 105},
    {0, 0, 0, 0},         {40, 250, 220, 280},  {280, 250, 420, 280}, {440, 250, 580, 280},
    {40, 285, 220, 315},  {280, 285, 420, 315}, {440, 285, 580, 315}, {40, 320, 220, 350},
    {280, 320, 420, 350}, {440, 320, 580, 350}, {40, 355, 480, 385},  {60, 385, 510, 415}};

// Payout per unit staked: the gain over the stake is cut to 95 percent and the result rounded down
// to two decimals. With 3000 of a total of 10000 on a side, (3.333 - 1) * 0.95 + 1 = 3.2167, which
// gives 3.21.
float ReturnRate(INT64 pool, INT64 total) {
  const float sum = static_cast<float>(total);
  if (pool > 0) {
    const float gain = ((sum / static_cast<float>(pool)) - 1.0f) * 0.95f + 1.0f;
    return std::floor(gain * 100.0f) / 100.0f;
  }
  // An empty pool would divide by zero, so the rate is worked out as if 100 had just been staked
  // on the side. A total of 1000 gives (1100 / 100 - 1) * 0.95 + 1 = 10.5.
  return ((sum + 100.0f) / 100.0f - 1.0f) * 0.95f + 1.0f;
}

CString Format64(LPCTSTR format, INT64 value) {
  CString text;
  // The cast makes the variadic argument match %lld whatever type INT64 is defined as.
  text.Format(format, static_cast<long long>(value));
  return text;
}

}  // namespace

CDlgGameBet::CDlgGameBet() : CSkinDialog(IDD_GAME_BET) {
  for (int i = 0; i < 16; ++i) m_rcTexts[i] = kTextRects[i];
}

CDlgGameBet::~CDlgGameBet() = default;

BOOL CDlgGameBet::Create(CGameFrameViewGDI* view) {
  // Kept before the window is created, because DrawFaces paints through the view without a null
  // check.
  m_pGameView = view;
  UseStonewickResources();
  return CSkinDialog::Create(IDD_GAME_BET, view);
}

INT64 CDlgGameBet::GlobalSilver() {
  CGlobalUserInfo* info = CGlobalUserInfo::GetInstance();
  return info ? info->GetGlobalUserData()->lSilver : 0;
}

bool CDlgGameBet::SetGameBetEvent(CGameClientEngine* engine) {
  if (engine == nullptr) return false;
  m_pGameClientEngine = engine;
  m_pGameLevelParser = static_cast<IGameLevelParser*>(
      CFrameGlobalUnits::QueryGlobalModule(GLOBAL_MODULE_LEVEL_PARSER, IID_IGameLevelParser, VERSION_GAME_LEVEL_PARSER));
  return true;
}

bool CDlgGameBet::SetMyClientUserItem(IClientUserItem* user) {
  if (user == nullptr) return false;
  // Only the silver total is refreshed here; m_lAvailable gets its value from ResetData or
  // CheckSilver.
  m_pMyUserItem = user;
  m_lSilver = GlobalSilver();
  UpdateButtons();
  return true;
}

bool CDlgGameBet::SetGameUserItem(IClientUserItem* const users[4]) {
  // The pointers are stored as given and read at every paint, so a user who goes away must be
  // replaced by a new call. Null marks an empty chair, whose name is skipped.
  for (int chair = 0; chair < 4; ++chair) m_pUserItems[chair] = users[chair];
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

void CDlgGameBet::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  // Attaches the template's tab control; m_TabStage has no window until this exchange has run.
  DDX_Control(dx, IDC_BET_STAGE, m_TabStage);
}

BOOL CDlgGameBet::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // Button 1109 is the window's close button.
  ShowCloseButton(false);
  HINSTANCE module = UseStonewickResources();
  SetWindowPos(nullptr, 0, 0, 593, 714, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowText(u"游戏竞猜");
  m_PanelBrush.CreateSolidBrush(kPanelColor);
  m_ImageScale.LoadImageW(module, u"PNG_BET_SCALE_H");
  m_ImageVersus.LoadImageW(module, u"PNG_BET_VS");
  m_FontName.CreateFontW(this, u"宋体", 14, 600);
  m_FontText.CreateFontW(this, u"宋体", 16, 600);

  m_TabStage.SetItemSize(CSize(150, 25));
  m_TabStage.InsertItem(0, u"   第一阶段 ( 0-15手 )   ");
  m_TabStage.InsertItem(1, u"   第二阶段 ( 16-30手 )  ");
  m_StagePages[0].Create(IDD_BET_STAGE_1, &m_TabStage);
  m_StagePages[1].Create(IDD_BET_STAGE_2, &m_TabStage);
  m_StagePages[0].ShowWindow(SW_SHOW);
  m_StagePages[1].ShowWindow(SW_HIDE);

  for (int i = 0; i < kButtonCount; ++i) {
    m_Buttons[i].Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 24), this, kButtonIds[i]);
    if (kPictures[i].png) {
      m_Buttons[i].SetButtonImage(kPictures[i].bitmap, kPictures[i].png, module);
    } else {
      m_Buttons[i].SetButtonImage(kPictures[i].bitmap, module);
    }
  }
  CRect client;
  GetClientRect(&client);
  // The resize above reached OnSize before any button existed and placed nothing, so the layout is
  // done here, once the chip buttons can be measured.
  RectifyControl(client.Width(), client.Height());
  for (BYTE stage = 0; stage < 2; ++stage) {
    for (BYTE side = 0; side < 3; ++side) m_StagePages[stage].List(side).SetAmountsHidden(true);
  }
  // Applies a status that arrived before the window existed, and replaces the hiding just set with
  // what that status calls for.
  SetBetStatus(m_cbBetStatus);
  UpdateButtons();
  SetTimer(IDI_CHECK_SILVER, 5000, nullptr);
  return TRUE;
}

BOOL CDlgGameBet::PreTranslateMessage(MSG* msg) {
  if (SwallowDialogKeys(msg))
    return TRUE;
  return CSkinDialog::PreTranslateMessage(msg);
}

// Returns both stages to an empty start with all silver available. The bet status is left alone,
// and the tab itself follows only at the next ShowStagePage.
void CDlgGameBet::ResetData() {
  m_cbShowStage = 0;
  m_lSilver = m_lAvailable = GlobalSilver();
  for (BYTE stage = 0; stage < 2; ++stage) {
    for (BYTE side = 0; side < 3; ++side) {
      m_lPools[stage][side] = 0;
      m_fRates[stage][side] = 3.0f;
      m_lOwnBets[stage][side] = 0;
      m_StagePages[stage].List(side).RemoveAllBets();
    }
    m_lChips[stage] = 0;
    m_cbChosenSide[stage] = kNoSide;
  }
}

void CDlgGameBet::ShowStagePage(BYTE stage) {
  // The number is stored even without a window, so the choice survives until creation. It must be
  // 0 or 1, since it indexes the pages and 1 - stage picks the other one.
  m_cbShowStage = stage;
  if (!GetSafeHwnd()) return;
  m_TabStage.SetCurSel(stage);
  m_StagePages[stage].ShowWindow(SW_SHOW);
  m_StagePages[1 - stage].ShowWindow(SW_HIDE);
}

void CDlgGameBet::SetBetStatus(BYTE status) {
  if (status > 4) return;
  if (GetSafeHwnd()) SetWindowText(kTitles[status]);
  ShowStagePage(status == 0 || status == 4 ? 0 : 1);
  // A stage's amounts stay hidden until the status has passed it: status 1 reveals the first stage
  // and still hides the second, status 2 and above reveal both.
  const bool hidden[2] = {status == 0, status <= 1};
  for (BYTE stage = 0; stage < 2; ++stage) {
    for (BYTE side = 0; side < 3; ++side) m_StagePages[stage].List(side).SetAmountsHidden(hidden[stage]);
  }
  m_cbBetStatus = status;
  UpdateButtons();
}

// Takes in one reported bet. The three pools are the new totals and replace the old ones, and all
// three rates are recomputed because each depends on the common total.
void CDlgGameBet::AddUserBetInfo(LPCTSTR name, BYTE stage, BYTE side, INT64 amount, INT64 pool0, INT64 pool1,
                                 INT64 pool2) {
  if (name == nullptr || stage > 1 || side > 2 || amount <= 0) return;
  INT64* pools = m_lPools[stage];
  pools[0] = pool0;
  pools[1] = pool1;
  pools[2] = pool2;
  const INT64 total = pool0 + pool1 + pool2;
  for (BYTE i = 0; i < 3; ++i) m_fRates[stage][i] = ReturnRate(pools[i], total);
  // The player's own bet is recognised by nickname. Its chips were already taken from m_lAvailable
  // when put down, so they are cleared and not given back: 1000 down from 5000 leaves 4000
  // available, which agrees with the silver once that has dropped to 4000.
  if (m_pMyUserItem != nullptr && CString(m_pMyUserItem->GetNickName()) == CString(name)) {
    m_lSilver = GlobalSilver();
    m_lOwnBets[stage][side] = amount;
    m_lChips[0] = m_lChips[1] = 0;
  }
  m_StagePages[stage].List(side).AddBet(name, amount);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

bool CDlgGameBet::HasOwnBet(BYTE stage) const {
  // The remainder keeps the index inside the two rows for any status value; 4 reads row 0.
  const INT64* bets = m_lOwnBets[stage % 2];
  return bets[0] > 0 || bets[1] > 0 || bets[2] > 0;
}

void CDlgGameBet::UpdateButtons() {
  if (!GetSafeHwnd()) return;
  m_Buttons[kClose].EnableWindow(TRUE);
  // Betting is possible only on the page of the stage now running. Looking at the other page, or a
  // status of 2 and above, disables everything but the close button.
  const bool open = (m_cbBetStatus == 0 || m_cbBetStatus == 1) && m_cbShowStage == m_cbBetStatus;
  const BYTE s = m_cbShowStage;
  for (BYTE side = 0; side < 3; ++side) {
    m_Buttons[kWin + side].EnableWindow(open);
    m_Buttons[kWin + side].SetState(open && m_cbChosenSide[s] == side);
  }
  m_Buttons[kClear].EnableWindow(open);
  // A bet needs at least 100 in chips, a chosen side and no earlier bet in this stage. kNoSide
  // must lie above 2 for the side test to reject it.
  m_Buttons[kSubmit].EnableWindow(open && m_lChips[s] >= 100 && m_cbChosenSide[s] <= 2 && !HasOwnBet(m_cbBetStatus));
  for (int chip = 0; chip < 5; ++chip) {
    m_Buttons[kChip100 + chip].EnableWindow(open && m_lAvailable >= kChipValues[chip]);
  }
  // Covers the pool, rate, own bet, silver and chip label texts; the nicknames do not depend on
  // the betting state. UpdateWindow then paints at once.
  for (int rect = 5; rect <= 15; ++rect) InvalidateRect(&m_rcTexts[rect], FALSE);
  UpdateWindow();
}

void CDlgGameBet::OnBetOnSide(BYTE side) {
  if (m_cbShowStage > 1 || side > 2) return;
  m_cbChosenSide[m_cbShowStage] = side;
  UpdateButtons();
}

void CDlgGameBet::OnBets(INT64 value) {
  // Chips can never exceed the available silver, so m_lAvailable does not go negative here.
  if (m_cbBetStatus > 1 || m_lAvailable < value) return;
  m_lAvailable -= value;
  m_lChips[m_cbShowStage] += value;
  UpdateButtons();
}

void CDlgGameBet::OnBetsClear() {
  if (m_cbBetStatus > 1) return;
  m_lAvailable += m_lChips[m_cbShowStage];
  m_lChips[m_cbShowStage] = 0;
  UpdateButtons();
}

void CDlgGameBet::OnBetClose() {
  // Only the shown stage's chips are returned, while the side choice is dropped for both. The
  // window is hidden, not destroyed, so its pools and lists live on.
  m_lAvailable += m_lChips[m_cbShowStage];
  m_lChips[m_cbShowStage] = 0;
  m_cbChosenSide[0] = m_cbChosenSide[1] = kNoSide;
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CDlgGameBet::OnBetSubmit() {
  if (m_cbBetStatus > 1) return;
  const BYTE s = m_cbBetStatus;
  if (m_cbChosenSide[s] == kNoSide || m_lChips[s] == 0) return;
  // Chips and available silver must add up to the known total. If they don't, the chips are taken
  // back and nothing is sent, so the player has to put them down again from the corrected amount.
  if (m_lSilver != m_lChips[s] + m_lAvailable) {
    m_lChips[s] = 0;
    m_lAvailable = m_lSilver;
    UpdateButtons();
    return;
  }
  if (HasOwnBet(s)) return;
  // Disabled straight away, because HasOwnBet turns true only when AddUserBetInfo reports the bet.
  if (GetSafeHwnd()) m_Buttons[kSubmit].EnableWindow(FALSE);
  if (m_pGameClientEngine == nullptr || m_pMyUserItem == nullptr) return;
  IGameBetEvent* event = m_pGameClientEngine;
  event->OnEventUserBetSubmit(m_pMyUserItem->GetUserID(), m_cbShowStage, m_cbChosenSide[s], m_lChips[s]);
}

void CDlgGameBet::OnSelectStage(BYTE stage) {
  // Also rejects a tab control without a selection, whose -1 arrives from OnNotify as 255.
  if (stage > 1) return;
  ShowStagePage(stage);
  UpdateButtons();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Brings the dialog in line with silver spent or won elsewhere. With 1000 down and 4000 available,
// a silver of 5000 changes nothing; a silver of 3000 removes the chips and makes 3000 available.
void CDlgGameBet::CheckSilver() {
  m_lSilver = GlobalSilver();
  if (m_cbBetStatus <= 1) {
    const BYTE s = m_cbBetStatus;
    if (m_lSilver == m_lChips[s] + m_lAvailable) return;
    m_lChips[s] = 0;
    m_lAvailable = m_lSilver;
  } else {
    // With betting closed, chips no longer count. Chips of 1000 never submitted beside 4000
    // available differ from a silver of 5000, so all 5000 become available again.
    if (m_lSilver == m_lAvailable) return;
    m_lAvailable = m_lSilver;
    m_lChips[0] = m_lChips[1] = 0;
  }
  UpdateButtons();
}

BOOL CDlgGameBet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  for (int i = 0; i < kButtonCount; ++i) {
    if (kButtonIds[i] != id) continue;
    // The first three buttons stand in side order, win, lose, draw, so the index gives the side.
    // The last branch takes whatever is left as a chip, so every other button must be tested
    // before it.
    if (i <= kDraw) {
      OnBetOnSide(static_cast<BYTE>(i - kWin));
    } else if (i == kSubmit) {
      OnBetSubmit();
    } else if (i == kClose) {
      OnBetClose();
    } else if (i == kClear) {
      OnBetsClear();
    } else {
      OnBets(kChipValues[i - kChip100]);
    }
    return TRUE;
  }
  return CSkinDialog::OnCommand(wParam, lParam);
}

BOOL CDlgGameBet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Sent when the user changes the tab; SetCurSel in ShowStagePage does not raise it, so there is
  // no loop.
  if (header && header->idFrom == IDC_BET_STAGE && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    OnSelectStage(static_cast<BYTE>(m_TabStage.GetCurSel()));
    return TRUE;
  }
  return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CDlgGameBet::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  RectifyControl(cx, cy);
}

void CDlgGameBet::RectifyControl(int cx, int cy) {
  // Size messages arrive while the dialog is still being built; without buttons there is nothing
  // to measure or place.
  if (!m_Buttons[kChip100].GetSafeHwnd()) return;
  CRect chip;
  m_Buttons[kChip100].GetWindowRect(&chip);
  const int b = chip.Width();
  const auto place = [](CWnd& wnd, int x, int y) {
    wnd.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(m_Buttons[kWin], 100, 150);
  place(m_Buttons[kDraw], b + 200, 150);
  place(m_Buttons[kLose], 2 * b + 300, 150);
  // Each chip is its width plus 15 from the last, and the clear button takes the sixth place: with
  // a width of 60 the chips start at 40, 115, 190, 265 and 340, and clear at 415.
  for (int i = 0; i < 5; ++i) place(m_Buttons[kChip100 + i], 40 + i * (b + 15), 405);
  place(m_Buttons[kClear], 5 * b + 115, 405);
  place(m_Buttons[kSubmit], cx - 115, 360);
  place(m_Buttons[kClose], cx - 32, 8);
  // The pages are children of the tab control, below its tabs.
  for (CBetStageWnd& page : m_StagePages) {
    // Fits inside the tab control set below: 1 unit free at the left, right and bottom, and 27 at
    // the top for the tabs.
    if (page.GetSafeHwnd()) page.SetWindowPos(nullptr, 1, 27, cx - 22, cy - 531, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_TabStage.SetWindowPos(nullptr, 10, 460, cx - 20, cy - 503, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgGameBet::OnTimer(UINT_PTR id) {
  if (id == IDI_CHECK_SILVER) {
    CheckSilver();
    return;
  }
  CSkinDialog::OnTimer(id);
}

void CDlgGameBet::OnDrawClientArea(CDC* pDC, int nWidth, int nHeight) {
  CSkinDialog::OnDrawClientArea(pDC, nWidth, nHeight);
  // A paint can come before OnInitDialog has loaded the pictures and made the brush, so only the
  // base drawing is done then.
  if (m_ImageScale.IsNull()) return;
  CBrush* oldBrush = pDC->SelectObject(&m_PanelBrush);
  pDC->RoundRect(10, 42, nWidth - 10, 343, 10, 10);
  pDC->RoundRect(10, 346, nWidth - 10, 460, 10, 10);
  // The old brush goes back so that the device context does not keep a member brush selected after
  // painting.
  pDC->SelectObject(oldBrush);
  DrawFaces(pDC, nWidth);
  DrawTexts(pDC);
  DrawShareBar(pDC, nWidth);
  if (!m_ImageVersus.IsNull()) m_ImageVersus.DrawImage(pDC, nWidth / 2 - m_ImageVersus.GetWidth() / 2, 40);
}

void CDlgGameBet::DrawFaces(CDC* dc, int cx) {
  // Chairs 0 and 1 have their faces at the outer edges, 2 and 3 towards the middle. kNameAlign in
  // DrawTexts pulls each name to the side of its face.
  const POINT at[4] = {{30, 50}, {cx - 78, 50}, {210, 50}, {cx - 258, 50}};
  for (int chair = 0; chair < 4; ++chair) m_pGameView->DrawUserFacelore(dc, at[chair].x, at[chair].y, m_pUserItems[chair]);
}

// The side of each text column: win, draw, lose.
constexpr BYTE kColumnSide[3] = {0, 2, 1};

void CDlgGameBet::GetPoolTexts(int column, CString& pool, CString& rate) const {
  const BYTE s = m_cbShowStage;
  const BYTE side = kColumnSide[column % 3];
  const bool first = column == 0;
  // A stage is over once the status passed it: its second stage, the
  // settlement, or no betting any more (a game start or a dismissal).
  if (m_cbBetStatus > s) {
    pool = Format64(first ? u"竞猜总额: %lld" : u"%lld", m_lPools[s][side]);
    rate.Format(first ? u"  收益率: %.2f" : u"%.2f", static_cast<double>(m_fRates[s][side]));
  } else if (m_lPools[s][side] > 0) {
    // While the stage is not over, stars tell only that something was bet on the side, not how
    // much; an empty pool is shown openly as 0.
    pool = first ? u"竞猜总额:  ***" : u"***";
    rate = first ? u"  收益率:  ***" : u"***";
  } else {
    pool = first ? u"竞猜总额: 0" : u"0";
    rate = first ? u"  收益率:  " : u" ";
  }
}

void CDlgGameBet::DrawTexts(CDC* dc) {
  constexpr UINT kLine = DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER;
  static constexpr UINT kNameAlign[4] = {DT_LEFT, DT_RIGHT, DT_RIGHT, DT_LEFT};
  for (int chair = 0; chair < 4; ++chair) {
    if (m_pUserItems[chair] == nullptr) continue;
    m_FontName.DrawTextW(dc, m_pUserItems[chair]->GetNickName(), &m_rcTexts[chair], kNameColor,
                         kLine | kNameAlign[chair]);
  }
  const BYTE s = m_cbShowStage;
  for (int column = 0; column < 3; ++column) {
    const BYTE side = kColumnSide[column];
    const bool first = column == 0;
    CString pool, rate, own;
    GetPoolTexts(column, pool, rate);
    own = Format64(first ? u"我的竞猜: %lld" : u"%lld", m_lOwnBets[s][side]);
    m_FontText.DrawTextW(dc, pool, &m_rcTexts[5 + column], kPoolColor, kLine | DT_LEFT);
    m_FontText.DrawTextW(dc, rate, &m_rcTexts[8 + column], kPoolColor, kLine | DT_LEFT);
    m_FontText.DrawTextW(dc, own, &m_rcTexts[11 + column], kPoolColor, kLine | DT_LEFT);
  }
  CString silver;
  silver.Format(u"我的银两: %lld          竞猜金额: %lld", static_cast<long long>(m_lAvailable),
                static_cast<long long>(m_lChips[s]));
  m_FontText.DrawTextW(dc, silver, &m_rcTexts[14], kNameColor, kLine | DT_LEFT);
  // The chip labels, each centred over its button whatever the font's widths.
  static constexpr const TCHAR* kChipLabels[6] = {u"百", u"千", u"万", u"十万", u"百万", u"清空"};
  for (int i = 0; i < 6; ++i) {
    CWnd& button = m_Buttons[kChip100 + i];
    if (!button.GetSafeHwnd()) continue;
    CRect place;
    button.GetWindowRect(&place);
    ScreenToClient(&place);
    // Reaches 10 beyond the button on both sides, and from the top of the label row down to the
    // button's edge, so the label follows the button when the layout moves it.
    RECT label{place.left - 10, m_rcTexts[15].top, place.right + 10, place.top};
    m_FontText.DrawTextW(dc, kChipLabels[i], &label, kLabelColor, kLine | DT_CENTER);
  }
}

void CDlgGameBet::DrawShareBar(CDC* dc, int cx) {
  const BYTE s = m_cbShowStage;
  const int width = cx - 80;
  const INT64 total = m_lPools[s][0] + m_lPools[s][1] + m_lPools[s][2];
  // Without any bets the three parts are equal, which also avoids dividing by a zero total.
  float f0 = 1.0f / 3.0f;
  float f2 = 1.0f / 3.0f;
  if (total != 0) {
    f0 = static_cast<float>(m_lPools[s][0]) / static_cast<float>(total);
    f2 = static_cast<float>(m_lPools[s][2]) / static_cast<float>(total);
  }
  // Win gets 6 pixels beyond its share and lose takes what remains, at least 6, so both stay
  // visible with empty pools; draw may shrink to nothing. At cx 593 the bar is 513 wide, and with
  // everything on draw the parts are 6, 501 and 6.
  const int w0 = static_cast<int>(static_cast<float>(width - 12) * f0 + 6.0f);
  const int w2 = static_cast<int>(static_cast<float>(width - 12) * f2);
  const int w1 = width - w0 - w2;
  const int third = m_ImageScale.GetWidth() / 3;
  const int height = m_ImageScale.GetHeight();
  // Win, draw, lose from the left, each from its part of the picture.
  const int widths[3] = {w0, w2, w1};
  int x = 40;
  for (int part = 0; part < 3; ++part) {
    // The picture holds three equal parts side by side. One column is left out at each edge of a
    // part, which keeps its neighbour's colour out of the stretched piece.
    m_ImageScale.DrawImage(dc, x, 110, widths[part], height, part * third + 1, 0, third - 2, height);
    x += widths[part];
  }
}
