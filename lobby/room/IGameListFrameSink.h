#pragma once
// The room's side of its table list.

#include "platform/win32/IUnknownEx.h"

class IGameLevelParser;

class IGameListFrameSink : public IUnknownEx {
public:
  // The mouse left the list.
  virtual void OnGameItemLeave() = 0;
  virtual IGameLevelParser* GetGameLevelParser() const = 0;

protected:
  ~IGameListFrameSink() = default;
};
