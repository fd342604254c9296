// The room's panels: online gifts, the rated-game search, the play guide and
// the titles.

#include <cstring>

#include "lobby/room/CDlgPlayGuide.h"
#include "lobby/room/CDlgTitle.h"
#include "lobby/room/CServerViewItem.h"
#include "lobby/room/IRoomHost.h"
#include "platform/win32/WinDialog.h"
#include "protocol/FixedText.h"

void CServerViewItem::DestroyPopupPanels() {
  if (m_DlgPresent.GetSafeHwnd() != nullptr)
    m_DlgPresent.DestroyWindow();
  if (m_DlgRatedGame.GetSafeHwnd() != nullptr)
    m_DlgRatedGame.DestroyWindow();
}

void CServerViewItem::ResetPanelsOnLogon() {
  m_DlgPresent.ResetGiftStages();
  m_DlgRatedGame.ClearSearching();
  if (m_pIMySelfUserItem == nullptr || m_pIMySelfUserItem->GetMemberOrder() == 0)
    return;
  // Members get the stages at once; the panel shows itself when a gift is ready.
  m_cbPresentSilent = 1;
  if (m_DlgPresent.GetSafeHwnd() == nullptr || !m_DlgPresent.IsWindowVisible())
    SendPanelData(MDM_GR_USER, SUB_GR_PRESENT_QUERY, nullptr, 0);
}

// Online gifts.

void CServerViewItem::ShowOnlinePresent() {
  if (m_DlgPresent.GetSafeHwnd() != nullptr && m_DlgPresent.IsWindowVisible())
    return;
  SendPanelData(MDM_GR_USER, SUB_GR_PRESENT_QUERY, nullptr, 0);
}

bool CServerViewItem::OnSubPresentInfo(const BYTE* data) {
  tagOnlinePresentInfo info;
  std::memcpy(&info, data, sizeof info);
  m_DlgPresent.SetPresentInfo(info);
  if (m_DlgPresent.GetSafeHwnd() == nullptr && !m_DlgPresent.CreatePanel(this))
    return true;
  PlacePopupPanel(m_DlgPresent);
  if (m_cbPresentSilent != 0) {
    m_cbPresentSilent = 0;
    m_DlgPresent.ShowWindow(SW_HIDE);
    return true;
  }
  m_DlgPresent.UpdatePresentView();
  m_DlgPresent.ShowWindow(SW_SHOW);
  return true;
}

bool CServerViewItem::OnSubPresentReceived(const BYTE* data) {
  tagPresentReceived received;
  std::memcpy(&received, data, sizeof received);
  if (received.cbStage >= PRESENT_STAGE_COUNT)
    return false;
  m_DlgPresent.MarkStageCollected(received.cbStage);
  if (m_DlgPresent.GetSafeHwnd() != nullptr)
    m_DlgPresent.ShowWindow(SW_HIDE);
  CString text;
  if (received.dwFlags & 0x08)
    text.Format(u"今天是三倍礼包活动日!您获得了%I64d银两!", received.lSilver);
  else if (received.dwFlags & 0x02)
    text.Format(u"今天是双倍礼包活动日!您获得了%I64d银两!", received.lSilver);
  else if (received.dwFlags & 0x01)
    text.Format(u"哇!运气真好!您获得了双倍礼包%I64d银两!", received.lSilver);
  else
    text.Format(u"成功领取在线礼包%I64d银两!", received.lSilver);
  ShowRoomMessage(text, MB_ICONINFORMATION, 30);
  // NOTE: sent, not posted: a gift that arrives while the box above is open
  // would otherwise overwrite the amount before the main window reads it.
  m_lPresentSilver = received.lSilver;
  if (CWnd* main = IRoomHost::GetOpenHostWindow())
    main->SendMessage(WM_ADD_USER_SILVER, reinterpret_cast<WPARAM>(&m_lPresentSilver), 0);
  return true;
}

bool CServerViewItem::OnSubPresentRefused(const BYTE* data) {
  const CString message = FixedText(reinterpret_cast<const WCHAR*>(data + offsetof(tagPresentRefused, szMessage)), 32);
  if (!message.IsEmpty())
    ShowRoomMessage(message, MB_ICONINFORMATION, 30);
  if (m_DlgPresent.GetSafeHwnd() != nullptr)
    m_DlgPresent.ShowWindow(SW_HIDE);
  SendPanelData(MDM_GR_USER, SUB_GR_PRESENT_QUERY, nullptr, 0);
  return true;
}

// Rated games.

void CServerViewItem::ShowRatedGame(bool startSearch) {
  if (m_DlgRatedGame.GetSafeHwnd() == nullptr && !m_DlgRatedGame.CreatePanel(this))
    return;
  PlacePopupPanel(m_DlgRatedGame);
  m_DlgRatedGame.ShowSearch();
  if (startSearch)
    m_DlgRatedGame.StartSearch();
}

void CServerViewItem::StartRatedSearch() { ShowRatedGame(true); }

// The play guide.

int CServerViewItem::AskPlayGuide() {
  CDlgPlayGuide guide(this);
  return int(guide.DoModal());
}

// Titles.

bool CServerViewItem::ShowTitleDialog() {
  if (m_pIMySelfUserItem == nullptr)
    return false;
  CDlgTitle dialog(m_pIMySelfUserItem, this);
  if (dialog.DoModal() != IDOK)
    return false;
  const tagUserTitleChoice choice{m_pIMySelfUserItem->GetUserID(), dialog.GetChosenTitle()};
  return SendPanelData(MDM_GR_USER, SUB_GR_USER_TITLE, &choice, sizeof choice);
}
