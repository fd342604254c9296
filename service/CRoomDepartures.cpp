/*
 * Takes members out of the room, at once or after a time offline. GoOffline drops the session but
 * keeps the member and his seat, DropLateReturners ends the wait when it has lasted too long, and
 * RemoveMember gives up the seat and erases him. Gifts are saved before either change.
 */
#include "service/CRoomDepartures.h"

#include <algorithm>
#include <vector>

bool CRoomDepartures::KeepsSeatOffline(const tagRoomMember& member) const {
  return member.table != tagRoomMember::NO_SEAT && m_Room.Table(member.table).Playing();
}

void CRoomDepartures::GoOffline(tagRoomMember& member) {
  m_Gifts.SaveGifts(member);
  member.session = nullptr;
  member.offlineSince = RoomClockMs();
  // Watched tables are given up; the seat is kept.
  for (WORD& table : member.lookonTable) table = tagRoomMember::NO_SEAT;
  for (WORD& chair : member.lookonChair) chair = tagRoomMember::NO_SEAT;
  std::erase(m_Room.RatedSearchers(), member.account.userId);
  m_Out.SetStatus(member, tagRoomMember::STATUS_OFFLINE);
}

void CRoomDepartures::RemoveMember(DWORD userId) {
  tagRoomMember* member = m_Room.Find(userId);
  if (member == nullptr) return;
  m_Gifts.SaveGifts(*member);
  // Leave works on the member's record, so the erasure has to come last.
  Leave(*member);
  std::erase(m_Room.RatedSearchers(), userId);
  m_Room.Erase(userId);
}

void CRoomDepartures::Leave(tagRoomMember& member) {
  if (member.table != tagRoomMember::NO_SEAT) {
    // The forfeit and the freeing of the chair both need the seat, which is cleared only
    // afterwards.
    if (m_Room.Table(member.table).Playing()) m_Games.ForfeitLeaving(member);
    m_Seating.LeaveChair(member.table, member.chair);
    m_Out.SendTableState(member.table);
  }
  member.table = member.chair = tagRoomMember::NO_SEAT;
  member.status = tagRoomMember::STATUS_GONE;
  member.session = nullptr;
  m_Out.SendStatus(member);
}

void CRoomDepartures::DropLateReturners(DWORD now) {
  std::vector<DWORD> late;
  // Ids are collected first, because removals change the map being walked. The unsigned difference
  // stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
  for (const auto& [id, member] : m_Room.Members())
    if (member->session == nullptr && now - member->offlineSince >= m_dwOfflineWaitMs) late.push_back(id);
  for (DWORD userId : late) {
    // Looked up again, since a forfeit earlier in this loop may already have removed him.
    tagRoomMember* member = m_Room.Find(userId);
    if (member == nullptr) continue;
    // The game's end takes him out of the room.
    if (KeepsSeatOffline(*member)) m_Games.ForfeitLeaving(*member);
    else RemoveMember(userId);
  }
}

void CRoomDepartures::RemoveOfflinePlayers(WORD tableId) {
  for (DWORD userId : m_Room.Table(tableId).users) {
    const tagRoomMember* member = m_Room.Find(userId);
    // Players with a session keep their place.
    if (member != nullptr && member->session == nullptr) RemoveMember(userId);
  }
}
