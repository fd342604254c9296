#pragma once
// The room's side of its table list.

#include "platform/win32/IUnknownEx.h"

class IGameLevelParser;

constexpr GUID IID_IGameListFrameSink = {0xB0B88935, 0xC7FD, 0x42FF, {0x90, 0x62, 0x2A, 0x2D, 0xA9, 0x35, 0x5B, 0xA8}};

class IGameListFrameSink : public IUnknownEx {
public:
  // The mouse left the list.
  virtual void OnGameItemLeave() = 0;
  virtual IGameLevelParser* GetGameLevelParser() const = 0;

protected:
  ~IGameListFrameSink() = default;
};
