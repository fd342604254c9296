#pragma once
// The rated-game search (3,12) and its cancel (3,13): two searchers of near
// ratings are seated at a free table whose rule is in rated mode.

#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomSeatDesk.h"
#include "service/CRoomServerState.h"

class CRoomRatedSearchDesk {
public:
  CRoomRatedSearchDesk(CRoomServerState& room, CRoomServerOutput& out, CRoomSeatDesk& seating)
      : m_Room(room), m_Out(out), m_Seating(seating) {}

  bool OnRatedSearch(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data);

private:
  // Seats two searchers of near ratings at a free table for a rated game.
  void PairSearchers();

  CRoomServerState& m_Room;
  CRoomServerOutput& m_Out;
  CRoomSeatDesk& m_Seating;
};
