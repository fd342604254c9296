#pragma once
// The titles users earn by their records and wear (3,105).

#include <vector>

#include "service/CRoomServerOutput.h"
#include "service/CRoomStanding.h"

class CRoomTitleDesk {
public:
  CRoomTitleDesk(CRoomServerOutput& out, CRoomStanding& standing) : m_Out(out), m_Standing(standing) {}

  bool OnWearTitle(tagRoomMember& member, const std::vector<BYTE>& data);
  // The user's title record as a whole unit; none when he has no title.
  static std::vector<BYTE> TitleUnit(const tagRoomMember& member);
  // Gives the titles that the user's record has earned.
  void AwardTitles(tagRoomMember& member);

private:
  CRoomServerOutput& m_Out;
  CRoomStanding& m_Standing;
};
