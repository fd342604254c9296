#pragma once
// A user present in the room, as the room's sources share it.

#include "service/CGameRoom.h"

struct CGameRoom::tagMember {
  static constexpr WORD NO_SEAT = 0xFFFF;
  static constexpr BYTE STATUS_FREE = 1;

  tagServiceAccount account;
  CPeerSession* session = nullptr;
  WORD table = NO_SEAT;
  WORD chair = NO_SEAT;
  WORD lookonTable = NO_SEAT;
  WORD lookonChair = NO_SEAT;
  BYTE status = STATUS_FREE;
};
