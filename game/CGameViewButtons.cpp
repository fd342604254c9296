/*
 * Creates the game window's skin buttons from one table, lays them out along the right edge, and
 * reads or changes their state by command id. Create must run first, since it makes the windows
 * that Place moves. Index turns an id into a position shared by the table and the button array.
 * Get returns null for an unknown id or a button without a window, so the setters then do nothing
 * and the queries answer false or empty.
 */
#include "game/CGameViewButtons.h"

#include <iterator>

#include "game/GameEngineIds.h"

// One row per button: row i describes m_Buttons[i], so a single index finds both.
struct CGameViewButtons::tagButtonInfo {
  UINT id;
  const TCHAR* tip;  // null: no tooltip
  UINT image;
  bool enabled;
  bool visible;
  UINT message;  // 0: handled by the view itself
};

// In creation order.
const CGameViewButtons::tagButtonInfo CGameViewButtons::ms_Buttons[] = {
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
// Rows 0 to 3 belong to the small buttons, so the big ones begin at 4. Undo and back share row 9,
// so showing one calls for hiding the other.
constexpr tagColumnRow kColumn[] = {
    {IDC_START, 16}, {IDC_CANCEL, 15}, {IDC_SWAP, 14},     {IDC_SUBMIT, 13},    {IDC_PASS, 12},
    {IDC_DRAW, 11},  {IDC_RESIGN, 10}, {IDC_UNDO, 9},      {IDC_BACK, 9},       {IDC_ADD_TIME, 8},
    {IDC_GAME_BET, 7}, {IDC_SETTING, 6}, {IDC_ANALYSE, 5}, {IDC_SAVE_MANUAL, 4}};

CSize WindowSize(const CSkinButton* button) {
  if (button == nullptr) return CSize(0, 0);
  CRect rect;
  button->GetWindowRect(&rect);
  return CSize(rect.Width(), rect.Height());
}

}  // namespace

void CGameViewButtons::Create(CWnd& view, HINSTANCE module) {
  // A table row added or removed without changing COUNT stops the build here.
  static_assert(std::size(ms_Buttons) == COUNT);
  const CRect none(0, 0, 0, 0);
  for (int i = 0; i < COUNT; ++i) {
    const tagButtonInfo& info = ms_Buttons[i];
    DWORD style = WS_CHILD;
    if (info.visible) style |= WS_VISIBLE;
    if (!info.enabled) style |= WS_DISABLED;
    m_Buttons[i].Create(u"", style, none, &view, info.id);
    m_Buttons[i].SetButtonImage(info.image, module);
  }
  // Black-and-white starts as the pressed edit mode. This must follow the loop, since Get returns
  // null until the button's window exists.
  Get(IDC_BLACK_WHITE_MODE)->SetState(TRUE);

  m_ToolTip.Create(&view);
  m_ToolTip.SetMaxTipWidth(100);
  m_ToolTip.Activate(TRUE);
  for (int i = 0; i < COUNT; ++i) {
    if (ms_Buttons[i].tip) m_ToolTip.AddTool(&m_Buttons[i], ms_Buttons[i].tip);
  }
}

void CGameViewButtons::RelayEvent(MSG* msg) {
  // A tooltip learns of mouse moves through the messages relayed to it; before Create it has no
  // window to take them.
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
}

CSize CGameViewButtons::BigButtonSize() const { return WindowSize(Get(IDC_START)); }

void CGameViewButtons::Place(int cx, int cy) {
  const CSize big = BigButtonSize();
  const int small = WindowSize(Get(IDC_VIEW_FIRST)).cx;
  // Zero width means that the start button has no window or no size yet. The Get results below are
  // used directly, so this return covers a call before Create.
  if (big.cx == 0) return;
  const int x = cx - big.cx - 1;
  // Rows count upwards from the bottom edge with a gap of 2: at cy 700 and a height of 30, row 0
  // is at 667 and row 1 at 635.
  const auto rowY = [&](int k) { return cy - 3 - big.cy - k * (big.cy + 2); };
  // COUNT covers the whole batch: 14 big, 12 small and 2 manager buttons make 28. The moves take
  // effect together at the end, and a call may return a different handle, so batch is reassigned
  // each time.
  HDWP batch = ::BeginDeferWindowPos(COUNT);
  constexpr UINT kFlags = SWP_NOSIZE | SWP_NOZORDER;
  for (const tagColumnRow& place : kColumn) {
    batch = ::DeferWindowPos(batch, Get(place.id)->GetSafeHwnd(), nullptr, x, rowY(place.row), 0, 0, kFlags);
  }
  for (int k = 0; k < 4; ++k) {
    for (int column = 0; column < 3; ++column) {
      batch = ::DeferWindowPos(batch, Get(kSmallRows[k][column])->GetSafeHwnd(), nullptr, x + column * (small + 1),
                               rowY(k), 0, 0, kFlags);
    }
  }
  batch = ::DeferWindowPos(batch, Get(IDC_MANAGER_EDIT)->GetSafeHwnd(), nullptr, x, 10, 0, 0, kFlags);
  batch = ::DeferWindowPos(batch, Get(IDC_MANAGER_OPERATION)->GetSafeHwnd(), nullptr, x, 10 + big.cy + 2, 0, 0,
                           kFlags);
  ::EndDeferWindowPos(batch);
}

// False means an unknown id and leaves message untouched. True with message 0 is still a known
// button, as for the bet button.
bool CGameViewButtons::EngineMessage(UINT id, UINT& message) const {
  const int index = Index(id);
  if (index < 0) return false;
  message = ms_Buttons[index].message;
  return true;
}

void CGameViewButtons::PressEditMode(UINT id) {
  // The ids from black mode to flag mode must be consecutive. Pressing one releases the others,
  // and an id outside the range releases them all.
  for (UINT mode = IDC_BLACK_MODE; mode <= IDC_FLAG_MODE; ++mode) {
    if (CSkinButton* button = Get(mode)) button->SetState(mode == id);
  }
}

int CGameViewButtons::Index(UINT id) const {
  for (int i = 0; i < COUNT; ++i) {
    if (ms_Buttons[i].id == id) return i;
  }
  return -1;
}

CSkinButton* CGameViewButtons::Get(UINT id) {
  const int index = Index(id);
  return (index >= 0 && m_Buttons[index].GetSafeHwnd()) ? &m_Buttons[index] : nullptr;
}

const CSkinButton* CGameViewButtons::Get(UINT id) const {
  const int index = Index(id);
  return (index >= 0 && m_Buttons[index].GetSafeHwnd()) ? &m_Buttons[index] : nullptr;
}

CString CGameViewButtons::Tip(UINT id) const {
  const CSkinButton* button = Get(id);
  if (button == nullptr || m_ToolTip.GetSafeHwnd() == nullptr) return CString();
  return m_ToolTip.GetText(const_cast<CSkinButton*>(button));
}

void CGameViewButtons::Enable(UINT id, bool enable) {
  if (CSkinButton* button = Get(id)) button->EnableWindow(enable);
}

void CGameViewButtons::Show(UINT id, bool show) {
  if (CSkinButton* button = Get(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CGameViewButtons::Focus(UINT id) {
  if (CSkinButton* button = Get(id)) button->SetFocus();
}

bool CGameViewButtons::IsEnabled(UINT id) const {
  const CSkinButton* button = Get(id);
  return button && button->IsWindowEnabled();
}

bool CGameViewButtons::IsVisible(UINT id) const {
  const CSkinButton* button = Get(id);
  // This tests the button's own style bit, so a shown button counts as visible even while its
  // parent window is hidden.
  return button && (button->GetStyle() & WS_VISIBLE) != 0;
}

bool CGameViewButtons::IsPressed(UINT id) const {
  // The pushed bit is the one SetState sets, so the mode chosen through PressEditMode reads as
  // pressed.
  const CSkinButton* button = Get(id);
  return button && (button->GetState() & BST_PUSHED) != 0;
}
