#pragma once
// The room's chat: hall and society messages (3,221) to the users they are
// for, and trumpets (3,1305) to the whole room.

#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomChatDesk {
public:
  CRoomChatDesk(CRoomServerState& room, CRoomServerOutput& out, CAccountBook& accounts) : m_Room(room), m_Out(out), m_Accounts(accounts) {}

  bool OnHallChat(tagRoomMember& member, const std::vector<BYTE>& data);
  // A trumpet to the whole room, paid with one of the sender's trumpets.
  bool OnTrumpet(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
};
