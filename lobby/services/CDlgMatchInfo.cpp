/*
 * Copies the panel's current match and player list into the page's controls and paints the page.
 * The data stays in CDlgMatch: UpdateMatchInfo and OnInitDialog both end in FillControls, which
 * reads it afresh. A change in the panel therefore shows here only after the next UpdateMatchInfo.
 */
#include "lobby/services/CDlgMatchInfo.h"

#include "lobby/base/ComboItemValue.h"
#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/services/FormCombo.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"

CDlgMatchInfo::CDlgMatchInfo() : CDlgMatchItem(IDD_MATCH_INFO) { m_cbIconIndex = 0; }

CDlgMatchInfo::~CDlgMatchInfo() = default;

void CDlgMatchInfo::DoDataExchange(CDataExchange* dx) {
  CDlgMatchItem::DoDataExchange(dx);
  DDX_Control(dx, IDC_MATCH_PLAYER_LIST, m_PlayerListCtrl);
  DDX_Control(dx, IDC_MATCH_SOCIETIES, m_EditSocieties);
}

BOOL CDlgMatchInfo::OnInitDialog() {
  CDlgMatchItem::OnInitDialog();
  m_ImageBackground.LoadImageW(AfxGetResourceHandle(), TEXT("PNG_MATCH_BACKGROUND"));
  SetWindowText(TEXT("比赛信息"));
  FillComboItems(this, IDC_MATCH_CONDITION, {{TEXT("无限制"), 0}, {TEXT("指定社团的成员"), 1}, {TEXT("指定参赛用户"), 2}});
  FillControls();
  return TRUE;
}

void CDlgMatchInfo::UpdateMatchInfo() {
  if (m_hWnd == nullptr)
    return;
  // FillControls only appends player rows, so the old ones must go first or each refresh would
  // list the players again.
  m_PlayerListCtrl.DeleteAllDataItems();
  FillControls();
}

void CDlgMatchInfo::FillControls() {
  // Without a panel there is nothing to read, and the controls keep what they had.
  if (m_pDlgMatch == nullptr)
    return;
  const tagMatchInfo& info = m_pDlgMatch->GetMatchInfo();
  SetDlgItemText(IDC_MATCH_NAME, FixedText(info.szMatchName, 24));
  SetDlgItemText(IDC_MATCH_START_TIME, FixedText(info.szStartTime, 32));
  SetDlgItemText(IDC_MATCH_ROOM, FixedText(info.szRoomName, 16));
  SetDlgItemText(IDC_MATCH_DESCRIPTION, FixedText(info.szDescription, 48));
  SetComboItemValue(this, IDC_MATCH_CONDITION, info.cbCondition);

  m_EditSocieties.SetReadOnly(TRUE);
  if (info.cbCondition == MATCH_CONDITION_SOCIETIES) {
    m_EditSocieties.SetWindowText(FixedText(info.szSocieties, 128));
    m_EditSocieties.ShowWindow(SW_SHOW);
  } else {
    // The text is emptied as well as hidden, so no list of an earlier match stays in the control.
    m_EditSocieties.SetWindowText(TEXT(""));
    m_EditSocieties.ShowWindow(SW_HIDE);
  }

  // A fee of zero or less reads as free; 500 reads "500 银两".
  CString fee = TEXT("免费");
  if (info.lSignUpFee > 0)
    fee.Format(TEXT("%d 银两"), int(info.lSignUpFee));
  SetDlgItemText(IDC_MATCH_FEE, fee);

  const CDArray<tagMatchPlayerListItem>& players = m_pDlgMatch->GetPlayerList();
  for (int i = 0; i < players.m_nElementCount; ++i)
    m_PlayerListCtrl.InsertPlayerItem(&players.ElementAt(i));

  // The first number counts the entries received, the second is the match's limit: 12 entries with
  // a limit of 200 give "12/200".
  CString count;
  count.Format(TEXT("参赛人员：   %d/%d"), players.m_nElementCount, int(info.wMaxPlayers));
  SetDlgItemText(IDC_MATCH_PLAYER_COUNT, count);
  Invalidate(TRUE);
}

BOOL CDlgMatchInfo::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Colour and picture are put together off screen and copied in one step, so the bare colour does
  // not flash before the picture.
  CImage image;
  image.Create(client.Width(), client.Height(), 32);
  CDC* imageDC = CDC::FromHandle(image.GetDC());
  imageDC->FillSolidRect(&client, CSkinResourceManager::GetInstance()->GetBackColor());
  m_ImageBackground.DrawImage(imageDC, 10, 5);
  image.ReleaseDC();
  image.BitBlt(dc->GetSafeHdc(), 0, 0, SRCCOPY);
  return TRUE;
}

HBRUSH CDlgMatchInfo::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_DLG || ctlColor == CTLCOLOR_STATIC)
    CDlgMatchItem::OnCtlColor(dc, wnd, ctlColor);
  // Made on the first call and kept in the member, because the caller goes on using the brush
  // after this returns.
  if (m_FieldBrush.GetSafeHandle() == nullptr)
    m_FieldBrush.CreateSolidBrush(FIELD_COLOR);
  dc->SetBkColor(FIELD_COLOR);
  return m_FieldBrush;
}
