// Invitations into a society: its chief or a manager invites a user of the
// room who belongs to no society; the user's yes makes him a member. The
// inviter's role and both users' societies are read from the database, never
// from the records.
#include <algorithm>
#include <ctime>

#include "protocol/GameServerRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/SocietyRecords.h"
#include "service/CGameRoom.h"
#include "service/CGameRoomMember.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// Both parts must hold: an account with societyId 0 manages nothing, whatever role it carries.
bool Manages(const tagServiceAccount& account) {
  return account.societyId != 0 &&
         (account.societyRole == SOCIETY_ROLE_CHIEF || account.societyRole == SOCIETY_ROLE_MANAGER);
}

}  // namespace

// False comes back only for data that does not read as the request; a refusal by rule still
// returns true.
bool CGameRoom::OnSocietyInvite(tagMember& member, const std::vector<BYTE>& data) {
  tagSocietyInviteRequest request{};
  if (!ReadExact(data, request)) return false;
  const auto found = m_Members.find(request.dwUserID);
  // An invitation to an absent user, to one without a session or to oneself is dropped without a
  // message.
  if (found == m_Members.end() || found->second->session == nullptr || found->second.get() == &member) return true;
  tagMember& invited = *found->second;
  const auto inviter = m_Accounts.FindByUserId(member.account.userId);
  if (!inviter || !Manages(*inviter)) {
    Refuse(member, u"只有团长和管理员才能邀请玩家加入社团！");
    return true;
  }
  const auto target = m_Accounts.FindByUserId(invited.account.userId);
  if (!target || target->societyId != 0) {
    Refuse(member, u"对方已经加入了社团！");
    return true;
  }
  // The pair of society and inviter identifies an invitation. Inviting again keeps one entry but
  // sends the record again, while two managers of one society leave two entries.
  const tagSocietyInvitation pending{inviter->societyId, inviter->userId};
  if (std::find(invited.societyInvitations.begin(), invited.societyInvitations.end(), pending) ==
      invited.societyInvitations.end())
    invited.societyInvitations.push_back(pending);
  tagSocietyInvite invite{};
  SET_RECORD_TEXT(invite, szNickName, inviter->nickname);
  SET_RECORD_TEXT(invite, szSocietyName, inviter->societyName);
  // Both values are expected back in the answer, where OnSocietyInviteAnswer looks the pair up.
  invite.dwReference[0] = pending.societyId;
  invite.dwReference[1] = pending.inviterId;
  invited.session->SendUnit(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, &invite, sizeof invite);
  return true;
}

bool CGameRoom::OnSocietyInviteAnswer(tagMember& member, const std::vector<BYTE>& data) {
  tagSocietyInviteAnswer answer{};
  if (!ReadExact(data, answer)) return false;
  // Only an invitation the room passed to this user is answered.
  const tagSocietyInvitation invitation{answer.dwReference[0], answer.dwReference[1]};
  auto& pending = member.societyInvitations;
  const auto at = std::find(pending.begin(), pending.end(), invitation);
  if (at == pending.end()) return true;
  // Erased before the join is tried, so an invitation serves for one answer even if the join then
  // fails.
  pending.erase(at);
  const auto inviterLink = m_Members.find(invitation.inviterId);
  // The inviter may have left the room; the join goes on and only the notice to him falls away.
  CPeerSession* inviterSession = inviterLink != m_Members.end() ? inviterLink->second->session : nullptr;
  const bool joined = answer.cbAccepted != 0 && JoinSociety(member, invitation);
  if (answer.cbAccepted != 0 && !joined) Refuse(member, u"加入社团失败，邀请已经失效！");
  // A failed join reaches the inviter as a refusal, just like a no.
  if (inviterSession != nullptr)
    inviterSession->SendUnit(MDM_GR_USER, joined ? SUB_GR_SOCIETY_INVITE_ACCEPTED : SUB_GR_SOCIETY_INVITE_REFUSED);
  return true;
}

bool CGameRoom::JoinSociety(tagMember& member, const tagSocietyInvitation& invitation) {
  // The inviter may have lost his role, the society its room or the user
  // may have joined another since the invitation.
  const auto inviter = m_Accounts.FindByUserId(invitation.inviterId);
  if (!inviter || !Manages(*inviter) || inviter->societyId != invitation.societyId) return false;
  CServiceDatabase& database = m_Accounts.Database();
  bool joined = false;
  {
    const auto lock = database.Lock();
    // One UPDATE checks and writes together, so the user cannot join elsewhere in between. With a
    // member_limit of 50, a society of 49 takes him and one of 50 does not; an unknown society
    // yields NULL and changes no row.
    CSqlStatement join(database.Handle(),
                       "UPDATE accounts SET society_id = ?2, society_role = ?3, society_joined = ?4"
                       " WHERE user_id = ?1 AND society_id = 0 AND (SELECT COUNT(*) FROM accounts m"
                       " WHERE m.society_id = ?2) < (SELECT member_limit FROM societies WHERE society_id = ?2)");
    // An UPDATE that matches no row is no error, so the count of changed rows decides, read while
    // the lock is still held.
    joined = join.Bind(1, std::int64_t(member.account.userId))
                 .Bind(2, std::int64_t(invitation.societyId))
                 .Bind(3, std::int64_t(SOCIETY_ROLE_MEMBER))
                 .Bind(4, std::int64_t(std::time(nullptr)))
                 .Run() &&
             database.Changes() == 1;
  }
  if (!joined) return false;
  // The member's copy is renewed first because SendFreshRecord builds the record from it.
  ReloadSociety(member);
  SendFreshRecord(member);
  return true;
}
