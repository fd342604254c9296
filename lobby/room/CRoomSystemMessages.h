#pragma once
// The server's system messages (1000,1) and actions (1000,2): chat lines,
// boxes, marquee lines, addresses to open, and the closing of the room.

#include "platform/win32/WinTypes.h"

class IRoomContext;
class ServerRollMessageView;

class CRoomSystemMessages {
public:
  CRoomSystemMessages(IRoomContext& room, ServerRollMessageView& marquee) : m_Room(room), m_Marquee(marquee) {}

  bool OnSystemMessage(const BYTE* data, WORD size);
  // A box whose pressed button may open the web address given for it.
  bool OnSystemAction(const BYTE* data, WORD size);

private:
  IRoomContext& m_Room;
  ServerRollMessageView& m_Marquee;
};
