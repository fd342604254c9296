// What a society's chief and managers do to the society and its members:
// upgrade and rename it, transfer the chief's office, set and take back
// managers, expel members, name the match players, grant from the fund;
// and a manager's resignation. Each right is checked on the roles that the
// database holds.
#include <ctime>

#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// Changes a society and its members' offices on request. Each handler reads the packet, takes the
// database lock, has RoleOf look up the acting user's role in the named society, and writes under
// that same lock, so that no other holder of the lock comes between check and write. Where several
// statements belong together, they run in one transaction and are rolled back as a whole. Success
// is answered after the lock is released. The chief is recorded twice, as a role in his account
// and as chief_id in the society's row, and both must change together.
constexpr BYTE kHighestLevel = 5;
// What the next level costs from the fund, for each level reached.
constexpr std::int64_t kUpgradeFundPerLevel = 10000;
// The member limit is this times the new level, so level 5 allows 250 members.
constexpr int kMembersPerLevel = 50;
constexpr BYTE kBoards = 8;
// Counted in UTF-16 units, so one character outside the basic plane already counts as two.
constexpr std::size_t kShortestName = 2;

bool SendSocietyId(CPeerSession& session, WORD sub, DWORD societyId) {
  return session.SendUnit(MDM_GP_SOCIETY, sub, &societyId, sizeof societyId);
}

}  // namespace

bool CSocietyService::OnUpgrade(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(request.dwSecond, request.dwFirst) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有社长才能升级社团！");
    const tagSocietyInfo info = InfoOf(request.dwFirst);
    if (info.cbLevel >= kHighestLevel) return SendFailure(session, u"社团已经是最高等级了！");
    // The price follows the level reached so far: going from level 2 to 3 costs 20000, and the
    // last step, from 4 to 5, costs 40000.
    const std::int64_t cost = kUpgradeFundPerLevel * info.cbLevel;
    if (info.lFund < cost) return SendFailure(session, u"社团基金不足，无法升级！");
    // SQLite computes the new values from the row as it was, so both uses of level + 1 give the
    // same new level: from 2 to 3 the limit becomes 150. The WHERE tests the fund again, so this
    // update cannot take it below zero.
    CSqlStatement upgrade(m_Database.Handle(),
                          "UPDATE societies SET level = level + 1, member_limit = ?3 * (level + 1), fund = fund - ?2"
                          " WHERE society_id = ?1 AND fund >= ?2");
    done = upgrade.Bind(1, std::int64_t(request.dwFirst)).Bind(2, cost).Bind(3, std::int64_t(kMembersPerLevel)).Run() &&
           m_Database.Changes() == 1;
  }
  if (!done) return SendFailure(session, u"社团升级失败，请稍后再试！");
  return SendSocietyId(session, SUB_GP_SOCIETY_UPGRADE, request.dwFirst);
}

bool CSocietyService::OnRename(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyRename request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string name = RECORD_TEXT(request, szSocietyName);
  if (name.size() < kShortestName || name.find(u' ') != std::u16string::npos)
    return SendFailure(session, u"社团名称不合适，请重新输入！");
  bool done = false;
  std::vector<DWORD> members;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(request.dwUserID, request.dwSocietyID) != SOCIETY_ROLE_CHIEF)
      return SendFailure(session, u"只有社长才能修改社团名称！");
    // The society's own present name is found too, so renaming to the same name is refused.
    CSqlStatement taken(m_Database.Handle(), "SELECT 1 FROM societies WHERE name = ?1");
    if (taken.Bind(1, name).Step()) return SendFailure(session, u"这个社团名称已经被使用了，请换一个！");
    CSqlStatement rename(m_Database.Handle(), "UPDATE societies SET name = ?2 WHERE society_id = ?1");
    done = rename.Bind(1, std::int64_t(request.dwSocietyID)).Bind(2, name).Run() && m_Database.Changes() == 1;
    members = MembersOf(request.dwSocietyID);
  }
  if (!done) return SendFailure(session, u"社团更名失败，请稍后再试！");
  TellChanged(members);
  return SendSocietyId(session, SUB_GP_SOCIETY_RENAME, request.dwSocietyID);
}

// Tells its requests apart by sub: transfer the chief's office, expel, set a manager, and
// otherwise make the member a plain one again. The checks fill failure instead of returning, and
// the writes run only while it is empty.
bool CSocietyService::OnMemberOffice(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  tagSocietyTriple request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t societyId = request.dwFirst, userId = request.dwSecond, memberId = request.dwThird;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    // A negative role means not a member of this society. An outsider as the acting user gets past
    // the first test, but he is neither chief nor manager, so the next ones refuse him.
    const int own = RoleOf(userId, societyId), member = RoleOf(memberId, societyId);
    const bool chief = own == SOCIETY_ROLE_CHIEF;
    // A chief who transferred the office to himself would end up as manager by the last update of
    // the transfer, with nobody left in the chief's role.
    if (member < 0 || memberId == userId) failure = u"这位玩家不是本社的其他成员！";
    else if (sub == SUB_GP_SOCIETY_EXPEL && !(chief || (own == SOCIETY_ROLE_MANAGER && member == SOCIETY_ROLE_MEMBER)))
      failure = u"您没有开除这位成员的权限！";
    else if (sub != SUB_GP_SOCIETY_EXPEL && !chief) failure = u"只有社长才能设置成员的权限！";
    else if (sub == SUB_GP_SOCIETY_EXPEL && member == SOCIETY_ROLE_CHIEF) failure = u"不能开除社长！";
    if (failure.empty()) {
      bool done = m_Database.Execute("BEGIN IMMEDIATE");
      CSqlStatement setRole(m_Database.Handle(), "UPDATE accounts SET society_role = ?2 WHERE user_id = ?1");
      CSqlStatement leave(m_Database.Handle(),
                          "UPDATE accounts SET society_id = 0, society_role = 0, society_joined = 0, society_board = 0"
                          " WHERE user_id = ?1");
      CSqlStatement newChief(m_Database.Handle(), "UPDATE societies SET chief_id = ?2 WHERE society_id = ?1");
      if (sub == SUB_GP_SOCIETY_TRANSFER_CHIEF) {
        // The old chief stays on as a manager.
        done = done && setRole.Bind(1, memberId).Bind(2, std::int64_t(SOCIETY_ROLE_CHIEF)).Run() &&
               newChief.Bind(1, societyId).Bind(2, memberId).Run();
        // A second statement with the same text is needed: setRole has been stepped, SQLite takes
        // no new values for it until a reset, and CSqlStatement offers none.
        CSqlStatement oldChief(m_Database.Handle(), "UPDATE accounts SET society_role = ?2 WHERE user_id = ?1");
        done = done && oldChief.Bind(1, userId).Bind(2, std::int64_t(SOCIETY_ROLE_MANAGER)).Run();
      } else if (sub == SUB_GP_SOCIETY_EXPEL) {
        done = done && leave.Bind(1, memberId).Run();
      } else {
        const std::int64_t role = sub == SUB_GP_SOCIETY_SET_MANAGER ? SOCIETY_ROLE_MANAGER : SOCIETY_ROLE_MEMBER;
        done = done && setRole.Bind(1, memberId).Bind(2, role).Run();
      }
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      if (!done) failure = u"操作失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  if (sub == SUB_GP_SOCIETY_TRANSFER_CHIEF) TellChanged({request.dwSecond, request.dwThird});
  else TellChanged({request.dwThird});
  // An expelled member is gone from the list; the others' roles changed.
  if (sub == SUB_GP_SOCIETY_EXPEL) return SendSuccess(session);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_ROLE_SET);
}

bool CSocietyService::OnResign(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    // Exactly the manager's role is asked for, so a chief cannot lay down his office this way.
    if (RoleOf(request.dwSecond, request.dwFirst) != SOCIETY_ROLE_MANAGER)
      return SendFailure(session, u"只有管理员才能辞职！");
    CSqlStatement resign(m_Database.Handle(), "UPDATE accounts SET society_role = ?2 WHERE user_id = ?1");
    done = resign.Bind(1, std::int64_t(request.dwSecond)).Bind(2, std::int64_t(SOCIETY_ROLE_MEMBER)).Run();
  }
  if (!done) return SendFailure(session, u"辞职失败，请稍后再试！");
  TellChanged({request.dwSecond});
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_ROLE_SET);
}

bool CSocietyService::OnMatchPlayer(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyMatchPlayer request{};
  if (!ReadExact(data, request)) return false;
  if (request.cbMatchBoard > kBoards) return SendFailure(session, u"比赛台次不正确！");
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (!IsManaging(RoleOf(request.dwUserID, request.dwSocietyID)))
      return SendFailure(session, u"只有社长和管理员才能设置比赛选手！");
    if (RoleOf(request.dwMemberID, request.dwSocietyID) < 0) return SendFailure(session, u"这位玩家不是本社的成员！");
    // One player a board: whoever held it gives it up.
    CSqlStatement free(m_Database.Handle(),
                       "UPDATE accounts SET society_board = 0 WHERE society_id = ?1 AND society_board = ?2 AND ?2 != 0");
    CSqlStatement take(m_Database.Handle(), "UPDATE accounts SET society_board = ?2 WHERE user_id = ?1");
    // The board is freed before it is taken, or the new holder would lose it again. If A holds
    // board 3 and B is named for it, A goes to 0 and B to 3, giving up any board B had. For board
    // 0 the first update matches no row, and the second clears the member's board.
    done = m_Database.Execute("BEGIN IMMEDIATE") &&
           free.Bind(1, std::int64_t(request.dwSocietyID)).Bind(2, std::int64_t(request.cbMatchBoard)).Run() &&
           take.Bind(1, std::int64_t(request.dwMemberID)).Bind(2, std::int64_t(request.cbMatchBoard)).Run();
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  }
  if (!done) return SendFailure(session, u"操作失败，请稍后再试！");
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_ROLE_SET);
}

bool CSocietyService::OnGrant(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyGrant request{};
  if (!ReadExact(data, request)) return false;
  // A negative amount would turn the grant around: the fund would grow and the member's silver
  // shrink.
  if (request.lAmount <= 0) return SendFailure(session, u"发放的银两数目不正确！");
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    const std::int64_t societyId = request.dwSocietyID, memberId = request.dwMemberID;
    if (RoleOf(request.dwUserID, societyId) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有社长才能发放奖励！");
    if (RoleOf(memberId, societyId) < 0) return SendFailure(session, u"这位玩家不是本社的成员！");
    CSqlStatement take(m_Database.Handle(), "UPDATE societies SET fund = fund - ?2 WHERE society_id = ?1 AND fund >= ?2");
    CSqlStatement pay(m_Database.Handle(), "UPDATE accounts SET silver = silver + ?2 WHERE user_id = ?1");
    CSqlStatement book(m_Database.Handle(),
                       "INSERT INTO society_funds (society_id, user_id, change, at, receiver_id, reason)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    bool done = m_Database.Execute("BEGIN IMMEDIATE");
    // Changes is read before pay runs, because it must count the row that take changed. With 300
    // in the fund and a grant of 500, the WHERE matches no row, so taken is false and the answer
    // is that the fund is too small.
    const bool taken = done && take.Bind(1, societyId).Bind(2, request.lAmount).Run() && m_Database.Changes() == 1;
    // The book entry is written from the fund's side: a grant of 500 is booked as -500, with the
    // chief as user_id and the member as receiver_id.
    done = taken && pay.Bind(1, memberId).Bind(2, request.lAmount).Run() &&
           book.Bind(1, societyId).Bind(2, std::int64_t(request.dwUserID)).Bind(3, -request.lAmount)
               .Bind(4, std::int64_t(std::time(nullptr))).Bind(5, memberId).Bind(6, RECORD_TEXT(request, szReason)).Run();
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
    if (!done) failure = taken ? u"发放失败，请稍后再试！" : u"社团基金不足！";
  }
  if (!failure.empty()) return SendFailure(session, failure);
  return SendSuccess(session);
}
