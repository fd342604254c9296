/*
 * Answers the client's society requests: looking up, founding, dismissing, joining, leaving,
 * donating and the lists that go with them. Handle picks a handler by sub-command; the handler
 * checks the size of the request, takes the database lock, tests the user's role, and reads or
 * writes. Successful replies go out after the lock is released, and so do the change notices sent
 * through TellChanged. The helpers InfoOf, RoleOf, MembersOf and BookFund expect the lock to be
 * held already, while Ranking takes it itself. Writes that touch several tables run in one
 * transaction, committed or rolled back as a whole.
 */
#include "service/CSocietyService.h"

#include <ctime>

#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RatingGrade.h"
#include "service/RecordFields.h"
#include "service/ServiceTime.h"

namespace {

constexpr std::size_t kShortestName = 2;
// Size of the fixed part in front of the notice text; OnNotice measures its variable-length
// request against it.
constexpr DWORD kNoticeHead = offsetof(tagSocietyNotice, szNotice);

std::int64_t Now() { return std::int64_t(std::time(nullptr)); }

}  // namespace

// The result is that of the sending, not of the request: a handler that refuses and gets its
// refusal out returns true, just as after a success.
bool CSocietyService::SendFailure(CPeerSession& session, const std::u16string& text) {
  const std::vector<BYTE> failure = CodeAndText(0, text);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_FAILURE, failure.data(), failure.size());
}

bool CSocietyService::SendSuccess(CPeerSession& session) {
  const tagSocietyTriple nothing{};
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_SUCCESS, &nothing, sizeof nothing);
}

// Takes the result of RoleOf directly: the -1 of a non-member matches neither office, so one call
// tests membership and rank together.
bool CSocietyService::IsManaging(int role) { return role == SOCIETY_ROLE_CHIEF || role == SOCIETY_ROLE_MANAGER; }

// False means that a request had the wrong size or that a reply could not be sent. Handlers
// serving several sub-commands get the number passed on, because they branch on it or echo it.
bool CSocietyService::Handle(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  SettleResidences();
  switch (sub) {
    case SUB_GP_SOCIETY_MINE: return OnMine(session, data);
    case SUB_GP_SOCIETY_INFO: return OnInfo(session, data);
    case SUB_GP_SOCIETY_LIST: return OnList(session, data);
    case SUB_GP_SOCIETY_MEMBERS: return OnMembers(session, data);
    case SUB_GP_SOCIETY_APPLICANTS: return OnApplicants(session, data);
    case SUB_GP_SOCIETY_FUNDS: return OnFunds(session, data);
    case SUB_GP_SOCIETY_CREATE: return OnCreate(session, data);
    case SUB_GP_SOCIETY_DISMISS: return OnDismiss(session, data);
    case SUB_GP_SOCIETY_NOTICE: return OnNotice(session, data);
    case SUB_GP_SOCIETY_APPLY: return OnApply(session, data);
    case SUB_GP_SOCIETY_APPROVE:
    case SUB_GP_SOCIETY_REJECT: return OnAnswerApplicant(session, sub, data);
    case SUB_GP_SOCIETY_DONATE: return OnDonate(session, data);
    case SUB_GP_SOCIETY_QUIT: return OnQuit(session, data);
    case SUB_GP_SOCIETY_INSTITUTES: return OnInstitutes(session, data);
    case SUB_GP_SOCIETY_INSTITUTE_INFO: return OnInstituteInfo(session, data);
    case SUB_GP_SOCIETY_APPLY_INSTITUTE: return OnApplyInstitute(session, data);
    case SUB_GP_SOCIETY_QUIT_INSTITUTE: return OnQuitInstitute(session, data);
    case SUB_GP_SOCIETY_UPGRADE: return OnUpgrade(session, data);
    case SUB_GP_SOCIETY_RENAME: return OnRename(session, data);
    case SUB_GP_SOCIETY_TRANSFER_CHIEF:
    case SUB_GP_SOCIETY_SET_MANAGER:
    case SUB_GP_SOCIETY_SET_MEMBER:
    case SUB_GP_SOCIETY_EXPEL: return OnMemberOffice(session, sub, data);
    case SUB_GP_SOCIETY_RESIGN: return OnResign(session, data);
    case SUB_GP_SOCIETY_MATCH_PLAYER: return OnMatchPlayer(session, data);
    case SUB_GP_SOCIETY_GRANT: return OnGrant(session, data);
    case SUB_GP_SOCIETY_LOGO: return OnLogo(session, data);
    case SUB_GP_SOCIETY_UPLOAD_LOGO: return OnUploadLogo(session, data);
    case SUB_GP_SOCIETY_INVITE_MERGE: return OnInviteMerge(session, data);
    case SUB_GP_SOCIETY_ACCEPT_MERGE: return OnAcceptMerge(session, data);
    case SUB_GP_SOCIETY_REFUSE_MERGE: return OnRefuseMerge(session, data);
    case SUB_GP_SOCIETY_EXCHANGES: return OnExchanges(session, data);
    case SUB_GP_SOCIETY_EXCHANGE_INFO: return OnExchangeInfo(session, data);
    case SUB_GP_SOCIETY_INVITE_EXCHANGE: return OnInviteExchange(session, data);
    case SUB_GP_SOCIETY_ANSWER_EXCHANGE: return OnAnswerExchangeSettings(session, data);
    case SUB_GP_SOCIETY_ACCEPT_EXCHANGE:
    case SUB_GP_SOCIETY_REJECT_EXCHANGE: return OnAnswerExchange(session, sub, data);
    // An unknown sub-command is ignored without a reply and does not count as an error.
    default: return true;
  }
}

// Call with the lock held. When there is no such society the record comes back zeroed, and callers
// recognise that by dwSocietyID being 0. The founder and chief are outer joins, so a society whose
// founder's account is gone is still found, with an empty name. The member count is counted from
// the accounts each time, so there is no stored counter to keep in step.
tagSocietyInfo CSocietyService::InfoOf(std::int64_t societyId) const {
  tagSocietyInfo info{};
  CSqlStatement query(m_Database.Handle(),
                      "SELECT s.society_id, COALESCE(f.nickname, ''), s.name, s.level, s.member_limit,"
                      " (SELECT COUNT(*) FROM accounts m WHERE m.society_id = s.society_id),"
                      " COALESCE(c.nickname, ''), s.declaration, s.honour, s.fund, s.logo_id FROM societies s"
                      " LEFT JOIN accounts f ON f.user_id = s.founder_id LEFT JOIN accounts c ON c.user_id = s.chief_id"
                      " WHERE s.society_id = ?1");
  if (!query.Bind(1, societyId).Step()) return info;
  info.dwSocietyID = DWORD(query.Integer(0));
  SET_RECORD_TEXT(info, szFounder, query.Text16(1));
  SET_RECORD_TEXT(info, szSocietyName, query.Text16(2));
  info.cbLevel = BYTE(query.Integer(3));
  info.wMemberLimit = WORD(query.Integer(4));
  info.wMemberCount = WORD(query.Integer(5));
  SET_RECORD_TEXT(info, szChief, query.Text16(6));
  SET_RECORD_TEXT(info, szDeclaration, query.Text16(7));
  info.dwHonour = DWORD(query.Integer(8));
  info.lFund = query.Integer(9);
  info.dwCustomLogoID = DWORD(query.Integer(10));
  AddInstituteFields(info);
  return info;
}

// Gives -1 for anyone who is not in this society. Society 0 has to be refused here: accounts
// without a society carry society_id 0, so asking for 0 would match them and return their role 0
// as if they were members.
int CSocietyService::RoleOf(std::int64_t userId, std::int64_t societyId) const {
  CSqlStatement query(m_Database.Handle(), "SELECT society_role FROM accounts WHERE user_id = ?1 AND society_id = ?2");
  return societyId != 0 && query.Bind(1, userId).Bind(2, societyId).Step() ? int(query.Integer(0)) : -1;
}

// Society 0 yields an empty list, since the query would otherwise collect the accounts that belong
// to no society.
std::vector<DWORD> CSocietyService::MembersOf(std::int64_t societyId) const {
  std::vector<DWORD> members;
  CSqlStatement query(m_Database.Handle(), "SELECT user_id FROM accounts WHERE society_id = ?1");
  query.Bind(1, societyId);
  while (societyId != 0 && query.Step()) members.push_back(DWORD(query.Integer(0)));
  return members;
}

// Handlers call this once their lock block has closed and the change is stored, so a sink that
// uses the database neither blocks on the mutex nor reads the old state.
void CSocietyService::TellChanged(const std::vector<DWORD>& userIds) const {
  if (m_ChangeSink && !userIds.empty()) m_ChangeSink(userIds);
}

// Moves the fund and writes its ledger entry. The two writes are not bracketed here: the caller
// must hold the lock and have a transaction open, as OnDonate does, and roll back on false, or the
// fund and the ledger could drift apart. OnFunds shows an entry with user 0 and no receiver as the
// system's.
bool CSocietyService::BookFund(std::int64_t societyId, std::int64_t userId, std::int64_t change,
                               const std::u16string& reason) const {
  CSqlStatement fund(m_Database.Handle(), "UPDATE societies SET fund = fund + ?2 WHERE society_id = ?1");
  CSqlStatement book(m_Database.Handle(),
                     "INSERT INTO society_funds (society_id, user_id, change, at, reason) VALUES (?1, ?2, ?3, ?4, ?5)");
  return fund.Bind(1, societyId).Bind(2, change).Run() &&
         book.Bind(1, societyId).Bind(2, userId).Bind(3, change).Bind(4, Now()).Bind(5, reason).Run();
}

bool CSocietyService::OnMine(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD userId = 0;
  if (!ReadExact(data, userId)) return false;
  // Stays zeroed when the user has no society, because the inner join then finds no row. The reply
  // is sent all the same, and society id 0 in it says that he belongs to none.
  tagSocietyMine mine{};
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT a.society_id, a.society_role, s.notice, s.merge_inviter FROM accounts a"
                        " JOIN societies s ON s.society_id = a.society_id WHERE a.user_id = ?1");
    if (query.Bind(1, std::int64_t(userId)).Step()) {
      mine.SocietyInfo = InfoOf(query.Integer(0));
      mine.cbSocietyRole = BYTE(query.Integer(1));
      SET_RECORD_TEXT(mine, szNotice, query.Text16(2));
      mine.dwMergeSocietyID = DWORD(query.Integer(3));
    }
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MINE, &mine, sizeof mine);
}

bool CSocietyService::OnInfo(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyInfoRequest request{};
  if (!ReadExact(data, request)) return false;
  tagSocietyInfo info{};
  {
    const auto lock = m_Database.Lock();
    std::int64_t societyId = request.dwSocietyID;
    // The name is used only when no id is given; a request with both is answered by id.
    if (societyId == 0) {
      CSqlStatement byName(m_Database.Handle(), "SELECT society_id FROM societies WHERE name = ?1");
      if (byName.Bind(1, RECORD_TEXT(request, szSocietyName)).Step()) societyId = byName.Integer(0);
    }
    // An unknown name leaves the id at 0, so the record stays without an id and ends in the same
    // failure as an unknown number.
    info = InfoOf(societyId);
  }
  if (info.dwSocietyID == 0) return SendFailure(session, u"没有找到这个社团！");
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_INFO, &info, sizeof info);
}

bool CSocietyService::OnList(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> rows;
  for (const tagSocietyRankItem& row : Ranking(LIST_LIMIT)) AppendRecord(rows, row);
  // With no societies the rows unit is skipped and the client gets just the end unit, which closes
  // the list in either case.
  if (!rows.empty() && !session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_LIST, rows.data(), rows.size())) return false;
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_LIST_END);
}

// Takes the lock itself, and the mutex is not recursive, so calling this with the lock held would
// deadlock. Equal honour is decided by member count and then by the lower id, which keeps the
// order stable: at 500 honour each, a society of 12 members stands before one of 9.
std::vector<tagSocietyRankItem> CSocietyService::Ranking(int limit) const {
  std::vector<tagSocietyRankItem> rows;
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(),
                      "SELECT s.society_id, s.name, s.level,"
                      " (SELECT COUNT(*) FROM accounts m WHERE m.society_id = s.society_id) AS members, s.honour,"
                      " COALESCE(i.level, 0), COALESCE(i.institute_id, 0) FROM societies s"
                      " LEFT JOIN institutes i ON i.resident_id = s.society_id"
                      " ORDER BY s.honour DESC, members DESC, s.society_id LIMIT ?1");
  query.Bind(1, std::int64_t(limit));
  while (query.Step()) {
    tagSocietyRankItem row{};
    // The rank is the position in the result, so societies with equal honour still get different
    // ranks.
    row.wRank = WORD(rows.size() + 1);
    row.dwSocietyID = DWORD(query.Integer(0));
    SET_RECORD_TEXT(row, szSocietyName, query.Text16(1));
    row.cbSocietyLevel = BYTE(query.Integer(2));
    row.wMemberCount = WORD(query.Integer(3));
    row.dwHonour = DWORD(query.Integer(4));
    row.cbInstituteLevel = BYTE(query.Integer(5));
    row.wInstituteID = WORD(query.Integer(6));
    rows.push_back(row);
  }
  return rows;
}

bool CSocietyService::OnMembers(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  std::vector<tagSocietyMemberItem> members;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement query(m_Database.Handle(),
                        "SELECT a.user_id, a.nickname, a.society_role, a.society_joined, a.society_board,"
                        " (SELECT COALESCE(SUM(f.change), 0) FROM society_funds f"
                        "  WHERE f.user_id = a.user_id AND f.society_id = a.society_id)"
                        " FROM accounts a WHERE a.society_id = ?1 ORDER BY a.society_role DESC, a.user_id");
    // The fund column sums the member's ledger entries with this society. Quitting leaves those
    // entries in place, so someone who comes back finds his earlier donations still counted.
    query.Bind(1, std::int64_t(request.dwFirst));
    // Id 0 is stopped before the first step; it would list the accounts that have no society.
    while (request.dwFirst != 0 && query.Step()) {
      tagSocietyMemberItem member{};
      member.dwUserID = DWORD(query.Integer(0));
      SET_RECORD_TEXT(member, szNickName, query.Text16(1));
      member.cbRole = BYTE(query.Integer(2));
      SET_RECORD_TEXT(member, szJoinTime, ServiceTimeText(query.Integer(3)));
      member.cbMatchBoard = BYTE(query.Integer(4));
      member.lFund = query.Integer(5);
      members.push_back(member);
    }
  }
  // The rows were copied out first, so the lock is free during these sends. Each unit carries at
  // most MEMBERS_PER_UNIT records: if that were 3, seven members would go out as 3, 3 and 1. With
  // no members the loop sends nothing and just the end unit follows.
  for (std::size_t at = 0; at < members.size(); at += MEMBERS_PER_UNIT) {
    const std::size_t count = members.size() - at < MEMBERS_PER_UNIT ? members.size() - at : MEMBERS_PER_UNIT;
    if (!session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS, &members[at], count * sizeof(tagSocietyMemberItem)))
      return false;
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS_END);
}

bool CSocietyService::OnApplicants(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> rows;
  {
    const auto lock = m_Database.Lock();
    // In this request the society comes first and the user second, the reverse of RoleOf's
    // parameters.
    if (!IsManaging(RoleOf(request.dwSecond, request.dwFirst))) return SendFailure(session, u"只有团长和管理员才能查看申请列表！");
    CSqlStatement query(m_Database.Handle(),
                        "SELECT a.user_id, a.nickname, p.applied, a.rating FROM society_applications p"
                        " JOIN accounts a ON a.user_id = p.user_id WHERE p.society_id = ?1 ORDER BY p.applied LIMIT ?2");
    // Oldest applications come first and the list is capped, so later ones show up as earlier ones
    // are answered.
    query.Bind(1, std::int64_t(request.dwFirst)).Bind(2, std::int64_t(LIST_LIMIT / 2));
    while (query.Step()) {
      tagSocietyApplyItem row{};
      row.dwUserID = DWORD(query.Integer(0));
      SET_RECORD_TEXT(row, szNickName, query.Text16(1));
      SET_RECORD_TEXT(row, szApplyTime, ServiceTimeText(query.Integer(2), "%m-%d %H:%M"));
      row.cbGrade = GradeOfRating(query.Integer(3));
      AppendRecord(rows, row);
    }
  }
  // Without applicants this is a unit with no records, so the client still gets an answer.
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLICANTS, rows.data(), rows.size());
}

bool CSocietyService::OnFunds(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  std::vector<BYTE> rows;
  {
    const auto lock = m_Database.Lock();
    // Any role from 0 up will do: ordinary members may read the ledger, unlike the applicant list.
    if (RoleOf(request.dwSecond, request.dwFirst) < 0) return SendFailure(session, u"只有本社成员才能查看基金明细！");
    // The receiver is tested first, so an entry that names one counts as a grant whoever booked
    // it. Without a receiver account the society's own name stands in, which is right for a
    // donation. The newest entries come first.
    CSqlStatement query(m_Database.Handle(),
                        "SELECT COALESCE(a.nickname, ''), COALESCE(r.nickname, s.name), f.change, f.at, f.reason,"
                        " CASE WHEN f.receiver_id != 0 THEN ?3 WHEN f.user_id = 0 THEN ?4 ELSE ?5 END"
                        " FROM society_funds f JOIN societies s ON s.society_id = f.society_id"
                        " LEFT JOIN accounts a ON a.user_id = f.user_id LEFT JOIN accounts r ON r.user_id = f.receiver_id"
                        " WHERE f.society_id = ?1 ORDER BY f.entry_id DESC LIMIT ?2");
    // A grant names its receiver; what no member did is the system's.
    query.Bind(1, std::int64_t(request.dwFirst)).Bind(2, std::int64_t(LIST_LIMIT / 3)).Bind(3, FUND_GRANT)
        .Bind(4, FUND_SYSTEM).Bind(5, FUND_DONATION);
    while (query.Step()) {
      tagSocietyFundItem row{};
      row.cbKind = BYTE(query.Integer(5));
      SET_RECORD_TEXT(row, szOperator, query.Text16(0));
      SET_RECORD_TEXT(row, szReceiver, query.Text16(1));
      row.lFundChange = query.Integer(2);
      // Donations carry no reason; grants carry the chief's.
      const std::u16string explain = query.Text16(4);
      SET_RECORD_TEXT(row, szExplain, explain.empty() ? u"捐献银两" : explain);
      SET_RECORD_TEXT(row, szTime, ServiceTimeText(query.Integer(3)));
      AppendRecord(rows, row);
    }
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_FUNDS, rows.data(), rows.size());
}

bool CSocietyService::OnCreate(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyCreate request{};
  if (!ReadExact(data, request)) return false;
  const std::u16string name = RECORD_TEXT(request, szSocietyName);
  // The length is counted in UTF-16 units. These checks need no database and so run before the
  // lock is taken.
  if (name.size() < kShortestName || name.find(u' ') != std::u16string::npos)
    return SendFailure(session, u"社团名称不合适，请重新输入！");
  std::u16string failure;
  tagSocietyInfo info{};
  {
    const auto lock = m_Database.Lock();
    const std::int64_t userId = request.dwUserID;
    // The tests below form one chain: the first one steps this query, and the next two read
    // society and silver from that row. The lock is held from here to the commit, so another
    // session using it cannot spend the silver or take the name in between.
    CSqlStatement founder(m_Database.Handle(), "SELECT society_id, silver FROM accounts WHERE user_id = ?1");
    CSqlStatement taken(m_Database.Handle(), "SELECT 1 FROM societies WHERE name = ?1");
    if (!founder.Bind(1, userId).Step()) {
      failure = u"帐号不存在！";
    } else if (founder.Integer(0) != 0) {
      failure = u"您已经加入了一个社团，不能再建立社团！";
    } else if (founder.Integer(1) < FOUNDING_SILVER) {
      // The text spells out the price, so it has to change together with FOUNDING_SILVER.
      failure = u"建立社团需要300两银子，您的银两不足！";
    } else if (taken.Bind(1, name).Step()) {
      failure = u"这个社团名称已经被使用了，请换一个！";
    } else if (m_Database.Execute("BEGIN IMMEDIATE")) {
      // Read once, so that the society's creation and its founder's joining carry the same time.
      const std::int64_t now = Now();
      CSqlStatement insert(m_Database.Handle(),
                           "INSERT INTO societies (name, chief_id, founder_id, declaration, created)"
                           " VALUES (?1, ?2, ?2, ?3, ?4)");
      // The user is bound once and fills both chief_id and founder_id.
      bool done = insert.Bind(1, name).Bind(2, userId).Bind(3, RECORD_TEXT(request, szDeclaration)).Bind(4, now).Run();
      // Must be read before any other insert on this connection. After a failed insert the value
      // means nothing, but then done is false and the join below is not run.
      const std::int64_t societyId = m_Database.LastInsertId();
      CSqlStatement join(m_Database.Handle(),
                         "UPDATE accounts SET society_id = ?2, society_role = ?3, society_joined = ?4,"
                         " silver = silver - ?5 WHERE user_id = ?1");
      // A user belongs to one society at a time, so founding one withdraws his applications to
      // others.
      CSqlStatement drop(m_Database.Handle(), "DELETE FROM society_applications WHERE user_id = ?1");
      done = done && join.Bind(1, userId).Bind(2, societyId).Bind(3, std::int64_t(SOCIETY_ROLE_CHIEF)).Bind(4, now)
                         .Bind(5, FOUNDING_SILVER).Run() && drop.Bind(1, userId).Run();
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      // Read after the commit, so the reply already counts the founder as a member.
      if (done) info = InfoOf(societyId);
      else failure = u"社团建立失败，请稍后再试！";
    } else {
      failure = u"社团建立失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  TellChanged({request.dwUserID});
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_CREATE, &info, sizeof info);
}

bool CSocietyService::OnDismiss(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  bool done = false;
  std::vector<DWORD> members;
  {
    const auto lock = m_Database.Lock();
    if (RoleOf(request.dwSecond, request.dwFirst) != SOCIETY_ROLE_CHIEF) return SendFailure(session, u"只有团长才能解散社团！");
    const std::int64_t societyId = request.dwFirst;
    // Has to come before the update that clears society_id; afterwards no account would match and
    // TellChanged would have nobody to tell.
    members = MembersOf(societyId);
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session, u"社团解散失败，请稍后再试！");
    // From here to the end of the block this name hides the vector of user ids, which is already
    // filled and is used again after the block.
    CSqlStatement members(m_Database.Handle(),
                          "UPDATE accounts SET society_id = 0, society_role = 0, society_joined = 0, society_board = 0"
                          " WHERE society_id = ?1");
    CSqlStatement applications(m_Database.Handle(), "DELETE FROM society_applications WHERE society_id = ?1");
    CSqlStatement funds(m_Database.Handle(), "DELETE FROM society_funds WHERE society_id = ?1");
    CSqlStatement society(m_Database.Handle(), "DELETE FROM societies WHERE society_id = ?1");
    // The steps stop at the first failure, and the rollback then restores what the earlier ones
    // changed, so no member is left pointing at a deleted society.
    done = ReleaseInstitutes(societyId) && members.Bind(1, societyId).Run() && applications.Bind(1, societyId).Run() &&
           funds.Bind(1, societyId).Run() && society.Bind(1, societyId).Run();
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  }
  if (!done) return SendFailure(session, u"社团解散失败，请稍后再试！");
  TellChanged(members);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_DISMISS);
}

bool CSocietyService::OnNotice(CPeerSession& session, const std::vector<BYTE>& data) const {
  // Sent up to and with the notice's NUL: the head and at least one character.
  if (data.size() < kNoticeHead + 2 || data.size() > sizeof(tagSocietyNotice) || data.size() % 2 != 0) return false;
  // Zeroed first because the client may send less than the full record: the part of the notice
  // that was not sent then reads as empty. The size check above keeps the copy within the record.
  tagSocietyNotice request{};
  std::memcpy(&request, data.data(), data.size());
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    if (!IsManaging(RoleOf(request.dwUserID, request.dwSocietyID)))
      return SendFailure(session, u"只有团长和管理员才能修改公告！");
    // Both texts are overwritten together, so a client that changes one must send the other again
    // unchanged.
    CSqlStatement update(m_Database.Handle(), "UPDATE societies SET declaration = ?2, notice = ?3 WHERE society_id = ?1");
    done = update.Bind(1, std::int64_t(request.dwSocietyID)).Bind(2, RECORD_TEXT(request, szDeclaration))
               .Bind(3, RECORD_TEXT(request, szNotice)).Run();
  }
  if (!done) return SendFailure(session, u"公告修改失败，请稍后再试！");
  return SendSuccess(session);
}

bool CSocietyService::OnApply(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t societyId = request.dwFirst, userId = request.dwSecond;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement user(m_Database.Handle(), "SELECT society_id FROM accounts WHERE user_id = ?1");
    const tagSocietyInfo info = InfoOf(societyId);
    // The conflict key is the pair of user and society, so a user may apply to several societies
    // at once. Applying again to the same one adds no row but renews the time, which moves him to
    // the back of the chief's list.
    CSqlStatement apply(m_Database.Handle(),
                        "INSERT INTO society_applications (user_id, society_id, applied) VALUES (?1, ?2, ?3)"
                        " ON CONFLICT(user_id, society_id) DO UPDATE SET applied = ?3");
    // The order matters: an unknown society has a zeroed record, whose 0 members against a limit
    // of 0 would otherwise be reported as full.
    if (!user.Bind(1, userId).Step()) failure = u"帐号不存在！";
    else if (user.Integer(0) != 0) failure = u"您已经加入了一个社团，请先退出原来的社团！";
    else if (info.dwSocietyID == 0) failure = u"没有找到这个社团！";
    else if (info.wMemberCount >= info.wMemberLimit) failure = u"这个社团的成员已满！";
    else if (!apply.Bind(1, userId).Bind(2, societyId).Bind(3, Now()).Run()) failure = u"申请失败，请稍后再试！";
  }
  if (!failure.empty()) return SendFailure(session, failure);
  return SendSuccess(session);
}

bool CSocietyService::OnAnswerApplicant(CPeerSession& session, WORD sub, const std::vector<BYTE>& data) const {
  tagSocietyTriple request{};
  if (!ReadExact(data, request)) return false;
  // The first field is the one who answers, the second the society and the third the applicant.
  const std::int64_t societyId = request.dwSecond, applicant = request.dwThird;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    if (!IsManaging(RoleOf(request.dwFirst, societyId))) return SendFailure(session, u"只有团长和管理员才能处理申请！");
    // The application must still be there, so a manager cannot enrol someone who never applied,
    // and a second answer to the same application is refused.
    CSqlStatement pending(m_Database.Handle(), "SELECT 1 FROM society_applications WHERE user_id = ?1 AND society_id = ?2");
    if (!pending.Bind(1, applicant).Bind(2, societyId).Step()) return SendFailure(session, u"这份申请已经不存在了！");
    const tagSocietyInfo info = InfoOf(societyId);
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session, u"操作失败，请稍后再试！");
    bool done = true;
    if (sub == SUB_GP_SOCIETY_APPROVE) {
      // One society at a time: the applicant may have joined another meanwhile.
      CSqlStatement join(m_Database.Handle(),
                         "UPDATE accounts SET society_id = ?2, society_role = ?3, society_joined = ?4"
                         " WHERE user_id = ?1 AND society_id = 0");
      // The limit is tested again because the society may have filled up since the application.
      // The update succeeds even when it matches no row, so only a change count of 1 proves that
      // the applicant was still free and has joined.
      done = info.wMemberCount < info.wMemberLimit &&
             join.Bind(1, applicant).Bind(2, societyId).Bind(3, std::int64_t(SOCIETY_ROLE_MEMBER)).Bind(4, Now()).Run() &&
             m_Database.Changes() == 1;
      if (!done) failure = info.wMemberCount < info.wMemberLimit ? u"该玩家已经加入了别的社团！" : u"社团成员已满！";
    }
    // Approval clears all of the applicant's applications, since he now has a society; rejection
    // removes just this one and leaves those to other societies pending.
    CSqlStatement drop(m_Database.Handle(),
                       sub == SUB_GP_SOCIETY_APPROVE ? "DELETE FROM society_applications WHERE user_id = ?1"
                                                     : "DELETE FROM society_applications WHERE user_id = ?1 AND society_id = ?2");
    drop.Bind(1, applicant);
    // The approval statement has no second parameter, so the society is bound only for a
    // rejection.
    if (sub != SUB_GP_SOCIETY_APPROVE) drop.Bind(2, societyId);
    done = done && drop.Run();
    // A failed approval skips the delete and rolls back, so the application stays open and can be
    // answered later.
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
    if (!done && failure.empty()) failure = u"操作失败，请稍后再试！";
  }
  if (!failure.empty()) return SendFailure(session, failure);
  // A rejection changes no account, so there is nobody to tell.
  if (sub == SUB_GP_SOCIETY_APPROVE) TellChanged({request.dwThird});
  return session.SendUnit(MDM_GP_SOCIETY, sub);
}

bool CSocietyService::OnDonate(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyDonate request{};
  if (!ReadExact(data, request)) return false;
  // A negative amount would run the payment backwards: -100 would add 100 silver to the donor and
  // take 100 from the fund.
  if (request.lAmount <= 0) return SendFailure(session, u"捐献的银两数目不正确！");
  bool done = false;
  {
    const auto lock = m_Database.Lock();
    const std::int64_t societyId = request.dwSocietyID, userId = request.dwUserID;
    if (RoleOf(userId, societyId) < 0) return SendFailure(session, u"只能向自己的社团捐献！");
    if (!m_Database.Execute("BEGIN IMMEDIATE")) return SendFailure(session, u"捐献失败，请稍后再试！");
    // The balance is tested inside the update itself: with 80 silver and a donation of 100 no row
    // matches, the change count is 0 and everything is rolled back.
    CSqlStatement pay(m_Database.Handle(), "UPDATE accounts SET silver = silver - ?2 WHERE user_id = ?1 AND silver >= ?2");
    // The count must be read before BookFund runs, because its own statements replace it.
    done = pay.Bind(1, userId).Bind(2, request.lAmount).Run() && m_Database.Changes() == 1 &&
           BookFund(societyId, userId, request.lAmount, u"");
    m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
  }
  if (!done) return SendFailure(session, u"您的银两不足，捐献失败！");
  const INT64 amount = request.lAmount;
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_DONATE, &amount, sizeof amount);
}

bool CSocietyService::OnQuit(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyPair request{};
  if (!ReadExact(data, request)) return false;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    // The role is read under the same lock as the update below, which is why that update can go by
    // user alone. A chief is turned away because the society would be left without the one person
    // who may dismiss it.
    const int role = RoleOf(request.dwSecond, request.dwFirst);
    // A single statement is atomic by itself, so no transaction is opened here.
    CSqlStatement leave(m_Database.Handle(),
                        "UPDATE accounts SET society_id = 0, society_role = 0, society_joined = 0, society_board = 0"
                        " WHERE user_id = ?1");
    if (role < 0) failure = u"您不是这个社团的成员！";
    else if (role == SOCIETY_ROLE_CHIEF) failure = u"团长不能退出社团，请先转让团长或解散社团！";
    else if (!leave.Bind(1, std::int64_t(request.dwSecond)).Run()) failure = u"退出社团失败，请稍后再试！";
  }
  if (!failure.empty()) return SendFailure(session, failure);
  TellChanged({request.dwSecond});
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT);
}
