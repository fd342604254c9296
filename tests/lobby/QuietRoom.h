#pragma once
// A room that is in service without a server.

#include "lobby/room/CServerViewItem.h"

class CQuietRoom : public CServerViewItem {
public:
  explicit CQuietRoom(WORD serverId) {
    m_GameServer.wServerID = serverId;
    m_GameServer.szServerName[0] = u'R';
    m_dwServiceStatus = ServiceStatus_ServiceIng;
  }
};
