// A player's invitations to his table, and his refusals of users who sit
// or look on there.
#include "platform/rosterly/UserRecords.h"
#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/TableStatusRecord.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CGameRoomTable.h"
#include "service/RecordFields.h"

namespace {

// Passes a waiting player's invitation on to another user, and lets a player clear his table of
// people he does not want there. An invitation is only relayed: no seat is held and the room's
// state stays as it was. Both kinds of refusal end in SendAway, whose two flags say whether a
// seat, a place among the lookers-on or either may be taken away.
constexpr BYTE INVITE_KIND_GAME = 0;
// Compared with >=, so this status and those above it keep a player from inviting.
constexpr BYTE PLAYING = 4;

}  // namespace

bool CGameRoom::OnInvite(tagMember& member, const std::vector<BYTE>& data) {
  tagTableInviteRequest request{};
  if (!ReadExact(data, request)) return false;
  // Only a player who waits at his table invites, and only to it.
  if (member.table == tagMember::NO_SEAT || request.wTableID != member.table || member.status >= PLAYING ||
      (request.cbKind != INVITE_KIND_GAME && request.cbKind != INVITE_KIND_COACHING))
    return true;
  const auto found = m_Members.find(request.dwUserID);
  // Users who are absent or offline, and the inviter himself, are passed over without a notice.
  if (found == m_Members.end() || found->second->session == nullptr || request.dwUserID == member.account.userId)
    return true;
  if ((found->second->flags & (USER_FLAG_NO_INVITE | USER_FLAG_BUSY)) != 0) {
    Refuse(member, u"对方不接受邀请。");
    return true;
  }
  // Table and sender come from the member as the room holds him, so the invited user sees the
  // inviter's real seat.
  const tagTableInvite invite{m_Kind.serverId, member.table, member.account.userId, request.cbKind};
  found->second->session->SendUnit(MDM_GR_USER, SUB_GR_TABLE_INVITE, &invite, sizeof invite);
  return true;
}

bool CGameRoom::OnRefuseSeatUser(tagMember& member, WORD sub, const std::vector<BYTE>& data) {
  tagRefuseSeatUser request{};
  if (!ReadExact(data, request)) return false;
  // The table must still be the player's own, so a request made before he changed tables does not
  // reach people at the new one.
  if (request.dwMyUserID != member.account.userId || request.wTableID != member.table) return true;
  SendAway(member, request.dwUserID, sub == SUB_GR_REFUSE_PLAYER, sub == SUB_GR_REFUSE_LOOKON);
  return true;
}

bool CGameRoom::OnUserRefuse(tagMember& member, const std::vector<BYTE>& data) {
  tagUserRefuse request{};
  if (!ReadExact(data, request)) return false;
  // This request names no table and no role, so it works on the player's present table and on
  // either role.
  SendAway(member, request.dwUserID, true, true);
  return true;
}

void CGameRoom::SendAway(const tagMember& player, DWORD userId, bool seated, bool watching) {
  const WORD tableId = player.table;
  const auto found = m_Members.find(userId);
  // Tests NO_SEAT before m_Tables is indexed with the table.
  if (tableId == tagMember::NO_SEAT || found == m_Members.end() || userId == player.account.userId) return;
  tagMember& other = *found->second;
  // An opponent is unseated only while no game runs. During one he also fails the next branch,
  // since he sits at this table, and nothing happens.
  if (seated && other.table == tableId && m_Tables[tableId]->gameState != TABLE_STATE_PLAYING) {
    Unseat(other);
  } else if (watching && other.table != tableId && other.Watches(tableId)) {
    StopLookon(other, tableId);
  } else {
    return;
  }
  // Reached only when something was taken away; an offline user loses his seat without a notice.
  if (other.session != nullptr) Refuse(other, u"玩家拒绝了您，请另选座位。");
}
