/*
 * Runs games that an operator publishes on a free table and tells the room about them. A refused
 * request still returns true, because the message itself was well formed. Publishing fills the
 * table's published record and its rule; the operator's commands find the table through
 * OperatedTable, and both a result and an expired time end in Withdraw. FollowPublished has to be
 * called regularly with the RoomClockMs clock, as nothing else here ends a game whose time ran
 * out.
 */
#include "service/CRoomPublishDesk.h"

#include <cstddef>

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/RecordFields.h"

namespace {

// Master orders that publish: the publishing order itself and the room's
// administrators above it.
constexpr BYTE ORDER_PUBLISH = 1;
constexpr BYTE ORDER_ROOM = 4;

// The results of the operation dialog: the left (chair 0) or the right
// (chair 1) player wins, a draw, or the game is called off.
constexpr BYTE RESULT_LEFT_WINS = 0;
constexpr BYTE RESULT_RIGHT_WINS = 1;
constexpr BYTE RESULT_DRAW = 2;
constexpr BYTE RESULT_CANCEL = 4;

// Orders 2 and 3 do not publish: only 1, or 4 and up, passes.
bool Publishes(const tagRoomStanding& standing) {
  return standing.masterOrder == ORDER_PUBLISH || standing.masterOrder >= ORDER_ROOM;
}

// The names' slice runs from szPlayerName up to szTableInfo, so szTableInfo has to stay behind
// szPlayerName in the record; the other way round the unsigned size would wrap.
constexpr std::size_t PLAYERS_AT = offsetof(tagTableStatus, szPlayerName);
constexpr std::size_t PLAYERS_SIZE = offsetof(tagTableStatus, szTableInfo) - PLAYERS_AT;
constexpr std::size_t INFO_AT = offsetof(tagTableStatus, szTableInfo);
constexpr std::size_t INFO_SIZE = sizeof(tagTableStatus::szTableInfo);

}  // namespace

bool CRoomPublishDesk::OnPublishGame(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagPublishGame request{};
  if (!ReadExact(data, request)) return false;
  if (!Publishes(member.standing)) {
    m_Out.Refuse(member, u"抱歉，您没有这项管理权限！");
    return true;
  }
  // A game of zero minutes would be withdrawn at the next FollowPublished, since any elapsed time
  // reaches it. wBetMinutes is not checked: at 0 the betting closes on the first pass that finds
  // the game playing.
  if (request.cbGameMode > GAME_MODE_BETTING || request.cbRuleType > RULE_TYPE_NOT_SET || request.wGameMinutes == 0 ||
      RECORD_TEXT(request, szBlackName).empty() || RECORD_TEXT(request, szWhiteName).empty() ||
      RECORD_TEXT(request, szDescription).empty()) {
    m_Out.Refuse(member, u"发布的棋局信息不完整，没有发布。");
    return true;
  }
  // Takes the lowest table with neither players nor a published game; a table without players may
  // still be published, so both are asked.
  WORD tableId = 0;
  while (tableId < CRoomServerState::TABLE_COUNT && (!m_Room.Table(tableId).Empty() || m_Room.Table(tableId).published)) ++tableId;
  if (tableId == CRoomServerState::TABLE_COUNT) {
    m_Out.Refuse(member, u"没有空闲的游戏桌，棋局没有发布。");
    return true;
  }
  tagRoomTable& table = m_Room.Table(tableId);
  table.published = tagRoomTable::tagPublished{request, RoomClockMs()};
  // Starts from the room's rule so that nothing of an earlier rule on this table remains, then
  // lays the request's choices over it.
  table.rule = m_Room.DefaultRule();
  table.rule.cbGameMode = request.cbGameMode;
  // "Other rules" leave the room's own.
  if (request.cbRuleType != RULE_TYPE_NOT_SET) table.rule.cbRuleType = request.cbRuleType;
  SET_RECORD_TEXT(table.rule, szDescription, RECORD_TEXT(request, szDescription));
  m_Out.SendTableState(tableId);
  for (const auto& [id, user] : m_Room.Members())
    if (user->session != nullptr) SendPublished(*user->session, tableId);
  return true;
}

void CRoomPublishDesk::SendPublished(CPeerSession& to, WORD tableId) {
  const std::vector<BYTE> players = m_Room.TableSlice(tableId, PLAYERS_AT, PLAYERS_SIZE);
  const std::vector<BYTE> info = m_Room.TableSlice(tableId, INFO_AT, INFO_SIZE);
  to.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_PLAYER, players.data(), players.size());
  to.SendUnit(MDM_GR_STATUS, SUB_GR_TABLE_TEXT, info.data(), info.size());
}

// Refuses the member itself, so callers only return true on null. The range is tested before the
// table is looked up.
tagRoomTable* CRoomPublishDesk::OperatedTable(const tagRoomMember& member, WORD tableId) {
  if (!Publishes(member.standing)) {
    m_Out.Refuse(member, u"抱歉，您没有这项管理权限！");
    return nullptr;
  }
  if (tableId >= CRoomServerState::TABLE_COUNT || !m_Room.Table(tableId).published) {
    m_Out.Refuse(member, u"该桌没有发布的棋局。");
    return nullptr;
  }
  return &m_Room.Table(tableId);
}

bool CRoomPublishDesk::OnDescription(tagRoomMember& member, const std::vector<BYTE>& data) {
  CMD_GR_GameDescription request{};
  if (!ReadExact(data, request)) return false;
  tagRoomTable* table = OperatedTable(member, request.wTableID);
  if (table == nullptr) return true;
  const std::u16string description = RECORD_TEXT(request, szDescription);
  // The text is kept in three places, the published game, the rule and the referee, and is stored
  // in all of them before the slice is read.
  SET_RECORD_TEXT(table->published->game, szDescription, description);
  SET_RECORD_TEXT(table->rule, szDescription, description);
  table->referee.SetDescription(description);
  // The room's tables show it, and so do the game's windows.
  const std::vector<BYTE> info = m_Room.TableSlice(request.wTableID, INFO_AT, INFO_SIZE);
  m_Out.SendToAll(MDM_GR_STATUS, SUB_GR_TABLE_TEXT, info.data(), info.size());
  CMD_S_GameDescription shown{request.wTableID, {}};
  SET_RECORD_TEXT(shown, szDescription, description);
  m_Out.SendToTable(request.wTableID, MDM_GR_GAME, SUB_S_GAME_DESCRIPTION, &shown, sizeof shown);
  return true;
}

bool CRoomPublishDesk::OnStopBetting(tagRoomMember& member, const std::vector<BYTE>& data) {
  WORD tableId = 0;
  if (!ReadExact(data, tableId)) return false;
  tagRoomTable* table = OperatedTable(member, tableId);
  if (table == nullptr) return true;
  const BYTE status = table->bets.Status();
  if (!table->Playing() ||
      (status != CTableBets::STAGE_ONE_OPEN && status != CTableBets::STAGE_TWO_OPEN)) {
    m_Out.Refuse(member, u"该桌的竞猜没有在进行，无须截止。");
    return true;
  }
  m_Bets.CloseBets(tableId);
  return true;
}

bool CRoomPublishDesk::OnResult(tagRoomMember& member, const std::vector<BYTE>& data) {
  CMD_GR_GameResult request{};
  if (!ReadExact(data, request)) return false;
  const BYTE result = request.cbGameResult;
  if (result != RESULT_LEFT_WINS && result != RESULT_RIGHT_WINS && result != RESULT_DRAW && result != RESULT_CANCEL)
    return true;
  tagRoomTable* table = OperatedTable(member, request.wTableID);
  if (table == nullptr) return true;
  // The game still running ends with the result, which settles its
  // bets; then the published game is over.
  if (table->Playing()) {
    // Results 0 and 1 are also the winners' chair numbers, so they pass straight to Declare; a
    // draw names no chair.
    if (result == RESULT_CANCEL) table->referee.Dismiss();
    else table->referee.Declare(result == RESULT_DRAW ? CTableReferee::NO_CHAIR : WORD(result));
    // Flushed before Withdraw, while the table still has its published game and rule.
    m_Games.FlushReferee(request.wTableID);
  }
  Withdraw(request.wTableID);
  return true;
}

void CRoomPublishDesk::Withdraw(WORD tableId) {
  tagRoomTable& table = m_Room.Table(tableId);
  table.published.reset();
  // Players who stay seated keep the rule; CRoomSeatDesk::LeaveChair restores the default when the
  // last one goes.
  if (table.Empty()) table.rule = m_Room.DefaultRule();
  m_Out.SendTableState(tableId);
  // A table its players keep is not free, so its names and description
  // are cleared in so many words.
  for (const auto& [id, user] : m_Room.Members())
    if (user->session != nullptr) SendPublished(*user->session, tableId);
}

void CRoomPublishDesk::FollowPublished(DWORD now) {
  for (WORD t = 0; t < CRoomServerState::TABLE_COUNT; ++t) {
    tagRoomTable& table = m_Room.Table(t);
    if (!table.published) continue;
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    const DWORD since = now - table.published->since;
    const bool playing = table.Playing();
    // With wBetMinutes 5 and the usual minute of 60000 ms, betting closes at 300000 ms. The
    // condition stays true, so CloseBets is called again on later passes while the game runs.
    if (playing && table.rule.cbGameMode == GAME_MODE_BETTING && since >= table.published->game.wBetMinutes * m_dwMinuteMs)
      m_Bets.CloseBets(t);
    if (since < table.published->game.wGameMinutes * m_dwMinuteMs) continue;
    if (playing) {
      table.referee.Dismiss();
      m_Games.FlushReferee(t);
    }
    Withdraw(t);
  }
}
