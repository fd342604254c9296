#pragma once
// The in-process channel between a game window and its room. The game
// window sends its records as main 1, sub 1 with {WORD main, WORD sub,
// payload}; the room hands it the server's game messages as main 1, sub 2
// in the same form (CGameFrame::OnChannelData). Requests for the room
// itself travel under their own main and sub.

#include "platform/win32/WinTypes.h"

constexpr WORD IPC_MAIN_SOCKET = 1;
constexpr WORD IPC_SUB_SOCKET_SEND = 1;  // game window to room: relay to the server
constexpr WORD IPC_SUB_SOCKET_RECV = 2;  // room to game window: from the server

class IProcessChannel {
public:
  virtual ~IProcessChannel() = default;
  // False when the room refuses the record.
  virtual bool SendData(WORD main, WORD sub, const void* data, WORD size) = 0;
};
