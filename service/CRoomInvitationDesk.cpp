/*
 * Handles invitations to a table and the sending away of users from it. Both refusal commands end
 * in SendAway, which acts only on the sender's own table. Requests that do not apply are ignored
 * with true; false is returned only for a record that cannot be read.
 */
#include "service/CRoomInvitationDesk.h"

#include "platform/rosterly/UserRecords.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/RecordFields.h"

namespace {

constexpr BYTE INVITE_KIND_GAME = 0;

}  // namespace

bool CRoomInvitationDesk::OnInvite(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagTableInviteRequest request{};
  if (!ReadExact(data, request)) return false;
  // Only a player who waits at his table invites, and only to it.
  if (member.table == tagRoomMember::NO_SEAT || request.wTableID != member.table || member.status >= tagRoomMember::STATUS_PLAYING ||
      (request.cbKind != INVITE_KIND_GAME && request.cbKind != INVITE_KIND_COACHING))
    return true;
  const tagRoomMember* invited = m_Room.FindLinked(request.dwUserID);
  if (invited == nullptr || request.dwUserID == member.account.userId) return true;
  // Either flag is enough to turn the invitation down, and the inviter is told.
  if ((invited->flags & (USER_FLAG_NO_INVITE | USER_FLAG_BUSY)) != 0) {
    m_Out.Refuse(member, u"对方不接受邀请。");
    return true;
  }
  // Table and inviter are taken from the member himself, not from his request.
  const tagTableInvite invite{m_Room.Kind().serverId, member.table, member.account.userId, request.cbKind};
  invited->session->SendUnit(MDM_GR_USER, SUB_GR_TABLE_INVITE, &invite, sizeof invite);
  return true;
}

bool CRoomInvitationDesk::OnRefuseSeatUser(tagRoomMember& member, WORD sub, const std::vector<BYTE>& data) {
  tagRefuseSeatUser request{};
  if (!ReadExact(data, request)) return false;
  // The request must name its sender and his present table, so one sent before he changed tables
  // has no effect.
  if (request.dwMyUserID != member.account.userId || request.wTableID != member.table) return true;
  // The subcommand picks the role: a refused player is not removed as a watcher, nor a watcher as
  // a player.
  SendAway(member, request.dwUserID, sub == SUB_GR_REFUSE_PLAYER, sub == SUB_GR_REFUSE_LOOKON);
  return true;
}

bool CRoomInvitationDesk::OnUserRefuse(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagUserRefuse request{};
  if (!ReadExact(data, request)) return false;
  SendAway(member, request.dwUserID, true, true);
  return true;
}

// Sends the user out of his chair or stops his watching, at most one of the two.
void CRoomInvitationDesk::SendAway(const tagRoomMember& player, DWORD userId, bool seated, bool watching) {
  const WORD tableId = player.table;
  tagRoomMember* found = m_Room.Find(userId);
  if (tableId == tagRoomMember::NO_SEAT || found == nullptr || userId == player.account.userId) return;
  tagRoomMember& other = *found;
  // During a game a seated opponent cannot be sent away: this test fails, the next one needs him
  // at another table, and so the call ends without a message.
  if (seated && other.table == tableId && !m_Room.Table(tableId).Playing()) {
    m_Seating.Unseat(other);
  } else if (watching && other.table != tableId && other.Watches(tableId)) {
    m_Seating.StopLookon(other, tableId);
  } else {
    return;
  }
  // Reached only after he was removed; a user without a link is removed without being told.
  if (other.session != nullptr) m_Out.Refuse(other, u"玩家拒绝了您，请另选座位。");
}
