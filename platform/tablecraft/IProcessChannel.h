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
// The room's other records, and a game window's requests of the room.
constexpr WORD IPC_MAIN_CONTROL = 2;
constexpr WORD IPC_SUB_ACTIVE = 101;
constexpr WORD IPC_MAIN_CONFIG = 3;
constexpr WORD IPC_SUB_SERVER_INFO = 102;
constexpr WORD IPC_SUB_CONFIG_FINISH = 104;
constexpr WORD IPC_SUB_USER_RIGHT = 107;
constexpr WORD IPC_MAIN_USER = 4;
constexpr WORD IPC_SUB_USER_COME = 100;
constexpr WORD IPC_SUB_USER_SCORE = 101;
constexpr WORD IPC_SUB_USER_STATUS = 102;
constexpr WORD IPC_SUB_USER_ATTRIB = 103;
constexpr WORD IPC_SUB_CUSTOM_FACE = 104;
constexpr WORD IPC_SUB_USER_REFUSE = 105;
constexpr WORD IPC_SUB_USER_WHISPER = 106;
constexpr WORD IPC_SUB_USER_FRIEND = 107;
constexpr WORD IPC_SUB_USER_DETEST = 108;
constexpr WORD IPC_SUB_RATED_GAME = 109;
constexpr WORD IPC_SUB_USER_INFO = 110;
constexpr WORD IPC_MAIN_PROPERTY = 5;
constexpr WORD IPC_SUB_TRUMPET = 100;

class IProcessChannel {
public:
  virtual ~IProcessChannel() = default;
  // False when the room refuses the record.
  virtual bool SendData(WORD main, WORD sub, const void* data, WORD size) = 0;
};
