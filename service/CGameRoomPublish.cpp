// Published games: an administrator puts a game on a free table for the
// room to watch, a live broadcast, a puzzle or a game to bet on, under its
// players' names and its description, in the opening rule he chose. The
// table shows it until its time runs out, which also ends a game still
// running there; on a game to bet on, the betting closes at its own time.
// From the game's window its operator changes the description, closes the
// betting early and ends the published game with its result.
#include <cstddef>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// Master orders that publish: the publishing order itself and the room's
// administrators above it.
constexpr BYTE ORDER_PUBLISH = 1;
constexpr BYTE ORDER_ROOM = 4;
constexpr WORD MDM_GF_GAME = 100;

// The results of the operation dialog: the left (chair 0) or the right
// (chair 1) player wins, a draw, or the game is called off.
constexpr BYTE RESULT_LEFT_WINS = 0;
constexpr BYTE RESULT_RIGHT_WINS = 1;
constexpr BYTE RESULT_DRAW = 2;
constexpr BYTE RESULT_CANCEL = 4;

bool Publishes(const tagRoomStanding& standing) {
  return standing.masterOrder == ORDER_PUBLISH || standing.masterOrder >= ORDER_ROOM;
}

constexpr std::size_t PLAYERS_AT = offsetof(tagTableStatus, szPlayerName);
constexpr std::size_t PLAYERS_SIZE = offsetof(tagTableStatus, szTableInfo) - PLAYERS_AT;
constexpr std::size_t INFO_AT = offsetof(tagTableStatus, szTableInfo);
constexpr std::size_t INFO_SIZE = sizeof(tagTableStatus::szTableInfo);

}  // namespace

bool CGameRoom::OnPublishGame(tagMember& member, const std::vector<BYTE>& data) {
  tagPublishGame request{};
  if (!ReadExact(data, request)) return false;
  if (!Publishes(member.standing)) {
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

CGameRoom::tagTable* CGameRoom::OperatedTable(const tagMember& member, WORD tableId) {
  if (!Publishes(member.standing)) {
    Refuse(member, u"抱歉，您没有这项管理权限！");
    return nullptr;
  }
  if (tableId >= TABLE_COUNT || !m_Tables[tableId]->published) {
    Refuse(member, u"该桌没有发布的棋局。");
    return nullptr;
  }
  return m_Tables[tableId].get();
}

bool CGameRoom::OnOperatePublished(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  switch (sub) {
    case SUB_GR_GAME_DESCRIPTION: {
      CMD_GR_GameDescription request{};
      if (!ReadExact(data, request)) return false;
      tagTable* table = OperatedTable(member, request.wTableID);
      if (table == nullptr) return true;
      const std::u16string description = RECORD_TEXT(request, szDescription);
      SET_RECORD_TEXT(table->published->game, szDescription, description);
      SET_RECORD_TEXT(table->rule, szDescription, description);
      table->referee.SetDescription(description);
      // The room's tables show it, and so do the game's windows.
      const std::vector<BYTE> info = TableSlice(request.wTableID, INFO_AT, INFO_SIZE);
      SendToAll(MDM_GR_STATUS, SUB_GR_TABLE_TEXT, info.data(), info.size());
      CMD_S_GameDescription shown{request.wTableID, {}};
      SET_RECORD_TEXT(shown, szDescription, description);
      SendToTable(request.wTableID, MDM_GF_GAME, SUB_S_GAME_DESCRIPTION, &shown, sizeof shown);
      return true;
    }
    case SUB_GR_STOP_BETTING: {
      WORD tableId = 0;
      if (!ReadExact(data, tableId)) return false;
      tagTable* table = OperatedTable(member, tableId);
      if (table == nullptr) return true;
      const BYTE status = table->bets.Status();
      if (table->gameState != TABLE_STATE_PLAYING ||
          (status != CTableBets::STAGE_ONE_OPEN && status != CTableBets::STAGE_TWO_OPEN)) {
        Refuse(member, u"该桌的竞猜没有在进行，无须截止。");
        return true;
      }
      CloseBets(tableId);
      return true;
    }
    case SUB_GR_GAME_RESULT: {
      CMD_GR_GameResult request{};
      if (!ReadExact(data, request)) return false;
      const BYTE result = request.cbGameResult;
      if (result != RESULT_LEFT_WINS && result != RESULT_RIGHT_WINS && result != RESULT_DRAW && result != RESULT_CANCEL)
        return true;
      tagTable* table = OperatedTable(member, request.wTableID);
      if (table == nullptr) return true;
      // The game still running ends with the result, which settles its
      // bets; then the published game is over.
      if (table->gameState == TABLE_STATE_PLAYING) {
        if (result == RESULT_CANCEL) table->referee.Dismiss();
        else table->referee.Declare(result == RESULT_DRAW ? CTableReferee::NO_CHAIR : WORD(result));
        FlushReferee(request.wTableID);
      }
      Withdraw(request.wTableID);
      return true;
    }
    default: return true;
  }
}

void CGameRoom::Withdraw(WORD tableId) {
  tagTable& table = *m_Tables[tableId];
  table.published.reset();
  if (table.users[0] == 0 && table.users[1] == 0) table.rule = DefaultRule();
  SendTableState(tableId);
  // A table its players keep is not free, so its names and description
  // are cleared in so many words.
  for (const auto& [id, user] : m_Members)
    if (user->session != nullptr) SendPublished(*user->session, tableId);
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
    Withdraw(t);
  }
}
