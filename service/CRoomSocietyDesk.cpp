/*
 * Carries a society invitation from one user of the room to another and acts on the answer.
 * OnSocietyInvite notes the invitation with the invited member and sends it to him;
 * OnSocietyInviteAnswer takes it off that list and, on a yes, lets JoinSociety check everything
 * again and write the membership. Handlers return false only for a record that ReadExact does not
 * accept; a refused or pointless request keeps the link.
 */
#include "service/CRoomSocietyDesk.h"

#include <algorithm>
#include <ctime>

#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/SocietyRecords.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

bool Manages(const tagServiceAccount& account) {
  return account.societyId != 0 &&
         (account.societyRole == SOCIETY_ROLE_CHIEF || account.societyRole == SOCIETY_ROLE_MANAGER);
}

}  // namespace

bool CRoomSocietyDesk::OnSocietyInvite(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagSocietyInviteRequest request{};
  if (!ReadExact(data, request)) return false;
  tagRoomMember* found = m_Room.FindLinked(request.dwUserID);
  // An absent or offline user, or the sender himself, is passed over without a message.
  if (found == nullptr || found == &member) return true;
  tagRoomMember& invited = *found;
  // Read afresh, because the account held in the member may be older than the database.
  const auto inviter = m_Accounts.FindByUserId(member.account.userId);
  if (!inviter || !Manages(*inviter)) {
    m_Out.Refuse(member, u"只有团长和管理员才能邀请玩家加入社团！");
    return true;
  }
  const auto target = m_Accounts.FindByUserId(invited.account.userId);
  if (!target || target->societyId != 0) {
    m_Out.Refuse(member, u"对方已经加入了社团！");
    return true;
  }
  const tagSocietyInvitation pending{inviter->societyId, inviter->userId};
  // The same society and inviter are noted once, so a repeated invitation is sent again but can be
  // answered only once.
  if (std::find(invited.societyInvitations.begin(), invited.societyInvitations.end(), pending) ==
      invited.societyInvitations.end())
    invited.societyInvitations.push_back(pending);
  tagSocietyInvite invite{};
  SET_RECORD_TEXT(invite, szNickName, inviter->nickname);
  SET_RECORD_TEXT(invite, szSocietyName, inviter->societyName);
  // The answer brings these two values back, and they must match the noted pair.
  invite.dwReference[0] = pending.societyId;
  invite.dwReference[1] = pending.inviterId;
  invited.session->SendUnit(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, &invite, sizeof invite);
  return true;
}

bool CRoomSocietyDesk::OnSocietyInviteAnswer(tagRoomMember& member, const std::vector<BYTE>& data) {
  tagSocietyInviteAnswer answer{};
  if (!ReadExact(data, answer)) return false;
  // Only an invitation the room passed to this user is answered.
  const tagSocietyInvitation invitation{answer.dwReference[0], answer.dwReference[1]};
  auto& pending = member.societyInvitations;
  const auto at = std::find(pending.begin(), pending.end(), invitation);
  if (at == pending.end()) return true;
  // Removed before the outcome is known: a no, a yes or a failed joining each use the invitation
  // up.
  pending.erase(at);
  const tagRoomMember* inviterLink = m_Room.Find(invitation.inviterId);
  // The inviter may have left or be offline; the joining goes on and only his notice is dropped.
  CPeerSession* inviterSession = inviterLink != nullptr ? inviterLink->session : nullptr;
  const bool joined = answer.cbAccepted != 0 && JoinSociety(member, invitation);
  if (answer.cbAccepted != 0 && !joined) m_Out.Refuse(member, u"加入社团失败，邀请已经失效！");
  // A yes that could not be carried out reaches the inviter as a refusal.
  if (inviterSession != nullptr)
    inviterSession->SendUnit(MDM_GR_USER, joined ? SUB_GR_SOCIETY_INVITE_ACCEPTED : SUB_GR_SOCIETY_INVITE_REFUSED);
  return true;
}

bool CRoomSocietyDesk::JoinSociety(tagRoomMember& member, const tagSocietyInvitation& invitation) {
  // The inviter may have lost his role, the society its room or the user
  // may have joined another since the invitation.
  const auto inviter = m_Accounts.FindByUserId(invitation.inviterId);
  if (!inviter || !Manages(*inviter) || inviter->societyId != invitation.societyId) return false;
  CServiceDatabase& database = m_Accounts.Database();
  bool joined = false;
  {
    // Held over the update and Changes, so the count belongs to this statement; released before
    // the account is reloaded.
    const auto lock = database.Lock();
    // The conditions sit in the update itself, so checking and joining are one step. With a limit
    // of 50, 49 members let him in and 50 leave no row to change. A society that is gone gives a
    // NULL limit, which also matches no row.
    CSqlStatement join(database.Handle(),
                       "UPDATE accounts SET society_id = ?2, society_role = ?3, society_joined = ?4"
                       " WHERE user_id = ?1 AND society_id = 0 AND (SELECT COUNT(*) FROM accounts m"
                       " WHERE m.society_id = ?2) < (SELECT member_limit FROM societies WHERE society_id = ?2)");
    // Run also succeeds when no row matched, so only a count of 1 proves that he joined.
    joined = join.Bind(1, std::int64_t(member.account.userId))
                 .Bind(2, std::int64_t(invitation.societyId))
                 .Bind(3, std::int64_t(SOCIETY_ROLE_MEMBER))
                 .Bind(4, std::int64_t(std::time(nullptr)))
                 .Run() &&
             database.Changes() == 1;
  }
  if (!joined) return false;
  // Reloaded first, so that the record sent next shows the new society.
  m_UserInfo.ReloadAccount(member);
  m_UserInfo.SendFreshRecord(member);
  return true;
}
