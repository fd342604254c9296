#pragma once
// A room that is in service without a server.

#include "lobby/room/CServerViewItem.h"

class CQuietRoom : public CServerViewItem {
public:
  explicit CQuietRoom(WORD serverId) {
    m_State.server.wServerID = serverId;
    m_State.server.szServerName[0] = u'R';
    m_State.dwServiceStatus = ServiceStatus_ServiceIng;
  }
};
