/*
 * Lets a table's position be edited while the referee holds it open to the sender's chair, and
 * shows the whole table each accepted change. A sender it is not open to gets the move list
 * instead.
 */
#include "service/CRoomReviewDesk.h"

#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/RecordFields.h"

namespace {

constexpr std::size_t MOST_MOVES = 255;

}  // namespace

bool CRoomReviewDesk::OnReviewCommand(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  // A record may be empty, and otherwise holds at most 255 whole stones.
  if (sub == SUB_C_SET_FLAG ? data.size() != sizeof(CMD_C_SetFlag)
                            : data.size() % sizeof(tagStoneInfo) != 0 || data.size() > MOST_MOVES * sizeof(tagStoneInfo))
    return false;
  if (member.table == tagRoomMember::NO_SEAT) return true;
  const WORD tableId = member.table;
  tagRoomTable& table = m_Room.Table(tableId);
  if (!table.referee.PositionOpenTo(member.chair)) {
    m_Out.SendMoveList(member, tableId);
    return true;
  }
  if (sub == SUB_C_SET_FLAG) {
    CMD_C_SetFlag mark{};
    ReadExact(data, mark);
    if (!table.referee.MarkLetter(mark.cbX, mark.cbY, mark.cbLetter)) return true;
    // The position is no longer the last game's, so its end must not be shown to later lookers-on.
    table.lastEnd.reset();
    const CMD_S_SetBoardFlag shown{tableId, mark.cbX, mark.cbY, mark.cbLetter};
    m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_SET_BOARD_FLAG, &shown, sizeof shown);
    return true;
  }
  std::vector<tagStoneInfo> moves;
  for (std::size_t at = 0; at < data.size(); at += sizeof(tagStoneInfo))
    moves.push_back(tagStoneInfo{data[at], data[at + 1], data[at + 2]});
  if (!table.referee.LoadRecord(moves)) {
    m_Out.Refuse(member, u"棋谱中有不能摆出的棋步，没有打开。");
    return true;
  }
  table.lastEnd.reset();
  // The table id goes low byte first: table 258 is sent as 2, 1.
  std::vector<BYTE> list{BYTE(tableId), BYTE(tableId >> 8)};
  list.insert(list.end(), data.begin(), data.end());
  m_Out.SendToTable(tableId, MDM_GR_GAME, SUB_S_REFRESH_CHESS_MANUAL, list.data(), list.size());
  return true;
}
