#pragma once
// The user rule (3,1) that the room honours when users sit down: each
// user's conditions on the players he sits with, and the password of the
// tables he opens.

#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomUserRuleDesk {
public:
  CRoomUserRuleDesk(CRoomServerState& room, CRoomServerOutput& out) : m_Room(room), m_Out(out) {}

  bool OnUserRule(tagRoomMember& member, const std::vector<BYTE>& data);
  // The seated players' user rules and the newcomer's own: false, with the
  // newcomer told why, when one of them keeps him from the table.
  bool UserRulesLetIn(const tagRoomMember& member, WORD table);

private:
  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
};
