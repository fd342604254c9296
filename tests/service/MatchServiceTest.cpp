// Matches against the service: managers create, change and cancel them on
// the room's connection, players sign up, quit, claim rewards on the logon
// server and give flowers in the room. Every right is checked, the room's
// ones on the room user and never on the ids a record carries, and the
// matches last across a restart.

#include <cstring>
#include <utility>

#include "protocol/GameMessages.h"
#include "protocol/ManualRecords.h"
#include "protocol/MatchRecords.h"
#include "protocol/SeatRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

// A match that is open for sign-up, for 4 to 32 players. The start lies far in the future, so the
// time does not end the sign-up by itself; a test that wants the draw moves the start into the
// past later.
tagMatchInfo NewMatch(BYTE type, const std::u16string& name, LONG fee = 0) {
  tagMatchInfo info{};
  info.cbMatchType = type;
  info.cbMatchStatus = MATCH_STATUS_SIGN_UP;
  info.cbMatchFormat = 1;
  info.wMaxPlayers = 32;
  info.wMinPlayers = 4;
  info.lSignUpFee = fee;
  info.wBaseTime = 30;
  SET_RECORD_TEXT(info, szMatchName, name);
  SET_RECORD_TEXT(info, szStartTime, u"2099-12-20 19:00");
  SET_RECORD_TEXT(info, szDescription, u"周末快棋");
  return info;
}

class MatchServiceTest : public ServiceRunTest {
protected:
  // The base class starts the service, so it comes before the accounts and the room link. The
  // player's 1000 silver is the amount from which the tests reckon fees and refunds.
  void SetUp() override {
    ServiceRunTest::SetUp();
    manager = AddAccount(u"judge", u"裁判", CRoomMatchDesk::MANAGER_ORDER);
    player = AddAccount(u"player", u"棋手", 0, 1000);
    managerLink = EnterRoom(manager, u"judge");
  }
  // Creates a match as the manager; its id.
  DWORD Create(const tagMatchInfo& info) {
    EXPECT_TRUE(managerLink->SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_CREATE, Bytes(tagMatchManageRequest{manager, info})));
    // The answer is awaited before the query, so the row is stored by then. The id is taken from
    // the database as the highest one this manager created, which is the match just made.
    EXPECT_TRUE(managerLink->WaitUnit(MDM_GR_MATCH, SUB_GR_MATCH_CREATE));
    return DWORD(Count("SELECT MAX(match_id) FROM matches WHERE created_by = ?1", manager));
  }
  // The logon server's answer to one request of main 9: the sub of the
  // first of the answers that came, its data kept in last.
  WORD Ask(WORD sub, const std::vector<BYTE>& request, std::initializer_list<WORD> answers) {
    // A link of its own for each request keeps late units of an earlier request from being taken
    // for this answer. The logon is worked out from the request, so a caller passes just the
    // record.
    auto link = std::make_unique<RawClient>(service->logonServer.GetPort());
    LogOnAsSenderOf(*link, MDM_GP_MATCH, sub, request);
    EXPECT_TRUE(link->SendUnit(MDM_GP_MATCH, sub, request));
    const WORD found = link->WaitOneOf(MDM_GP_MATCH, answers);
    last = link->last;
    return found;
  }
  // The room's answer to one request of main 8 on a link.
  WORD AskRoom(RawClient& link, WORD sub, const std::vector<BYTE>& request, WORD success) {
    // The success sub is given apart from the request's, as they can differ: SUB_GR_MATCH_ROOM is
    // answered with SUB_GR_MATCH_MODIFY. The link is the caller's, because the room judges by the
    // user who entered on it.
    EXPECT_TRUE(link.SendUnit(MDM_GR_MATCH, sub, request));
    const WORD found = link.WaitOneOf(MDM_GR_MATCH, {success, SUB_GR_MATCH_FAILURE});
    last = link.last;
    return found;
  }
  // Gives the sub of the answer; after a refusal LastText has the reason, until the next Ask or
  // AskRoom replaces it.
  WORD SignUp(DWORD matchId, DWORD userId) {
    return Ask(SUB_GP_MATCH_SIGN_UP, Bytes(tagMatchRequest{matchId, userId}), {SUB_GP_MATCH_SIGN_UP, SUB_GP_MATCH_FAILURE});
  }
  // In these failures the text starts at the first byte, with no code before it, so this has a
  // meaning just after a refusal.
  std::u16string LastText() const { return TextAt(last, 0); }
  // Start from a record got with Info, so that it carries the match's id and the fields that are
  // to stay. A failed assertion leaves this helper but not the test that called it.
  void Modify(const tagMatchInfo& info) {
    ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, info}), SUB_GR_MATCH_MODIFY),
              SUB_GR_MATCH_MODIFY);
  }
  // Asks as the player whoever the test is about, and replaces last on the way.
  tagMatchTableInfo BracketOf(DWORD matchId) {
    EXPECT_EQ(Ask(SUB_GP_MATCH_TABLE, Bytes(tagMatchRequest{matchId, player}), {SUB_GP_MATCH_TABLE}), SUB_GP_MATCH_TABLE);
    return Record<tagMatchTableInfo>(last);
  }
  // The games the logon server lists for a record request of main 6, each
  // as its two players' nicknames in sorted order.
  std::vector<std::u16string> RecordsListed(WORD sub, const std::vector<BYTE>& request) {
    auto link = LogonLink(player);
    EXPECT_TRUE(link->SendUnit(MDM_GP_MANUAL, sub, request));
    std::vector<std::u16string> games;
    // The list may come in several units; the charge unit ends it, and so does a wait that runs
    // out.
    while (link->WaitOneOf(MDM_GP_MANUAL, {SUB_GP_MANUAL_LIST, SUB_GP_MANUAL_CHARGE}) == SUB_GP_MANUAL_LIST) {
      EXPECT_EQ(link->last.size() % sizeof(tagManualListItem), 0u);
      for (std::size_t at = 0; at + sizeof(tagManualListItem) <= link->last.size(); at += sizeof(tagManualListItem)) {
        tagManualListItem row;
        std::memcpy(&row, link->last.data() + at, sizeof row);
        std::u16string first = RECORD_TEXT(row, szPlayer1), second = RECORD_TEXT(row, szPlayer2);
        // Sorting the two names makes the result independent of which of them the record puts
        // first. The games themselves stay in the order in which they were listed.
        if (second < first) std::swap(first, second);
        games.push_back(first + u"-" + second);
      }
    }
    return games;
  }
  // Uses a link of its own and leaves last alone, so it can be called between a request and the
  // checks on its answer.
  tagMatchInfo Info(DWORD matchId) {
    auto link = LogonLink(player);
    EXPECT_TRUE(link->SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_INFO, Bytes(tagMatchRequest{matchId, player})));
    EXPECT_TRUE(link->WaitUnit(MDM_GP_MATCH, SUB_GP_MATCH_INFO));
    return Record<tagMatchInfo>(link->last);
  }

  DWORD manager = 0, player = 0;
  std::unique_ptr<RawClient> managerLink;
  std::vector<BYTE> last;
};

}  // namespace

TEST_F(MatchServiceTest, AManagerCreatesChangesPlacesAndCancelsAMatch) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_CUSTOM, u"周末杯", 200));
  ASSERT_GT(id, 0u);

  // The list shows it with the players counted by the service.
  ASSERT_EQ(SignUp(id, player), SUB_GP_MATCH_SIGN_UP);
  ASSERT_EQ(Ask(SUB_GP_MATCH_LIST, Bytes(tagMatchListRequest{player, 10}), {SUB_GP_MATCH_LIST}), SUB_GP_MATCH_LIST);
  // Exactly one item: the database holds no other match.
  ASSERT_EQ(last.size(), sizeof(tagMatchListItem));
  const tagMatchListItem row = Record<tagMatchListItem>(last);
  EXPECT_EQ(row.dwMatchID, id);
  EXPECT_EQ(RECORD_TEXT(row, szMatchName), u"周末杯");
  EXPECT_EQ(row.wPlayerCount, 1);
  EXPECT_EQ(row.cbMatchStatus, MATCH_STATUS_SIGN_UP);

  // A change keeps the id; the room's decision names this room.
  tagMatchInfo changed = Info(id);
  SET_RECORD_TEXT(changed, szMatchName, u"新年杯");
  changed.cbMatchStatus = MATCH_STATUS_RUNNING_SIGN_UP;
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, changed}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  EXPECT_EQ(RECORD_TEXT(Info(id), szMatchName), u"新年杯");
  EXPECT_EQ(Info(id).cbMatchStatus, MATCH_STATUS_RUNNING_SIGN_UP);
  // The last value takes the match into this room with 1 and out of it with 0; both are answered
  // as a modification.
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 1}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  EXPECT_EQ(RECORD_TEXT(Info(id), szRoomName), ROOM_NAME);
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 0}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  EXPECT_EQ(RECORD_TEXT(Info(id), szRoomName), u"");

  // Cancelling gives the fee back.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 800);
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_CANCEL, Bytes(tagMatchCancelRequest{manager, id}), SUB_GR_MATCH_CANCEL),
            SUB_GR_MATCH_CANCEL);
  EXPECT_EQ(Info(id).cbMatchStatus, MATCH_STATUS_CANCELLED);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 1000);
  // A second cancellation is refused and must not pay again: the silver stays at 1000 and does not
  // become 1200.
  EXPECT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_CANCEL, Bytes(tagMatchCancelRequest{manager, id}), SUB_GR_MATCH_CANCEL),
            SUB_GR_MATCH_FAILURE);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 1000);
}

TEST_F(MatchServiceTest, TheMatchsRoomPlaysItsRuleUntilItIsClearedOrTheMatchIsOver) {
  tagMatchInfo info = NewMatch(MATCH_TYPE_CUSTOM, u"上海杯");
  info.cbMatchRule = 4;
  info.cbTimeMode = TIME_MODE_BYOYOMI;
  info.wBaseTime = 10;
  info.wByoYomiMinutes = 1;
  info.wByoYomiMoves = 3;
  info.wAddSeconds = 0;  // out of range: the room's rule takes the least
  info.dwMatchFlags = MATCH_FLAG_NO_GUESS | MATCH_FLAG_HIDE_MANUALS;
  const DWORD id = Create(info);
  auto playerLink = EnterRoom(player, u"player");
  // The room's default rule as a user entering now is given it.
  int entrants = 0;
  // A new account for each call, since the rule is read from the units of a room logon. The names
  // run late1, late2 and so on with a single digit, which is enough for nine entrants.
  const auto entering = [this, &entrants]() {
    const std::u16string account = u"late" + std::u16string(1, char16_t(u'0' + ++entrants));
    auto link = StartRoomLogon(AddAccount(account, account), account);
    EXPECT_TRUE(link->WaitUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE));
    return Record<tagRoomDefaultRule>(link->last);
  };
  // The match's fields as they must turn up in the room's rule: base time 10 and period 1 as
  // minutes, 3 moves, rule 4, and the least added time of 1 second in place of 0. The rule's
  // description is the match's name, not the match's description. The flags are compared whole, so
  // one flag too many fails as well.
  const auto isMatchRule = [](const tagRoomDefaultRule& room) {
    const tagGameRuleInfo& rule = room.Rule;
    return room.cbMatchRoom == 1 && rule.cbGameMode == GAME_MODE_MATCH && rule.cbRuleType == 4 &&
           rule.cbTimeMode == TIME_MODE_BYOYOMI && rule.wBaseMinutes == 10 && rule.wPeriodMinutes == 1 &&
           rule.wPeriodMoves == 3 && rule.wAddSeconds == 1 && rule.dwRuleFlags == RULE_FLAG_ROOM_CUSTOM_FIRST &&
           RECORD_TEXT(rule, szDescription) == u"上海杯";
  };
  // The room's rule without a match: no match room, practice mode and the default rule type of the
  // first kind of room.
  const auto isOwnRule = [](const tagRoomDefaultRule& room) {
    return room.cbMatchRoom == 0 && room.Rule.cbGameMode == GAME_MODE_PRACTICE &&
           room.Rule.cbRuleType == RoomKinds::ALL[0].defaultRuleType;
  };
  EXPECT_TRUE(isOwnRule(entering()));

  // Every user in the room hears the new default, and so does a later one.
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 1}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  ASSERT_TRUE(playerLink->WaitUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE));
  EXPECT_TRUE(isMatchRule(Record<tagRoomDefaultRule>(playerLink->last)));
  EXPECT_TRUE(isMatchRule(entering()));
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 0}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  ASSERT_TRUE(playerLink->WaitUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE));
  EXPECT_TRUE(isOwnRule(Record<tagRoomDefaultRule>(playerLink->last)));
  EXPECT_TRUE(isOwnRule(entering()));

  // The room still hosts the match after a restart, until it is cancelled.
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 1}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  // The links belong to the service that is about to stop, so they are closed first and the
  // manager enters again afterwards.
  playerLink.reset();
  managerLink.reset();
  Restart();
  // After the restart there is no link or memory left of the manager's choice, so the match rule
  // can come just from what was stored.
  EXPECT_TRUE(isMatchRule(entering()));
  managerLink = EnterRoom(manager, u"judge");
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_CANCEL, Bytes(tagMatchCancelRequest{manager, id}), SUB_GR_MATCH_CANCEL),
            SUB_GR_MATCH_CANCEL);
  EXPECT_TRUE(isOwnRule(entering()));
}

TEST_F(MatchServiceTest, OnlyTheRoomUsersOwnMasterOrderManagesMatches) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_CUSTOM, u"周末杯"));
  // Kept as it is now, both as the base of the forged changes and so that the later requests
  // differ from it in one point each.
  const tagMatchInfo kept = Info(id);
  // The player names the manager in every record: the room goes by who he is.
  auto playerLink = EnterRoom(player, u"player");
  tagMatchInfo changed = kept;
  SET_RECORD_TEXT(changed, szMatchName, u"改名");
  struct Case {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
  };
  const Case cases[] = {
      {"create", SUB_GR_MATCH_CREATE, Bytes(tagMatchManageRequest{manager, NewMatch(MATCH_TYPE_CUSTOM, u"冒名")})},
      {"modify", SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, changed})},
      {"cancel", SUB_GR_MATCH_CANCEL, Bytes(tagMatchCancelRequest{manager, id})},
      {"match room", SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{kept, 1})},
  };
  // Each request is well formed and names the manager's id, so the one ground for refusing it is
  // the user on the link. All four get the same text.
  for (const Case& c : cases) {
    EXPECT_EQ(AskRoom(*playerLink, c.sub, c.request, c.sub), SUB_GR_MATCH_FAILURE) << c.name;
    EXPECT_EQ(LastText(), u"您没有管理比赛的权限！") << c.name;
  }
  // With 0 as the lower bound this counts all matches: the forged creation has added none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM matches WHERE match_id >= ?1", 0), 1);
  const tagMatchInfo now = Info(id);
  EXPECT_EQ(RECORD_TEXT(now, szMatchName), u"周末杯");
  EXPECT_EQ(now.cbMatchStatus, MATCH_STATUS_SIGN_UP);
  EXPECT_EQ(RECORD_TEXT(now, szRoomName), u"");

  // A record without its texts, or for a match that is not there, changes nothing.
  tagMatchInfo unnamed = kept;
  SET_RECORD_TEXT(unnamed, szMatchName, u"");
  EXPECT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, unnamed}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_FAILURE);
  tagMatchInfo unknown = kept;
  // One match exists, so an id 50 higher belongs to none.
  unknown.dwMatchID = id + 50;
  EXPECT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, unknown}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_FAILURE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM matches WHERE match_id >= ?1", 0), 1);
  // A record of the wrong size ends the link.
  ASSERT_TRUE(playerLink->SendUnit(MDM_GR_MATCH, SUB_GR_MATCH_CANCEL, {1, 2, 3}));
  EXPECT_TRUE(playerLink->WaitClosed());
}

TEST_F(MatchServiceTest, SignUpChargesTheFeeAndRefusesWhatTheMatchDoesNotAllow) {
  const DWORD open = Create(NewMatch(MATCH_TYPE_CUSTOM, u"公开赛", 300));
  ASSERT_EQ(SignUp(open, player), SUB_GP_MATCH_SIGN_UP);
  const tagMatchSignUpResult result = Record<tagMatchSignUpResult>(last);
  EXPECT_EQ(result.dwMatchID, open);
  EXPECT_EQ(result.lFee, 300);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 700);

  // The player list names him, then its end names the match.
  auto link = LogonLink(player);
  // Sent on a link of its own instead of through Ask, because two units answer it: the players,
  // and then the end of the list.
  ASSERT_TRUE(link->SendUnit(MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS, Bytes(tagMatchRequest{open, player})));
  ASSERT_TRUE(link->WaitUnit(MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS));
  // The unit begins with one DWORD before the items, so the first player is read from byte 4.
  ASSERT_EQ(link->last.size(), sizeof(DWORD) + sizeof(tagMatchPlayerListItem));
  const tagMatchPlayerListItem listed = Record<tagMatchPlayerListItem>(link->last, sizeof(DWORD));
  EXPECT_EQ(listed.dwUserID, player);
  EXPECT_EQ(RECORD_TEXT(listed, szNickName), u"棋手");
  EXPECT_EQ(listed.lRatingScore, 1500);
  EXPECT_EQ(listed.cbGrade, 7);
  ASSERT_TRUE(link->WaitUnit(MDM_GP_MATCH, SUB_GP_MATCH_PLAYERS_END));
  EXPECT_EQ(Record<DWORD>(link->last), open);

  tagMatchInfo closed = NewMatch(MATCH_TYPE_CUSTOM, u"已开赛");
  closed.cbMatchStatus = 4;
  tagMatchInfo societies = NewMatch(MATCH_TYPE_SOCIETY_CHALLENGE, u"社团赛");
  societies.cbCondition = MATCH_CONDITION_SOCIETIES;
  SET_RECORD_TEXT(societies, szSocieties, u"黑白棋社 五子会");
  tagMatchInfo designated = NewMatch(MATCH_TYPE_CUSTOM, u"邀请赛");
  designated.cbCondition = MATCH_CONDITION_PLAYERS;
  tagMatchInfo full = NewMatch(MATCH_TYPE_CUSTOM, u"满员赛");
  // With a maximum of 0 the match is full before anybody signs up, so no further accounts are
  // needed.
  full.wMaxPlayers = 0;
  struct Case {
    const char* name;
    DWORD match;
    std::u16string text;
  };
  // The matches are created while this table is filled, so they all exist before the first sign-up
  // is tried. The fee of 701 is one more than the 700 silver that the open match has left the
  // player.
  const Case cases[] = {
      {"twice", open, u"您已经报名参加这个比赛了！"},
      {"sign-up closed", Create(closed), u"这个比赛现在不接受报名！"},
      {"no society", Create(societies), u"这个比赛只接受指定社团的成员报名！"},
      {"designated players", Create(designated), u"这个比赛只接受指定的参赛用户！"},
      {"full", Create(full), u"这个比赛的报名人数已满！"},
      {"too little silver", Create(NewMatch(MATCH_TYPE_CUSTOM, u"豪门赛", 701)), u"您的银两不足，无法报名！"},
      {"no such match", 9999, u"没有找到这个比赛！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignUp(c.match, player), SUB_GP_MATCH_FAILURE) << c.name;
    EXPECT_EQ(LastText(), c.text) << c.name;
  }
  // No refusal has cost anything or left a row behind; the one row is that of the open match.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 700);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM match_players WHERE user_id = ?1", player), 1);

  // A member of a listed society may sign up.
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '五子会', ?2, 0)", 77, player);
  Run("UPDATE accounts SET society_id = ?2 WHERE user_id = ?1", player, 77);
  // Index 2 is the row of the society match, which refused the same player a moment ago. The row's
  // position in the table matters here.
  EXPECT_EQ(SignUp(cases[2].match, player), SUB_GP_MATCH_SIGN_UP);
}

TEST_F(MatchServiceTest, QuittingIsForSignedUpPlayersWhileTheSignUpRuns) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_CUSTOM, u"周末杯"));
  const auto quit = [&](DWORD userId) {
    return Ask(SUB_GP_MATCH_QUIT, Bytes(tagMatchRequest{id, userId}), {SUB_GP_MATCH_QUIT, SUB_GP_MATCH_FAILURE});
  };
  // Without a sign-up there is nothing to quit, even though the match is open.
  EXPECT_EQ(quit(player), SUB_GP_MATCH_FAILURE);
  EXPECT_EQ(LastText(), u"您没有报名参加这个比赛！");
  ASSERT_EQ(SignUp(id, player), SUB_GP_MATCH_SIGN_UP);
  tagMatchInfo running = Info(id);
  running.cbMatchStatus = MATCH_STATUS_RUNNING_SIGN_UP;
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, running}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  // The player is signed up, so this refusal comes from the match's status alone, and his row has
  // to stay.
  EXPECT_EQ(quit(player), SUB_GP_MATCH_FAILURE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM match_players WHERE match_id = ?1", id), 1);
  // Back in the sign-up status the same request succeeds, which shows that the status is looked at
  // anew for each request.
  running.cbMatchStatus = MATCH_STATUS_SIGN_UP;
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, running}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  EXPECT_EQ(quit(player), SUB_GP_MATCH_QUIT);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM match_players WHERE match_id = ?1", id), 0);
}

TEST_F(MatchServiceTest, TheBracketFollowsTheSignUpAndRewardsGoOnceToTheLastEight) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_RAPID, u"快棋赛"));
  const DWORD second = AddAccount(u"second", u"次席", 0, 0);
  ASSERT_EQ(SignUp(id, player), SUB_GP_MATCH_SIGN_UP);
  ASSERT_EQ(SignUp(id, second), SUB_GP_MATCH_SIGN_UP);
  // The results are written straight into the database, so no games are needed. A place's state
  // counts the rounds won: 5 is the champion of 32 places, while 1 means out among the last
  // sixteen, just short of the last eight.
  Run("UPDATE match_players SET place_state = 5 WHERE match_id = ?1 AND user_id = ?2", id, player);
  Run("UPDATE match_players SET place_state = 1 WHERE match_id = ?1 AND user_id = ?2", id, second);

  ASSERT_EQ(Ask(SUB_GP_MATCH_TABLE, Bytes(tagMatchRequest{id, player}), {SUB_GP_MATCH_TABLE}), SUB_GP_MATCH_TABLE);
  ASSERT_EQ(last.size(), sizeof(tagMatchTableInfo));
  const tagMatchTableInfo bracket = Record<tagMatchTableInfo>(last);
  // The first two to sign up hold the two halves.
  EXPECT_EQ(bracket.dwUserID[0], player);
  EXPECT_EQ(bracket.dwUserID[16], second);
  EXPECT_EQ(bracket.dwUserID[1], 0u);
  EXPECT_EQ(bracket.cbPlaceState[0], 5);
  EXPECT_EQ(bracket.cbPlaceState[16], 1);

  // Rewards have answers of their own for grant and refusal, apart from the general match failure.
  const auto claim = [&](DWORD userId) {
    return Ask(SUB_GP_MATCH_REWARD, Bytes(tagMatchRequest{id, userId}),
               {SUB_GP_MATCH_REWARD_GRANTED, SUB_GP_MATCH_REWARD_FAILURE});
  };
  // The player's state is already 5, so what is missing is the end of the match.
  EXPECT_EQ(claim(player), SUB_GP_MATCH_REWARD_FAILURE);
  EXPECT_EQ(LastText(), u"比赛还没有结束，不能领取奖励！");
  tagMatchInfo finished = Info(id);
  finished.cbMatchStatus = MATCH_STATUS_FINISHED;
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_MODIFY, Bytes(tagMatchManageRequest{manager, finished}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  ASSERT_EQ(claim(player), SUB_GP_MATCH_REWARD_GRANTED);
  const tagMatchReward reward = Record<tagMatchReward>(last);
  EXPECT_EQ(reward.cbPlace, 5);
  EXPECT_EQ(reward.lSilver, 10000u);
  EXPECT_EQ(reward.dwMatchScore, 100u);
  // The 1000 silver he had and the champion's 10000 make 11000; the match itself was free.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 11000);
  EXPECT_EQ(Count("SELECT match_points FROM accounts WHERE user_id = ?1", player), 100);
  EXPECT_EQ(claim(player), SUB_GP_MATCH_REWARD_FAILURE);
  EXPECT_EQ(LastText(), u"您已经领取过这个比赛的奖励了！");
  EXPECT_EQ(claim(second), SUB_GP_MATCH_REWARD_FAILURE);
  EXPECT_EQ(LastText(), u"您在这个比赛中没有获得奖励！");
  // The repeated claim has paid nothing more, and the second player's claim nothing at all.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 11000);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", second), 0);
}

TEST_F(MatchServiceTest, FlowersArePaidByTheRoomUserWhateverTheRecordNames) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_RAPID, u"快棋赛"));
  const DWORD fan = AddAccount(u"fan", u"观众", 0, 650);
  ASSERT_EQ(SignUp(id, player), SUB_GP_MATCH_SIGN_UP);
  auto fanLink = EnterRoom(fan, u"fan");
  // The record names the player as the giver; the fan pays.
  ASSERT_EQ(AskRoom(*fanLink, SUB_GR_MATCH_FLOWER, Bytes(tagMatchFlower{id, player, player, 5, 0}), SUB_GR_MATCH_FLOWER_NOTICE),
            SUB_GR_MATCH_FLOWER_NOTICE);
  const tagMatchFlower notice = Record<tagMatchFlower>(last);
  EXPECT_EQ(notice.dwGiverID, fan);
  EXPECT_EQ(notice.dwReceiverID, player);
  EXPECT_EQ(notice.cbCount, 5);
  // Five flowers cost 500 of the 650 silver, 100 each. The receiver gets the flowers on his row of
  // the match and no silver.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", fan), 150);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 1000);
  EXPECT_EQ(Count("SELECT flowers FROM match_players WHERE user_id = ?1", player), 5);

  auto playerLink = EnterRoom(player, u"player");
  struct Case {
    const char* name;
    RawClient* link;
    tagMatchFlower flower;
    std::u16string text;
  };
  // The fan has 150 silver left. Five flowers would cost 500, so they fail on the silver; one
  // flower for the manager would be affordable, so that one fails on the receiver. Three would
  // cost 300, also too much, yet the answer speaks of the count: the count is judged before the
  // silver.
  const Case cases[] = {
      {"to oneself", playerLink.get(), {id, player, player, 1, 0}, u"不能给自己送花！"},
      {"too little silver", fanLink.get(), {id, fan, player, 5, 0}, u"您的银两不足!"},
      {"not a player", fanLink.get(), {id, fan, manager, 1, 0}, u"这位选手没有参加这个比赛！"},
      {"a count the menu does not offer", fanLink.get(), {id, fan, player, 3, 0}, u"送花的数目不正确！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AskRoom(*c.link, SUB_GR_MATCH_FLOWER, Bytes(c.flower), SUB_GR_MATCH_FLOWER_NOTICE), SUB_GR_MATCH_FAILURE)
        << c.name;
    EXPECT_EQ(LastText(), c.text) << c.name;
  }
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", fan), 150);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 1000);
  EXPECT_EQ(Count("SELECT flowers FROM match_players WHERE user_id = ?1", player), 5);
}

TEST_F(MatchServiceTest, MatchesAndTheirPlayersLastAcrossARestart) {
  const DWORD id = Create(NewMatch(MATCH_TYPE_CUSTOM, u"长久杯", 100));
  ASSERT_EQ(SignUp(id, player), SUB_GP_MATCH_SIGN_UP);
  // The manager's link is dropped before the service it is connected to stops.
  managerLink.reset();
  Restart();
  const tagMatchInfo info = Info(id);
  EXPECT_EQ(info.dwMatchID, id);
  EXPECT_EQ(RECORD_TEXT(info, szMatchName), u"长久杯");
  EXPECT_EQ(info.wPlayerCount, 1);
  // Refused because the earlier sign-up is still on record, and the silver shows that the fee of
  // 100 was taken once: 1000 - 100 = 900.
  EXPECT_EQ(SignUp(id, player), SUB_GP_MATCH_FAILURE);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", player), 900);
}

namespace {

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_GF_READY = 2;

// Reads until one of the subs arrives for the table (each record of them
// starts with the table's id); the sub, or 0.
WORD WaitAtTable(RawClient& link, std::initializer_list<WORD> subs, WORD table) {
  // Records of other tables are read and passed over, so a late one from an earlier game cannot be
  // taken for this game's. The loop ends with 0 when no further unit of these subs comes.
  for (WORD found; (found = link.WaitOneOf(MDM_GF_GAME, subs)) != 0;)
    if (Record<WORD>(link.last) == table) return found;
  return 0;
}

// How a game of two seated players ends.
enum class Ending { SecondResigns, Draw, Cancel };

// The first player takes chair 0 of the table, the second chair 1; both
// are ready, and the game ends as asked. The end's sub-command.
WORD PlayGame(RawClient& first, RawClient& second, WORD table, Ending ending) {
  tagUserSitDown seat{};
  seat.wTableID = table;
  // The chairs are asked for in order, each on the link of the player who is to sit there.
  for (WORD chair = 0; chair < 2; ++chair) {
    seat.wChairID = chair;
    EXPECT_TRUE((chair == 0 ? first : second).SendUnit(MDM_GR_USER, SUB_GR_USER_SITDOWN, Bytes(seat)));
  }
  CMD_C_UserReady ready{};
  // Both players get ready with the same rule, the room's default.
  ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
  EXPECT_TRUE(first.SendUnit(MDM_GF_FRAME, SUB_GF_READY, Bytes(ready)));
  EXPECT_TRUE(second.SendUnit(MDM_GF_FRAME, SUB_GF_READY, Bytes(ready)));
  // Earlier games' records may still wait on the links.
  if (WaitAtTable(first, {SUB_S_GAME_START}, table) == 0) return 0;
  if (ending == Ending::SecondResigns) {
    // Chair 1 resigns, so the first player wins: callers pass the winner first.
    EXPECT_TRUE(second.SendUnit(MDM_GF_GAME, SUB_C_RESIGN));
  } else {
    const bool draw = ending == Ending::Draw;
    EXPECT_TRUE(first.SendUnit(MDM_GF_GAME, draw ? SUB_C_DRAW_REQ : SUB_C_CANCEL_REQ));
    // The second player waits until the request has reached him, as an answer sent earlier would
    // have nothing to answer. The byte 1 agrees to it.
    EXPECT_TRUE(second.WaitUnit(MDM_GF_GAME, draw ? SUB_S_DRAW_REQ : SUB_S_CANCEL_REQ));
    EXPECT_TRUE(second.SendUnit(MDM_GF_GAME, draw ? SUB_C_DRAW_ANSWER : SUB_C_CANCEL_ANSWER, {1}));
  }
  // Just the first player's link is read here. What the second one received stays on his link and
  // meets the next call there, which is why the waits go by the table.
  return WaitAtTable(first, {SUB_S_GAME_END, SUB_S_GAME_CANCEL}, table);
}

}  // namespace

TEST_F(MatchServiceTest, AKnockOutIsDrawnWhenItsSignUpEndsByItsTimeOrByTheManager) {
  // The order of this list is the order of the sign-ups, and so each player's entry number in the
  // bracket.
  std::vector<DWORD> field = {player};
  for (const char16_t* name : {u"p2", u"p3", u"p4"}) field.push_back(AddAccount(name, name, 0, 1000));
  const DWORD late = AddAccount(u"late", u"迟到", 0, 1000);

  // At its start time the four are spread to the semi-finals.
  const DWORD timed = Create(NewMatch(MATCH_TYPE_RAPID, u"定时赛"));
  for (DWORD user : field) ASSERT_EQ(SignUp(timed, user), SUB_GP_MATCH_SIGN_UP);
  tagMatchInfo due = Info(timed);
  // The sign-ups come first, while the start is still in 2099; with the start in the past the
  // match no longer takes them.
  SET_RECORD_TEXT(due, szStartTime, u"2020-01-01 10:00");
  Modify(due);
  EXPECT_EQ(Info(timed).cbMatchStatus, 9);
  const tagMatchTableInfo drawn = BracketOf(timed);
  // Where entries 0 to 3 stand. Four players in 32 places meet nobody in the first three of the
  // five rounds, so each starts with state 3 and the match with status 9, the semi-finals.
  const int places[] = {0, 16, 8, 24};
  for (std::size_t entry = 0; entry < field.size(); ++entry) {
    EXPECT_EQ(drawn.dwUserID[places[entry]], field[entry]) << entry;
    EXPECT_EQ(drawn.cbPlaceState[places[entry]], 3) << entry;
  }
  EXPECT_EQ(SignUp(timed, late), SUB_GP_MATCH_FAILURE);
  EXPECT_EQ(LastText(), u"这个比赛现在不接受报名！");

  // A manager who closes the sign-up draws it at once.
  tagMatchInfo pair = NewMatch(MATCH_TYPE_RAPID, u"对决赛");
  // Two players are enough here; with the usual minimum of 4 the match would be called off instead
  // of drawn.
  pair.wMinPlayers = 2;
  const DWORD closed = Create(pair);
  for (DWORD user : {field[0], field[1]}) ASSERT_EQ(SignUp(closed, user), SUB_GP_MATCH_SIGN_UP);
  tagMatchInfo closing = Info(closed);
  closing.cbMatchStatus = 4;
  Modify(closing);
  // Two players stand in different halves and meet in the final, so both go on through four
  // rounds: state 4 for each, and status 10.
  EXPECT_EQ(Info(closed).cbMatchStatus, 10);
  EXPECT_EQ(BracketOf(closed).cbPlaceState[0], 4);
  EXPECT_EQ(BracketOf(closed).cbPlaceState[16], 4);

  // Fewer players than the minimum call the match off and get their fees
  // back; a custom match keeps its status whatever its time.
  const DWORD thin = Create(NewMatch(MATCH_TYPE_RAPID, u"冷门赛", 100));
  const DWORD custom = Create(NewMatch(MATCH_TYPE_CUSTOM, u"自定赛"));
  // Both matches get the same two players, fewer than the minimum of 4, and later the same start
  // time. They differ in their type, and that decides which of them is called off.
  for (DWORD user : {field[2], field[3]}) {
    ASSERT_EQ(SignUp(thin, user), SUB_GP_MATCH_SIGN_UP);
    ASSERT_EQ(SignUp(custom, user), SUB_GP_MATCH_SIGN_UP);
  }
  // The fee of 100 is the first charge on this account, since the matches before were free; it
  // makes the later 1000 a refund.
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", field[2]), 900);
  for (DWORD id : {thin, custom}) {
    tagMatchInfo info = Info(id);
    SET_RECORD_TEXT(info, szStartTime, u"2020-01-01 10:00");
    Modify(info);
  }
  EXPECT_EQ(Info(thin).cbMatchStatus, MATCH_STATUS_CANCELLED);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", field[2]), 1000);
  EXPECT_EQ(Info(custom).cbMatchStatus, MATCH_STATUS_SIGN_UP);
}

TEST_F(MatchServiceTest, GamesInTheMatchRoomMoveTheBracketAndTheLastPlayerLeftWins) {
  // Four players: entries 0 and 2 meet in the left semi-final, 1 and 3 in
  // the right one.
  std::vector<DWORD> field = {player};
  // Kept in step with field, so index i is the same player in both.
  std::vector<std::u16string> accounts = {u"player"};
  for (const char16_t* name : {u"p2", u"p3", u"p4"}) {
    field.push_back(AddAccount(name, name, 0, 1000));
    accounts.push_back(name);
  }
  tagMatchInfo knockOut = NewMatch(MATCH_TYPE_RAPID, u"房间赛");
  // The match names its room in its own record, so it is tied to the match room from the start and
  // no manager has to take it in there.
  SET_RECORD_TEXT(knockOut, szRoomName, std::u16string(service->matchRoomKind.name));
  const DWORD id = Create(knockOut);
  for (DWORD user : field) ASSERT_EQ(SignUp(id, user), SUB_GP_MATCH_SIGN_UP);
  tagMatchInfo closing = Info(id);
  closing.cbMatchStatus = 4;
  Modify(closing);
  ASSERT_EQ(Info(id).cbMatchStatus, 9);

  std::vector<std::unique_ptr<RawClient>> inMatchRoom, inOtherRoom;
  // Each player has a link in both rooms at once, so the same pair can play in the room that hosts
  // the match and in the one that does not.
  for (std::size_t i = 0; i < field.size(); ++i) {
    inMatchRoom.push_back(EnterRoom(field[i], accounts[i], true));
    inOtherRoom.push_back(EnterRoom(field[i], accounts[i]));
  }
  struct Game {
    const char* name;
    bool matchRoom;
    int winner, loser;
    Ending ending;
    std::vector<int> states;
    BYTE status;
  };
  // The rows run on one bracket and build on each other, so their order counts. The first four
  // leave all states at 3. Then entry 2 beats 0 and goes to 4, with the status still 9 because the
  // other semi-final is open; entry 1 beats 3, which makes it 10; the final lifts entry 1 to 5.
  const Game games[] = {
      {"players not paired", true, 0, 1, Ending::SecondResigns, {3, 3, 3, 3}, 9},
      {"a draw", true, 0, 2, Ending::Draw, {3, 3, 3, 3}, 9},
      {"a cancelled game", true, 0, 2, Ending::Cancel, {3, 3, 3, 3}, 9},
      {"a room that does not host the match", false, 2, 0, Ending::SecondResigns, {3, 3, 3, 3}, 9},
      {"left semi-final", true, 2, 0, Ending::SecondResigns, {3, 3, 4, 3}, 9},
      {"right semi-final", true, 1, 3, Ending::SecondResigns, {3, 4, 4, 3}, 10},
      {"the final", true, 1, 2, Ending::SecondResigns, {3, 5, 4, 3}, MATCH_STATUS_FINISHED},
  };
  const int places[] = {0, 16, 8, 24};
  WORD table = 0;
  for (const Game& g : games) {
    auto& links = g.matchRoom ? inMatchRoom : inOtherRoom;
    // A new table for each game tells its records from those of earlier games, which may still be
    // waiting on the links.
    const WORD end = PlayGame(*links[g.winner], *links[g.loser], table++, g.ending);
    EXPECT_EQ(end, g.ending == Ending::Cancel ? SUB_S_GAME_CANCEL : SUB_S_GAME_END) << g.name;
    const tagMatchTableInfo bracket = BracketOf(id);
    for (std::size_t entry = 0; entry < field.size(); ++entry)
      EXPECT_EQ(bracket.cbPlaceState[places[entry]], g.states[entry]) << g.name << ", entry " << entry;
    EXPECT_EQ(Info(id).cbMatchStatus, g.status) << g.name;
  }

  // The three games that moved the bracket are the match's records, in
  // the bracket's order; a bracket number gives its one game, an unplayed
  // one and another match nothing.
  const std::vector<std::u16string> semiFinals = {u"p3-棋手", u"p2-p4"};
  EXPECT_EQ(RecordsListed(SUB_GP_QUERY_MATCH_MANUALS, Bytes(id)),
            (std::vector<std::u16string>{semiFinals[0], semiFinals[1], u"p2-p3"}));
  // The games are numbered from 0 through the rounds. The first three rounds have 16 + 8 + 4 = 28
  // games, numbers 0 to 27, so the semi-finals are 28 and 29 and the final 30. Number 0 is a
  // first-round game that was never played.
  const struct {
    DWORD match, game;
    std::vector<std::u16string> listed;
  } bracketGames[] = {{id, 28, {semiFinals[0]}}, {id, 29, {semiFinals[1]}}, {id, 30, {u"p2-p3"}}, {id, 0, {}}, {id + 1, 30, {}}};
  for (const auto& b : bracketGames)
    EXPECT_EQ(RecordsListed(SUB_GP_QUERY_MATCH_GAME_MANUAL, Bytes(tagQueryManual{b.match, b.game})), b.listed) << b.game;

  // The states last across a restart, and each player's reward follows
  // from how far he got.
  inMatchRoom.clear();
  inOtherRoom.clear();
  managerLink.reset();
  Restart();
  EXPECT_EQ(Info(id).cbMatchStatus, MATCH_STATUS_FINISHED);
  // By entry: 0 and 3 lost their semi-finals, 1 won the final and 2 lost it. The stored place
  // state and the place of the reward are the same number, so one table serves both checks.
  const BYTE rewardPlaces[] = {CMatchBook::TOP_FOUR, CMatchBook::CHAMPION, CMatchBook::RUNNER_UP, CMatchBook::TOP_FOUR};
  for (std::size_t entry = 0; entry < field.size(); ++entry) {
    // The bracket is read before the claim, since both leave their answer in last and the check on
    // the reward needs the later one.
    EXPECT_EQ(BracketOf(id).cbPlaceState[places[entry]], rewardPlaces[entry]) << entry;
    ASSERT_EQ(Ask(SUB_GP_MATCH_REWARD, Bytes(tagMatchRequest{id, field[entry]}),
                  {SUB_GP_MATCH_REWARD_GRANTED, SUB_GP_MATCH_REWARD_FAILURE}),
              SUB_GP_MATCH_REWARD_GRANTED)
        << entry;
    EXPECT_EQ(Record<tagMatchReward>(last).cbPlace, rewardPlaces[entry]) << entry;
  }
}

TEST_F(MatchServiceTest, ARoomThatHostsAKnockOutPlaysItsGamesUntilItIsFinished) {
  const DWORD second = AddAccount(u"second", u"次席", 0, 1000);
  tagMatchInfo pair = NewMatch(MATCH_TYPE_RAPID, u"本房赛");
  pair.wMinPlayers = 2;
  const DWORD id = Create(pair);
  for (DWORD user : {player, second}) ASSERT_EQ(SignUp(id, user), SUB_GP_MATCH_SIGN_UP);
  // Unlike a match that names its room when it is created, this one is taken into an ordinary room
  // by the manager.
  ASSERT_EQ(AskRoom(*managerLink, SUB_GR_MATCH_ROOM, Bytes(tagMatchRoomRequest{Info(id), 1}), SUB_GR_MATCH_MODIFY),
            SUB_GR_MATCH_MODIFY);
  // Read again after the room was set, so that the record sent back carries the room's name.
  tagMatchInfo closing = Info(id);
  closing.cbMatchStatus = 4;
  Modify(closing);
  ASSERT_EQ(Info(id).cbMatchStatus, 10);

  // The final, in the ordinary room that hosts the match.
  auto winner = EnterRoom(player, u"player");
  auto loser = EnterRoom(second, u"second");
  // The player is passed first and so wins. This one game is the whole knock-out, as two players
  // start in the final.
  ASSERT_EQ(PlayGame(*winner, *loser, 0, Ending::SecondResigns), SUB_S_GAME_END);
  EXPECT_EQ(Info(id).cbMatchStatus, MATCH_STATUS_FINISHED);
  EXPECT_EQ(BracketOf(id).cbPlaceState[0], CMatchBook::CHAMPION);
  EXPECT_EQ(BracketOf(id).cbPlaceState[16], CMatchBook::RUNNER_UP);
  // The room plays its own rule again: after the match's rule at the
  // logon, the next default rule is the room's.
  bool ownRule = false;
  // Rules that still belong to the match are passed over. If the wait runs out before the room's
  // own rule comes, ownRule stays false and the check below fails.
  while (!ownRule && loser->WaitUnit(MDM_GR_STATUS, SUB_GR_ROOM_RULE))
    ownRule = Record<tagRoomDefaultRule>(loser->last).cbMatchRoom == 0;
  EXPECT_TRUE(ownRule);
}

}  // namespace servicerun
