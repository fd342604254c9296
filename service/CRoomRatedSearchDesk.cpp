/*
 * Keeps a list of waiting members in the room and seats two of them once their ratings are near
 * and a table is empty. Each accepted request makes one attempt at pairing; searchers left without
 * a partner or a table wait for a later request to try again.
 */
#include "service/CRoomRatedSearchDesk.h"

#include "protocol/GameServerRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/SeatRecords.h"

namespace {

// Two searchers are paired when their ratings differ by at most this.
constexpr LONG RATED_PAIR_SPAN = 300;

}  // namespace

bool CRoomRatedSearchDesk::OnRatedSearch(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  if (!data.empty()) return false;
  const DWORD userId = member.account.userId;
  // Removed first, so a repeated search does not list him twice and a refusal below leaves him
  // out; a cancel needs nothing more.
  std::erase(m_Room.RatedSearchers(), userId);
  if (sub == SUB_GR_RATED_CANCEL) return true;
  if (member.status >= tagRoomMember::STATUS_PLAYING) return true;
  if (m_Room.IsMatchRoom()) {
    m_Out.Refuse(member, u"比赛房间不能申请段位竞技！");
    return true;
  }
  if ((member.standing.userRight & USER_RIGHT_PLAY) != 0) {
    m_Out.Refuse(member, u"抱歉，您暂时没有加入游戏的权限！");
    return true;
  }
  m_Room.RatedSearchers().push_back(userId);
  PairSearchers();
  return true;
}

void CRoomRatedSearchDesk::PairSearchers() {
  const std::vector<DWORD>& searchers = m_Room.RatedSearchers();
  for (std::size_t i = 0; i < searchers.size(); ++i)
    for (std::size_t j = i + 1; j < searchers.size(); ++j) {
      tagRoomMember& first = *m_Room.Find(searchers[i]);
      tagRoomMember& second = *m_Room.Find(searchers[j]);
      const LONG span = first.account.rating - second.account.rating;
      // Ratings 1500 and 1800 pair, 1500 and 1801 do not.
      if (span > RATED_PAIR_SPAN || -span > RATED_PAIR_SPAN) continue;
      WORD table = tagRoomMember::NO_SEAT;
      // An empty table for the two of them.
      for (WORD t = 0; t < CRoomServerState::TABLE_COUNT && table == tagRoomMember::NO_SEAT; ++t) {
        const tagRoomTable& candidate = m_Room.Table(t);
        if (candidate.gameState == TABLE_STATE_FREE && candidate.Empty() && candidate.password.empty() && !candidate.published)
          table = t;
      }
      if (table == tagRoomMember::NO_SEAT) return;
      tagRoomTable& rated = m_Room.Table(table);
      rated.rule = m_Room.DefaultRule();
      rated.rule.cbGameMode = GAME_MODE_RATED;
      rated.rule.cbFeeKind = FEE_KIND_NONE;
      rated.rule.wPayChair = PAY_CHAIR_NONE;
      m_Seating.Seat(first, table, 0);
      m_Seating.Seat(second, table, 1);
      // Seat erased both from the list these loops walk, so the search has to stop here.
      return;
    }
}
