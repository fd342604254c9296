/*
 * Keeps the gift panel in step with the server. QueryStages sends the question, and
 * OnSubPresentInfo stores the reply in the panel and creates its window when there is none yet. A
 * member's logon sets m_bSilent, which the next reply uses up, so that reply fills the panel but
 * leaves it hidden. A received gift closes the panel and passes its silver to the main window; a
 * refused one closes it and asks again.
 */
#include "lobby/room/CRoomPresents.h"

#include <cstddef>
#include <cstring>

#include "lobby/base/FixedText.h"
#include "lobby/room/CDlgPresent.h"
#include "lobby/room/IRoomContext.h"
#include "lobby/room/IRoomHost.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomPanelRecords.h"

void CRoomPresents::QueryStages() { m_Room.SendSocketData(MDM_GR_USER, SUB_GR_PRESENT_QUERY, nullptr, 0); }

void CRoomPresents::ResetOnLogon(bool member) {
  m_Panel.ResetGiftStages();
  if (!member)
    return;
  m_bSilent = true;
  ShowOnlinePresent();
}

void CRoomPresents::ShowOnlinePresent() {
  // An open panel is left as it is, without a new question.
  if (m_Panel.GetSafeHwnd() != nullptr && m_Panel.IsWindowVisible())
    return;
  QueryStages();
}

bool CRoomPresents::OnSubPresentInfo(const BYTE* data) {
  tagOnlinePresentInfo info;
  std::memcpy(&info, data, sizeof info);
  // The record is stored before the window is created, so the stages are kept even if creation
  // fails.
  m_Panel.SetPresentInfo(info);
  if (m_Panel.GetSafeHwnd() == nullptr && !m_Panel.CreatePanel(&m_Host))
    return true;
  PlacePopupPanel(m_Panel);
  if (m_bSilent) {
    m_bSilent = false;
    m_Panel.ShowWindow(SW_HIDE);
    return true;
  }
  m_Panel.UpdatePresentView();
  m_Panel.ShowWindow(SW_SHOW);
  return true;
}

bool CRoomPresents::OnSubPresentReceived(const BYTE* data) {
  tagPresentReceived received;
  std::memcpy(&received, data, sizeof received);
  // A stage out of range is refused before it reaches the panel.
  if (received.cbStage >= PRESENT_STAGE_COUNT)
    return false;
  m_Panel.MarkStageCollected(received.cbStage);
  if (m_Panel.GetSafeHwnd() != nullptr)
    m_Panel.ShowWindow(SW_HIDE);
  CString text;
  // The flags are tested in order of rank: 0x0A shows the text of 0x08, and 0x03 that of 0x02.
  if (received.dwFlags & 0x08)
    text.Format(u"今天是三倍礼包活动日!您获得了%I64d银两!", received.lSilver);
  else if (received.dwFlags & 0x02)
    text.Format(u"今天是双倍礼包活动日!您获得了%I64d银两!", received.lSilver);
  else if (received.dwFlags & 0x01)
    text.Format(u"哇!运气真好!您获得了双倍礼包%I64d银两!", received.lSilver);
  else
    text.Format(u"成功领取在线礼包%I64d银两!", received.lSilver);
  m_Room.Window().ShowRoomMessage(text, MB_ICONINFORMATION, 30);
  // NOTE: sent, not posted: a gift that arrives while the box above is open
  // would otherwise overwrite the amount before the main window reads it.
  m_lSilver = received.lSilver;
  if (CWnd* main = IRoomHost::GetOpenHostWindow())
    main->SendMessage(WM_ADD_USER_SILVER, reinterpret_cast<WPARAM>(&m_lSilver), 0);
  return true;
}

bool CRoomPresents::OnSubPresentRefused(const BYTE* data) {
  const CString message = FixedText(reinterpret_cast<const WCHAR*>(data + offsetof(tagPresentRefused, szMessage)), 32);
  if (!message.IsEmpty())
    m_Room.Window().ShowRoomMessage(message, MB_ICONINFORMATION, 30);
  if (m_Panel.GetSafeHwnd() != nullptr)
    m_Panel.ShowWindow(SW_HIDE);
  // The reply to this question shows the panel again with the server's current stages.
  QueryStages();
  return true;
}
