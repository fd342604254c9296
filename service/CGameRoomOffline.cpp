// A player whose link drops during a game stays at his table with the
// status offline: the table sees the status (its game windows start their
// countdowns) and the game goes on waiting, clocks running, for at most
// the offline wait (OFFLINE_WAIT_MS). When he logs on again he gets the
// room, his seat with the status playing, the game's scene and its moves;
// when the wait runs out first he loses the game as one who left, and
// leaves the room.
#include <algorithm>
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"

namespace {

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_GF_SCENE = 101;
constexpr BYTE US_PLAYING = 4;
constexpr BYTE END_USER_LEFT = 1;
// The game status byte before a playing scene.
constexpr BYTE SCENE_PLAYING = 1;

}  // namespace

bool CGameRoom::KeepsSeatOffline(const tagMember& member) const {
  return member.table != tagMember::NO_SEAT && m_Tables[member.table]->gameState == TABLE_STATE_PLAYING &&
         !m_bStopping;
}

void CGameRoom::GoOffline(tagMember& member) {
  SaveGifts(member);
  member.session = nullptr;
  member.offlineSince = RoomClockMs();
  // Watched tables are given up; the seat is kept.
  for (WORD& table : member.lookonTable) table = tagMember::NO_SEAT;
  for (WORD& chair : member.lookonChair) chair = tagMember::NO_SEAT;
  std::erase(m_RatedSearchers, member.account.userId);
  SetStatus(member, tagMember::STATUS_OFFLINE);
}

void CGameRoom::Return(tagMember& member, CPeerSession& session) {
  member.session = &session;
  member.offlineSince = 0;
  member.onlineFrom = RoomClockMs();
  member.status = US_PLAYING;
  SendRoomTo(session, member);
  SendStatus(member);
  const WORD finish[2] = {0, 0};
  session.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_FINISH, finish, sizeof finish);
  // The game window that the finish opens takes the game up.
  SendPlayScene(member, member.table);
  SendMoveList(member, member.table);
}

void CGameRoom::SendPlayScene(const tagMember& member, WORD tableId) {
  const tagTable& table = *m_Tables[tableId];
  tagGamePlayScene scene = table.referee.PlayScene(RoomClockMs());
  scene.wGameScore[0] = table.score[0];
  scene.wGameScore[1] = table.score[1];
  scene.cbBetStatus = table.bets.Status();
  for (WORD chair = 0; chair < CHAIR_COUNT; ++chair) {
    const auto found = m_Members.find(table.users[chair]);
    if (found == m_Members.end()) continue;
    const std::u16string& name = found->second->account.nickname;
    std::memcpy(scene.szNickName[chair], name.data(), std::min<std::size_t>(name.size(), 10) * sizeof(char16_t));
    scene.cbUserLevel[chair] = BYTE(std::min<WORD>(GameLevel(found->second->account), 255));
  }
  std::vector<BYTE> record{SCENE_PLAYING};
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&scene);
  record.insert(record.end(), bytes, bytes + sizeof scene);
  for (const tagAlterationInfo& alternative : table.referee.Alternatives())
    record.insert(record.end(), {alternative.x, alternative.y});
  member.session->SendUnit(MDM_GF_FRAME, SUB_GF_SCENE, record.data(), record.size());
}

void CGameRoom::DropLateReturners(DWORD now) {
  std::vector<DWORD> late;
  for (const auto& [id, member] : m_Members)
    if (member->session == nullptr && now - member->offlineSince >= m_dwOfflineWaitMs) late.push_back(id);
  for (DWORD userId : late) {
    const auto found = m_Members.find(userId);
    if (found == m_Members.end()) continue;
    tagMember& member = *found->second;
    const WORD tableId = member.table;
    if (tableId != tagMember::NO_SEAT && m_Tables[tableId]->gameState == TABLE_STATE_PLAYING) {
      // The game's end takes him out of the room.
      m_Tables[tableId]->referee.Forfeit(member.chair, END_USER_LEFT);
      FlushReferee(tableId);
    } else {
      RemoveMember(userId);
    }
  }
}

void CGameRoom::RemoveOfflinePlayers(WORD tableId) {
  for (DWORD userId : m_Tables[tableId]->users) {
    const auto found = m_Members.find(userId);
    if (found != m_Members.end() && found->second->session == nullptr) RemoveMember(userId);
  }
}
