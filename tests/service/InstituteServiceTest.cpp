// The institutes on the logon server: the challenge flags and the record of
// one institute; offers to challenge by a society's officers, paid from the
// fund and refunded when outbid; moving into a free institute, quitting it,
// and the daily gains of a resident. What the roles, the fund or the
// institute do not allow is refused and changes nothing; a record of the
// wrong size ends only its own link.

#include <map>

#include "protocol/SocietyRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

// Drives the institute requests of a running logon server through one client link and compares the
// replies with the stored rows. The fixture gives three societies known funds and seats the second
// in institute 3, so the amounts below can be followed by hand. Ask logs the link on for a
// request's sender and leaves the reply in link->last, which the record helpers decode before the
// next request replaces it. Fund, Resident and Booked read the tables instead, so a reply and the
// stored state are checked separately. Within a test the steps build on each other's balances, so
// their order matters.
constexpr DWORD FIRST = 1, SECOND = 2, THIRD = 3;
// 应天棋院, a level 2 institute: 500 fund and 20 honour a day, fee 3000.
constexpr DWORD HELD = 3;
// 岭南棋院, a level 1 institute nobody holds: fee 1000.
constexpr DWORD FREE = 5;
// In seconds, the unit of strftime('%s'), so it can be added to or taken from resident_since
// directly.
constexpr std::int64_t DAY = 24 * 60 * 60;

// The first society has an account for each role and the second a chief and a plain member, so a
// request can be refused for the role alone. At the start no offer is open and the society fund
// book is empty.
class InstituteServiceTest : public ServiceRunTest {
protected:
  // Accounts come first because the societies store their chief's id and the memberships need
  // both. The residence starts now, so no whole day has passed and the resident's fund stays at
  // 5000 until a test moves the start back.
  void SetUp() override {
    ServiceRunTest::SetUp();
    chief = AddAccount(u"chief", u"社长");
    manager = AddAccount(u"manager", u"管理员");
    member = AddAccount(u"member", u"成员");
    holder = AddAccount(u"holder", u"驻院社长");
    third = AddAccount(u"third", u"三社社长");
    plain = AddAccount(u"plain", u"乙社成员");
    Society(FIRST, u"甲社", chief, 20000);
    Society(SECOND, u"乙社", holder, 5000);
    Society(THIRD, u"丙社", third, 9000);
    JoinSociety(chief, FIRST, SOCIETY_ROLE_CHIEF);
    JoinSociety(manager, FIRST, SOCIETY_ROLE_MANAGER);
    JoinSociety(member, FIRST, SOCIETY_ROLE_MEMBER);
    JoinSociety(holder, SECOND, SOCIETY_ROLE_CHIEF);
    JoinSociety(third, THIRD, SOCIETY_ROLE_CHIEF);
    JoinSociety(plain, SECOND, SOCIETY_ROLE_MEMBER);
    Run("UPDATE institutes SET resident_id = ?2, resident_since = strftime('%s', 'now') WHERE institute_id = ?1", HELD,
        SECOND);
    link = LogonLink(chief);
  }
  // Writes the row directly, holding the database lock while the statement runs. A failed
  // ASSERT_TRUE in here leaves only this helper, not the test that is being set up.
  void Society(DWORD id, const std::u16string& name, DWORD chiefId, std::int64_t fund) {
    const auto lock = service->database.Lock();
    CSqlStatement insert(service->database.Handle(),
                         "INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, ?2, ?3, ?4, 0)");
    ASSERT_TRUE(insert.Bind(1, id).Bind(2, name).Bind(3, chiefId).Bind(4, fund).Run());
  }
  // The sub of the reply to one request of main 4, sent by the user it names.
  WORD Ask(WORD sub, const std::vector<BYTE>& request) {
    LogOnAsSenderOf(*link, MDM_GP_SOCIETY, sub, request);
    EXPECT_TRUE(link->SendUnit(MDM_GP_SOCIETY, sub, request));
    // Waiting for the general failure and success subs as well lets a refusal come back as a value
    // to compare instead of running into a missing reply. A request answered by yet another sub
    // cannot go through here.
    return link->WaitOneOf(MDM_GP_SOCIETY, {sub, SUB_GP_SOCIETY_FAILURE, SUB_GP_SOCIETY_SUCCESS});
  }
  // The record takes 21 bytes: three ids of 4, the offer of 8 and the rule of 1. The offer is the
  // whole sum taken from the fund, not the amount above the fee.
  WORD Apply(DWORD institute, DWORD society, DWORD user, INT64 fund, BYTE rule = 1) {
    return Ask(SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{institute, society, user, fund, rule}));
  }
  WORD Quit(DWORD institute, DWORD society, DWORD user) {
    return Ask(SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{institute, society, user}));
  }
  tagInstituteInfo Institute(DWORD institute) {
    EXPECT_EQ(Ask(SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(institute)), SUB_GP_SOCIETY_INSTITUTE_INFO);
    // 254 bytes are 74 of fixed fields, two blocks of four 22-byte names, and four single bytes:
    // 74 + 88 + 88 + 4. The offsets used on the raw reply depend on this layout.
    EXPECT_EQ(link->last.size(), 254u);
    return Record<tagInstituteInfo>(link->last);
  }
  // The request carries no data at all; a single byte would end the link. In the reply dwChallenge
  // is indexed by institute id minus one.
  tagInstituteState State() {
    EXPECT_EQ(Ask(SUB_GP_SOCIETY_INSTITUTES, {}), SUB_GP_SOCIETY_INSTITUTES);
    EXPECT_EQ(link->last.size(), 107u);
    return Record<tagInstituteState>(link->last);
  }
  tagSocietyInfo SocietyInfo(DWORD society) {
    EXPECT_EQ(Ask(SUB_GP_SOCIETY_INFO, Bytes(tagSocietyInfoRequest{society, {}})), SUB_GP_SOCIETY_INFO);
    return Record<tagSocietyInfo>(link->last);
  }
  std::int64_t Fund(DWORD society) { return Count("SELECT fund FROM societies WHERE society_id = ?1", society); }
  // 0 stands for an institute without a resident.
  std::int64_t Resident(DWORD institute) {
    return Count("SELECT resident_id FROM institutes WHERE institute_id = ?1", institute);
  }
  // The society's book entries with that reason, summed.
  std::int64_t Booked(DWORD society, const char* reason) {
    // The lock is held until the value has been read, since the statement runs on the service's
    // own connection.
    const auto lock = service->database.Lock();
    CSqlStatement query(service->database.Handle(),
                        "SELECT COALESCE(SUM(change), 0) FROM society_funds WHERE society_id = ?1 AND reason LIKE ?2");
    // COALESCE turns a society without matching entries into 0, so -1 can only mean that the query
    // itself failed. The reasons passed in hold no wildcards, so LIKE compares the whole text.
    return query.Bind(1, society).Bind(2, std::string(reason)).Step() ? query.Integer(0) : -1;
  }

  DWORD chief = 0, manager = 0, member = 0, holder = 0, third = 0, plain = 0;
  std::unique_ptr<RawClient> link;
};

}  // namespace

TEST_F(InstituteServiceTest, TheRecordOfOneInstituteCarriesItsResidenceChallengeAndLastMatch) {
  // Twelve whole days and a minute: the minute keeps the count at 12 however the seconds fall
  // between this update and the reply.
  Run("UPDATE institutes SET resident_since = strftime('%s', 'now') - ?2 WHERE institute_id = ?1", HELD, 12 * DAY + 60);
  // Marks the same twelve days as paid, so the backdated residence has no gains outstanding.
  Run("UPDATE institutes SET paid_days = ?2 WHERE institute_id = ?1", HELD, 12);
  Run("UPDATE institutes SET last_resident_id = ?2, last_challenger_id = 1, last_match_id = 77 WHERE institute_id = ?1",
      HELD, SECOND);
  // Each row is the institute, the board number, the defender, the challenger and a result. Run
  // binds two values, so the first board's result 0 comes in as ?2 while the others are written
  // out.
  Run("INSERT INTO institute_boards VALUES (?1, 1, '一号守方', '一号攻方', ?2), (?1, 2, 'b', 'B', 2),"
      " (?1, 3, 'c', 'C', 3), (?1, 4, '第四台守方很长的名字啊', 'D', 6)",
      HELD, 0);
  ASSERT_EQ(Apply(HELD, FIRST, chief, 4500, 9), SUB_GP_SOCIETY_APPLY_INSTITUTE);

  const tagInstituteInfo info = Institute(HELD);
  EXPECT_EQ(DWORD{info.dwInstituteID}, HELD);
  EXPECT_EQ(RECORD_TEXT(info, szInstituteName), u"应天棋院");
  EXPECT_EQ(info.cbState, 1);
  EXPECT_EQ(INT64{info.lDailyFund}, 500);
  EXPECT_EQ(DWORD{info.dwDailyHonour}, 20u);
  EXPECT_EQ(DWORD{info.dwResidentSocietyID}, SECOND);
  EXPECT_EQ(DWORD{info.dwLeadingSocietyID}, FIRST);
  EXPECT_EQ(info.cbGameRule, 9);
  // The leading offer replaces the institute's own fee of 3000 here; without an offer the own fee
  // is shown, as for the free institute below.
  EXPECT_EQ(INT64{info.lApplyFee}, 4500);
  EXPECT_EQ(WORD{info.wResidentDays}, 12);
  EXPECT_EQ(DWORD{info.dwLastResidentID}, SECOND);
  EXPECT_EQ(DWORD{info.dwLastChallengerID}, FIRST);
  EXPECT_EQ(DWORD{info.dwMatchID}, 77u);
  // A reference to the link's buffer, not a copy: the checks through it have to come before the
  // next request, which overwrites the reply.
  const std::vector<BYTE>& bytes = link->last;
  EXPECT_EQ(TextAt(bytes, 74), u"一号守方");
  EXPECT_EQ(TextAt(bytes, 162), u"一号攻方");
  // A name has 22 bytes, room for 10 characters and the NUL. This one has 11, so its last
  // character is dropped; the fourth name starts at 74 + 3 * 22 = 140.
  EXPECT_EQ(TextAt(bytes, 74 + 3 * 22), u"第四台守方很长的名字");  // cut to its array
  EXPECT_EQ(TextAt(bytes, 162 + 3 * 22), u"D");
  // The results of the four boards in board order, one byte each, closing the record.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 250, bytes.end()), (std::vector<BYTE>{0, 2, 3, 6}));

  // A free institute: no resident, no leader, no last match, its own fee.
  const tagInstituteInfo free = Institute(FREE);
  EXPECT_EQ(RECORD_TEXT(free, szInstituteName), u"岭南棋院");
  EXPECT_EQ(DWORD{free.dwResidentSocietyID}, 0u);
  EXPECT_EQ(DWORD{free.dwLeadingSocietyID}, 0u);
  EXPECT_EQ(WORD{free.wResidentDays}, 0);
  EXPECT_EQ(INT64{free.lApplyFee}, 1000);
  EXPECT_EQ(DWORD{free.dwMatchID}, 0u);

  // The ids just outside the valid range on both sides.
  for (DWORD missing : {0u, 14u}) EXPECT_EQ(Ask(SUB_GP_SOCIETY_INSTITUTE_INFO, Bytes(missing)), SUB_GP_SOCIETY_FAILURE);
}

TEST_F(InstituteServiceTest, WhatTheRolesFundAndInstituteDoNotAllowIsRefused) {
  // State 2 closes institute 4, which the case of a closed institute relies on.
  Run("UPDATE institutes SET state = ?2 WHERE institute_id = ?1", 4, 2);
  // Offers sit next to the limits: 3999 is one short of 3000 + 1000, and 20001 is one more than
  // the fund. The resident's own offers of 2000 and 4000 are covered by its 5000, so there it is
  // the residence that refuses them.
  const struct {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
  } cases[] = {
      {"a member applying", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, member, 5000, 1})},
      {"an outsider applying", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, third, 5000, 1})},
      {"institute 0", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{0, FIRST, chief, 5000, 1})},
      {"institute 14", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{14, FIRST, chief, 5000, 1})},
      {"a closed institute", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{4, FIRST, chief, 5000, 1})},
      {"less than the fee and 1000", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, chief, 3999, 1})},
      {"more than 1000000", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, manager, 1000001, 1})},
      {"more than the fund", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, chief, 20001, 1})},
      {"a rule not offered", SUB_GP_SOCIETY_APPLY_INSTITUTE, Bytes(tagInstituteApply{HELD, FIRST, chief, 5000, 2})},
      {"the resident applying elsewhere", SUB_GP_SOCIETY_APPLY_INSTITUTE,
       Bytes(tagInstituteApply{FREE, SECOND, holder, 2000, 1})},
      {"the resident challenging itself", SUB_GP_SOCIETY_APPLY_INSTITUTE,
       Bytes(tagInstituteApply{HELD, SECOND, holder, 4000, 1})},
      {"quitting by another society", SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{HELD, FIRST, chief})},
      {"quitting by a plain member", SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{HELD, SECOND, plain})},
      {"quitting in another's name", SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{HELD, SECOND, chief})},
      {"quitting a free institute", SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{FREE, FIRST, chief})},
      {"quitting institute 14", SUB_GP_SOCIETY_QUIT_INSTITUTE, Bytes(tagSocietyTriple{14, SECOND, holder})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(c.sub, c.request), SUB_GP_SOCIETY_FAILURE) << c.name;
    // The failure record has 4 bytes ahead of its text. A refusal must tell the user something,
    // though the wording is left open here.
    EXPECT_FALSE(TextAt(link->last, 4).empty()) << c.name;
  }
  // A closed institute cannot be left either.
  Run("UPDATE institutes SET state = ?2 WHERE institute_id = ?1", HELD, 2);
  // The holder is chief of the resident society and could otherwise quit, so only the closed state
  // refuses this. It comes after the table because closing the institute earlier would hide the
  // reasons the other cases are about.
  EXPECT_EQ(Quit(HELD, SECOND, holder), SUB_GP_SOCIETY_FAILURE);

  EXPECT_EQ(Fund(FIRST), 20000);
  EXPECT_EQ(Fund(SECOND), 5000);
  EXPECT_EQ(Resident(HELD), SECOND);
  EXPECT_EQ(Resident(FREE), 0);
  // The count helper binds one value, so the condition is just that value: 1 keeps all rows. An
  // application or booking left by a refused request would show up here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM institute_applications WHERE ?1", 1), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_funds WHERE ?1", 1), 0);
  const tagInstituteState state = State();
  for (int institute = 0; institute < INSTITUTE_COUNT; ++institute) EXPECT_EQ(DWORD{state.dwChallenge[institute]}, 0u);
}

TEST_F(InstituteServiceTest, TheHighestOfferLeadsAndAnOutbidSocietyGetsItsFeeBack) {
  // A manager may offer as well as the chief, and 4000 is exactly the lowest offer, the fee of
  // 3000 plus 1000.
  ASSERT_EQ(Apply(HELD, FIRST, manager, 4000, 5), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  EXPECT_EQ(Fund(FIRST), 16000);
  // Taking the fee also writes a book entry, negative and with the institute's name in its reason.
  EXPECT_EQ(Booked(FIRST, "申请挑战应天棋院"), -4000);
  tagInstituteState state = State();
  for (DWORD institute = 1; institute <= INSTITUTE_COUNT; ++institute)
    EXPECT_EQ(state.dwChallenge[institute - 1], institute == HELD ? 1u : 0u) << institute;
  // The resident sees its challenger; the applicant sees what it applied for.
  const tagSocietyInfo resident = SocietyInfo(SECOND), applicant = SocietyInfo(FIRST);
  EXPECT_EQ(DWORD{resident.dwInstituteID}, HELD);
  EXPECT_EQ(DWORD{resident.dwChallengerID}, FIRST);
  EXPECT_EQ(DWORD{applicant.dwApplyInstituteID}, HELD);
  EXPECT_EQ(DWORD{applicant.dwInstituteID}, 0u);
  EXPECT_EQ(INT64{applicant.lFund}, 16000);

  // The leader cannot bid against itself; one application a society.
  EXPECT_EQ(Apply(HELD, FIRST, chief, 6000), SUB_GP_SOCIETY_FAILURE);
  // 2000 would be enough for this institute and the fund of 16000 covers it, so it is the open
  // offer on the other institute that refuses it.
  EXPECT_EQ(Apply(FREE, FIRST, chief, 2000), SUB_GP_SOCIETY_FAILURE);
  // Another society must beat the leading offer by 1000.
  EXPECT_EQ(Apply(HELD, THIRD, third, 4999), SUB_GP_SOCIETY_FAILURE);
  // The offer was one short of 4000 + 1000, and a refused offer takes nothing.
  EXPECT_EQ(Fund(THIRD), 9000);
  ASSERT_EQ(Apply(HELD, THIRD, third, 5000, 8), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  EXPECT_EQ(Fund(THIRD), 4000);
  // Being outbid returns the whole fee: 16000 + 4000. The refund is a book entry of its own; the
  // entry of the payment stays.
  EXPECT_EQ(Fund(FIRST), 20000);
  EXPECT_EQ(Booked(FIRST, "挑战申请费退还"), 4000);
  tagInstituteInfo info = Institute(HELD);
  EXPECT_EQ(DWORD{info.dwLeadingSocietyID}, THIRD);
  EXPECT_EQ(INT64{info.lApplyFee}, 5000);
  EXPECT_EQ(info.cbGameRule, 8);
  EXPECT_EQ(DWORD{SocietyInfo(FIRST).dwApplyInstituteID}, 0u);

  // Outbid, the first society may bid again.
  ASSERT_EQ(Apply(HELD, FIRST, chief, 7500, 0), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  // 7500 beats 5000 + 1000 and leaves 20000 - 7500, while the third society gets its 5000 back on
  // top of 4000.
  EXPECT_EQ(Fund(FIRST), 12500);
  EXPECT_EQ(Fund(THIRD), 9000);
  EXPECT_EQ(DWORD{Institute(HELD).dwLeadingSocietyID}, FIRST);
  // Offers alone never move the resident out, however often the leader changes.
  EXPECT_EQ(Resident(HELD), SECOND);
  // Outcome 1 marks the two outbid offers, 4000 and 5000; outcome 0 marks the one still open,
  // 7500. Outbid applications are kept as rows, not deleted.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM institute_applications WHERE outcome = ?1", 1), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM institute_applications WHERE outcome = ?1", 0), 1);
  // The fees are the society's: the chief's contribution to the fund stays 0.
  ASSERT_TRUE(link->SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS, Bytes(tagSocietyPair{FIRST, chief})));
  ASSERT_TRUE(link->WaitUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_MEMBERS));
  // The reply is a plain run of member records without a count, so its length must divide evenly
  // before the loop steps through it.
  ASSERT_EQ(link->last.size() % sizeof(tagSocietyMemberItem), 0u);
  for (std::size_t at = 0; at < link->last.size(); at += sizeof(tagSocietyMemberItem))
    EXPECT_EQ(INT64{Record<tagSocietyMemberItem>(link->last, at).lFund}, 0);
  // The book shows the fees and refunds as the system's, a grant as one.
  tagSocietyGrant grant{FIRST, chief, member, 100, {}};
  SET_RECORD_TEXT(grant, szReason, u"奖励");
  ASSERT_EQ(Ask(SUB_GP_SOCIETY_GRANT, Bytes(grant)), SUB_GP_SOCIETY_SUCCESS);
  ASSERT_EQ(Ask(SUB_GP_SOCIETY_FUNDS, Bytes(tagSocietyPair{FIRST, chief})), SUB_GP_SOCIETY_FUNDS);
  std::vector<std::pair<BYTE, std::u16string>> book;
  for (std::size_t at = 0; at + sizeof(tagSocietyFundItem) <= link->last.size(); at += sizeof(tagSocietyFundItem)) {
    const tagSocietyFundItem row = Record<tagSocietyFundItem>(link->last, at);
    book.emplace_back(row.cbKind, RECORD_TEXT(row, szExplain));
  }
  // Kind 1 is the grant, kind 2 the system's entries. From the bottom up: the offer of 4000, its
  // refund, the offer of 7500, and the grant made last. The refused offers have left no entry.
  const std::vector<std::pair<BYTE, std::u16string>> newestFirst = {
      {1, u"奖励"}, {2, u"申请挑战应天棋院"}, {2, u"挑战申请费退还"}, {2, u"申请挑战应天棋院"}};
  EXPECT_EQ(book, newestFirst);
}

TEST_F(InstituteServiceTest, AFreeInstituteTakesTheSocietyInAndAQuittingResidentHandsItToTheChallenger) {
  ASSERT_EQ(Apply(FREE, FIRST, chief, 1000 + 1000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  // With no resident to challenge, the offer is settled at once: the society moves in, 2000 is
  // spent and no challenge is left open.
  EXPECT_EQ(Resident(FREE), FIRST);
  EXPECT_EQ(Fund(FIRST), 18000);
  EXPECT_EQ(State().dwChallenge[FREE - 1], 0u);
  EXPECT_EQ(DWORD{SocietyInfo(FIRST).dwInstituteID}, FREE);
  // The society list names the institute and its level.
  ASSERT_EQ(Ask(SUB_GP_SOCIETY_LIST, Bytes(tagSocietyPair{1, 1000})), SUB_GP_SOCIETY_LIST);
  // Keyed by society id, so the checks do not depend on the order in which the list ranks the
  // societies.
  std::map<DWORD, std::pair<WORD, BYTE>> listed;
  for (std::size_t at = 0; at + sizeof(tagSocietyRankItem) <= link->last.size(); at += sizeof(tagSocietyRankItem)) {
    const tagSocietyRankItem row = Record<tagSocietyRankItem>(link->last, at);
    listed[DWORD{row.dwSocietyID}] = {WORD{row.wInstituteID}, row.cbInstituteLevel};
  }
  EXPECT_EQ(listed[FIRST], (std::pair<WORD, BYTE>{FREE, 1}));
  EXPECT_EQ(listed[SECOND], (std::pair<WORD, BYTE>{HELD, 2}));
  EXPECT_EQ(listed[THIRD], (std::pair<WORD, BYTE>{0, 0}));

  // Without a challenger the institute is free again.
  ASSERT_EQ(Quit(FREE, FIRST, manager), SUB_GP_SOCIETY_QUIT_INSTITUTE);
  EXPECT_EQ(Resident(FREE), 0);
  // Quitting does not return the 2000 paid for moving in.
  EXPECT_EQ(Fund(FIRST), 18000);

  // With one, the challenger moves in, its fee spent.
  ASSERT_EQ(Apply(HELD, THIRD, third, 4000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  ASSERT_EQ(Quit(HELD, SECOND, holder), SUB_GP_SOCIETY_QUIT_INSTITUTE);
  EXPECT_EQ(Resident(HELD), THIRD);
  // The offer becomes the price of moving in: 9000 - 4000, with no refund. The departing society
  // receives none of it and stays at 5000.
  EXPECT_EQ(Fund(THIRD), 5000);
  EXPECT_EQ(Fund(SECOND), 5000);
  const tagInstituteInfo info = Institute(HELD);
  EXPECT_EQ(DWORD{info.dwLeadingSocietyID}, 0u);
  // With the offer settled, the institute shows its own fee again and the new resident's days
  // count from 0.
  EXPECT_EQ(INT64{info.lApplyFee}, 3000);
  EXPECT_EQ(WORD{info.wResidentDays}, 0);
  EXPECT_EQ(State().dwChallenge[HELD - 1], 0u);
  const tagSocietyInfo moved = SocietyInfo(THIRD);
  EXPECT_EQ(DWORD{moved.dwInstituteID}, HELD);
  EXPECT_EQ(DWORD{moved.dwApplyInstituteID}, 0u);
  EXPECT_EQ(DWORD{SocietyInfo(SECOND).dwInstituteID}, 0u);
}

TEST_F(InstituteServiceTest, AResidentGainsTheDailyFundAndHonourOnceForEachWholeDay) {
  // Three whole days and ten minutes, far enough from both day boundaries that a slow run still
  // counts 3.
  Run("UPDATE institutes SET resident_since = strftime('%s', 'now') - ?2 WHERE institute_id = ?1", HELD, 3 * DAY + 600);
  Run("UPDATE societies SET honour = ?2 WHERE society_id = ?1", SECOND, 7);
  // Called for its effect, not its result: once the reply is here, the due days must have been
  // credited.
  State();
  EXPECT_EQ(Fund(SECOND), 5000 + 3 * 500);
  EXPECT_EQ(Count("SELECT honour FROM societies WHERE society_id = ?1", SECOND), 7 + 3 * 20);
  // The three days are booked as well, 3 * 500, so the book agrees with the fund.
  EXPECT_EQ(Booked(SECOND, "棋院入驻收益"), 1500);
  // Nothing more within the same day, whatever is asked.
  SocietyInfo(SECOND);
  Institute(HELD);
  EXPECT_EQ(Fund(SECOND), 6500);
  EXPECT_EQ(Count("SELECT honour FROM societies WHERE society_id = ?1", SECOND), 67);
  EXPECT_EQ(Fund(FIRST), 20000);
  // A residence that starts after the clock (set back) counts no days.
  Run("UPDATE institutes SET resident_since = strftime('%s', 'now') + ?2 WHERE institute_id = ?1", HELD, 2 * DAY);
  // The days are a WORD, so a negative count would wrap and -2 would read as 65534; a start in the
  // future has to give 0.
  EXPECT_EQ(WORD{Institute(HELD).wResidentDays}, 0);
  EXPECT_EQ(Fund(SECOND), 6500);
}

TEST_F(InstituteServiceTest, ADismissedOrMergedSocietyLeavesItsInstituteAndTakesItsOfferBack) {
  // Leaves the third society with 5000 and an open offer, while the first moves into the free
  // institute and keeps 18000.
  ASSERT_EQ(Apply(HELD, THIRD, third, 4000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  ASSERT_EQ(Apply(FREE, FIRST, chief, 2000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  // The challenger merges into the first society: its refunded fee goes along.
  Run("UPDATE societies SET merge_inviter = ?2 WHERE society_id = ?1", THIRD, FIRST);
  tagSocietyAcceptMerge accept{third, THIRD, FIRST, {}};
  // Accepting a merger is confirmed with the chief's password, sent as its digest.
  SET_RECORD_TEXT(accept, szPassword, CMD5::PasswordDigest(u"pw-third"));
  LogOnAs(*link, third);
  EXPECT_TRUE(link->SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_ACCEPT_MERGE, Bytes(accept)));
  // A merger is answered by a sub other than the request's, which Ask does not wait for, so the
  // exchange is written out here.
  ASSERT_EQ(link->WaitOneOf(MDM_GP_SOCIETY, {SUB_GP_SOCIETY_MERGED, SUB_GP_SOCIETY_FAILURE}), SUB_GP_SOCIETY_MERGED);
  // The offer of 4000 goes back to the third society before its fund moves over, so 5000 + 4000
  // arrives on top of 18000.
  EXPECT_EQ(Fund(FIRST), 18000 + 9000);
  EXPECT_EQ(State().dwChallenge[HELD - 1], 0u);
  EXPECT_EQ(Resident(HELD), SECOND);

  // The dismissed resident's institute is free.
  LogOnAs(*link, chief);
  EXPECT_TRUE(link->SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_DISMISS, Bytes(tagSocietyPair{FIRST, chief})));
  ASSERT_EQ(link->WaitOneOf(MDM_GP_SOCIETY, {SUB_GP_SOCIETY_DISMISS, SUB_GP_SOCIETY_FAILURE}), SUB_GP_SOCIETY_DISMISS);
  EXPECT_EQ(Resident(FREE), 0);
  // No offer may stay open for a society that no longer exists.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM institute_applications WHERE outcome = ?1", 0), 0);
}

TEST_F(InstituteServiceTest, ARecordOfTheWrongSizeEndsOnlyItsOwnLink) {
  // The right sizes are 0, 4, 21 and 12 bytes; where both are possible, one byte less and one byte
  // more are tried.
  const struct {
    const char* name;
    WORD sub;
    std::size_t size;
  } sizes[] = {
      {"state with data", SUB_GP_SOCIETY_INSTITUTES, 1},    {"short query", SUB_GP_SOCIETY_INSTITUTE_INFO, 3},
      {"long query", SUB_GP_SOCIETY_INSTITUTE_INFO, 5},     {"short offer", SUB_GP_SOCIETY_APPLY_INSTITUTE, 20},
      {"long offer", SUB_GP_SOCIETY_APPLY_INSTITUTE, 22},   {"short departure", SUB_GP_SOCIETY_QUIT_INSTITUTE, 11},
      {"long departure", SUB_GP_SOCIETY_QUIT_INSTITUTE, 13},
  };
  for (const auto& c : sizes) {
    // A new link for each size, because the service closes it; the fixture's link stays out of
    // this.
    auto hostile = LogonLink(chief);
    ASSERT_TRUE(hostile->SendUnit(MDM_GP_SOCIETY, c.sub, FromSender(MDM_GP_SOCIETY, c.sub, c.size, chief))) << c.name;
    EXPECT_TRUE(hostile->WaitClosed()) << c.name;
  }
  // The fixture's link was open all along and still gets its answer, so the closures reached no
  // other client.
  EXPECT_EQ(Apply(HELD, FIRST, chief, 4000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  EXPECT_EQ(State().dwChallenge[HELD - 1], 1u);
}

TEST_F(InstituteServiceTest, OffersAndResidencesLastAcrossARestart) {
  // An open offer on one institute and a new residence in the other, so both kinds of state have
  // to survive.
  ASSERT_EQ(Apply(HELD, FIRST, chief, 4000, 5), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  ASSERT_EQ(Apply(FREE, THIRD, third, 2000), SUB_GP_SOCIETY_APPLY_INSTITUTE);
  // The link belongs to the service that is about to stop. The helpers all use this member, so it
  // has to be replaced before the next request.
  link.reset();
  Restart();
  link = LogonLink(chief);
  const tagInstituteInfo held = Institute(HELD);
  EXPECT_EQ(DWORD{held.dwLeadingSocietyID}, FIRST);
  EXPECT_EQ(INT64{held.lApplyFee}, 4000);
  EXPECT_EQ(held.cbGameRule, 5);
  EXPECT_EQ(DWORD{Institute(FREE).dwResidentSocietyID}, THIRD);
  // Starting again on existing data neither adds the institutes a second time nor loses one.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM institutes WHERE ?1", 1), INSTITUTE_COUNT);
}

}  // namespace servicerun
