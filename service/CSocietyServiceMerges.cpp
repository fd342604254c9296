// Merging two societies: a chief invites another society to merge into his
// own; that society's chief accepts with his password, and its members
// join the inviting society, or refuses.
#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSqlStatement.h"
#include "service/PasswordHash.h"
#include "service/RecordFields.h"

// Carries a merge through two steps that meet in one column, merge_inviter, in the invited
// society's row. Inviting writes the inviter's id there, refusing sets it back to 0, and accepting
// moves the members, the fund and its book to the inviter and deletes the invited society. The
// column holds one id, so a later invitation replaces an earlier one, and an answer must name the
// inviter it holds now. Each handler checks that the user is chief of the society he acts for.
bool CSocietyService::OnInviteMerge(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyTriple request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t userId = request.dwFirst, invited = request.dwSecond, own = request.dwThird;
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(userId, own) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有社长才能邀请合并！");
    // A society merged into itself would have its own row deleted at the end of OnAcceptMerge.
    if (invited == own || InfoOf(invited).dwSocietyID == 0) return SendFailure(session, u"请选择另一个社团！");
    CSqlStatement invite(m_Database.Handle(), "UPDATE societies SET merge_inviter = ?2 WHERE society_id = ?1");
    done = invite.Bind(1, invited).Bind(2, own).Run() && m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"邀请失败，请稍后再试！");
  return SendSuccess(session);
}

bool CSocietyService::OnAcceptMerge(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyAcceptMerge request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t userId = request.dwUserID, society = request.dwSocietyID, inviter = request.dwInviteSocietyID;
  std::string stored;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(userId, society) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有社长才能接受合并！");
    CSqlStatement hash(m_Database.Handle(), "SELECT password_hash FROM accounts WHERE user_id = ?1");
    if (hash.Bind(1, userId).Step()) stored = hash.Text(0);
    if (hash.Failed()) return SendFailure(session, u"合并失败，请稍后再试！");
  }
  // The slow check runs without the lock.
  if (!PasswordHash::Verify(stored, RECORD_TEXT(request, szPassword))) return SendFailure(session, u"密码不正确，不能合并社团！");
  std::u16string failure;
  std::vector<DWORD> members;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement pending(m_Database.Handle(), "SELECT 1 FROM societies WHERE society_id = ?1 AND merge_inviter = ?2");
    const tagSocietyInfo into = InfoOf(inviter), merged = InfoOf(society);
    // An inviter of 0 must be refused first, since 0 in merge_inviter means no invitation and
    // would match the query. The invitation is looked up only now, as it may have been refused or
    // replaced while the password was checked.
    if (inviter == 0 || !pending.Bind(1, society).Bind(2, inviter).Step() || into.dwSocietyID == 0) {
      failure = u"没有这个合并邀请！";
    } else if (into.wMemberCount + merged.wMemberCount > into.wMemberLimit) {
      // With a limit of 50, societies of 30 and 20 members may merge, those of 30 and 21 may not.
      failure = u"合并后的成员超过了社团的人数上限！";
    } else {
      // Read before the update moves these accounts, for TellChanged at the end. From the next
      // statement on, members in this block names the SQL statement instead of the list.
      members = MembersOf(society);
      // The members join as plain members; the fund and the book go along.
      CSqlStatement members(m_Database.Handle(),
                            "UPDATE accounts SET society_id = ?2, society_role = 0, society_board = 0 WHERE society_id = ?1");
      // The fund as it stands once the merged society's offer is refunded.
      CSqlStatement fund(m_Database.Handle(),
                         "UPDATE societies SET fund = fund + (SELECT fund FROM societies WHERE society_id = ?2)"
                         " WHERE society_id = ?1");
      CSqlStatement book(m_Database.Handle(), "UPDATE society_funds SET society_id = ?2 WHERE society_id = ?1");
      CSqlStatement applications(m_Database.Handle(), "DELETE FROM society_applications WHERE society_id = ?1");
      CSqlStatement logo(m_Database.Handle(), "DELETE FROM society_logos WHERE society_id = ?1");
      CSqlStatement gone(m_Database.Handle(), "DELETE FROM societies WHERE society_id = ?1");
      // The order matters: ReleaseInstitutes comes before the fund is added, and the society's row
      // goes last, because the fund's subquery still reads it. Without that row the subquery gives
      // NULL, and so would the sum.
      const bool done = m_Database.Execute("BEGIN IMMEDIATE") && ReleaseInstitutes(society) &&
                        members.Bind(1, society).Bind(2, inviter).Run() && fund.Bind(1, inviter).Bind(2, society).Run() &&
                        book.Bind(1, society).Bind(2, inviter).Run() &&
                        applications.Bind(1, society).Run() && logo.Bind(1, society).Run() && gone.Bind(1, society).Run();
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      if (!done) failure = u"合并失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  TellChanged(members);
  const DWORD mergedInto = DWORD(inviter);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MERGED, &mergedInto, sizeof mergedInto);
}

bool CSocietyService::OnRefuseMerge(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyTriple request{};
  if (!ReadExact(data, request)) return false;
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(request.dwFirst, request.dwSecond) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有社长才能拒绝合并！");
    // Matching the inviter as well leaves a newer invitation from another society in place; no row
    // changes then, and the chief is told that there is no such invitation.
    CSqlStatement refuse(m_Database.Handle(),
                         "UPDATE societies SET merge_inviter = 0 WHERE society_id = ?1 AND merge_inviter = ?2");
    done = refuse.Bind(1, std::int64_t(request.dwSecond)).Bind(2, std::int64_t(request.dwThird)).Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"没有这个合并邀请！");
  return SendSuccess(session);
}
