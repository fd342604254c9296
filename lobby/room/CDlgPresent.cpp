/*
 * Follows the online gifts stage by stage in a modeless panel. m_PresentInfo holds the remaining
 * time, state and silver of each stage, and UpdatePresentView derives the current stage, texts,
 * picture and button from it. OnMinuteTick counts down the current stage alone. OnReceiveGift only
 * sends the stage number; the panel moves on once MarkStageCollected has run and the view is
 * updated. The setters do not refresh the view, so a caller that changes an open panel must do so.
 */
#include "lobby/room/CDlgPresent.h"

#include <algorithm>

#include "platform/mfc/AfxResource.h"
#include "protocol/GameServerRecords.h"

namespace {

constexpr UINT IDB_RECEIVE_PRESENT = 231;
constexpr int PANEL_WIDTH = 341;
constexpr int PANEL_HEIGHT = 250;

} // namespace

CDlgPresent::CDlgPresent() : CSkinDialog(IDD_ONLINE_PRESENT) { ResetGiftStages(); }

CDlgPresent::~CDlgPresent() = default;

BOOL CDlgPresent::CreatePanel(IRoomPanelHost* host) {
  // The host is stored first because Create runs OnInitDialog, whose view update does nothing
  // without one.
  m_pHost = host;
  return Create(IDD_ONLINE_PRESENT, nullptr);
}

void CDlgPresent::ResetGiftStages() {
  for (DWORD stage = 0; stage < PRESENT_STAGE_COUNT; ++stage) {
    m_PresentInfo.wStageTime[stage] = PRESENT_STAGE_TIME[stage];
    m_PresentInfo.wRemainTime[stage] = PRESENT_STAGE_TIME[stage];
    m_PresentInfo.cbStageState[stage] = PRESENT_STATE_OPEN;
    m_PresentInfo.lStageSilver[stage] = PRESENT_STAGE_SILVER[stage];
  }
  m_dwCurrentStage = 0;
}

void CDlgPresent::SetPresentInfo(const tagOnlinePresentInfo& info) { m_PresentInfo = info; }

// A stage outside the table is ignored. The current stage is left alone here, as the next view
// update finds it from the states.
void CDlgPresent::MarkStageCollected(BYTE stage) {
  if (stage < PRESENT_STAGE_COUNT)
    m_PresentInfo.cbStageState[stage] = PRESENT_STATE_COLLECTED;
}

BOOL CDlgPresent::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpPopupPanel(*this, m_btClose, u"在线礼包", PANEL_WIDTH, PANEL_HEIGHT);
  CRect client;
  GetClientRect(&client);
  const HINSTANCE module = AfxGetResourceHandle();
  m_btReceive.Create(u"领取", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, IDC_RECEIVE_PRESENT);
  m_btReceive.SetButtonImage(IDB_RECEIVE_PRESENT, u"BT_RECEIVE_PRESENT", module, false);
  // In a client area 340 wide the button starts at 170 - 75 = 95 and the picture at 170 + 25 =
  // 195.
  m_btReceive.MoveWindow(client.Width() / 2 - 75, 100, 50, 55);
  m_stState.SubclassDlgItem(IDC_PRESENT_STATE, this);
  m_stCount.SubclassDlgItem(IDC_PRESENT_COUNT, this);
  m_stHint.SubclassDlgItem(IDC_PRESENT_HINT, this);
  m_stState.MoveWindow(60, 55, 240, 18);
  m_stCount.MoveWindow(60, 75, 240, 18);
  m_stHint.MoveWindow(60, 180, 240, 18);
  m_stHint.ShowWindow(SW_HIDE);
  m_Picture.SubclassDlgItem(IDC_PRESENT_PICTURE, this);
  m_Picture.MoveWindow(client.Width() / 2 + 25, 100, 50, 50);
  // Comes last because it writes to the controls attached above.
  UpdatePresentView();
  return TRUE;
}

LONGLONG CDlgPresent::GetPromisedSilver(DWORD stage, WORD level, BYTE memberOrder) const {
  if (stage >= PRESENT_STAGE_COUNT)
    return 0;
  return PresentSilver(m_PresentInfo.lStageSilver[stage], level, memberOrder);
}

void CDlgPresent::UpdatePresentView() {
  if (m_pHost == nullptr)
    return;
  // The search restarts at zero and stops at the first stage not collected, so the count shown is
  // the length of the collected run at the front; an open stage 0 gives 0 whatever follows it.
  m_dwCurrentStage = 0;
  while (m_dwCurrentStage < PRESENT_STAGE_COUNT &&
         m_PresentInfo.cbStageState[m_dwCurrentStage] == PRESENT_STATE_COLLECTED)
    ++m_dwCurrentStage;
  CString count;
  count.Format(u"今日已领取次数: %d / %d", int(m_dwCurrentStage), int(PRESENT_STAGE_COUNT));
  SetDlgItemText(IDC_PRESENT_COUNT, count);
  CString state;
  LPCWSTR picture = u"OnlinePresentWait.GIF";
  // Waiting is assumed until the remaining time proves to be zero, so the button is also disabled
  // once all gifts are collected.
  m_cbWaiting = 1;
  IClientUserItem* self = m_pHost->GetPanelSelfUser();
  const BYTE memberOrder = self != nullptr ? self->GetMemberOrder() : 0;
  if (m_dwCurrentStage >= PRESENT_STAGE_COUNT) {
    state = u"恭喜您领取到了今日所有的礼包！";
  } else {
    const WORD level = self != nullptr ? self->GetGameLevel() : 0;
    const LONGLONG silver = GetPromisedSilver(m_dwCurrentStage, level, memberOrder);
    const WORD remain = m_PresentInfo.wRemainTime[m_dwCurrentStage];
    // Minutes are rounded down: 150 seconds show 2, and 119 show 1. Less than a minute is also
    // shown as 1, so the text does not promise a wait of 0 minutes.
    if (remain >= 60) {
      state.Format(u"您还需要在线%d分钟便可领取礼包%I64d银两!", remain / 60, silver);
    } else if (remain > 0) {
      state.Format(u"您还需要在线1分钟便可领取礼包%I64d银两!", silver);
    } else {
      state = u"您现在可以领取在线礼包啦!";
      picture = u"OnlinePresentReceive.GIF";
      m_cbWaiting = 0;
    }
  }
  SetDlgItemText(IDC_PRESENT_STATE, state);
  // Also enables the button that OnReceiveGift turned off, if the stage is still uncollected at
  // this update.
  m_btReceive.EnableWindow(m_cbWaiting == 0);
  // Members see their gift the moment it is ready.
  if (m_cbWaiting == 0 && memberOrder != 0)
    ShowWindow(SW_SHOW);
  if (m_Picture.Load(PanelAnimationPath(picture)))
    m_Picture.Draw();
}

void CDlgPresent::OnMinuteTick() {
  if (m_dwCurrentStage < PRESENT_STAGE_COUNT) {
    const WORD remain = m_PresentInfo.wRemainTime[m_dwCurrentStage];
    // A rest under a minute goes straight to zero; 30 - 60 stored in a WORD would wrap to 65506.
    if (remain != 0)
      m_PresentInfo.wRemainTime[m_dwCurrentStage] = remain < 60 ? 0 : WORD(remain - 60);
  }
  // The countdown runs on without a window, and only the view update depends on one.
  if (m_hWnd != nullptr)
    UpdatePresentView();
}

void CDlgPresent::OnReceiveGift() {
  if (m_pHost == nullptr || m_dwCurrentStage >= PRESENT_STAGE_COUNT ||
      m_PresentInfo.wRemainTime[m_dwCurrentStage] != 0)
    return;
  // Disabled before sending, so a quick second press does not ask for the same stage again.
  m_btReceive.EnableWindow(FALSE);
  const BYTE stage = BYTE(m_dwCurrentStage);
  m_pHost->SendPanelData(MDM_GR_USER, SUB_GR_PRESENT_RECEIVE, &stage, sizeof stage);
}

void CDlgPresent::ClosePanel() {
  // The window is hidden, not destroyed, so minute ticks still update it, and the next update
  // loads the picture again.
  m_Picture.UnLoad();
  ShowWindow(SW_HIDE);
}

BOOL CDlgPresent::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
  case IDC_RECEIVE_PRESENT: OnReceiveGift(); return TRUE;
  case IDC_PANEL_CLOSE: ClosePanel(); return TRUE;
  default: return CSkinDialog::OnCommand(wParam, lParam);
  }
}
