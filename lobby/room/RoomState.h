#pragma once
// What the room knows of itself: its kind and server records, the values it
// was entered with, its service status, the own user and what the server's
// configuration said of the room. The room window holds it; its parts read
// it through their context.

#include "protocol/GameListRecords.h"

class CParameterGame;
class CParameterServer;
class IClientUserItem;

struct tagRoomState {
  tagGameKind kind{};
  tagGameServer server{};
  WORD wEnterValue = 0;
  DWORD dwEnterData = 0;
  // ServiceStatus_*.
  DWORD dwServiceStatus = 0;
  IClientUserItem* pMe = nullptr;
  // The user's settings for this room's kind and server.
  CParameterGame* pParameterGame = nullptr;
  CParameterServer* pParameterServer = nullptr;
  // From the configuration (2,101); 2 and 4 are auto-pairing rooms.
  WORD wServerType = 0;
  DWORD dwServerRule = 0;
};
