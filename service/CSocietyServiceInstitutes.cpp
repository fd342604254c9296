// The 13 institutes that societies hold and challenge. An officer (chief or
// manager) offers society fund to challenge an institute: the offer must beat
// the current fee by 1000, the society that leads is refunded when outbid,
// and an institute that nobody holds takes the offering society in at once.
// A resident that quits hands the institute to the society leading the
// applications, if any. Residents gain the institute's fund and honour for
// every whole day held. A society holds one institute and leads at most one
// application at a time.
#include <algorithm>
#include <ctime>
#include <iterator>

#include "service/CPeerSession.h"
#include "service/CServiceDatabase.h"
#include "service/CSocietyService.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"

namespace {

// Days are counted from the moment of moving in, not by the calendar: 36 hours held make one day.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// An offer beats the current fee by at least this much, and never exceeds
// the highest offer (the client asks within the same bounds).
constexpr std::int64_t kOutbidStep = 1000;
// With the step of 1000 this also ends the bidding: a leading offer of 999000 can be beaten only
// by 1000000, and a higher one cannot be beaten.
constexpr std::int64_t kHighestOffer = 1000000;
// Both applying for an institute and quitting one require this state.
constexpr std::int64_t kOpenState = 1;
// The opening rules that a challenger may choose.
constexpr BYTE kChallengeRules[] = {0, 5, 1, 8, 9};

// What became of an offer.
enum Outcome : std::int64_t { kLeads = 0, kOutbid = 1, kMovedIn = 2, kWithdrawn = 3 };

// Fees, refunds and gains are booked as the society's own, so that they
// count as no member's contribution.
constexpr std::int64_t kBySociety = 0;

// Seconds, the unit in which resident_since and applied are stored and kSecondsPerDay divides.
std::int64_t Now() { return std::int64_t(std::time(nullptr)); }

bool IsChallengeRule(BYTE rule) { return std::find(std::begin(kChallengeRules), std::end(kChallengeRules), rule) != std::end(kChallengeRules); }

// The fee that an offer must beat: the leading offer, else the institute's own.
constexpr const char* kCurrentFee =
    "COALESCE((SELECT fund FROM institute_applications a WHERE a.institute_id = i.institute_id AND a.outcome = 0),"
    " i.base_fee)";

}  // namespace

// Each institute remembers in paid_days how many days it has paid, so calling this often pays
// nothing twice. It opens its own transaction and must not be called inside another: SQLite
// refuses a nested BEGIN, and nothing would be paid.
void CSocietyService::SettleResidences() const {
  const auto lock = m_Database.Lock();
  const std::int64_t now = Now();
  CSqlStatement due(m_Database.Handle(),
                    "SELECT institute_id, resident_id, (?1 - resident_since) / ?2 - paid_days, daily_fund, daily_honour"
                    " FROM institutes WHERE resident_id != 0 AND (?1 - resident_since) / ?2 > paid_days");
  // The division drops the part day. Three and a half days after moving in with paid_days at 1, it
  // gives 3 - 1 = 2 days due; the half day counts later, as resident_since is not moved.
  due.Bind(1, now).Bind(2, kSecondsPerDay);
  struct tagDue {
    std::int64_t institute, society, days, fund, honour;
  };
  // The rows are copied out first because the payments update the table that this query reads, and
  // SQLite does not define whether a running SELECT sees such changes.
  std::vector<tagDue> residences;
  while (due.Step()) residences.push_back({due.Integer(0), due.Integer(1), due.Integer(2), due.Integer(3), due.Integer(4)});
  if (residences.empty() || !m_Database.Execute("BEGIN IMMEDIATE")) return;
  bool done = true;
  // After one failure the remaining steps are skipped and everything is rolled back. As paid_days
  // is then unchanged as well, the next call finds the same days due again.
  for (const tagDue& residence : residences) {
    CSqlStatement paid(m_Database.Handle(), "UPDATE institutes SET paid_days = paid_days + ?2 WHERE institute_id = ?1");
    CSqlStatement honour(m_Database.Handle(), "UPDATE societies SET honour = honour + ?2 WHERE society_id = ?1");
    // Two days at a daily fund of 500 and a daily honour of 10 add 1000 to the fund and 20 to the
    // honour.
    done = done && paid.Bind(1, residence.institute).Bind(2, residence.days).Run() &&
           honour.Bind(1, residence.society).Bind(2, residence.days * residence.honour).Run() &&
           BookFund(residence.society, kBySociety, residence.days * residence.fund, u"棋院入驻收益");
  }
  m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
}

// Reads only the society id from the record and writes a field only when a row is found, so the
// caller must pass the others zeroed. The id must not be 0, since resident_id 0 marks a vacant
// institute and would match.
void CSocietyService::AddInstituteFields(tagSocietyInfo& info) const {
  const std::int64_t societyId = info.dwSocietyID;
  CSqlStatement resident(m_Database.Handle(),
                         "SELECT i.institute_id, COALESCE(a.society_id, 0) FROM institutes i"
                         " LEFT JOIN institute_applications a ON a.institute_id = i.institute_id AND a.outcome = 0"
                         " WHERE i.resident_id = ?1");
  // One step is enough, as a society holds one institute at most. The challenger is 0 when no
  // application leads.
  if (resident.Bind(1, societyId).Step()) {
    info.dwInstituteID = DWORD(resident.Integer(0));
    info.dwChallengerID = DWORD(resident.Integer(1));
  }
  CSqlStatement applied(m_Database.Handle(),
                        "SELECT institute_id FROM institute_applications WHERE society_id = ?1 AND outcome = 0");
  if (applied.Bind(1, societyId).Step()) info.dwApplyInstituteID = DWORD(applied.Integer(0));
}

// Runs two updates that belong together, so the caller opens the transaction and rolls back on
// false.
bool CSocietyService::EndResidence(std::int64_t instituteId) const {
  CSqlStatement leader(m_Database.Handle(),
                       "SELECT application_id, society_id FROM institute_applications WHERE institute_id = ?1 AND outcome = 0");
  // paid_days has to restart with resident_since. If 10 paid days were left standing, the new
  // resident would gain nothing for its first ten days.
  CSqlStatement hand(m_Database.Handle(),
                     "UPDATE institutes SET resident_id = ?2, resident_since = ?3, paid_days = 0 WHERE institute_id = ?1");
  // With no leading applicant the resident becomes 0, which marks the institute as vacant and
  // keeps it out of SettleResidences.
  if (!leader.Bind(1, instituteId).Step()) return hand.Bind(1, instituteId).Bind(2, 0).Bind(3, 0).Run();
  // The offer stops leading but is not refunded: it has bought the residence. The fee to beat
  // falls back to the institute's base_fee.
  CSqlStatement movedIn(m_Database.Handle(), "UPDATE institute_applications SET outcome = ?2 WHERE application_id = ?1");
  return hand.Bind(1, instituteId).Bind(2, leader.Integer(1)).Bind(3, Now()).Run() &&
         movedIn.Bind(1, leader.Integer(0)).Bind(2, kMovedIn).Run();
}

// The offer is withdrawn before the residence ends, so that EndResidence cannot pick the departing
// society as the next resident.
bool CSocietyService::ReleaseInstitutes(std::int64_t societyId) const {
  CSqlStatement offer(m_Database.Handle(),
                      "SELECT application_id, fund FROM institute_applications WHERE society_id = ?1 AND outcome = 0");
  if (offer.Bind(1, societyId).Step()) {
    CSqlStatement withdraw(m_Database.Handle(), "UPDATE institute_applications SET outcome = ?2 WHERE application_id = ?1");
    // Returning false leaves the undoing to the caller's transaction; nothing is rolled back here.
    if (!withdraw.Bind(1, offer.Integer(0)).Bind(2, kWithdrawn).Run() ||
        !BookFund(societyId, kBySociety, offer.Integer(1), u"挑战申请费退还"))
      return false;
  }
  CSqlStatement residence(m_Database.Handle(), "SELECT institute_id FROM institutes WHERE resident_id = ?1");
  // A society that holds no institute counts as success, and EndResidence is then not called.
  return !residence.Bind(1, societyId).Step() || EndResidence(residence.Integer(0));
}

bool CSocietyService::OnInstitutes(CPeerSession& session, const std::vector<BYTE>& data) const {
  if (!data.empty()) return false;
  tagInstituteState state{};
  {
    const auto lock = m_Database.Lock();
    CSqlStatement challenged(m_Database.Handle(), "SELECT institute_id FROM institute_applications WHERE outcome = 0");
    while (challenged.Step()) {
      const std::int64_t institute = challenged.Integer(0);
      // Ids start at 1 and the array at 0: institute 3 sets entry 2. An id outside the range is
      // passed over, as it has no entry.
      if (institute >= 1 && institute <= INSTITUTE_COUNT) state.dwChallenge[institute - 1] = 1;
    }
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_INSTITUTES, &state, sizeof state);
}

// A vacant institute stays in the list through the left join, with an empty resident. The braces
// fill the row by position, so columns and fields must keep the same order.
std::vector<CSocietyService::tagInstituteRow> CSocietyService::Institutes() const {
  std::vector<tagInstituteRow> rows;
  const auto lock = m_Database.Lock();
  CSqlStatement query(m_Database.Handle(),
                      "SELECT i.name, i.level, COALESCE(s.name, ''), i.daily_fund, i.daily_honour,"
                      " EXISTS (SELECT 1 FROM institute_applications a WHERE a.institute_id = i.institute_id AND a.outcome = 0)"
                      " FROM institutes i LEFT JOIN societies s ON s.society_id = i.resident_id ORDER BY i.institute_id");
  while (query.Step())
    rows.push_back({query.Text16(0), BYTE(query.Integer(1)), query.Text16(2), query.Integer(3), DWORD(query.Integer(4)),
                    query.Integer(5) != 0});
  return rows;
}

bool CSocietyService::OnInstituteInfo(CPeerSession& session, const std::vector<BYTE>& data) const {
  DWORD instituteId = 0;
  if (!ReadExact(data, instituteId)) return false;
  tagInstituteInfo info{};
  {
    const auto lock = m_Database.Lock();
    // kCurrentFee names the outer table as i, so a query that uses it must give institutes that
    // alias. The joined text is a temporary that is gone after this declaration; the statement
    // must not need its pointer later.
    CSqlStatement query(m_Database.Handle(),
                        (std::string("SELECT i.name, i.state, i.daily_fund, i.daily_honour, i.resident_id,"
                                     " COALESCE(a.society_id, 0), COALESCE(a.game_rule, 0), ") +
                         kCurrentFee +
                         ", CASE WHEN i.resident_id != 0 THEN (?2 - i.resident_since) / ?3 ELSE 0 END,"
                         " i.last_resident_id, i.last_challenger_id, i.last_match_id FROM institutes i"
                         " LEFT JOIN institute_applications a ON a.institute_id = i.institute_id AND a.outcome = 0"
                         " WHERE i.institute_id = ?1")
                            .c_str());
    if (!query.Bind(1, std::int64_t(instituteId)).Bind(2, Now()).Bind(3, kSecondsPerDay).Step())
      return SendFailure(session, u"没有这个棋院！");
    info.dwInstituteID = instituteId;
    SET_RECORD_TEXT(info, szInstituteName, query.Text16(0));
    info.cbState = BYTE(query.Integer(1));
    info.lDailyFund = query.Integer(2);
    info.dwDailyHonour = DWORD(query.Integer(3));
    info.dwResidentSocietyID = DWORD(query.Integer(4));
    info.dwLeadingSocietyID = DWORD(query.Integer(5));
    info.cbGameRule = BYTE(query.Integer(6));
    // This is the fee to beat, not the lowest offer: with a base fee of 5000 and a leading offer
    // of 8000 it shows 8000, and 9000 is the least that OnApplyInstitute accepts.
    info.lApplyFee = query.Integer(7);
    // A clock set back counts no days.
    info.wResidentDays = WORD(std::clamp<std::int64_t>(query.Integer(8), 0, 0xFFFF));
    info.dwLastResidentID = DWORD(query.Integer(9));
    info.dwLastChallengerID = DWORD(query.Integer(10));
    info.dwMatchID = DWORD(query.Integer(11));
    CSqlStatement boards(m_Database.Handle(),
                         "SELECT board, resident_player, challenger_player, result FROM institute_boards"
                         " WHERE institute_id = ?1 AND board BETWEEN 1 AND ?2");
    // The range keeps board - 1 inside the arrays filled below. A board without a row keeps the
    // zeros the record started with.
    boards.Bind(1, std::int64_t(instituteId)).Bind(2, std::int64_t(INSTITUTE_BOARD_COUNT));
    while (boards.Step()) {
      const std::size_t board = std::size_t(boards.Integer(0) - 1), nameBytes = SOCIETY_NAME_LENGTH * sizeof(WCHAR);
      SetTextField(info, offsetof(tagInstituteInfo, szResidentPlayer) + board * nameBytes, SOCIETY_NAME_LENGTH,
                   boards.Text16(1));
      SetTextField(info, offsetof(tagInstituteInfo, szChallengerPlayer) + board * nameBytes, SOCIETY_NAME_LENGTH,
                   boards.Text16(2));
      info.cbResult[board] = BYTE(boards.Integer(3));
    }
  }
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_INSTITUTE_INFO, &info, sizeof info);
}

// Runs all checks first, then takes the offer, refunds the society that led, stores the
// application and, for a vacant institute, moves the society in. The money and the rows change in
// one transaction.
bool CSocietyService::OnApplyInstitute(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagInstituteApply request{};
  if (!ReadExact(data, request)) return false;
  const std::int64_t instituteId = request.dwInstituteID, societyId = request.dwSocietyID, userId = request.dwUserID;
  const std::int64_t offer = request.lFund;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement institute(m_Database.Handle(),
                            (std::string("SELECT i.name, i.state, i.resident_id, ") + kCurrentFee +
                             ", COALESCE(a.application_id, 0), COALESCE(a.society_id, 0), COALESCE(a.fund, 0)"
                             " FROM institutes i"
                             " LEFT JOIN institute_applications a ON a.institute_id = i.institute_id AND a.outcome = 0"
                             " WHERE i.institute_id = ?1")
                                .c_str());
    // Only the id is filled in, which is all that AddInstituteFields needs to tell what the
    // society holds and where it leads.
    tagSocietyInfo own{};
    own.dwSocietyID = DWORD(societyId);
    AddInstituteFields(own);
    // This test must stay first: the later ones read columns of the row it fetches.
    if (!institute.Bind(1, instituteId).Step()) failure = u"没有这个棋院！";
    else if (!IsManaging(RoleOf(userId, societyId))) failure = u"只有社长和管理员才能申请挑战棋院！";
    else if (institute.Integer(1) != kOpenState) failure = u"这个棋院现在不接受申请！";
    else if (own.dwInstituteID != 0) failure = u"本社团已经入驻了一个棋院，不能再申请！";
    else if (own.dwApplyInstituteID != 0) failure = u"本社团已经在申请挑战一个棋院了！";
    else if (!IsChallengeRule(request.cbGameRule)) failure = u"比赛规则不正确！";
    else if (offer < institute.Integer(3) + kOutbidStep) failure = u"出价必须比当前申请费用至少多1000基金！";
    else if (offer > kHighestOffer) failure = u"申请费用不能超过1000000基金！";
    else if (InfoOf(societyId).lFund < offer) failure = u"社团基金不足，不能申请挑战！";
    if (failure.empty()) {
      const std::u16string name = institute.Text16(0);
      const bool held = institute.Integer(2) != 0;
      // Both are 0 when no offer leads, so an application id other than 0 means there is somebody
      // to refund.
      const std::int64_t outbid = institute.Integer(4), outbidSociety = institute.Integer(5);
      CSqlStatement outbidden(m_Database.Handle(), "UPDATE institute_applications SET outcome = ?2 WHERE application_id = ?1");
      CSqlStatement apply(m_Database.Handle(),
                          "INSERT INTO institute_applications (institute_id, society_id, user_id, fund, game_rule, applied,"
                          " outcome) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      CSqlStatement moveIn(m_Database.Handle(),
                           "UPDATE institutes SET resident_id = ?2, resident_since = ?3, paid_days = 0 WHERE institute_id = ?1");
      // The offer is booked as a negative change. A failed BEGIN stops the chain before any fund
      // is touched.
      bool done = m_Database.Execute("BEGIN IMMEDIATE") && BookFund(societyId, kBySociety, -offer, u"申请挑战" + name);
      if (outbid != 0) {
        // If one society leads with 8000 and another offers 9000, the second pays 9000 and the
        // first gets its 8000 back. The old offer must stop leading as the new one is stored: the
        // queries on outcome 0 expect one such row per institute.
        done = done && outbidden.Bind(1, outbid).Bind(2, kOutbid).Run() &&
               BookFund(outbidSociety, kBySociety, institute.Integer(6), u"挑战申请费退还");
      }
      // Against a resident the application leads and waits. For a vacant institute it is stored as
      // already moved in, so it never shows as a challenge and is never refunded.
      done = done && apply.Bind(1, instituteId).Bind(2, societyId).Bind(3, userId).Bind(4, offer)
                         .Bind(5, std::int64_t(request.cbGameRule)).Bind(6, Now()).Bind(7, held ? kLeads : kMovedIn).Run();
      // Nobody to challenge: the society moves in.
      if (!held) done = done && moveIn.Bind(1, instituteId).Bind(2, societyId).Bind(3, Now()).Run();
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      if (!done) failure = u"申请失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_APPLY_INSTITUTE);
}

bool CSocietyService::OnQuitInstitute(CPeerSession& session, const std::vector<BYTE>& data) const {
  tagSocietyTriple request{};
  if (!ReadExact(data, request)) return false;
  // The shared three-number record carries the institute, the society and the user here, in that
  // order.
  const std::int64_t instituteId = request.dwFirst, societyId = request.dwSecond, userId = request.dwThird;
  std::u16string failure;
  {
    const auto lock = m_Database.Lock();
    CSqlStatement institute(m_Database.Handle(), "SELECT state, resident_id FROM institutes WHERE institute_id = ?1");
    if (!institute.Bind(1, instituteId).Step()) failure = u"没有这个棋院！";
    else if (!IsManaging(RoleOf(userId, societyId))) failure = u"只有社长和管理员才能退出入驻！";
    else if (institute.Integer(1) != societyId) failure = u"本社团没有入驻这个棋院！";
    else if (institute.Integer(0) != kOpenState) failure = u"这个棋院现在不能退出入驻！";
    if (failure.empty()) {
      // The transaction keeps the handover whole: with only the first update done, the new
      // resident would still be listed as its own challenger. The society's own offers need no
      // care, since OnApplyInstitute refuses one from a resident.
      const bool done = m_Database.Execute("BEGIN IMMEDIATE") && EndResidence(instituteId);
      m_Database.Execute(done ? "COMMIT" : "ROLLBACK");
      if (!done) failure = u"退出入驻失败，请稍后再试！";
    }
  }
  if (!failure.empty()) return SendFailure(session, failure);
  return session.SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_QUIT_INSTITUTE);
}
