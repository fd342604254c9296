#pragma once
// A table's position between games, and a lecture's: its players, or the
// lecturer, mark points with letters (100,7) and lay out the moves of a
// record they opened (100,35); the table sees each change. While another
// game runs the position is the game's, and the sender gets the game's
// moves back.

#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomServerState.h"

class CRoomReviewDesk {
public:
  CRoomReviewDesk(CRoomServerState& room, CRoomServerOutput& out) : m_Room(room), m_Out(out) {}

  bool OnReviewCommand(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);

private:
  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
};
