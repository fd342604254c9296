#include "game/CGameClientView.h"

#include "game/CGameUserView.h"

namespace {

struct tagButtonCreation {
  UINT id;
  bool enabled;
  bool visible;
};

// The buttons as they are created.
constexpr tagButtonCreation kButtons[] = {
    {100, true, true},  {101, false, true}, {102, false, true}, {103, false, true}, {104, false, true},
    {105, false, true}, {106, false, true}, {107, false, true}, {108, true, true},  {109, false, true},
    {110, true, true},  {111, true, true},  {112, true, true},  {120, true, true},  {121, true, true},
    {122, true, true},  {123, true, true},  {124, true, true},  {125, true, true},  {130, false, true},
    {131, false, true}, {132, false, true}, {133, false, true}, {134, false, true}, {135, false, true},
    {140, false, false}, {141, false, false}, {150, true, true}};

}  // namespace

CGameClientView::CGameClientView(CGameFrame* frame)
    : CGameFrameViewGDI(frame), m_GameRuleInfo(GameRule::EngineDefault()) {
  for (const tagButtonCreation& button : kButtons) m_Buttons[button.id] = {button.enabled, button.visible};
}

bool CGameClientView::SetGameRuleInfo(const tagGameRuleInfo& rule) {
  m_GameRuleInfo = rule;
  return true;
}

void CGameClientView::SetObserveMode(bool observe) {
  m_bObserveMode = observe;
  for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) ShowButton(id, !observe);
  if (!observe) ShowButton(IDC_BACK, false);
}

void CGameClientView::SetBlackUser(WORD chair) {
  if (chair == m_wBlackUser) return;
  m_wBlackUser = chair;
  if (m_pGameUserView) {
    m_pGameUserView->UpdateClockArea();
    m_pGameUserView->UpdateUserInfoArea();
  }
}

void CGameClientView::SetUserClock(WORD chair, WORD seconds, BYTE state) {
  m_wUserClock[chair % 2] = seconds;
  m_cbClockState[chair % 2] = state;
  if (m_pGameUserView) m_pGameUserView->UpdateClockArea();
}

void CGameClientView::SetUserSteps(WORD chair, WORD moves) {
  m_wUserSteps[chair % 2] = moves;
  if (m_pGameUserView) m_pGameUserView->UpdateClockArea();
}

void CGameClientView::SetUserOfflineClock(WORD chair, bool shown, WORD seconds) {
  m_bOfflineShown[chair % 2] = shown;
  m_wOfflineSeconds[chair % 2] = seconds;
  if (m_pGameUserView) {
    m_pGameUserView->UpdateClockArea();
    m_pGameUserView->UpdateUserInfoArea();
  }
}

void CGameClientView::SetSumBets(INT64 win, INT64 lose, INT64 draw) {
  if (win < 0 || lose < 0 || draw < 0) return;
  m_lSumBets[0] = win;
  m_lSumBets[1] = lose;
  m_lSumBets[2] = draw;
}

void CGameClientView::SetBetStatus(BYTE status) {
  if (status < 5) m_cbBetStatus = status;
}

void CGameClientView::SetFlagStatus(WORD chair, BYTE status) {
  if (status < 5) m_cbFlagStatus[chair % 2] = status;
}

void CGameClientView::UpdateTwinkle(WORD chair, bool twinkle) { m_bTwinkle[chair % 2] = twinkle; }

void CGameClientView::ShowUndoButton(bool several) {
  if (m_bObserveMode) {
    ShowButton(IDC_UNDO, false);
    ShowButton(IDC_BACK, false);
    return;
  }
  ShowButton(IDC_BACK, several);
  ShowButton(IDC_UNDO, !several);
}

void CGameClientView::ShowUndoRequest(BYTE undoTo) {
  m_bRequestOpen[static_cast<int>(Request::Undo)] = true;
  m_cbUndoRequestStep = undoTo;
}

void CGameClientView::ShowDrawRequest() { m_bRequestOpen[static_cast<int>(Request::Draw)] = true; }

void CGameClientView::ShowCancelRequest() { m_bRequestOpen[static_cast<int>(Request::Cancel)] = true; }

void CGameClientView::DestroyRequestWindows() {
  for (bool& open : m_bRequestOpen) open = false;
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

void CGameClientView::EnableButton(UINT id, bool enable) {
  const auto found = m_Buttons.find(id);
  if (found != m_Buttons.end()) found->second.enabled = enable;
}

void CGameClientView::ShowButton(UINT id, bool show) {
  const auto found = m_Buttons.find(id);
  if (found != m_Buttons.end()) found->second.visible = show;
}

bool CGameClientView::IsButtonEnabled(UINT id) const {
  const auto found = m_Buttons.find(id);
  return found != m_Buttons.end() && found->second.enabled;
}

bool CGameClientView::IsButtonVisible(UINT id) const {
  const auto found = m_Buttons.find(id);
  return found != m_Buttons.end() && found->second.visible;
}
