#pragma once
// The online gifts of the day (3,120), (3,121): the time online counted by
// the room and kept in the database, four stages paid by the level.

#include <cstdint>
#include <vector>

#include "service/CAccountBook.h"
#include "service/CRoomServerOutput.h"
#include "service/CRoomStanding.h"

class CRoomGiftDesk {
public:
  CRoomGiftDesk(CRoomServerOutput& out, CAccountBook& accounts, CRoomStanding& standing)
      : m_Out(out), m_Accounts(accounts), m_Standing(standing) {}

  // Today, as the online gifts count days (local days since 1970).
  static std::int64_t GiftDay();
  bool OnPresentQuery(tagRoomMember& member, const std::vector<BYTE>& data);
  bool OnPresentReceive(tagRoomMember& member, const std::vector<BYTE>& data);
  // Keeps the member's time online so far.
  void SaveGifts(tagRoomMember& member);

private:
  // Today's seconds online toward the next gift, the stretch so far
  // included; a new day starts the gifts again.
  DWORD GiftSeconds(tagRoomMember& member);

  CRoomServerOutput& m_Out;
  CAccountBook& m_Accounts;
  CRoomStanding& m_Standing;
};
