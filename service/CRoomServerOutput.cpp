/*
 * Builds the room's outgoing records and queues them, either straight on a member's session or,
 * for the whole room, through the fan-out. What everybody gets is encoded once by Unit and handed
 * by QueueToAll to the sessions linked at that moment; sends to one user or one table leave the
 * encoding to SendUnit. Sends of a member's score or status empty his listing first. Silver is
 * read again from the account book before it is shown, so callers change the database first and
 * then call SendSilver.
 */
#include "service/CRoomServerOutput.h"

#include <algorithm>
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "platform/netharbor/WireFormat.h"
#include "protocol/NoticeRecords.h"
#include "service/RecordFields.h"
#include "service/RoomUserRecords.h"

// An encoding that reports 0 gives an empty vector, so no half-written unit is passed on.
std::vector<BYTE> CRoomServerOutput::Unit(WORD main, WORD sub, const void* data, std::size_t size) {
  std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE + size);
  if (wire::EncodeUnit(unit.data(), main, sub, data, size) == 0) return {};
  return unit;
}

void CRoomServerOutput::QueueToAll(const std::vector<BYTE>& units, const tagRoomMember* except, CRoomFanOut::Pace pace) {
  std::vector<CPeerSession*> to;
  to.reserve(m_Room.Members().size());
  // Users present without a link have a null session and are skipped. The exception is compared by
  // address, so it must be the room's own member object, not a copy; null leaves nobody out.
  for (const auto& [id, member] : m_Room.Members())
    if (member->session != nullptr && member.get() != except) to.push_back(member->session);
  m_FanOut.QueueToEach(to, units, pace);
}

void CRoomServerOutput::SendToAll(WORD main, WORD sub, const void* data, std::size_t size, CRoomFanOut::Pace pace) {
  QueueToAll(Unit(main, sub, data, size), nullptr, pace);
}

void CRoomServerOutput::SendToTable(WORD tableId, WORD main, WORD sub, const void* data, std::size_t size) {
  // Both tests stand in one condition, so a member who sits at the table and also watches it gets
  // the record once.
  for (const auto& [id, member] : m_Room.Members())
    if (member->session != nullptr && (member->table == tableId || member->Watches(tableId)))
      member->session->SendUnit(main, sub, data, size);
}

// The session is used unchecked, here and in the other sends to one user, so the member must be
// linked.
void CRoomServerOutput::Refuse(const tagRoomMember& member, const std::u16string& text) {
  const std::vector<BYTE> record = CodeAndText(0, text);
  member.session->SendUnit(MDM_GR_USER, SUB_GR_REQUEST_FAILURE, record.data(), record.size());
}

void CRoomServerOutput::SendSystemMessage(const tagRoomMember& to, WORD flags, const std::u16string& text) {
  tagSystemMessageHead head{};
  head.wMessageFlags = flags;
  // Counts UTF-16 units, not bytes: a text of 5 units announces 5 and adds 10 bytes.
  head.wMessageLength = WORD(text.size());
  std::vector<BYTE> record(sizeof head);
  std::memcpy(record.data(), &head, sizeof head);
  // Low byte first and without a terminator: 0x4E2D goes out as 2D 4E.
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  to.session->SendUnit(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE, record.data(), record.size());
}

std::vector<BYTE> CRoomServerOutput::EnterUnits(const tagRoomMember& member) {
  const std::vector<BYTE> record = ShortUserRecord(member);
  std::vector<BYTE> units = Unit(MDM_GR_USER, SUB_GR_USER_COME, record.data(), record.size());
  const std::vector<BYTE> score = ScoreUnit(member);
  // The score names its user only by id, so it follows the unit that introduces him; one vector
  // keeps the two in that order.
  units.insert(units.end(), score.begin(), score.end());
  return units;
}

std::vector<BYTE> CRoomServerOutput::ScoreUnit(const tagRoomMember& member) {
  tagUserScoreRecord record{};
  record.dwUserID = member.account.userId;
  FillScore(record.Score, member.account, member.lasting);
  return Unit(MDM_GR_USER, SUB_GR_USER_SCORE, &record, sizeof record);
}

void CRoomServerOutput::SendScoreToAll(const tagRoomMember& member) {
  // The listing can be emptied through a const member; it must not outlive the values it was made
  // from.
  member.listing.clear();
  QueueToAll(ScoreUnit(member));
}

void CRoomServerOutput::SendStatus(const tagRoomMember& member, BYTE lookonEvent) {
  member.listing.clear();
  tagUserStatusRecord record{};
  record.dwUserID = member.account.userId;
  record.Status.wTableID = member.table;
  record.Status.wChairID = member.chair;
  // All the watching slots are sent each time, so the record is the full state and not a change to
  // it.
  for (std::size_t i = 0; i < MAX_LOOKON_TABLE; ++i) {
    record.Status.wLookonTable[i] = member.lookonTable[i];
    record.Status.wLookonChair[i] = member.lookonChair[i];
  }
  record.Status.cbUserStatus = member.status;
  record.Status.cbLookonEvent = lookonEvent;
  SendToAll(MDM_GR_USER, SUB_GR_USER_STATUS, &record, sizeof record);
}

void CRoomServerOutput::SetStatus(tagRoomMember& member, BYTE status) {
  member.status = status;
  SendStatus(member);
}

void CRoomServerOutput::SendTableState(WORD tableId) {
  const std::vector<BYTE> state = m_Room.TableState(tableId);
  SendToAll(MDM_GR_STATUS, SUB_GR_TABLE_INFO, state.data(), state.size());
}

void CRoomServerOutput::SendMoveList(const tagRoomMember& member, WORD tableId) {
  // The table's id leads, low byte first; the referee appends the moves behind it.
  std::vector<BYTE> record{BYTE(tableId), BYTE(tableId >> 8)};
  m_Room.Table(tableId).referee.AppendMoveList(record);
  member.session->SendUnit(MDM_GR_GAME, SUB_S_CHESS_MANUAL, record.data(), record.size());
}

void CRoomServerOutput::SendSilver(DWORD userId) {
  tagRoomMember* member = m_Room.Find(userId);
  const auto account = m_Accounts.FindByUserId(userId);
  if (member == nullptr || !account) return;
  // Only the silver is refreshed; the rest of the member's account stays as the room holds it.
  member->account.silver = account->silver;
  SendScoreToAll(*member);
}

void CRoomServerOutput::SendSilvers(std::vector<DWORD> userIds) {
  // unique drops only neighbouring duplicates, hence the sort: 7, 3, 7 becomes 3, 7 and user 7 is
  // broadcast once.
  std::sort(userIds.begin(), userIds.end());
  userIds.erase(std::unique(userIds.begin(), userIds.end()), userIds.end());
  for (DWORD userId : userIds) SendSilver(userId);
}
