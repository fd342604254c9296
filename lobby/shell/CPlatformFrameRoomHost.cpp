// The main window is the host of the rooms.
#include "lobby/shell/CDlgSearchUser.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CPlatformFrame.h"

IRoomHost* IRoomHost::GetInstance() { return CPlatformFrame::GetInstance(); }

void CPlatformFrame::OnRoomUserChanged(IClientUserItem* user, CServerViewItem* room) {
  CDlgSearchUser::OnRoomUserChanged(user, room);
}

void CPlatformFrame::OnRoomUserLeft(IClientUserItem* user, CServerViewItem* room) {
  CDlgSearchUser::OnRoomUserLeft(user, room);
}

bool CPlatformFrame::DeleteServerViewItem(CServerViewItem* room) {
  if (!m_Rooms.Delete(room))
    return false;
  // The counts the room kept in the server tree left with it: the service
  // counts again without the own user.
  if (CMissionList* mission = CMissionList::GetInstance())
    mission->RequestOnLineCount();
  return true;
}

void CPlatformFrame::RequestServerList() {
  if (CMissionList* mission = CMissionList::GetInstance())
    mission->RequestServerList();
}
