// Exchange matches between societies on the logon server: officers invite,
// send changed settings back, accept and reject; whatever the roles, the
// state, the fund or the settings do not allow is refused and changes
// nothing; a record of the wrong size ends only its link; matches last
// across a restart, and an older database is upgraded to hold them.

#include "protocol/SocietyRecords.h"
#include "service/CSocietyService.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

// Only HOME starts with money, and THIRD is the society outside the match between the other two.
// An id such as 99 belongs to no society here.
constexpr DWORD HOME = 1, AWAY = 2, THIRD = 3;
// The two days the service takes for a match; day 5 is refused as a weekday.
constexpr BYTE SATURDAY = 6, SUNDAY = 7;
// Two rule numbers the service accepts for an exchange match; 4 and 6 serve below as numbers it
// refuses.
constexpr BYTE SOSOV = 1, NO_FORBIDDEN_TWO_SWAPS = 9;
// The values of the state column in society_exchanges, which the list rows and the record repeat
// in cbState.
constexpr BYTE PENDING = 0, ACCEPTED = 1, REJECTED = 2;

// Three societies with officers and a plain member. The tests send requests over a raw link and
// then read the database directly, so a wrong reply and a wrong stored row show up separately.
class SocietyExchangeTest : public ServiceRunTest {
protected:
  // The base fixture goes first, since the accounts and rows below need its service and database.
  // An invitation costs 300, so HOME's fund of 700 pays for two and leaves 100, while AWAY and
  // THIRD can pay for none.
  void SetUp() override {
    ServiceRunTest::SetUp();
    homeChief = AddAccount(u"homechief", u"主社长");
    homeManager = AddAccount(u"homemanager", u"主管理");
    homeMember = AddAccount(u"homemember", u"主成员");
    awayChief = AddAccount(u"awaychief", u"客社长");
    awayManager = AddAccount(u"awaymanager", u"客管理");
    thirdChief = AddAccount(u"thirdchief", u"三社长");
    Run("INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, '主社', ?2, 700, 0)", HOME, homeChief);
    Run("INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, '客社', ?2, 0, 0)", AWAY, awayChief);
    Run("INSERT INTO societies (society_id, name, chief_id, fund, created) VALUES (?1, '三社', ?2, 0, 0)", THIRD, thirdChief);
    // The last argument is the match board, and 0 means none. HOME therefore fields homeMember on
    // board 1 and homeManager on board 2, and AWAY has only its chief on board 3; the player names
    // in the record are checked against this.
    Join(homeChief, HOME, SOCIETY_ROLE_CHIEF, 0);
    Join(homeManager, HOME, SOCIETY_ROLE_MANAGER, 2);
    Join(homeMember, HOME, SOCIETY_ROLE_MEMBER, 1);
    Join(awayChief, AWAY, SOCIETY_ROLE_CHIEF, 3);
    Join(awayManager, AWAY, SOCIETY_ROLE_MANAGER, 0);
    Join(thirdChief, THIRD, SOCIETY_ROLE_CHIEF, 0);
  }
  // Writes straight to the accounts, so no application or approval is needed. The chief's role has
  // to agree with the chief_id of the society row inserted before.
  void Join(DWORD userId, DWORD societyId, BYTE role, BYTE board) {
    Run("UPDATE accounts SET society_id = ?2 WHERE user_id = ?1", userId, societyId);
    Run("UPDATE accounts SET society_role = ?2 WHERE user_id = ?1", userId, role);
    Run("UPDATE accounts SET society_board = ?2 WHERE user_id = ?1", userId, board);
  }
  // The sub of the reply to one request of main 4, sent by the user it
  // names (a request that names nobody goes on the link as it is).
  WORD Ask(RawClient& link, WORD sub, const std::vector<BYTE>& request = {}) {
    LogOnAsSenderOf(link, MDM_GP_SOCIETY, sub, request);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
    // returns one.
    EXPECT_TRUE(link.SendUnit(MDM_GP_SOCIETY, sub, request));
    // A query is answered under its own sub, a change by success or failure, so one wait serves
    // both kinds. The reply's data stays in link.last, where the callers read the text or the
    // records.
    return link.WaitOneOf(MDM_GP_SOCIETY, {sub, SUB_GP_SOCIETY_FAILURE, SUB_GP_SOCIETY_SUCCESS});
  }
  std::int64_t FundOf(DWORD societyId) { return Count("SELECT fund FROM societies WHERE society_id = ?1", societyId); }
  std::int64_t StateOf(DWORD exchangeId) {
    return Count("SELECT state FROM society_exchanges WHERE exchange_id = ?1", exchangeId);
  }
  // Count binds one value, so the condition is just that value: 1 is true for every row and the
  // whole table is counted.
  std::int64_t Exchanges() { return Count("SELECT COUNT(*) FROM society_exchanges WHERE ?1", 1); }
  // The exchange matches the list reply names to a member, in its order.
  std::vector<tagSocietyExchangeListItem> List(RawClient& link, DWORD member) {
    // Not for a member with nothing to list: the service sends no reply then, and the wait in Ask
    // would have nothing to find. Those cases send the request by hand.
    std::vector<tagSocietyExchangeListItem> rows;
    // The list request carries no user id, so the user logged on to the link decides whose matches
    // come back.
    LogOnAs(link, member);
    if (Ask(link, SUB_GP_SOCIETY_EXCHANGES) != SUB_GP_SOCIETY_EXCHANGES) return rows;
    // Stops before a record that is cut short, so nothing is read past the end of the reply; the
    // size check after the loop reports such a remainder.
    for (std::size_t at = 0; at + sizeof(tagSocietyExchangeListItem) <= link.last.size(); at += sizeof(tagSocietyExchangeListItem))
      rows.push_back(Record<tagSocietyExchangeListItem>(link.last, at));
    EXPECT_EQ(link.last.size() % sizeof(tagSocietyExchangeListItem), 0u);
    return rows;
  }
  tagSocietyExchangeInfo Info(RawClient& link, DWORD exchangeId) {
    // The request holds only the exchange id and names no user, so it goes out under whoever the
    // link was last logged on as.
    EXPECT_EQ(Ask(link, SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(exchangeId)), SUB_GP_SOCIETY_EXCHANGE_INFO);
    EXPECT_EQ(link.last.size(), sizeof(tagSocietyExchangeInfo));
    return Record<tagSocietyExchangeInfo>(link.last);
  }

  DWORD homeChief = 0, homeManager = 0, homeMember = 0, awayChief = 0, awayManager = 0, thirdChief = 0;
};

// The defaults make an invitation the service accepts, so a test of a refusal needs to spell out
// only the value that is wrong.
std::vector<BYTE> Invite(DWORD user, DWORD own, DWORD invited, BYTE day = SATURDAY, BYTE players = 4, BYTE rule = SOSOV,
                         DWORD flags = EXCHANGE_FLAG_NO_SOFTWARE) {
  return Bytes(tagSocietyExchangeInvite{user, own, invited, day, players, rule, flags});
}

// Changed settings address the match by its id, unlike an answer, which names the two societies
// and the day.
std::vector<BYTE> Settings(DWORD exchangeId, DWORD user, BYTE day, BYTE players, BYTE rule, DWORD flags) {
  return Bytes(tagSocietyExchangeSettings{exchangeId, user, day, players, rule, flags});
}

// Carries no exchange id: the match is found by inviting society, own society and day. The
// inviting society comes before the own one, so the order changes once a counterproposal has
// swapped the sides.
std::vector<BYTE> Answer(DWORD user, DWORD inviting, DWORD own, BYTE day) {
  return Bytes(tagSocietyExchangeAnswer{user, inviting, own, day});
}

}  // namespace

TEST_F(SocietyExchangeTest, AnInvitationIsSentBackWithNewSettingsAndAccepted) {
  auto link = LogonLink(homeMember);
  // Nothing to list yet: no reply at all (the client refuses an empty one),
  // so the next reply on the link is the answer to the next request.
  ASSERT_TRUE(link->SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXCHANGES));
  // No match exists yet, so id 1 must fail.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(DWORD{1})), SUB_GP_SOCIETY_FAILURE);
  // The message text starts at byte 4 of a failure reply.
  EXPECT_EQ(TextAt(link->last, 4), u"没有找到这场交流赛！");

  // A manager invites; the fund pays and its book says why.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeManager, HOME, AWAY)), SUB_GP_SOCIETY_SUCCESS);
  EXPECT_GE(link->last.size(), 12u);
  // 700 less the fee of 300 leaves 400.
  EXPECT_EQ(FundOf(HOME), 700 - CSocietyService::EXCHANGE_INVITE_FUND);
  // The book keeps money going out as a negative change, here -300.
  EXPECT_EQ(Count("SELECT change FROM society_funds WHERE society_id = ?1", HOME), -CSocietyService::EXCHANGE_INVITE_FUND);
  // The society's own expense, not the manager's contribution.
  EXPECT_EQ(Count("SELECT user_id FROM society_funds WHERE society_id = ?1", HOME), 0);
  // Both societies list it.
  EXPECT_EQ(List(*link, awayChief).size(), 1u);
  auto rows = List(*link, homeMember);
  ASSERT_EQ(rows.size(), 1u);
  // The service assigns the id; the later requests for this match use the one from the list.
  const DWORD exchange = rows[0].dwExchangeID;
  EXPECT_NE(exchange, 0u);
  // The braces copy the field into a DWORD of its own, because EXPECT_EQ takes its arguments by
  // reference and the fields of these packed records may be unaligned.
  EXPECT_EQ(DWORD{rows[0].dwInviteSocietyID}, HOME);
  EXPECT_EQ(DWORD{rows[0].dwInvitedSocietyID}, AWAY);
  EXPECT_EQ(rows[0].cbMatchDay, SATURDAY);
  EXPECT_EQ(rows[0].cbPlayerCount, 4);
  EXPECT_EQ(rows[0].cbState, PENDING);

  // The record: the settings, no results yet, each side's match players
  // on their boards.
  tagSocietyExchangeInfo info = Info(*link, exchange);
  EXPECT_EQ(DWORD{info.dwExchangeID}, exchange);
  EXPECT_EQ(DWORD{info.dwInviteSocietyID}, HOME);
  EXPECT_EQ(DWORD{info.dwInvitedSocietyID}, AWAY);
  EXPECT_EQ(info.cbGameRule, SOSOV);
  EXPECT_EQ(DWORD{info.dwFlags}, EXCHANGE_FLAG_NO_SOFTWARE);
  EXPECT_EQ(info.cbState, PENDING);
  EXPECT_EQ(DWORD{info.dwMatchID}, 0u);
  // 4 marks a board without a result; the table's default for the results column is the same
  // value.
  for (BYTE result : info.cbResult) EXPECT_EQ(result, 4);
  // Board n stands at index n - 1: homeMember on board 1 is at 0 and homeManager on board 2 at 1.
  // The chief has board 0 and appears nowhere, and an empty board gives an empty name.
  EXPECT_EQ(RECORD_TEXT(info, szInvitePlayer[0]), u"主成员");
  EXPECT_EQ(RECORD_TEXT(info, szInvitePlayer[1]), u"主管理");
  EXPECT_EQ(RECORD_TEXT(info, szInvitePlayer[2]), u"");
  EXPECT_EQ(RECORD_TEXT(info, szInvitedPlayer[2]), u"客社长");
  EXPECT_EQ(RECORD_TEXT(info, szInvitedPlayer[0]), u"");

  // While it is open, neither side invites the other again.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, AWAY)), SUB_GP_SOCIETY_FAILURE);
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(awayChief, AWAY, HOME)), SUB_GP_SOCIETY_FAILURE);
  // The refused invitations cost nothing. HOME still has 400, enough for another fee of 300, so it
  // was the open match that stopped its second invitation.
  EXPECT_EQ(FundOf(HOME), 700 - CSocietyService::EXCHANGE_INVITE_FUND);

  // The invited manager changes the settings and sends them back: his
  // society now proposes, and the first society answers.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_ANSWER_EXCHANGE, Settings(exchange, awayManager, SUNDAY, 3, NO_FORBIDDEN_TWO_SWAPS, 0)),
            SUB_GP_SOCIETY_SUCCESS);
  // The same id is asked for again: a counterproposal rewrites the existing match and adds no
  // second one.
  info = Info(*link, exchange);
  EXPECT_EQ(DWORD{info.dwInviteSocietyID}, AWAY);
  EXPECT_EQ(DWORD{info.dwInvitedSocietyID}, HOME);
  EXPECT_EQ(info.cbMatchDay, SUNDAY);
  EXPECT_EQ(info.cbPlayerCount, 3);
  EXPECT_EQ(info.cbGameRule, NO_FORBIDDEN_TWO_SWAPS);
  EXPECT_EQ(DWORD{info.dwFlags}, 0u);
  EXPECT_EQ(info.cbState, PENDING);
  // The players change sides with their society, so the away chief, still on board 3, is now among
  // the inviting players.
  EXPECT_EQ(RECORD_TEXT(info, szInvitePlayer[2]), u"客社长");
  EXPECT_EQ(RECORD_TEXT(info, szInvitedPlayer[0]), u"主成员");
  // Its own proposal is not the proposer's to accept.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(awayChief, HOME, AWAY, SUNDAY)), SUB_GP_SOCIETY_FAILURE);
  // An answer to the settings as they were finds nothing.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(homeChief, AWAY, HOME, SATURDAY)), SUB_GP_SOCIETY_FAILURE);
  // Each refusal above had one thing wrong: the first came from the proposing side with the right
  // day, the second from the right side with the old day. Neither may move the state.
  EXPECT_EQ(StateOf(exchange), PENDING);

  // Right side and right day together: AWAY now counts as inviting, HOME answers, and the day is
  // the changed one.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(homeChief, AWAY, HOME, SUNDAY)), SUB_GP_SOCIETY_SUCCESS);
  EXPECT_EQ(StateOf(exchange), ACCEPTED);
  // An accepted match takes no more answers or settings.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_REJECT_EXCHANGE, Answer(homeChief, AWAY, HOME, SUNDAY)), SUB_GP_SOCIETY_FAILURE);
  // HOME is the invited side here and the settings are valid ones, so only the accepted state
  // stands in the way.
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_ANSWER_EXCHANGE, Settings(exchange, homeChief, SATURDAY, 5, SOSOV, 0)),
            SUB_GP_SOCIETY_FAILURE);
  EXPECT_EQ(StateOf(exchange), ACCEPTED);
  // Still the 3 players agreed on, not the 5 just asked for.
  EXPECT_EQ(Count("SELECT player_count FROM society_exchanges WHERE exchange_id = ?1", exchange), 3);

  // The link belongs to the service run that Restart ends, so it is dropped first and a new one is
  // logged on afterwards.
  link.reset();
  Restart();
  link = LogonLink(homeMember);
  info = Info(*link, exchange);
  EXPECT_EQ(info.cbState, ACCEPTED);
  EXPECT_EQ(info.cbMatchDay, SUNDAY);
  // The swapped sides are stored too, not only the settings and the state.
  EXPECT_EQ(DWORD{info.dwInviteSocietyID}, AWAY);
}

TEST_F(SocietyExchangeTest, ARejectedInvitationClosesAndEachSocietyListsItsOwnMatchesNewestFirst) {
  auto link = LogonLink(homeMember);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, AWAY)), SUB_GP_SOCIETY_SUCCESS);
  // An open match blocks only the same pair of societies, so HOME may invite THIRD while AWAY has
  // not answered. Eight players is the largest number accepted.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, THIRD, SUNDAY, 8)), SUB_GP_SOCIETY_SUCCESS);
  // Two fees of 300 from 700 leave 100; the rejection that follows is not checked for a refund.
  EXPECT_EQ(FundOf(HOME), 100);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_REJECT_EXCHANGE, Answer(thirdChief, HOME, THIRD, SUNDAY)), SUB_GP_SOCIETY_SUCCESS);
  auto rows = List(*link, homeMember);
  ASSERT_EQ(rows.size(), 2u);
  // The later invitation comes first in the list.
  EXPECT_EQ(DWORD{rows[0].dwInvitedSocietyID}, THIRD);
  EXPECT_EQ(rows[0].cbPlayerCount, 8);
  EXPECT_EQ(rows[0].cbState, REJECTED);
  EXPECT_EQ(DWORD{rows[1].dwInvitedSocietyID}, AWAY);
  EXPECT_EQ(rows[1].cbState, PENDING);
  // AWAY has no part in the match between HOME and THIRD, so it sees one row where HOME sees two.
  const auto away = List(*link, awayManager);
  ASSERT_EQ(away.size(), 1u);
  EXPECT_EQ(DWORD{away[0].dwInviteSocietyID}, HOME);
  // A user of no society has nothing listed: no reply comes.
  const DWORD loner = AddAccount(u"loner", u"独行者");
  // The empty list request names nobody, so the link has to be switched to this user beforehand.
  LogOnAs(*link, loner);
  ASSERT_TRUE(link->SendUnit(MDM_GP_SOCIETY, SUB_GP_SOCIETY_EXCHANGES));
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_EXCHANGE_INFO, Bytes(DWORD{99})), SUB_GP_SOCIETY_FAILURE);
  // A rejected invitation is closed: the answer is not taken twice, and
  // the two societies may try again (the fund pays again).
  EXPECT_EQ(Ask(*link, SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(thirdChief, HOME, THIRD, SUNDAY)), SUB_GP_SOCIETY_FAILURE);
  EXPECT_EQ(StateOf(rows[0].dwExchangeID), REJECTED);
  // THIRD's fund is 0, so this fails for want of money; the text checked next tells that apart
  // from a refusal because of the earlier match.
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(thirdChief, THIRD, HOME)), SUB_GP_SOCIETY_FAILURE);
  EXPECT_EQ(TextAt(link->last, 4), u"社团基金不足，不能邀请交流赛！");
  // Exactly the fee: a fund equal to 300 is enough and ends at 0.
  Run("UPDATE societies SET fund = ?2 WHERE society_id = ?1", THIRD, 300);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(thirdChief, THIRD, HOME)), SUB_GP_SOCIETY_SUCCESS);
  EXPECT_EQ(FundOf(THIRD), 0);
  // The rejected match keeps its row and the new attempt adds another: HOME to AWAY, HOME to
  // THIRD, THIRD to HOME.
  EXPECT_EQ(Exchanges(), 3);
}

TEST_F(SocietyExchangeTest, WhatTheRolesStateFundAndSettingsDoNotAllowIsRefused) {
  auto link = LogonLink(homeMember);
  ASSERT_EQ(Ask(*link, SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, AWAY)), SUB_GP_SOCIETY_SUCCESS);
  // at() throws on an empty list, which fails the test instead of reading a row that is not there.
  const DWORD exchange = List(*link, homeChief).at(0).dwExchangeID;
  // 50 short of the fee, so the refusal is tested with a fund that is not simply empty.
  Run("UPDATE societies SET fund = ?2 WHERE society_id = ?1", THIRD, 250);
  // Mostly one wrong value per request, next to values accepted elsewhere: 2 and 9 players lie
  // just outside the accepted 3 and 8, and day 5 just before Saturday. HOME still has 400, so its
  // invitations are not refused for lack of money.
  const struct {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
  } cases[] = {
      {"a plain member inviting", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeMember, HOME, THIRD)},
      {"an officer of another society inviting", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(awayChief, HOME, THIRD)},
      {"inviting the own society", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, HOME)},
      {"inviting a society that is not there", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, 99)},
      {"inviting without a society", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, 0, THIRD)},
      {"a fund short of the fee", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(thirdChief, THIRD, AWAY)},
      {"a weekday", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, THIRD, 5)},
      {"two players a side", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, THIRD, SATURDAY, 2)},
      {"nine players a side", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, THIRD, SATURDAY, 9)},
      {"a rule the exchange does not offer", SUB_GP_SOCIETY_INVITE_EXCHANGE, Invite(homeChief, HOME, THIRD, SATURDAY, 4, 6)},
      {"the inviting side changing the settings", SUB_GP_SOCIETY_ANSWER_EXCHANGE,
       Settings(exchange, homeChief, SUNDAY, 4, SOSOV, 0)},
      {"a third society changing the settings", SUB_GP_SOCIETY_ANSWER_EXCHANGE,
       Settings(exchange, thirdChief, SUNDAY, 4, SOSOV, 0)},
      {"changing to a rule not offered", SUB_GP_SOCIETY_ANSWER_EXCHANGE, Settings(exchange, awayChief, SUNDAY, 4, 4, 0)},
      {"changing a match that is not there", SUB_GP_SOCIETY_ANSWER_EXCHANGE, Settings(99, awayChief, SUNDAY, 4, SOSOV, 0)},
      {"a plain member accepting", SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(homeMember, HOME, AWAY, SATURDAY)},
      {"the inviter accepting for the invited", SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(homeChief, HOME, AWAY, SATURDAY)},
      {"an officer naming his society invited", SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(homeChief, AWAY, HOME, SATURDAY)},
      {"a third society rejecting", SUB_GP_SOCIETY_REJECT_EXCHANGE, Answer(thirdChief, HOME, THIRD, SATURDAY)},
      {"accepting another day", SUB_GP_SOCIETY_ACCEPT_EXCHANGE, Answer(awayChief, HOME, AWAY, SUNDAY)},
  };
  // All cases share one link, which also shows that a refusal leaves it open; Ask changes the user
  // as each request needs.
  for (const auto& c : cases) EXPECT_EQ(Ask(*link, c.sub, c.request), SUB_GP_SOCIETY_FAILURE) << c.name;
  EXPECT_EQ(Exchanges(), 1);
  EXPECT_EQ(StateOf(exchange), PENDING);
  // Taking new settings would have swapped the two societies, so HOME still inviting shows that no
  // change went through.
  EXPECT_EQ(Count("SELECT invite_society FROM society_exchanges WHERE exchange_id = ?1", exchange), HOME);
  EXPECT_EQ(Count("SELECT match_day FROM society_exchanges WHERE exchange_id = ?1", exchange), SATURDAY);
  EXPECT_EQ(Count("SELECT game_rule FROM society_exchanges WHERE exchange_id = ?1", exchange), SOSOV);
  EXPECT_EQ(FundOf(HOME), 700 - CSocietyService::EXCHANGE_INVITE_FUND);
  EXPECT_EQ(FundOf(THIRD), 250);
  // HOME is left out because its own invitation at the start did write an entry.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_funds WHERE society_id <> ?1", HOME), 0);

  // A record of the wrong size ends its own link, and only that one.
  const struct {
    const char* name;
    WORD sub;
    // One byte off in each case. An invitation is 19 bytes, settings are 15, an answer is 13 and
    // an exchange id is 4, while the list request takes no data at all.
    std::size_t size;
  } sizes[] = {
      {"a list request with data", SUB_GP_SOCIETY_EXCHANGES, 1},
      {"a short record request", SUB_GP_SOCIETY_EXCHANGE_INFO, 3},
      {"a long invitation", SUB_GP_SOCIETY_INVITE_EXCHANGE, 20},
      {"short settings", SUB_GP_SOCIETY_ANSWER_EXCHANGE, 14},
      {"a short acceptance", SUB_GP_SOCIETY_ACCEPT_EXCHANGE, 12},
      {"a long rejection", SUB_GP_SOCIETY_REJECT_EXCHANGE, 14},
  };
  for (const auto& c : sizes) {
    // A new link for each case, as the service closes it. The user is an officer, so his role
    // gives no cause for refusal.
    auto hostile = LogonLink(homeChief);
    ASSERT_TRUE(hostile->SendUnit(MDM_GP_SOCIETY, c.sub, FromSender(MDM_GP_SOCIETY, c.sub, c.size, homeChief))) << c.name;
    EXPECT_TRUE(hostile->WaitClosed()) << c.name;
  }
  // The first link still gets answers after the others were closed, and the overlong invitation
  // has added no match.
  EXPECT_EQ(List(*link, homeChief).size(), 1u);
  EXPECT_EQ(StateOf(exchange), PENDING);
}

// Needs no running service, only the database class, so it does without the fixture.
TEST(SocietyExchangeSchema, AnOlderDatabaseIsUpgradedToHoldExchangeMatches) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::string folder = ::testing::TempDir() + "kestrimo_exchange_schema_" + std::to_string(::getpid());
  // SQLite may keep a write-ahead log and its shared-memory file beside the database. All three
  // go, so that nothing of an earlier run is read back; a file that does not exist is no error
  // here.
  for (const char* tail : {"", "-wal", "-shm"}) std::remove((folder + "/" + CServiceDatabase::FILE_NAME + tail).c_str());
  std::string failure;
  {
    // The inner block closes this database before the same files are opened again below.
    CServiceDatabase older;
    // Opening creates the current schema. The statements that follow take it back to version 8 by
    // dropping the later tables and setting user_version, and add a society that has to survive
    // the upgrade.
    ASSERT_TRUE(older.OpenFolder(folder, failure)) << failure;
    // What a service before exchange matches left behind.
    ASSERT_TRUE(older.Execute("DROP TABLE society_exchanges; DROP TABLE held_stakes; DROP TABLE lasting_props;"
                              " DROP TABLE match_games;"
                              " PRAGMA user_version = 8;"
                              "INSERT INTO societies (society_id, name, chief_id, created) VALUES (7, '旧社', 0, 0);"));
  }
  CServiceDatabase database;
  // This second opening finds version 8 and performs the upgrade.
  ASSERT_TRUE(database.OpenFolder(folder, failure)) << failure;
  EXPECT_EQ(database.SchemaVersion(), CServiceDatabase::SCHEMA_VERSION);
  // Leaves out results and state so that the table's defaults fill them.
  EXPECT_TRUE(database.Execute("INSERT INTO society_exchanges (invite_society, invited_society, match_day, player_count,"
                               " game_rule, flags, created) VALUES (7, 8, 6, 4, 0, 0, 0)"));
  CSqlStatement kept(database.Handle(), "SELECT name FROM societies WHERE society_id = 7");
  ASSERT_TRUE(kept.Step());
  EXPECT_EQ(kept.Text16(0), u"旧社");
  CSqlStatement results(database.Handle(), "SELECT results, state FROM society_exchanges");
  ASSERT_TRUE(results.Step());
  // One byte of 4 for each board, the same mark for no result that a new match shows in its
  // record.
  EXPECT_EQ(results.Blob(0), std::vector<unsigned char>(EXCHANGE_BOARD_COUNT, 4));
  // 0 is the pending state, so a row is open until someone answers it.
  EXPECT_EQ(results.Integer(1), 0);
}

}  // namespace servicerun
