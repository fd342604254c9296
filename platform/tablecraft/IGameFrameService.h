#pragma once
// What the game-frame framework offers a game engine beside the frame's own
// operations.

#include "platform/win32/WinHandles.h"

class IClientUserItem;

class IGameFrameService {
public:
  virtual ~IGameFrameService() = default;
  virtual bool SetGameAttributes(WORD kindID, WORD playerCount, DWORD clientVersion, HICON icon,
                                 LPCTSTR gameName) = 0;
  virtual IClientUserItem* GetSelfUserItem() = 0;
  virtual IClientUserItem* SearchUserByID(DWORD userID) = 0;
  // A request to the game server under its own main command.
  virtual bool SendFrameData(WORD main, WORD sub, const void* data, WORD size) = 0;
  // A request to the room.
  virtual bool SendFrameCommand(WORD main, WORD sub) = 0;
};
