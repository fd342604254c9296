#pragma once
// A player's invitations to his table (3,7), and his refusals of users who
// sit or look on there (3,8), (3,9), (3,10).

#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomSeatDesk.h"
#include "service/CRoomServerState.h"

class CRoomInvitationDesk {
public:
  CRoomInvitationDesk(CRoomServerState& room, CRoomServerOutput& out, CRoomSeatDesk& seating) : m_Room(room), m_Out(out), m_Seating(seating) {}

  bool OnInvite(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnRefuseSeatUser(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);
  bool OnUserRefuse(tagRoomMember& member, const std::vector<BYTE>& data);

private:
  // Sends the user away from the player's table: off his chair when no
  // game runs, or from looking on.
  void SendAway(const tagRoomMember& player, DWORD userId, bool seated, bool watching);

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomSeatDesk& m_Seating;
};
