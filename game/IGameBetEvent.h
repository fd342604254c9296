#pragma once
// What the bet window asks of the engine: a bet to send and the own user.

#include "platform/win32/WinTypes.h"

class IClientUserItem;

class IGameBetEvent {
public:
  virtual ~IGameBetEvent() = default;
  // True when the bet went to the server.
  virtual bool OnEventUserBetSubmit(DWORD userId, BYTE stage, BYTE side, INT64 amount) = 0;
  virtual IClientUserItem* GetMySelfUserItem() = 0;
};
