#pragma once
// The room's side of the in-process channel to its game frames.

#include "platform/win32/WinTypes.h"

class IProcessManagerSink {
public:
  // A game window of that table was closed by the player.
  virtual void OnGameFrameClosed(WORD table) = 0;

protected:
  ~IProcessManagerSink() = default;
};
