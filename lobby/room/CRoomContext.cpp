/*
 * Answers the room's parts by forwarding to the link, the rosterly, the level parser and the
 * configuration. The room state is held by reference, so a status or user set here is at once what
 * other holders of that state read.
 */
#include "lobby/room/CRoomContext.h"

#include "lobby/base/CDlgStatus.h"
#include "lobby/room/CGameLevelParserHelper.h"
#include "lobby/room/CPlazaRosterlyHelper.h"
#include "lobby/room/CRoomLink.h"
#include "lobby/room/CRoomServerConfig.h"
#include "lobby/room/IRoomWindow.h"
#include "lobby/room/IServerViewItem.h"

bool CRoomContext::SendSocketData(WORD main, WORD sub, const void* data, WORD size) {
  return m_Services.link.Send(main, sub, data, size);
}

bool CRoomContext::SendPanelData(WORD main, WORD sub, const void* data, WORD size) {
  return SendSocketData(main, sub, data, size);
}

DWORD CRoomContext::GetUserRight() const { return m_Services.config.GetUserRight(); }

DWORD CRoomContext::GetMasterRight() const { return m_Services.config.GetMasterRight(); }

IPlazaRosterly* CRoomContext::GetPlazaRosterly() const { return m_Services.rosterly.GetInterface(); }

IGameLevelParser* CRoomContext::GetGameLevelParser() const { return m_Services.levelParser.GetInterface(); }

// Null both for an unknown id and while there is no rosterly interface.
IClientUserItem* CRoomContext::SearchRosterUser(DWORD userID) const {
  IPlazaRosterly* rosterly = GetPlazaRosterly();
  return rosterly != nullptr ? rosterly->SearchUserByUserID(userID) : nullptr;
}

// Looks the own user up again by the id of m_State.pMe, so the result can be null although
// GetMeUserItem answers a user.
IClientUserItem* CRoomContext::GetMySelfRosterItem() const {
  return m_State.pMe != nullptr ? SearchRosterUser(m_State.pMe->GetUserID()) : nullptr;
}

// Only the status window needs a test for existence; the link is closed and the status set on
// every call.
void CRoomContext::CloseConnection() {
  if (m_Services.status.GetSafeHwnd() != nullptr)
    m_Services.status.DestroyWindow();
  m_Services.link.Close();
  m_State.dwServiceStatus = ServiceStatus_Closed;
}

void CRoomContext::OnStatusCancel() { m_Window.PostCloseRoom(); }
