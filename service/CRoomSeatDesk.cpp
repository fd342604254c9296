/*
 * Moves members between standing, sitting and looking on, and sends a game window the scene it
 * starts from. A seat is held twice, as the member's table and chair and as his user id in the
 * table's users, and Seat and Unseat keep the two in step. The handlers do the checking and Seat
 * does none, so a caller such as the rated search must bring a free chair. Refused requests return
 * true; false means the data could not be read as the request's record.
 */
#include "service/CRoomSeatDesk.h"

#include <algorithm>
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/SeatRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/RecordFields.h"

namespace {

constexpr WORD SUB_GF_SCENE = 101;
// The game status byte before a playing scene.
constexpr BYTE SCENE_PLAYING = 1;

}  // namespace

bool CRoomSeatDesk::OnSitDown(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagUserSitDown request{};
  if (!ReadExact(data, request)) return false;
  if (member.status >= tagRoomMember::STATUS_PLAYING) {
    m_Out.Refuse(member, u"您正在游戏中，不能换位置。");
    return true;
  }
  // This right works in reverse: a set bit takes the permission to play away.
  if ((member.standing.userRight & USER_RIGHT_PLAY) != 0) {
    m_Out.Refuse(member, u"抱歉，您暂时没有加入游戏的权限！");
    return true;
  }
  if (member.standing.masterOrder == 0 && m_Room.HasRule(RoomKinds::RULE_NO_PLAY)) {
    m_Out.Refuse(member, u"抱歉，本房间暂时禁止进入游戏！");
    return true;
  }
  WORD table = request.wTableID, chair = request.wChairID;
  const bool anonymous = m_Room.HasRule(RoomKinds::RULE_ANONYMOUS);
  // An anonymous room ignores the seat that was asked for.
  if (anonymous || (table == tagRoomMember::NO_SEAT && chair == tagRoomMember::NO_SEAT)) {
    // The room gives the seat.
    if (member.table != tagRoomMember::NO_SEAT) Unseat(member);
    // His old chair is already free here, so the search may offer it again; refused from here on,
    // he stays unseated.
    if (!ChooseSeat(table, chair)) {
      m_Out.Refuse(member, u"抱歉，现在暂时没有可以新建的游戏桌，请稍后再次尝试！");
      return true;
    }
  }
  if (table >= CRoomServerState::TABLE_COUNT || chair >= CRoomServerState::CHAIR_COUNT) {
    m_Out.Refuse(member, u"没有这个座位。");
    return true;
  }
  tagRoomTable& target = m_Room.Table(table);
  if (target.users[chair] != 0) {
    m_Out.Refuse(member, u"这个座位已经有人了，请另选座位。");
    return true;
  }
  if (target.Playing()) {
    m_Out.Refuse(member, u"此桌正在游戏，请另选座位。");
    return true;
  }
  if (member.standing.masterOrder == 0 && member.account.rating < m_Room.Settings().minSitScore) {
    m_Out.Refuse(member, u"抱歉，您的积分不够，不能在本房间坐下游戏！");
    return true;
  }
  if (!PasswordLetsIn(target, request, member) || !m_UserRules.UserRulesLetIn(member, table)) return true;
  Seat(member, table, chair);
  return true;
}

bool CRoomSeatDesk::ChooseSeat(WORD& table, WORD& chair) const {
  // The first free chair; an anonymous room fills the tables where a
  // player waits first, so that two players meet.
  const bool anonymous = m_Room.HasRule(RoomKinds::RULE_ANONYMOUS);
  // Anonymous rooms use both passes: with table 0 empty and one player waiting at table 1, the
  // first pass skips table 0 and gives the free chair at table 1; with nobody waiting, the second
  // pass gives table 0. In other rooms joinWaiting has no effect, and the first pass already finds
  // any chair there is to give.
  for (const bool joinWaiting : {true, false})
    for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
      const tagRoomTable& candidate = m_Room.Table(t);
      const bool someone = !candidate.Empty();
      // Locked tables are left out, so a seat given by the room never needs a password.
      if (candidate.gameState != TABLE_STATE_FREE || !candidate.password.empty() || (anonymous && someone != joinWaiting))
        continue;
      for (WORD c = 0; c < CRoomServerState::CHAIR_COUNT; ++c)
        if (candidate.users[c] == 0) {
          table = t;
          chair = c;
          return true;
        }
    }
  return false;
}

void CRoomSeatDesk::Seat(tagRoomMember& member, WORD table, WORD chair) {
  tagRoomTable& target = m_Room.Table(table);
  if (member.table != tagRoomMember::NO_SEAT) {
    // LeaveChair rather than Unseat, so that he does not turn free between two seats. If he was
    // alone at this same table, leaving clears its lock first, and he opens it anew.
    LeaveChair(member.table, member.chair);
    m_Out.SendTableState(member.table);
  }
  // Once seated he must not be paired by the rated search as well.
  std::erase(m_Room.RatedSearchers(), member.account.userId);
  // The first player's user rule may lock the table he opens.
  if (target.Empty() && !member.rulePassword.empty() &&
      !m_Room.HasRule(RoomKinds::RULE_NO_TABLE_LOCK))
    target.password = member.rulePassword;
  // Filled in only after the lock was decided, as the table would no longer count as empty.
  member.table = table;
  member.chair = chair;
  target.users[chair] = member.account.userId;
  target.ready[chair] = false;
  m_Out.SetStatus(member, tagRoomMember::STATUS_SIT);
  m_Out.SendTableState(table);
  SendFreeScene(member, table);
}

void CRoomSeatDesk::SendFreeScene(const tagRoomMember& member, WORD tableId) {
  // The game status, then the free table's rule.
  std::vector<BYTE> scene{0};
  AppendRecord(scene, tagGameFreeScene{tableId, m_Room.Table(tableId).rule});
  member.session->SendUnit(MDM_GR_FRAME, SUB_GF_SCENE, scene.data(), scene.size());
}

bool CRoomSeatDesk::OnLookon(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagUserSitDown request{};
  if (!ReadExact(data, request)) return false;
  if (request.wTableID >= CRoomServerState::TABLE_COUNT || request.wTableID == member.table) {
    m_Out.Refuse(member, u"不能旁观这张桌子。");
    return true;
  }
  if ((member.standing.userRight & USER_RIGHT_LOOKON) != 0) {
    m_Out.Refuse(member, u"抱歉，您暂时没有旁观游戏的权限！");
    return true;
  }
  if (member.standing.masterOrder == 0 && m_Room.HasRule(RoomKinds::RULE_NO_LOOKON)) {
    m_Out.Refuse(member, u"抱歉，本房间暂时禁止旁观游戏！");
    return true;
  }
  const WORD tableId = request.wTableID;
  // A chair out of range falls back to chair 0 and is not refused.
  const WORD chair = request.wChairID < CRoomServerState::CHAIR_COUNT ? request.wChairID : 0;
  std::size_t slot = member.WatchSlot(tableId);
  // WatchSlot gives MAX_LOOKON_TABLE for a table he does not watch. Asking for the other chair of
  // a watched table goes on with the same slot.
  if (slot < MAX_LOOKON_TABLE && member.lookonChair[slot] == chair) return true;
  if (slot == MAX_LOOKON_TABLE) slot = member.WatchSlot(tagRoomMember::NO_SEAT);
  // Watched tables fill the slots from the front, so with three of them the slot found is 3 or
  // more, and the request is refused.
  if (slot >= LOOKON_MOST) {
    m_Out.Refuse(member, u"您进入的棋室数量已达上限，提升会员等级可增加同时进入棋室的数量！");
    return true;
  }
  if (!PasswordLetsIn(m_Room.Table(tableId), request, member)) return true;
  member.lookonTable[slot] = tableId;
  member.lookonChair[slot] = chair;
  m_Out.SendStatus(member, LOOKON_EVENT_BEGIN);
  // His window learns the table as a player's does: a finished game's
  // position in review with its end, so that he sees how it ended.
  const tagRoomTable& table = m_Room.Table(tableId);
  // The scene goes first because the window opens with it; moves, bets and the end add to it.
  if (table.Playing() || table.lastEnd) SendPlayScene(member, tableId);
  else SendFreeScene(member, tableId);
  m_Out.SendMoveList(member, tableId);
  m_Bets.SendBets(member, tableId);
  if (!table.Playing() && table.lastEnd)
    member.session->SendUnit(MDM_GR_GAME, SUB_S_GAME_END, &*table.lastEnd, sizeof *table.lastEnd);
  return true;
}

bool CRoomSeatDesk::OnStopLookon(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagLookonStandUp request{};
  if (!ReadExact(data, request)) return false;
  StopLookon(member, request.wTableID);
  return true;
}

void CRoomSeatDesk::StopLookon(tagRoomMember& member, WORD tableId) {
  // NO_SEAT marks the free slots and would match one of them, so it is turned away.
  const std::size_t slot = member.WatchSlot(tableId);
  if (tableId == tagRoomMember::NO_SEAT || slot == MAX_LOOKON_TABLE) return;
  // The later slots move up: the status lists the watched tables in order.
  std::copy(member.lookonTable + slot + 1, member.lookonTable + MAX_LOOKON_TABLE, member.lookonTable + slot);
  // Chairs shift along with their tables: of 5, 8, 9, leaving 8 gives 5, 9 and a free slot.
  // Copying forward is sound, as the target starts before the source.
  std::copy(member.lookonChair + slot + 1, member.lookonChair + MAX_LOOKON_TABLE, member.lookonChair + slot);
  member.lookonTable[MAX_LOOKON_TABLE - 1] = member.lookonChair[MAX_LOOKON_TABLE - 1] = tagRoomMember::NO_SEAT;
  m_Out.SendStatus(member, LOOKON_EVENT_END);
}

bool CRoomSeatDesk::OnStandUp(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagUserStandUp request{};
  if (!ReadExact(data, request)) return false;
  // A stand-up that names a watched table ends the looking on and leaves his own seat alone.
  if (request.wTableID != member.table && member.Watches(request.wTableID)) {
    StopLookon(member, request.wTableID);
    return true;
  }
  if (member.table == tagRoomMember::NO_SEAT || request.wTableID != member.table || request.wChairID != member.chair) return true;
  const WORD table = member.table;
  if (m_Room.Table(table).Playing()) {
    // A forced stand-up (the game window closed) gives up the game.
    if (request.cbForce == 0) {
      m_Out.Refuse(member, u"您正在游戏中，暂时不能离开。");
      return true;
    }
    // The game has to end before Unseat, which expects none running.
    m_Games.ForfeitLeaving(member);
  }
  Unseat(member);
  return true;
}

void CRoomSeatDesk::Unseat(tagRoomMember& member) {
  // Kept because member.table is cleared before the table's state goes out.
  const WORD table = member.table;
  LeaveChair(table, member.chair);
  member.table = member.chair = tagRoomMember::NO_SEAT;
  m_Out.SetStatus(member, tagRoomMember::STATUS_FREE);
  m_Out.SendTableState(table);
}

// Changes the table alone; the member's own fields, his status and the messages are left to Seat
// and Unseat.
void CRoomSeatDesk::LeaveChair(WORD tableId, WORD chair) {
  tagRoomTable& table = m_Room.Table(tableId);
  table.users[chair] = 0;
  table.ready[chair] = false;
  // The last player to go takes the lock and the table's rule along; a
  // published game keeps its rule.
  if (table.Empty()) {
    table.password.clear();
    // With lastEnd gone, a later looker-on gets the free scene and no old result.
    table.lastEnd.reset();
    if (!table.published) table.rule = m_Room.DefaultRule();
  }
}

bool CRoomSeatDesk::PasswordLetsIn(const tagRoomTable& table, const tagUserSitDown& request, const tagRoomMember& member) {
  if (table.password.empty() || RECORD_TEXT(request, szPassword) == table.password) return true;
  m_Out.Refuse(member, u"该桌已设置进入密码，您输入的密码不正确。");
  return false;
}

bool CRoomSeatDesk::OnSetTablePassword(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagSetTablePassword request{};
  if (!ReadExact(data, request)) return false;
  // Only a player of the table locks it, where the room lets him.
  if (member.table == tagRoomMember::NO_SEAT || request.wTableID != member.table) return true;
  if (m_Room.HasRule(RoomKinds::RULE_NO_TABLE_LOCK)) {
    m_Out.Refuse(member, u"抱歉，本房间不允许锁桌！");
    return true;
  }
  tagRoomTable& table = m_Room.Table(member.table);
  // An empty password means no lock, so an untyped or blank one unlocks the table.
  table.password = request.cbTyped != 0 ? RECORD_TEXT(request, szPassword) : std::u16string();
  m_Out.SendTableState(member.table);
  CMD_S_TablePassword notice{};
  notice.wTableID = member.table;
  SET_RECORD_TEXT(notice, szPassword, table.password);
  for (DWORD userId : table.users) {
    if (const tagRoomMember* player = m_Room.FindLinked(userId))
      player->session->SendUnit(MDM_GR_GAME, SUB_S_TABLE_PASSWORD, &notice, sizeof notice);
  }
  return true;
}

// The referee supplies the base record; score, bet status, names and levels are added here from
// the table and its members.
void CRoomSeatDesk::SendPlayScene(const tagRoomMember& member, WORD tableId) {
  const tagRoomTable& table = m_Room.Table(tableId);
  tagGamePlayScene scene = table.referee.PlayScene(RoomClockMs());
  scene.wGameScore[0] = table.score[0];
  scene.wGameScore[1] = table.score[1];
  scene.cbBetStatus = table.bets.Status();
  for (WORD chair = 0; chair < CRoomServerState::CHAIR_COUNT; ++chair) {
    const tagRoomMember* player = m_Room.Find(table.users[chair]);
    if (player == nullptr) continue;
    const std::u16string& name = player->account.nickname;
    std::memcpy(scene.szNickName[chair], name.data(), std::min<std::size_t>(name.size(), 10) * sizeof(char16_t));
    // Clamped before narrowing: a level of 300 becomes 255, where a bare cast would give 44.
    scene.cbUserLevel[chair] = BYTE(std::min<WORD>(GameLevel(player->account), 255));
  }
  // The record is the status byte, the scene, then two bytes for each alternative, so three
  // alternatives add 6 bytes.
  std::vector<BYTE> record{SCENE_PLAYING};
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&scene);
  record.insert(record.end(), bytes, bytes + sizeof scene);
  for (const tagAlterationInfo& alternative : table.referee.Alternatives())
    record.insert(record.end(), {alternative.x, alternative.y});
  member.session->SendUnit(MDM_GR_FRAME, SUB_GF_SCENE, record.data(), record.size());
}
