#pragma once
// The room's end of the in-process channel: what its game frames report.

#include "platform/win32/Guid.h"

constexpr GUID IID_IProcessManagerSink = {0x61EC395E, 0xCB90, 0x4965, {0xB5, 0x81, 0x5B, 0x22, 0x49, 0x8A, 0xDD, 0x6E}};

class IProcessManagerSink {
public:
  // The player closed the game window of that table.
  virtual void OnGameFrameClosed(WORD table) = 0;
  // The frame of that table is up: the room pushes the table to it.
  virtual void OnGameFrameReady(WORD table, BYTE chair) = 0;
  // A request of a frame; false when it is refused.
  virtual bool OnGameFrameData(WORD table, WORD main, WORD sub, const void* data, WORD size) = 0;

protected:
  ~IProcessManagerSink() = default;
};
