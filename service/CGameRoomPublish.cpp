// Published games: an administrator puts a game on a free table for the
// room to watch, a live broadcast, a puzzle or a game to bet on, under its
// players' names and its description, in the opening rule he chose. The
// table shows it until its time runs out, which also ends a game still
// running there; on a game to bet on, the betting closes at its own time.
#include <cstddef>

#include "lobby/room/GameServerRecords.h"
#include "lobby/room/RoomManageRecords.h"
#include "lobby/room/TableStatusRecord.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// Master orders that publish: the publishing order itself and the room's
// administrators above it.
constexpr BYTE ORDER_PUBLISH = 1;
constexpr BYTE ORDER_ROOM = 4;

constexpr std::size_t PLAYERS_AT = offsetof(tagTableStatus, szPlayerName);
constexpr std::size_t PLAYERS_SIZE = offsetof(tagTableStatus, szTableInfo) - PLAYERS_AT;
constexpr std::size_t INFO_AT = offsetof(tagTableStatus, szTableInfo);
constexpr std::size_t INFO_SIZE = sizeof(tagTableStatus::szTableInfo);

}  // namespace

bool CGameRoom::OnPublishGame(tagMember& member, const std::vector<BYTE>& data) {
  tagPublishGame request{};
  if (!ReadExact(data, request)) return false;
  const BYTE order = member.standing.masterOrder;
  if (order != ORDER_PUBLISH && order < ORDER_ROOM) {
    Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  if (request.cbGameMode > GAME_MODE_BETTING || request.cbRuleType > RULE_TYPE_NOT_SET || request.wGameMinutes == 0 ||
      RECORD_TEXT(request, szBlackName).empty() || RECORD_TEXT(request, szWhiteName).empty() ||
      RECORD_TEXT(request, szDescription).empty()) {
    Refuse(member, u"发布的棋局信息不完整，没有发布。");
    return true;
  }
  WORD tableId = 0;
  while (tableId < TABLE_COUNT && (m_Tables[tableId]->users[0] != 0 || m_Tables[tableId]->users[1] != 0 ||
                                   m_Tables[tableId]->published))
    ++tableId;
  if (tableId == TABLE_COUNT) {
    Refuse(member, u"没有空闲的游戏桌，棋局没有发布。");
    return true;
  }
  tagTable& table = *m_Tables[tableId];
  table.published = tagTable::tagPublished{request, RoomClockMs()};
  table.rule = DefaultRule();
  table.rule.cbGameMode = request.cbGameMode;
  // "Other rules" leave the room's own.
  if (request.cbRuleType != RULE_TYPE_NOT_SET) table.rule.cbRuleType = request.cbRuleType;
  SET_RECORD_TEXT(table.rule, szDescription, RECORD_TEXT(request, szDescription));
  SendTableState(tableId);
  for (const auto& [id, user] : m_Members)
    if (user->session != nullptr) SendPublished(*user->session, tableId);
  return true;
}

void CGameRoom::SendPublished(CPeerSession& to, WORD tableId) {
  const std::vector<BYTE> players = TableSlice(tableId, PLAYERS_AT, PLAYERS_SIZE);
  const std::vector<BYTE> info = TableSlice(tableId, INFO_AT, INFO_SIZE);
  to.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_PLAYER, players.data(), players.size());
  to.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_TEXT, info.data(), info.size());
}

void CGameRoom::FollowPublished(DWORD now) {
  for (WORD t = 0; t < TABLE_COUNT; ++t) {
    tagTable& table = *m_Tables[t];
    if (!table.published) continue;
    const DWORD since = now - table.published->since;
    const bool playing = table.gameState == TABLE_STATE_PLAYING;
    if (playing && table.rule.cbGameMode == GAME_MODE_BETTING && since >= table.published->game.wBetMinutes * m_dwPublishMinuteMs)
      CloseBets(t);
    if (since < table.published->game.wGameMinutes * m_dwPublishMinuteMs) continue;
    if (playing) {
      table.referee.Dismiss();
      FlushReferee(t);
    }
    table.published.reset();
    if (table.users[0] == 0 && table.users[1] == 0) table.rule = DefaultRule();
    SendTableState(t);
  }
}
