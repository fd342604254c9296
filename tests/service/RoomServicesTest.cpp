// The rooms' kinds, a player's link dropping mid-game and his return, the
// side panels' requests and the administration, each through the client's
// records over real links to a running room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <tuple>

#include "platform/rosterly/IClientUserItem.h"
#include "protocol/BetRecords.h"
#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/RoomManageRecords.h"
#include "protocol/RoomPanelRecords.h"
#include "protocol/SeatRecords.h"
#include "protocol/SocietyRecords.h"
#include "protocol/TableStatusRecord.h"
#include "protocol/UserRuleRecords.h"
#include "protocol/WhisperRecords.h"
#include "tests/peers/PeerRecords.h"
#include "service/CBetLedger.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CRoomStanding.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"
#include "tests/service/RawClient.h"
#include "tests/service/RoomClient.h"

using namespace room_test;

namespace {

// Checks a running game room from the outside: scripted clients log on over loopback links, send
// the client's records, and the answers, the other clients' units and the database are compared. A
// test prepares accounts and standing first, then opens the room, lets its clients enter, seats
// them and starts games. Each client keeps a cursor over its received units. Next moves it past
// whatever it skips, while First and Count look at all units and leave it alone, so the order of
// the waits matters. A pointer to a unit holds only until more units arrive, so records are copied
// out soon.
constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
// Stands where no chair or table is meant, as the winner of a drawn game or a record table that
// does not exist.
constexpr WORD INVALID_ID = 0xFFFF;
constexpr BYTE END_USER_LEFT = 1;
// The rights are bits of one mask, joined here so that a test can grant the six together and
// compare the logon's mask with a single value.
constexpr DWORD ALL_RIGHTS = MASTER_RIGHT_KICK | MASTER_RIGHT_ADDRESS | MASTER_RIGHT_DISMISS | MASTER_RIGHT_USER_RIGHT |
                             MASTER_RIGHT_ISSUE_MESSAGE | MASTER_RIGHT_ROOM_OPTIONS;

// One room of a kind on a port of its own, with four accounts.
class RoomServicesTest : public ::testing::Test {
protected:
  // The standing works on the account book's database, so m_Accounts has to be declared, and
  // thereby constructed, before m_Standing.
  RoomServicesTest() : m_Standing(m_Accounts.Database()) {
    m_dwAlice = m_Accounts.SetAccount(u"alice", u"white-stone", u"爱丽丝")->userId;
    m_dwBob = m_Accounts.SetAccount(u"bob", u"black-stone", u"鲍勃")->userId;
    m_dwCarol = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗")->userId;
    m_dwDave = m_Accounts.SetAccount(u"dave", u"blue-stone", u"戴夫")->userId;
  }
  // Stops the server while the room still exists, since the server's handler reaches the room
  // through this fixture. A test that opened no room has no server to stop.
  ~RoomServicesTest() override {
    if (m_pServer) m_pServer->Stop();
  }

  // The room is made before the server, because a session may be served as soon as the server
  // runs. A test that opens a second room stops the first server beforehand: the assignment below
  // destroys the old room, and the handler would still use it.
  void Open(const tagRoomKind& kind) {
    m_pRoom = std::make_unique<CGameRoom>(m_Accounts, m_Online, kind);
    m_pServer = std::make_unique<CLoopbackServer>([this](CPeerSession& session) { m_pRoom->Serve(session, NET_WAIT_MS); });
  }

  // System messages a user got beside the marquee's welcome line.
  static std::size_t SystemLines(const RoomClient& client) {
    // Units too short for the message head are not counted, and the flags are copied out instead
    // of read in place. A marquee line does not count, so a client that was sent nothing but its
    // welcome gives 0.
    return std::size_t(std::count_if(client.units.begin(), client.units.end(), [](const Received& unit) {
      tagSystemMessageHead head{};
      if (unit.main != MDM_GR_SYSTEM || unit.sub != SUB_GR_SYSTEM_MESSAGE || unit.data.size() < sizeof head) return false;
      std::memcpy(&head, unit.data.data(), sizeof head);
      return head.wMessageFlags != SMT_MARQUEE;
    }));
  }

  // Leaves the client's cursor just behind the logon's finish. What came with the logon, such as
  // the configuration, titles or table states, can then be found with First but no longer with
  // Next. A refused logon fails the expectation yet still returns the client, so tests that expect
  // a refusal make a RoomClient themselves.
  std::unique_ptr<RoomClient> Enter(DWORD userId, const std::u16string& password) {
    auto client = std::make_unique<RoomClient>(m_pServer->GetPort());
    client->LogOn(userId, password);
    EXPECT_NE(client->Next(MDM_GR_LOGON, SUB_GR_LOGON_FINISH), nullptr);
    return client;
  }

  // Alice, Bob, Carol and Dave, each logged on to the room in that order.
  std::array<std::unique_ptr<RoomClient>, 4> EnterAll() {
    // The elements of a braced list are evaluated from left to right, which gives the order of the
    // logons.
    return {Enter(m_dwAlice, u"white-stone"), Enter(m_dwBob, u"black-stone"), Enter(m_dwCarol, u"red-stone"),
            Enter(m_dwDave, u"blue-stone")};
  }

  // Both seated at table 0 (Alice on chair 0, Black), ready, the game on.
  void StartGame(RoomClient& alice, RoomClient& bob, const tagGameRuleInfo& rule) {
    // Callers rely on Alice being on chair 0 and Bob on chair 1: chair 0 plays Black, so a winner
    // of 0 is Alice. The assertions end only this helper when they fail, so a caller that must not
    // go on wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(alice.Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 0)));
    ASSERT_TRUE(bob.Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 1)));
    tagUserStatus status{};
    // Waits for the room's word on Bob's seat, so that no ready is sent before he sits.
    ASSERT_TRUE(bob.NextStatus(m_dwBob, status));
    CMD_C_UserReady ready{};
    ready.GameRuleInfo = rule;
    ASSERT_TRUE(alice.Send(MDM_GF_FRAME, 2, ready));
    ASSERT_TRUE(bob.Send(MDM_GF_FRAME, 2, ready));
    // Takes the start record from both clients. Their cursors then stand behind it, and whatever
    // Next finds afterwards belongs to the running game. A test that wants the start record itself
    // looks it up with First.
    for (RoomClient* client : {&alice, &bob}) {
      CMD_S_GameStart start{};
      ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, SUB_S_GAME_START, start));
    }
  }

  // The text of the next refusal, or empty on time-out.
  static std::u16string NextRefusal(RoomClient& client) {
    const Received* failure = client.Next(MDM_GR_USER, SUB_GR_REQUEST_FAILURE);
    // The refusal's text begins after four bytes. The time-out's empty string differs from the
    // refusals expected in the tests, so a refusal that does not come shows up as a failed
    // comparison.
    return failure != nullptr ? TextAfter(*failure, 4) : std::u16string();
  }

  // Has to run before the user enters when the test reads the rights from the logon. Order 4 also
  // lets the user publish and operate games, which order 3 with the same rights does not.
  void MakeAdministrator(DWORD userId) { ASSERT_TRUE(m_Standing.SetMaster(userId, 4, ALL_RIGHTS)); }

  // Runs a statement on the service's database with two numbers bound.
  std::int64_t Sql(const char* sql, std::int64_t first, std::int64_t second = 0) {
    // Gives the first column of the first row, or -1 when the statement yields no row, as an
    // INSERT or UPDATE does. Both numbers are bound to whatever statement comes, so a query that
    // needs one value still names the second, as in "?2 = 0", which the default 0 makes true.
    CServiceDatabase& database = m_Accounts.Database();
    // Held until the statement is gone, since locals are destroyed in reverse order. The room's
    // sessions use the same database while a test runs.
    const auto lock = database.Lock();
    CSqlStatement statement(database.Handle(), sql);
    statement.Bind(1, first).Bind(2, second);
    return statement.Step() ? statement.Integer(0) : -1;
  }

  // The order of these members matters: the standing and the room refer to the accounts, the room
  // to the online count, and the server to the room. Destruction runs the other way round, so each
  // goes before what it uses.
  CAccountBook m_Accounts;
  CRoomStanding m_Standing;
  // Atomic because the room changes it while the test reads it. Rooms opened one after another in
  // a test share it, so the test waits for 0 in between.
  std::atomic<DWORD> m_Online{0};
  DWORD m_dwAlice = 0, m_dwBob = 0, m_dwCarol = 0, m_dwDave = 0;
  // Outlives the rooms that look at it.
  CSystemBoard m_Board;
  std::unique_ptr<CGameRoom> m_pRoom;
  std::unique_ptr<CLoopbackServer> m_pServer;
};

}  // namespace

// Plays the same short visit in three kinds of room and derives each expectation from the kind's
// rule bits, so the cases differ in data and not in code.
TEST_F(RoomServicesTest, EachKindOfRoomSendsItsRulesAndSeatsByThem) {
  struct Case {
    const char* name;
    const tagRoomKind& kind;
  };
  // The kinds are taken by their place in the table, so the names given here, which appear in
  // failure messages, have to follow the order of RoomKinds::ALL.
  for (const Case& c : {Case{"ordinary", RoomKinds::ALL[0]}, Case{"anonymous", RoomKinds::ALL[1]},
                        Case{"match", RoomKinds::ALL[2]}}) {
    Open(c.kind);
    auto alice = Enter(m_dwAlice, u"white-stone");
    // First and not Next: Enter has already moved the cursor past the logon's units. Both pointers
    // are used up before Alice's client pumps again, because a new unit may move the vector they
    // point into.
    const Received* configUnit = alice->First(MDM_GR_CONFIG, SUB_GR_CONFIG_SERVER);
    const Received* ruleUnit = alice->First(MDM_GR_STATUS, SUB_GR_ROOM_RULE);
    ASSERT_TRUE(configUnit != nullptr && configUnit->data.size() == sizeof(tagServerConfig)) << c.name;
    ASSERT_TRUE(ruleUnit != nullptr && ruleUnit->data.size() == sizeof(tagRoomDefaultRule)) << c.name;
    tagServerConfig config{};
    std::memcpy(&config, configUnit->data.data(), sizeof config);
    // The unary plus makes a value of the field. The assertion macros take their arguments by
    // reference, and the value keeps them from binding to a field inside a record.
    EXPECT_EQ(+config.dwServerRule, c.kind.serverRule) << c.name;
    tagRoomDefaultRule rule{};
    std::memcpy(&rule, ruleUnit->data.data(), sizeof rule);
    EXPECT_EQ(+rule.cbMatchRoom, c.kind.matchRoom) << c.name;
    EXPECT_EQ(+rule.Rule.cbGameMode, c.kind.matchRoom != 0 ? GAME_MODE_MATCH : GAME_MODE_PRACTICE) << c.name;

    // In the anonymous room the server gives the seats, and fills a table
    // where a player waits; elsewhere the asked chair is taken.
    auto bob = Enter(m_dwBob, u"black-stone");
    // Alice asks for table 5, chair 1 and Bob for table 3, chair 0. The ordinary and match rooms
    // give just that, while the anonymous room puts Alice at table 0 and Bob beside her on chair
    // 1.
    ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(5, 1)));
    tagUserStatus aliceSeat{}, bobSeat{};
    // Each seat is read from the other player's link, which also shows that the room told it to
    // everybody. Waiting for Alice's seat before Bob asks makes sure that a player is waiting when
    // the anonymous room looks for a table.
    ASSERT_TRUE(bob->NextStatus(m_dwAlice, aliceSeat)) << c.name;
    ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(3, 0)));
    ASSERT_TRUE(alice->NextStatus(m_dwBob, bobSeat)) << c.name;
    const bool anonymous = (c.kind.serverRule & RoomKinds::RULE_ANONYMOUS) != 0;
    EXPECT_EQ(+aliceSeat.wTableID, anonymous ? 0 : 5) << c.name;
    EXPECT_EQ(+bobSeat.wTableID, anonymous ? 0 : 3) << c.name;
    EXPECT_EQ(+bobSeat.wChairID, anonymous ? 1 : 0) << c.name;

    // Tables are locked only where the room lets its users lock them.
    tagSetTablePassword lock{};
    // Uses the table the room gave and not the one asked for, since these differ in the anonymous
    // room.
    lock.wTableID = aliceSeat.wTableID;
    // Four bytes are the two characters; the zeroed record supplies the end of the text.
    std::memcpy(lock.szPassword, u"pw", 4);
    lock.cbTyped = 1;
    ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SET_TABLE_PASSWORD, lock)) << c.name;
    if ((c.kind.serverRule & RoomKinds::RULE_NO_TABLE_LOCK) != 0) {
      EXPECT_EQ(NextRefusal(*alice), u"抱歉，本房间不允许锁桌！") << c.name;
    } else {
      CMD_S_TablePassword notice{};
      ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_TABLE_PASSWORD, notice)) << c.name;
    }
    alice.reset();
    bob.reset();
    // The count is shared with the next room of the loop. Waiting for 0 makes sure that both
    // sessions have left this room before its server stops and the next Open replaces it.
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
    m_pServer->Stop();
  }
}

// The ready record proposes a rule and a fee of 500. The room keeps the proposed rule type 2 but
// puts its own mode in and strips the fee, so the start record shows which parts of a proposal a
// match room accepts.
TEST_F(RoomServicesTest, AMatchRoomPlaysInMatchModeWithoutFees) {
  Open(RoomKinds::ALL[2]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 0)));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 1)));
  tagUserStatus status{};
  ASSERT_TRUE(bob->NextStatus(m_dwBob, status));
  CMD_C_UserReady ready{};
  // Starts from the room's default so that the fields not named below hold ordinary values, and a
  // refusal cannot come from them.
  ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
  ready.GameRuleInfo.cbRuleType = 2;
  // Both players send the same fee, so its absence from the start record is the room's doing and
  // not a disagreement between them.
  ready.GameRuleInfo.cbFeeKind = 1;
  ready.GameRuleInfo.lFeeAmount = 500;
  ready.GameRuleInfo.wPayChair = 0;
  ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready));
  ASSERT_TRUE(bob->Send(MDM_GF_FRAME, 2, ready));
  CMD_S_GameStart start{};
  ASSERT_TRUE(bob->NextRecord(MDM_GF_GAME, SUB_S_GAME_START, start));
  EXPECT_EQ(+start.GameRuleInfo.cbGameMode, GAME_MODE_MATCH);
  EXPECT_EQ(+start.GameRuleInfo.cbRuleType, 2);
  EXPECT_EQ(+start.GameRuleInfo.cbFeeKind, FEE_KIND_NONE);
  EXPECT_EQ(+start.GameRuleInfo.lFeeAmount, 0);
}

// Follows one game across a lost link: the others see the player offline, his seat and the game
// are kept, and a new logon gets back the seat, the scene and the moves.
TEST_F(RoomServicesTest, ADroppedPlayerIsShownOfflineAndGetsHisGameBack) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  StartGame(*alice, *bob, CGameRoom::RoomDefaultRule());
  const CMD_C_PlaceStone first{7, 7, 1, 1};
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_PLACE_STONE, first));
  // Once Bob has the stone the room has recorded it, so the list he gets on his return must hold
  // one move.
  ASSERT_NE(bob->Next(MDM_GF_GAME, SUB_S_PLACE_STONE), nullptr);

  // Bob's link breaks: the table sees him offline, the game goes on.
  bob.reset();
  tagUserStatus status{};
  // Passes over records from the start of the game that still show Bob playing. The first one that
  // says something else has to be the offline status.
  do ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  while (status.cbUserStatus == US_PLAYING);
  EXPECT_EQ(+status.cbUserStatus, peer::US_OFFLINE);
  EXPECT_EQ(+status.wTableID, 0);
  EXPECT_EQ(+status.wChairID, 1);
  EXPECT_EQ(alice->Count(MDM_GF_GAME, SUB_S_GAME_END), 0u);
  // The dropped player still counts as online, because his place in the room is kept for him.
  EXPECT_EQ(m_Online.load(), 2u);

  // He logs on again: his own record places him at his table playing, and
  // after the finish his window gets the game's scene and its moves.
  auto back = std::make_unique<RoomClient>(m_pServer->GetPort());
  // Enter is not used here: it would move the cursor to the logon's finish and past Bob's own user
  // record, which is checked first.
  back->LogOn(m_dwBob, u"black-stone");
  tagUserInfoHead self{};
  const Received* own = back->Next(MDM_GR_USER, SUB_GR_USER_INFO);
  ASSERT_NE(own, nullptr);
  std::memcpy(&self, own->data.data(), sizeof self);
  EXPECT_EQ(+self.dwUserID, m_dwBob);
  EXPECT_EQ(+self.wTableID, 0);
  EXPECT_EQ(+self.wChairID, 1);
  EXPECT_EQ(+self.cbUserStatus, US_PLAYING);
  ASSERT_NE(back->Next(MDM_GR_LOGON, SUB_GR_LOGON_FINISH), nullptr);
  const Received* scene = back->Next(MDM_GF_FRAME, 101);
  ASSERT_NE(scene, nullptr);
  // One byte comes before the scene, so the record is copied from the second byte on, and the size
  // is checked for both parts first.
  ASSERT_GE(scene->data.size(), 1 + sizeof(tagGamePlayScene));
  EXPECT_EQ(+scene->data[0], 1);
  tagGamePlayScene play{};
  std::memcpy(&play, scene->data.data() + 1, sizeof play);
  EXPECT_EQ(+play.wTableID, 0);
  EXPECT_EQ(+play.cbGameStatus, 1);
  // Black on chair 0 has made the one move, so the turn is Bob's on chair 1.
  EXPECT_EQ(+play.wCurrentUser, 1);
  EXPECT_EQ(+play.wBlackUser, 0);
  // The panel draws the colours' flags.
  EXPECT_EQ(+play.cbPanelKind, 4);
  char16_t name[2] = {};
  // Skips 22 bytes, eleven characters, into the names to reach the one of chair 1. Four bytes are
  // then copied, the two characters of Bob's name.
  std::memcpy(name, scene->data.data() + 1 + offsetof(tagGamePlayScene, szNickName) + 22, sizeof name);
  EXPECT_EQ(std::u16string(name, 2), u"鲍勃");
  const Received* moves = back->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
  ASSERT_NE(moves, nullptr);
  // Two bytes come before the moves and each move takes three, so one stone makes five bytes.
  EXPECT_EQ(moves->data.size(), 2u + 3u);
  // The return is told to the table as well: the next record Alice gets of Bob shows him playing
  // again.
  ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  EXPECT_EQ(+status.cbUserStatus, US_PLAYING);

  // And plays on.
  const CMD_C_PlaceStone second{8, 8, 2, 2};
  ASSERT_TRUE(back->Send(MDM_GF_GAME, SUB_C_PLACE_STONE, second));
  // The waits for Bob's status have moved Alice's cursor past the units before them, so the stone
  // found here is the one Bob has just set.
  ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_PLACE_STONE), nullptr);
  EXPECT_EQ(m_Online.load(), 2u);
}

TEST_F(RoomServicesTest, APlayerWhoStaysAwayLosesAndLeavesTheRoom) {
  Open(RoomKinds::ALL[0]);
  // Set before anybody enters, and short, so that the test does not wait out the ordinary time for
  // a dropped player. The test above leaves the wait alone because its player has to come back in
  // time.
  m_pRoom->SetOfflineWait(300);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  StartGame(*alice, *bob, CGameRoom::RoomDefaultRule());
  bob.reset();
  CMD_S_GameEnd end{};
  ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_END, end));
  // The winner is given as a chair: 0 is Alice, who stayed.
  EXPECT_EQ(+end.wWinUser, 0);
  EXPECT_EQ(+end.cbEndReason, END_USER_LEFT);
  tagUserStatus status{};
  // Bob may first be shown playing and offline; the loop reads on until he has left the room
  // altogether.
  do ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  while (status.cbUserStatus != US_NULL);
  EXPECT_TRUE(PumpUntil([this]() { return m_Online.load() == 1; }));
  // The loss is read from the account book and not from a record, so it has been kept.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwBob)->losses, 1u);
}

// A title may be worn when its bit is set in the user's mask. Bits 1 and 7 make 2 + 128 = 130, so
// title 7 is accepted and title 3 is refused.
TEST_F(RoomServicesTest, UsersWearOnlyTitlesTheyEarnedAndTheChoiceLasts) {
  ASSERT_TRUE(m_Standing.SetTitleMask(m_dwAlice, (1u << 1) | (1u << 7)));
  Open(RoomKinds::ALL[0]);
  // Bob enters first, so that Alice's logon is told to him and her titles are the first such
  // record on his link.
  auto bob = Enter(m_dwBob, u"black-stone");
  auto alice = Enter(m_dwAlice, u"white-stone");
  tagUserTitleRecord titles{};
  ASSERT_TRUE(bob->NextRecord(MDM_GR_USER, SUB_GR_USER_TITLE, titles));
  EXPECT_EQ(+titles.dwUserID, m_dwAlice);
  // Her own logon carries her titles too.
  EXPECT_NE(alice->First(MDM_GR_USER, SUB_GR_USER_TITLE), nullptr);
  EXPECT_EQ(+titles.dwTitleMask, (1u << 1) | (1u << 7));
  EXPECT_EQ(+titles.cbWornTitle, 0);

  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_TITLE, tagUserTitleChoice{m_dwAlice, 7}));
  ASSERT_TRUE(bob->NextRecord(MDM_GR_USER, SUB_GR_USER_TITLE, titles));
  EXPECT_EQ(+titles.cbWornTitle, 7);
  // Read from the database and not from the room, which shows that the choice was stored by the
  // time Bob was told of it.
  EXPECT_EQ(+m_Standing.Read(m_dwAlice).wornTitle, 7);
  // A title not earned is refused; another user's title is not his to set.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_TITLE, tagUserTitleChoice{m_dwAlice, 3}));
  EXPECT_EQ(NextRefusal(*alice), u"您尚未获得这个称号！");
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_TITLE, tagUserTitleChoice{m_dwAlice, 0}));
  // No answer is expected to Bob's attempt, so there is nothing to wait for. The keep-alive serves
  // as a marker: it follows the attempt on the same link, and when it comes back the attempt has
  // been dealt with and the database can be checked.
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE), nullptr);
  EXPECT_EQ(+m_Standing.Read(m_dwAlice).wornTitle, 7);
  // The next logon shows the worn title.
  auto carol = Enter(m_dwCarol, u"red-stone");
  // Carol got Alice's titles during her own logon, which Enter has already read past, hence First.
  const Received* shown = carol->First(MDM_GR_USER, SUB_GR_USER_TITLE);
  ASSERT_TRUE(shown != nullptr && shown->data.size() == sizeof titles);
  std::memcpy(&titles, shown->data.data(), sizeof titles);
  EXPECT_EQ(+titles.dwUserID, m_dwAlice);
  EXPECT_EQ(+titles.cbWornTitle, 7);
}

// Works on both sides of the first stage: a visit that has just begun gets nothing, and one whose
// stored time has reached the stage is paid once.
TEST_F(RoomServicesTest, OnlineGiftsCountTheTimeOnlineAndPayOncePerStage) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_PRESENT_QUERY));
  tagOnlinePresentInfo info{};
  ASSERT_TRUE(alice->NextRecord(MDM_GR_USER, SUB_GR_PRESENT_QUERY, info));
  EXPECT_EQ(+info.wStageTime[0], PRESENT_STAGE_TIME[0]);
  // The remaining time runs down from the logon on, so up to five units may have passed by the
  // time the query is answered. The second stage still shows its full time.
  EXPECT_GE(+info.wRemainTime[0], PRESENT_STAGE_TIME[0] - 5);
  EXPECT_EQ(+info.wRemainTime[1], PRESENT_STAGE_TIME[1]);
  EXPECT_EQ(+info.cbStageState[0], PRESENT_STATE_OPEN);
  // Too early: refused, nothing paid.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_PRESENT_RECEIVE, BYTE(0)));
  tagPresentRefused refused{};
  ASSERT_TRUE(alice->NextRecord(MDM_GR_USER, SUB_GR_PRESENT_REFUSED, refused));
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, 0);
  alice.reset();
  // Alice has to be out of the room before her progress and experience are changed in the
  // database, so that the next logon starts from the values written here.
  ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; }));

  // With the first stage's time spent online today (kept in the database),
  // the gift is paid by the level, once.
  ASSERT_TRUE(m_Standing.SaveGifts(m_dwAlice, tagGiftProgress{CGameRoom::GiftDay(), 0, PRESENT_STAGE_TIME[0]}));
  {
    // The braces end the lock before Alice enters again; the room needs the database for her
    // logon.
    const auto lock = m_Accounts.Database().Lock();
    CSqlStatement(m_Accounts.Database().Handle(), "UPDATE accounts SET experience = 500 WHERE user_id = ?1")
        .Bind(1, std::int64_t(m_dwAlice))
        .Run();
  }
  alice = Enter(m_dwAlice, u"white-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_PRESENT_RECEIVE, BYTE(0)));
  tagPresentReceived received{};
  ASSERT_TRUE(alice->NextRecord(MDM_GR_USER, SUB_GR_PRESENT_RECEIVED, received));
  EXPECT_EQ(+received.cbStage, 0);
  // The expected amount comes from the stage's base silver and level 5, which belongs to the 500
  // experience set above.
  EXPECT_EQ(+received.lSilver, PresentSilver(PRESENT_STAGE_SILVER[0], 5, 0));
  // The account started with no silver, as checked after the early attempt, so the balance equals
  // the gift.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, +received.lSilver);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_PRESENT_RECEIVE, BYTE(0)));
  ASSERT_TRUE(alice->NextRecord(MDM_GR_USER, SUB_GR_PRESENT_REFUSED, refused));
  // The second request was refused, and the balance is compared again to show that a refusal also
  // pays nothing.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, +received.lSilver);
  EXPECT_EQ(+m_Standing.ReadGifts(m_dwAlice, CGameRoom::GiftDay()).collected, 1);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_PRESENT_QUERY));
  ASSERT_TRUE(alice->NextRecord(MDM_GR_USER, SUB_GR_PRESENT_QUERY, info));
  EXPECT_EQ(+info.cbStageState[0], PRESENT_STATE_COLLECTED);
  // Collecting the first stage leaves the next one open.
  EXPECT_EQ(+info.cbStageState[1], PRESENT_STATE_OPEN);
}

// Three players could be paired, but one has given up her search. The other two, with the ratings
// of fresh accounts, have to meet at one table.
TEST_F(RoomServicesTest, RatedSearchesPairPlayersOfNearRatings) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  // Alice gives up her search before anybody else searches.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_RATED_SEARCH));
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_RATED_CANCEL));
  // The search and the cancel bring no answer that is waited for. The keep-alive comes back after
  // both, so Bob and Carol do not search while Alice is still waiting.
  ASSERT_TRUE(alice->Send(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  ASSERT_NE(alice->Next(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE), nullptr);
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_RATED_SEARCH));
  ASSERT_TRUE(carol->Send(MDM_GR_USER, SUB_GR_RATED_SEARCH));
  tagUserStatus bobSeat{}, carolSeat{};
  ASSERT_TRUE(bob->NextStatus(m_dwBob, bobSeat));
  ASSERT_TRUE(carol->NextStatus(m_dwCarol, carolSeat));
  EXPECT_EQ(+bobSeat.cbUserStatus, US_SIT);
  // The table itself is the room's choice, so only the match of the two tables and the difference
  // of the chairs are checked.
  EXPECT_EQ(+bobSeat.wTableID, +carolSeat.wTableID);
  EXPECT_NE(+bobSeat.wChairID, +carolSeat.wChairID);
  const Received* scene = bob->Next(MDM_GF_FRAME, 101);
  ASSERT_NE(scene, nullptr);
  tagGameFreeScene free{};
  // One byte comes before the scene and is skipped by the copy.
  std::memcpy(&free, scene->data.data() + 1, sizeof free);
  EXPECT_EQ(+free.GameRuleInfo.cbGameMode, GAME_MODE_RATED);
  ASSERT_TRUE(alice->Send(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  ASSERT_NE(alice->Next(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE), nullptr);
  // A seated player gets a scene, so a count of 0 shows that Alice was not paired. The keep-alive
  // just before it gives the room the time to have sent one.
  EXPECT_EQ(alice->Count(MDM_GF_FRAME, 101), 0u);
}

// The user rule is a fixed head followed by items of varying length. The test builds one by hand,
// checks that the room applies the rules of both sides when somebody sits down, and finally
// damages an item's length.
TEST_F(RoomServicesTest, TheUserRuleKeepsPlayersApartAndLocksTheTableItsOwnerOpens) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Alice takes only players rated 1600 to 2000, and locks what she opens.
  std::vector<BYTE> rule(sizeof(CMD_GR_UserRule));
  // The upper bound stands before the lower one: 2000, then 1600.
  const CMD_GR_UserRule head{USER_RULE_SCORE, 0, 2000, 1600};
  std::memcpy(rule.data(), &head, sizeof head);
  const std::u16string password = u"abc";
  // Counts the text with its closing zero in bytes: three characters and the zero are 4 * 2 = 8.
  const WORD itemSize = WORD((password.size() + 1) * 2);
  // The item's head is two words, low byte first: the size of the text in bytes, then what the
  // item holds.
  rule.insert(rule.end(), {BYTE(itemSize), 0, BYTE(USER_RULE_ITEM_PASSWORD), 0});
  for (char16_t c : password + u'\0') rule.insert(rule.end(), {BYTE(c), BYTE(c >> 8)});
  ASSERT_TRUE(alice->SendBytes(MDM_GR_USER, SUB_GR_USER_RULE, rule));
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(2, 0)));
  const Received* state = nullptr;
  // Reads on past the states of other tables. The low byte of the table's number is enough here,
  // as the table looked for is 2.
  do ASSERT_NE(state = bob->Next(MDM_GR_STATUS, SUB_GR_TABLE_INFO), nullptr);
  while (state->data[0] != 2);
  tagTableStatus table{};
  // The state follows the two bytes of the table's number. The copy is bounded by the smaller of
  // record and unit, and what a short unit leaves out stays zero.
  std::memcpy(&table, state->data.data() + 2, std::min(sizeof table, state->data.size() - 2));
  EXPECT_EQ(+table.cbLockState, 1);
  tagUserSitDown withPassword = Seat(2, 1);
  // The password is the right one, so the refusal below has to come from the rating and not from
  // the lock.
  std::memcpy(withPassword.szPassword, u"abc", 6);
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, withPassword));
  EXPECT_EQ(NextRefusal(*bob), u"抱歉，您的积分不符合 [ 爱丽丝 ] 设置的入座条件！");
  // Bob's own rule keeps him from a table whose player is rated too low.
  const CMD_GR_UserRule bobs{USER_RULE_SCORE, 0, 3000, 1501};
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_RULE, bobs));
  auto carol = Enter(m_dwCarol, u"red-stone");
  ASSERT_TRUE(carol->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(6, 0)));
  tagUserStatus status{};
  // Bob asks for the seat beside Carol only after her seat was told, or the table would still be
  // empty and his rule would have nobody to judge.
  ASSERT_TRUE(bob->NextStatus(m_dwCarol, status));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(6, 1)));
  EXPECT_EQ(NextRefusal(*bob), u"[ 卡罗 ] 的积分太低了，与您的设置不符！");
  // Items that run past the record end the link.
  std::vector<BYTE> broken = rule;
  // Turns the item's size from 8 into 255, far more than the bytes that follow. The room closes
  // the link instead of sending a refusal.
  broken[sizeof head] = 0xFF;
  ASSERT_TRUE(carol->SendBytes(MDM_GR_USER, SUB_GR_USER_RULE, broken));
  EXPECT_TRUE(PumpUntil([&carol]() { return carol->closed; }));
}

// Sends the same list of administration commands from a user without any standing and from one
// with a master order but no rights. The answer has to be the same refusal each time, and
// afterwards nothing in the room or the database may have moved.
TEST_F(RoomServicesTest, AdministrationIsRefusedWithoutTheRightsOfTheSendersLink) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Carol has master order 1 without master rights, Alice neither.
  ASSERT_TRUE(m_Standing.SetMaster(m_dwCarol, 1, 0));
  auto carol = Enter(m_dwCarol, u"red-stone");
  std::vector<BYTE> message(sizeof(tagIssueMessageHead));
  // The last field is the length of the text in characters with its closing zero, 3 for "hi",
  // which makes the six bytes appended below.
  const tagIssueMessageHead messageHead{1, 1, 0, 0, 3};
  std::memcpy(message.data(), &messageHead, sizeof messageHead);
  message.insert(message.end(), {'h', 0, 'i', 0, 0, 0});
  tagRoomOptions options{};
  std::memcpy(options.szServerName, u"房间", 6);
  const std::vector<BYTE> kickAll{'o', 0, 'u', 0, 't', 0, 0, 0};
  struct Case {
    const char* name;
    WORD sub;
    std::vector<BYTE> data;
  };
  // Gives the bytes of a record, so that records of different types fit into one table of cases.
  auto bytes = [](const auto& record) {
    const BYTE* at = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(at, at + sizeof record);
  };
  const Case cases[] = {
      {"system message", SUB_GR_SYSTEM_MESSAGE_SEND, message},
      {"kick", SUB_GR_KICK_USER, bytes(tagKickUser{m_dwBob, 0})},
      {"options request", SUB_GR_OPTIONS_REQUEST, {}},
      {"options", SUB_GR_OPTIONS_SET, bytes(options)},
      {"user right", SUB_GR_SET_USER_RIGHT, bytes(tagSetUserRight{m_dwBob, 4, 1})},
      {"kick all", SUB_GR_KICK_ALL_USERS, kickAll},
      {"cancel a table", SUB_GR_CANCEL_TABLE_GAME, bytes(WORD(0))},
      {"cancel all", SUB_GR_CANCEL_ALL_GAMES, {}},
      {"leftover bets", SUB_GR_SETTLE_LEFTOVER_BETS, {}},
  };
  // The first refusal in each pass also proves the command was answered to its sender; reading one
  // refusal for each command keeps the cursor in step with the list.
  for (RoomClient* sender : {alice.get(), carol.get()}) {
    for (const Case& c : cases) {
      ASSERT_TRUE(sender->SendBytes(MDM_GR_MANAGE, c.sub, c.data)) << c.name;
      EXPECT_EQ(NextRefusal(*sender), u"抱歉，您没有这项管理权限！") << c.name;
    }
  }
  // Nothing changed: Bob is there, may play, and heard no message.
  EXPECT_EQ(+m_Standing.Read(m_dwBob).userRight, 0u);
  EXPECT_FALSE(bob->closed);
  EXPECT_EQ(SystemLines(*bob), 0u);
  // No settings were stored at all, which differs from settings stored with unchanged values.
  EXPECT_FALSE(m_Standing.ReadSettings(RoomKinds::ALL[0].serverId).has_value());
}

// Goes through an administrator's work in one visit. The steps build on each other: Carol loses
// the right to play before she is sent off, Bob's chat is blocked before the message for
// everybody, and the options are changed at the end because they close the room to the others.
TEST_F(RoomServicesTest, AnAdministratorSetsRightsKicksDismissesAndSetsTheRoom) {
  MakeAdministrator(m_dwDave);
  Open(RoomKinds::ALL[0]);
  // The names are bound to the four elements, so assigning to carol further down replaces her
  // client and closes the old link.
  auto [alice, bob, carol, dave] = EnterAll();
  tagRoomLogonSuccess rights{};
  // The first unit of a link is the logon's success record, which carries the master rights.
  ASSERT_EQ(dave->units.front().data.size(), sizeof rights);
  std::memcpy(&rights, dave->units.front().data.data(), sizeof rights);
  EXPECT_EQ(+rights.dwMasterRight, ALL_RIGHTS);

  // Carol may no longer play: she is told, and the room holds her to it.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_SET_USER_RIGHT, tagSetUserRight{m_dwCarol, 4, 1}));
  DWORD right = 0;
  ASSERT_TRUE(carol->NextRecord(MDM_GR_CONFIG, SUB_GR_USER_RIGHT, right));
  // The mask holds what is taken away: a set bit forbids, and a user with 0 may do all of it.
  EXPECT_EQ(right, USER_RIGHT_PLAY);
  EXPECT_EQ(+m_Standing.Read(m_dwCarol).userRight, USER_RIGHT_PLAY);
  ASSERT_TRUE(carol->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(7, 0)));
  EXPECT_EQ(NextRefusal(*carol), u"抱歉，您暂时没有加入游戏的权限！");
  // Bob may no longer look on, whisper or speak in the hall.
  for (BYTE kind : {BYTE(5), BYTE(3), BYTE(1)})
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_SET_USER_RIGHT, tagSetUserRight{m_dwBob, kind, 1}));
  // Each of the three commands sends the mask anew with one bit more, so the loop reads on until
  // all three bits are in it. Carol's bit does not appear, as the mask belongs to one user.
  do ASSERT_TRUE(bob->NextRecord(MDM_GR_CONFIG, SUB_GR_USER_RIGHT, right));
  while (right != (USER_RIGHT_LOOKON | USER_RIGHT_WHISPER | USER_RIGHT_HALL_CHAT));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_LOOKON, Seat(1, 0)));
  EXPECT_EQ(NextRefusal(*bob), u"抱歉，您暂时没有旁观游戏的权限！");
  const std::u16string text = u"hello";
  // Copies the head just up to its text field and appends the text with its closing zero. The
  // record sent is thus as long as its text needs, not as long as the field could hold.
  auto chat = [&text](auto head, std::size_t textOffset) {
    std::vector<BYTE> record(textOffset);
    std::memcpy(record.data(), &head, textOffset);
    for (char16_t c : text + u'\0') record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
    return record;
  };
  // The length counts characters with the closing zero: five for "hello" and one more make 6.
  const tagWhisperRequest whisper{WORD(text.size() + 1), 0, m_dwAlice, {}};
  ASSERT_TRUE(bob->SendBytes(MDM_GR_USER, SUB_GR_WHISPER_CHAT, chat(whisper, offsetof(tagWhisperRequest, szChatMessage))));
  EXPECT_EQ(NextRefusal(*bob), u"很抱歉，您没有发送私聊信息的权限！");
  const tagHallChatRequest hall{CHAT_CHANNEL_HALL, WORD(text.size() + 1), 0, 0, {}};
  ASSERT_TRUE(bob->SendBytes(MDM_GR_USER, SUB_GR_USER_CHAT, chat(hall, offsetof(tagHallChatRequest, szChatMessage))));
  EXPECT_EQ(NextRefusal(*bob), u"抱歉，您没有大厅发言的权限，若需要帮助，请联系管理员咨询！");
  // The refusals above came after the requests were judged, so a line passed on to Alice would be
  // a mistake of the same requests.
  EXPECT_EQ(alice->Count(MDM_GR_USER, SUB_GR_WHISPER_CHAT), 0u);
  EXPECT_EQ(alice->Count(MDM_GR_USER, SUB_GR_USER_CHAT), 0u);

  // A system message reaches everybody's hall chat.
  std::vector<BYTE> message(sizeof(tagIssueMessageHead));
  const tagIssueMessageHead messageHead{0, 1, 0, 0, 3};
  std::memcpy(message.data(), &messageHead, sizeof messageHead);
  message.insert(message.end(), {'h', 0, 'i', 0, 0, 0});
  ASSERT_TRUE(dave->SendBytes(MDM_GR_MANAGE, SUB_GR_SYSTEM_MESSAGE_SEND, message));
  const Received* line = alice->Next(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE);
  ASSERT_NE(line, nullptr);
  tagSystemMessageHead lineHead{};
  // The flags say where the client shows the line, and the text starts right behind this head.
  std::memcpy(&lineHead, line->data.data(), sizeof lineHead);
  EXPECT_EQ(+lineHead.wMessageFlags, SMT_CHAT);
  EXPECT_EQ(TextAfter(*line, sizeof lineHead), u"hi");

  // A game dismissed counts for nobody.
  StartGame(*alice, *bob, CGameRoom::RoomDefaultRule());
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_CANCEL_TABLE_GAME, WORD(0)));
  ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_GAME_CANCEL), nullptr);
  // The sum is 0 only if neither player was given a win.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->wins + m_Accounts.FindByUserId(m_dwBob)->wins, 0u);

  // Carol is sent off with a box that closes her room.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_KICK_USER, tagKickUser{m_dwCarol, 0}));
  const Received* off = nullptr;
  // Carol also got the message for everybody, and it may still lie ahead of her cursor. Chat lines
  // are passed over until the one with other flags comes.
  do {
    ASSERT_NE(off = carol->Next(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE), nullptr);
    std::memcpy(&lineHead, off->data.data(), sizeof lineHead);
  } while (lineHead.wMessageFlags == SMT_CHAT);
  EXPECT_EQ(+lineHead.wMessageFlags, SMT_BOX | SMT_CLOSE_ROOM);
  EXPECT_EQ(TextAfter(*off, sizeof lineHead), u"抱歉，您被管理员请出房间，若有任何疑问，请联系管理员！");
  EXPECT_TRUE(PumpUntil([&carol]() { return carol->closed; }));
  tagUserStatus status{};
  // Waits until the room has told the others that Carol is gone, so that her later logon is a new
  // one and not a return.
  do ASSERT_TRUE(alice->NextStatus(m_dwCarol, status));
  while (status.cbUserStatus != US_NULL);

  // The room's options: read, changed, kept; a raised entry bound keeps
  // Carol out.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_OPTIONS_REQUEST));
  tagRoomOptionsReply reply{};
  ASSERT_TRUE(dave->NextRecord(MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, reply));
  // The room still runs with the rule of its kind, since nothing has been stored for it yet.
  EXPECT_EQ(+reply.Options.dwServerRule, RoomKinds::ALL[0].serverRule);
  reply.Options.lMinEnterScore = 1600;
  // The anonymous bit is asked for but not taken over: the reply below comes back without it,
  // while the other changes of the same record hold.
  reply.Options.dwServerRule |= RoomKinds::RULE_ANONYMOUS;
  // Clears the whole field first, so that no end of a longer old name is left behind the three new
  // characters.
  std::memset(reply.Options.szServerName, 0, sizeof reply.Options.szServerName);
  std::memcpy(reply.Options.szServerName, u"新房间", 6);
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_OPTIONS_SET, reply.Options));
  // The reply overwrites the record just sent, so the checks below look at what the room made of
  // it.
  ASSERT_TRUE(dave->NextRecord(MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, reply));
  EXPECT_EQ(+reply.Options.lMinEnterScore, 1600);
  EXPECT_EQ(+(reply.Options.dwServerRule & RoomKinds::RULE_ANONYMOUS), 0u);
  EXPECT_EQ(m_Standing.ReadSettings(RoomKinds::ALL[0].serverId)->minEnterScore, 1600);
  EXPECT_EQ(m_pRoom->Name(), u"新房间");
  // The room keeps them across a restart of the service.
  std::atomic<DWORD> restartedOnline{0};
  // A second room object on the same database stands for the restarted service: it takes its name
  // from the stored settings. Its own counter keeps it out of the running room's count.
  EXPECT_EQ(CGameRoom(m_Accounts, restartedOnline, RoomKinds::ALL[0]).Name(), u"新房间");
  carol = std::make_unique<RoomClient>(m_pServer->GetPort());
  // Enter would wait for a logon's finish, which a refused logon does not bring, so the client is
  // made and logged on by hand.
  carol->LogOn(m_dwCarol, u"red-stone");
  const Received* failure = carol->Next(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(TextAfter(*failure, 4), u"抱歉，您的积分不符合本房间的进入条件。");

  // The rule bits that close the room, its games and looking on hold for
  // everybody but administrators.
  reply.Options.lMinEnterScore = 0;
  // Replaces the rule instead of adding to it. The entry bound went back to 0 just before, so that
  // the refusal at the end can only come from the closed room and not from Carol's rating.
  reply.Options.dwServerRule = RoomKinds::RULE_NO_ENTRY | RoomKinds::RULE_NO_PLAY | RoomKinds::RULE_NO_LOOKON;
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_OPTIONS_SET, reply.Options));
  ASSERT_TRUE(dave->NextRecord(MDM_GR_MANAGE, SUB_GR_OPTIONS_REPLY, reply));
  EXPECT_EQ(+reply.Options.dwServerRule, RoomKinds::RULE_NO_ENTRY | RoomKinds::RULE_NO_PLAY | RoomKinds::RULE_NO_LOOKON);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(5, 0)));
  EXPECT_EQ(NextRefusal(*alice), u"抱歉，本房间暂时禁止进入游戏！");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_LOOKON, Seat(6, 0)));
  EXPECT_EQ(NextRefusal(*alice), u"抱歉，本房间暂时禁止旁观游戏！");
  ASSERT_TRUE(dave->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(5, 0)));
  // Dave asks for the same seat that was refused to Alice, and his status shows that he got it:
  // the closing bits do not bind an administrator.
  ASSERT_TRUE(alice->NextStatus(m_dwDave, status));
  EXPECT_EQ(+status.wTableID, 5);
  carol = std::make_unique<RoomClient>(m_pServer->GetPort());
  carol->LogOn(m_dwCarol, u"red-stone");
  failure = carol->Next(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(TextAfter(*failure, 4), u"抱歉，本房间暂时禁止进入！");
}

// Asks the logon service, and not a room, for the list. The counters are set by hand to 2 and 5 so
// that each figure in the answers can be told apart.
TEST(PublishedRooms, TheGameListNamesEveryRoomWithItsPortAndOnlineCount) {
  CAccountBook accounts;
  std::atomic<DWORD> first{2}, second{5};
  // The service takes the counters along with the rooms; the values it reports are compared with
  // these variables.
  CLogonService logon(accounts, tagPeerRoom{1, 9001, u"127.0.0.1", u"一号"}, first);
  logon.AddRoom(tagPeerRoom{2, 9002, u"127.0.0.1", u"二号"}, second);
  CLoopbackServer server([&logon](CPeerSession& session) { logon.Serve(session, NET_WAIT_MS); });
  RawClient client(server.GetPort());
  ASSERT_TRUE(client.connected);
  ASSERT_TRUE(client.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_GET_LIST));
  tagGameKind kind{};
  ASSERT_TRUE(client.WaitUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_KIND));
  ASSERT_EQ(client.last.size(), sizeof kind);
  std::memcpy(&kind, client.last.data(), sizeof kind);
  // The kind's count is the sum over the rooms, 2 + 5 = 7.
  EXPECT_EQ(+kind.dwOnLineCount, 7u);
  // The rooms are expected in the order in which they were added. WaitUnit drops what it reads
  // past, so a room listed earlier than expected could not be found later.
  for (const auto& [id, port, online] : {std::tuple{1, 9001, 2u}, std::tuple{2, 9002, 5u}}) {
    ASSERT_TRUE(client.WaitUnit(MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER)) << id;
    tagGameServer room{};
    ASSERT_EQ(client.last.size(), sizeof room);
    std::memcpy(&room, client.last.data(), sizeof room);
    EXPECT_EQ(+room.wServerID, id);
    EXPECT_EQ(+room.wServerPort, port);
    EXPECT_EQ(+room.dwOnLineCount, online);
  }
  // Both rooms' counts answer the count request.
  const std::vector<BYTE> ask{2, 0, 1, 0, 2, 0};
  // The request is a count followed by the room numbers, two bytes each with the low byte first:
  // 2, then 1 and 2.
  ASSERT_TRUE(client.SendUnit(MDM_GP_SERVER_LIST, SUB_GP_GET_ONLINE, ask));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_SERVER_LIST, SUB_GR_SERVER_ONLINE));
  // The answer has the same form: a count of two bytes, then one entry for each room asked for.
  ASSERT_EQ(client.last.size(), 2 + 2 * sizeof(tagOnLineCountInfo));
  tagOnLineCountInfo counts[2]{};
  std::memcpy(counts, client.last.data() + 2, sizeof counts);
  EXPECT_EQ(+counts[1].dwOnLineCount, 5u);
  // The server is stopped before the logon service its handler refers to goes out of scope.
  server.Stop();
}

// Between games the seated players may change the shown position, and during a game the game alone
// does. Refused changes are told to the sender or dropped, and the counts on Bob's link show that
// they did not reach the table.
TEST_F(RoomServicesTest, PlayersMarkAndLayOutRecordsBetweenGamesOnly) {
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 0)));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 1)));
  tagUserStatus status{};
  ASSERT_TRUE(bob->NextStatus(m_dwBob, status));
  // An opened record is laid out for the whole table.
  const std::vector<BYTE> record{7, 7, 1, 8, 8, 2, 9, 9, 'B'};
  ASSERT_TRUE(alice->SendBytes(MDM_GF_GAME, SUB_C_OPEN_MANUAL, record));
  // Read from Bob's link although Alice opened the record, since it has to be laid out for the
  // whole table.
  const Received* laid = bob->Next(MDM_GF_GAME, SUB_S_REFRESH_CHESS_MANUAL);
  ASSERT_NE(laid, nullptr);
  // The bytes of the record come back unchanged behind two leading bytes. The last three, 9, 9 and
  // 'B', are a letter and not a stone.
  EXPECT_EQ(laid->data, (std::vector<BYTE>{0, 0, 7, 7, 1, 8, 8, 2, 9, 9, 'B'}));
  // A letter goes on an empty point, never on a stone.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_SET_FLAG, CMD_C_SetFlag{3, 3, 'A'}));
  CMD_S_SetBoardFlag mark{};
  ASSERT_TRUE(bob->NextRecord(MDM_GF_GAME, SUB_S_SET_BOARD_FLAG, mark));
  EXPECT_EQ(+mark.cbX, 3);
  EXPECT_EQ(+mark.cbLetter, 'A');
  // Point 7, 7 carries the first stone of the record, and '?' in the next request is no letter.
  // Neither request gets an answer, so both are judged by the count on Bob's link further down.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_SET_FLAG, CMD_C_SetFlag{7, 7, 'C'}));
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_SET_FLAG, CMD_C_SetFlag{4, 4, '?'}));
  // A record with two stones on one point is not laid out.
  ASSERT_TRUE(alice->SendBytes(MDM_GF_GAME, SUB_C_OPEN_MANUAL, {5, 5, 1, 5, 5, 2}));
  // The refusal answers the record alone, but it comes after the two marks on Alice's link, so
  // they have been handled by now as well.
  EXPECT_EQ(NextRefusal(*alice), u"棋谱中有不能摆出的棋步，没有打开。");
  EXPECT_EQ(bob->Count(MDM_GF_GAME, SUB_S_SET_BOARD_FLAG), 1u);
  EXPECT_EQ(bob->Count(MDM_GF_GAME, SUB_S_REFRESH_CHESS_MANUAL), 1u);
  // The list asked for is the laid-out one, the letter included.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_REQUEST_MANUAL));
  const Received* list = alice->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
  ASSERT_NE(list, nullptr);
  // Two leading bytes and four entries of three bytes each. The letter set at 3, 3 was added at
  // the end, while the refused ones left no trace.
  EXPECT_EQ(list->data, (std::vector<BYTE>{0, 0, 7, 7, 1, 8, 8, 2, 9, 9, 'B', 3, 3, 'A'}));

  // During a game the position is the game's: the sender gets its moves.
  CMD_C_UserReady ready{};
  ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
  ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready));
  ASSERT_TRUE(bob->Send(MDM_GF_FRAME, 2, ready));
  ASSERT_NE(bob->Next(MDM_GF_GAME, SUB_S_GAME_START), nullptr);
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_SET_FLAG, CMD_C_SetFlag{3, 4, 'D'}));
  // Alice gets the game's list instead of a mark. She has asked for no list since the last one, so
  // this is the room's answer to her letter.
  list = alice->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
  ASSERT_NE(list, nullptr);
  // Only the two leading bytes: the game has no moves yet, and the laid-out record from before it
  // is gone.
  EXPECT_EQ(list->data.size(), 2u);
  EXPECT_EQ(bob->Count(MDM_GF_GAME, SUB_S_SET_BOARD_FLAG), 1u);
  // A record of a size no moves make ends the link.
  ASSERT_TRUE(alice->SendBytes(MDM_GF_GAME, SUB_C_OPEN_MANUAL, {1, 2}));
  // Entries are three bytes long, so two bytes cannot be a list. Such a record closes the link,
  // unlike a well-formed one with impossible moves, which is merely refused.
  EXPECT_TRUE(PumpUntil([&alice]() { return alice->closed; }));
}

// Two rooms run side by side and share one system board, which carries a message from one to the
// other. The same administrator sends a message for his own room and then one for all rooms.
TEST_F(RoomServicesTest, AMessageForAllRoomsReachesTheUsersOfEveryRoom) {
  MakeAdministrator(m_dwDave);
  Open(RoomKinds::ALL[0]);
  m_pRoom->SetSystemBoard(&m_Board);
  // The other room counts its users on its own, so Alice's logon there does not show in m_Online.
  std::atomic<DWORD> otherOnline{0};
  CGameRoom other(m_Accounts, otherOnline, RoomKinds::ALL[1]);
  other.SetSystemBoard(&m_Board);
  CLoopbackServer otherServer([&other](CPeerSession& session) { other.Serve(session, NET_WAIT_MS); });
  auto dave = Enter(m_dwDave, u"blue-stone");
  auto alice = std::make_unique<RoomClient>(otherServer.GetPort());
  alice->LogOn(m_dwAlice, u"white-stone");
  ASSERT_NE(alice->Next(MDM_GR_LOGON, SUB_GR_LOGON_FINISH), nullptr);
  std::vector<BYTE> message(sizeof(tagIssueMessageHead));
  // The first pass sends "ac" for the own room and the second "bc" for all rooms. The first letter
  // tells at the receiver which of the two got through.
  for (const BYTE allRooms : {BYTE(0), BYTE(1)}) {
    const tagIssueMessageHead head{0, 1, 0, allRooms, 3};
    std::memcpy(message.data(), &head, sizeof head);
    // Cuts the text of the pass before off again, so that the new one is not appended to it.
    message.resize(sizeof head);
    message.insert(message.end(), {BYTE(allRooms != 0 ? 'b' : 'a'), 0, 'c', 0, 0, 0});
    ASSERT_TRUE(dave->SendBytes(MDM_GR_MANAGE, SUB_GR_SYSTEM_MESSAGE_SEND, message));
    // Dave's own room gets the message in both passes, and waiting for it keeps the two in order.
    const Received* line = dave->Next(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(TextAfter(*line, sizeof(tagSystemMessageHead)), allRooms != 0 ? u"bc" : u"ac");
  }
  // Only the message for all rooms reached the other room.
  const Received* line = alice->Next(MDM_GR_SYSTEM, SUB_GR_SYSTEM_MESSAGE);
  ASSERT_NE(line, nullptr);
  // Next gives the earliest message behind the cursor, so "ac" would turn up here if it had
  // crossed over. The count that follows confirms that there was one.
  EXPECT_EQ(TextAfter(*line, sizeof(tagSystemMessageHead)), u"bc");
  EXPECT_EQ(SystemLines(*alice), 1u);
  // The second room is a local of this test. Its client leaves and its server stops here, before
  // the room that the server's handler refers to is destroyed.
  alice.reset();
  otherServer.Stop();
}

// Follows an invitation from the refused attempts to the new membership. The database is the judge
// of who belongs where, and it is asked between the steps.
TEST_F(RoomServicesTest, ASocietysManagersInviteUsersWithoutASocietyWhoseYesMakesThemMembers) {
  // Alice is the chief of 甲社 and Carol its plain member; Dave belongs to
  // 乙社 and Bob to none.
  Sql("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '甲社', ?2, 0)", 1, m_dwAlice);
  Sql("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '乙社', ?2, 0)", 2, m_dwDave);
  // Membership and role are written before the room opens, so that each logon already finds them.
  Sql("UPDATE accounts SET society_id = 1, society_role = ?2 WHERE user_id = ?1", m_dwAlice, SOCIETY_ROLE_CHIEF);
  Sql("UPDATE accounts SET society_id = 1, society_role = ?2 WHERE user_id = ?1", m_dwCarol, SOCIETY_ROLE_MEMBER);
  Sql("UPDATE accounts SET society_id = 2, society_role = ?2 WHERE user_id = ?1", m_dwDave, SOCIETY_ROLE_CHIEF);
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  auto dave = Enter(m_dwDave, u"blue-stone");
  auto inviteTo = [](DWORD userId) {
    // What the sender claims of his society is not what counts.
    tagSocietyInviteRequest request{};
    request.dwUserID = userId;
    // Six bytes are the two characters and their closing zero.
    std::memcpy(request.szSocietyName, u"甲社", 6);
    request.dwSocietyID = 1;
    return request;
  };
  auto societyOf = [this](DWORD userId) {
    // Gives 0 for a user without a society, and -1 if there were no such account.
    return Sql("SELECT society_id FROM accounts WHERE user_id = ?1 AND ?2 = 0", userId);
  };

  // A plain member may not invite; a user of another society may not be
  // invited.
  ASSERT_TRUE(carol->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, inviteTo(m_dwBob)));
  EXPECT_EQ(NextRefusal(*carol), u"只有团长和管理员才能邀请玩家加入社团！");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, inviteTo(m_dwDave)));
  EXPECT_EQ(NextRefusal(*alice), u"对方已经加入了社团！");
  // The refusal went to the inviter, and the user who already belongs to a society was not asked.
  EXPECT_EQ(dave->Count(MDM_GR_USER, SUB_GR_SOCIETY_INVITE), 0u);
  // An answer to an invitation the room never passed on joins nobody.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ANSWER, tagSocietyInviteAnswer{{1, m_dwAlice}, 1}));
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE));
  // The unfounded answer brings no reply. The keep-alive behind it shows that the room is done
  // with it, so that the society can be checked.
  ASSERT_NE(bob->Next(MDM_GR_LOGON, SUB_GR_KEEP_ALIVE), nullptr);
  EXPECT_EQ(societyOf(m_dwBob), 0);

  // Bob says no to Alice's invitation, then yes to her next one.
  tagSocietyInvite invite{};
  for (BYTE accepted : {BYTE(0), BYTE(1)}) {
    ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, inviteTo(m_dwBob)));
    ASSERT_TRUE(bob->NextRecord(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, invite));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(invite.szNickName)), u"爱丽丝");
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(invite.szSocietyName)), u"甲社");
    // Being invited changes nothing yet; the membership waits for the answer.
    EXPECT_EQ(societyOf(m_dwBob), 0);
    tagSocietyInviteAnswer answer{};
    // The answer hands back the reference that came with the invitation, by which the room finds
    // what is being answered. The made-up reference above had no invitation behind it.
    std::memcpy(answer.dwReference, invite.dwReference, sizeof answer.dwReference);
    answer.cbAccepted = accepted;
    ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ANSWER, answer));
    // The inviter is told of either answer, under a different number for yes and no.
    const WORD told = accepted != 0 ? SUB_GR_SOCIETY_INVITE_ACCEPTED : SUB_GR_SOCIETY_INVITE_REFUSED;
    EXPECT_NE(alice->Next(MDM_GR_USER, told), nullptr);
  }
  EXPECT_EQ(alice->Count(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ACCEPTED), 1u);
  EXPECT_EQ(societyOf(m_dwBob), 1);
  EXPECT_EQ(Sql("SELECT society_role FROM accounts WHERE user_id = ?1 AND ?2 = 0", m_dwBob), SOCIETY_ROLE_MEMBER);
  // The room's users, Bob too, get his fresh record.
  for (RoomClient* client : {bob.get(), carol.get(), dave.get()}) {
    // The waits before have moved these cursors past the records of the users who came in, so the
    // next user record is the one sent for Bob's new membership. The loop would otherwise find the
    // record of a later logon.
    const Received* fresh = client->Next(MDM_GR_USER, SUB_GR_USER_INFO);
    ASSERT_NE(fresh, nullptr);
    tagUserInfoHead head{};
    ASSERT_GE(fresh->data.size(), sizeof head);
    std::memcpy(&head, fresh->data.data(), sizeof head);
    EXPECT_EQ(+head.dwUserID, m_dwBob);
    EXPECT_EQ(+head.dwSocietyID, 1u);
    EXPECT_EQ(+head.cbSocietyRole, SOCIETY_ROLE_MEMBER);
  }
  // Now a member himself, Bob is no longer invited.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, inviteTo(m_dwBob)));
  EXPECT_EQ(NextRefusal(*alice), u"对方已经加入了社团！");
  // Two invitations reached Bob, the one he refused and the one he accepted. The third was stopped
  // before it got to him.
  EXPECT_EQ(bob->Count(MDM_GR_USER, SUB_GR_SOCIETY_INVITE), 2u);
}

// The room has to look at the society again when the answer comes, and not only when the
// invitation goes out. Each case changes the database between the two.
TEST_F(RoomServicesTest, AYesToAnInvitationThatNoLongerHoldsJoinsNobody) {
  Sql("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '甲社', ?2, 0)", 1, m_dwAlice);
  Sql("UPDATE accounts SET society_id = 1, society_role = ?2 WHERE user_id = ?1", m_dwAlice, SOCIETY_ROLE_MANAGER);
  Open(RoomKinds::ALL[0]);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  struct Case {
    const char* name;
    const char* change;  // made after the invitation reached the invited user
    const char* restore;
    DWORD invited;
  };
  // With a limit of 1, Alice alone fills the society. In the second case the role that allowed her
  // to invite is taken away. Each change is undone, so that the next case starts from an
  // invitation that holds.
  const Case cases[] = {
      {"the society is full", "UPDATE societies SET member_limit = 1 WHERE society_id = ?1 AND ?2 = 0",
       "UPDATE societies SET member_limit = 50 WHERE society_id = ?1 AND ?2 = 0", m_dwBob},
      {"the inviter lost his role", "UPDATE accounts SET society_role = 0 WHERE society_id = ?1 AND ?2 = 0",
       "UPDATE accounts SET society_role = 1 WHERE society_id = ?1 AND ?2 = 0", m_dwCarol},
  };
  for (const Case& c : cases) {
    RoomClient& invited = c.invited == m_dwBob ? *bob : *carol;
    tagSocietyInviteRequest request{};
    request.dwUserID = c.invited;
    ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, request)) << c.name;
    tagSocietyInvite invite{};
    ASSERT_TRUE(invited.NextRecord(MDM_GR_USER, SUB_GR_SOCIETY_INVITE, invite)) << c.name;
    // Runs after the invitation has arrived and before the answer is sent; made any earlier, it
    // would stop the invitation itself.
    Sql(c.change, 1);
    tagSocietyInviteAnswer answer{};
    std::memcpy(answer.dwReference, invite.dwReference, sizeof answer.dwReference);
    answer.cbAccepted = 1;
    ASSERT_TRUE(invited.Send(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_ANSWER, answer)) << c.name;
    EXPECT_EQ(NextRefusal(invited), u"加入社团失败，邀请已经失效！") << c.name;
    // The inviter sees a failed yes as a refusal.
    EXPECT_NE(alice->Next(MDM_GR_USER, SUB_GR_SOCIETY_INVITE_REFUSED), nullptr) << c.name;
    EXPECT_EQ(Sql("SELECT society_id FROM accounts WHERE user_id = ?1 AND ?2 = 0", c.invited), 0) << c.name;
    Sql(c.restore, 1);
  }
}

namespace {

// Builds a request that holds for the default rule 2, so a test changes just the argument it is
// about. The copies of the names take eight bytes, three characters and the closing zero.
tagPublishGame PublishedGame(BYTE mode, const char16_t* description, WORD gameMinutes, WORD betMinutes,
                             BYTE rule = 2) {
  tagPublishGame game{};
  std::memcpy(game.szBlackName, u"黑棋手", 8);
  std::memcpy(game.szWhiteName, u"白棋手", 8);
  // Stops one short of the field's size, so the zeroed record keeps a closing zero however long
  // the description is.
  for (std::size_t i = 0; description[i] != 0 && i + 1 < std::size(game.szDescription); ++i)
    game.szDescription[i] = description[i];
  game.cbGameMode = mode;
  game.cbRuleType = rule;
  game.wGameMinutes = gameMinutes;
  game.wBetMinutes = betMinutes;
  return game;
}

// The table's next state record.
tagTableStatus NextTableState(RoomClient& client, WORD tableId) {
  // Reads past the states of other tables, which are then lost to later calls, so a test asks for
  // the tables in the order in which they change. Each unit holds the table's number in two bytes
  // and then its state.
  tagTableStatus status{};
  while (const Received* unit = client.Next(MDM_GR_STATUS, SUB_GR_TABLE_INFO)) {
    WORD table = 0;
    std::memcpy(&table, unit->data.data(), sizeof table);
    if (table != tableId) continue;
    std::memcpy(&status, unit->data.data() + 2, unit->data.size() - 2);
    return status;
  }
  // Fails the test without ending it, as a function with a result cannot use the fatal macros. The
  // caller goes on with a zeroed state.
  ADD_FAILURE() << "no state of table " << tableId;
  return status;
}

}  // namespace

// Publishing depends on the master order and not on the rights: order 1 without any rights may
// publish, order 3 with all of them may not.
TEST_F(RoomServicesTest, AdministratorsPublishGamesOnFreeTablesThatShowThemUntilTheirTimeRunsOut) {
  Open(RoomKinds::ALL[0]);
  // Thirty milliseconds a minute: the game below is withdrawn after three seconds.
  m_pRoom->SetPublishMinute(30);
  // Dave publishes with master order 1 and no master rights; Carol's order
  // 3 with every right does not publish.
  ASSERT_TRUE(m_Standing.SetMaster(m_dwDave, 1, 0));
  ASSERT_TRUE(m_Standing.SetMaster(m_dwCarol, 3, ALL_RIGHTS));
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  auto dave = Enter(m_dwDave, u"blue-stone");
  // Alice sits at table 0, so the game goes to table 1.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 0)));
  // Dave waits until Alice's seat shows, as table 0 would still be free otherwise and would get
  // the game.
  ASSERT_EQ(+NextTableState(*dave, 0).wPeopleCount, 1);

  for (RoomClient* sender : {alice.get(), carol.get()}) {
    ASSERT_TRUE(sender->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, PublishedGame(GAME_MODE_BROADCAST, u"决赛", 100, 0)));
    EXPECT_EQ(NextRefusal(*sender), u"抱歉，您没有这项管理权限！");
  }
  // Each request differs from a good one in a single point. The last takes the number just above
  // RULE_TYPE_NOT_SET, which itself is accepted further down.
  const struct {
    const char* name;
    tagPublishGame game;
  } bad[] = {
      {"a match", PublishedGame(GAME_MODE_MATCH, u"决赛", 100, 0)},
      {"no description", PublishedGame(GAME_MODE_BROADCAST, u"", 100, 0)},
      {"no time", PublishedGame(GAME_MODE_BROADCAST, u"决赛", 0, 0)},
      {"an unknown rule", PublishedGame(GAME_MODE_BROADCAST, u"决赛", 100, 0, RULE_TYPE_NOT_SET + 1)},
  };
  for (const auto& c : bad) {
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, c.game)) << c.name;
    EXPECT_EQ(NextRefusal(*dave), u"发布的棋局信息不完整，没有发布。") << c.name;
  }
  // A published game sends its description to the room, so a count of 0 shows that none of the
  // refused ones was put on a table.
  EXPECT_EQ(alice->Count(MDM_GR_STATUS, SUB_GR_TABLE_TEXT), 0u);

  // "Other rules", as the publishing dialog starts, leave the room's own.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME,
                         PublishedGame(GAME_MODE_PUZZLE, u"今日习题", 100, 0, RULE_TYPE_NOT_SET)));
  const tagTableStatus shown = NextTableState(*alice, 1);
  EXPECT_EQ(+shown.cbTableMode, GAME_MODE_PUZZLE);
  EXPECT_EQ(+shown.cbGameState, TABLE_STATE_WAITING);
  // The names and the description follow, to everybody in the room and
  // to whoever comes in later.
  auto bob = Enter(m_dwBob, u"black-stone");
  const Received* alicePlayers = alice->Next(MDM_GR_STATUS, SUB_GR_TABLE_PLAYER);
  const Received* aliceText = alice->Next(MDM_GR_STATUS, SUB_GR_TABLE_TEXT);
  // Bob's came with his logon.
  const Received* bobPlayers = bob->First(MDM_GR_STATUS, SUB_GR_TABLE_PLAYER);
  const Received* bobText = bob->First(MDM_GR_STATUS, SUB_GR_TABLE_TEXT);
  for (const auto& [players, text] : {std::pair{alicePlayers, aliceText}, std::pair{bobPlayers, bobText}}) {
    ASSERT_NE(players, nullptr);
    // The table's number comes first, then Black's name, and White's one name length further on.
    // Lengths count characters, hence the factor 2 in the offset.
    ASSERT_EQ(players->data.size(), 97u);
    EXPECT_EQ(players->data[0], 1);
    EXPECT_EQ(TextAfter(*players, 2).substr(0, 3), u"黑棋手");
    EXPECT_EQ(TextAfter(*players, 2 + 2 * TABLE_NAME_LENGTH).substr(0, 3), u"白棋手");
    ASSERT_NE(text, nullptr);
    // Two bytes for the table's number and 80 for the text, which is room for 40 characters.
    ASSERT_EQ(text->data.size(), 82u);
    EXPECT_EQ(TextAfter(*text, 2).substr(0, 4), u"今日习题");
  }
  // Each state of the logon is the table's id and 14 bytes, the mode first.
  const Received* logonStates = bob->First(MDM_GR_STATUS, SUB_GR_TABLE_STATUS);
  ASSERT_NE(logonStates, nullptr);
  ASSERT_EQ(logonStates->data.size(), 16u * CGameRoom::TABLE_COUNT);
  // The states lie one behind the other in the order of the tables. Table 1 starts at byte 16, and
  // its mode follows the two bytes of its number, at byte 18.
  EXPECT_EQ(logonStates->data[16 + 2], GAME_MODE_PUZZLE);

  // Its time over, the table is an ordinary free one again.
  const tagTableStatus withdrawn = NextTableState(*alice, 1);
  EXPECT_EQ(+withdrawn.cbGameState, TABLE_STATE_FREE);
  EXPECT_EQ(+withdrawn.cbTableMode, CGameRoom::RoomDefaultRule().cbGameMode);
}

// A published minute lasts 30 milliseconds here. Betting of one minute closes after 30
// milliseconds, and the game of a hundred is called off after 3 seconds if it still runs.
TEST_F(RoomServicesTest, APublishedGameToBetOnIsPlayedInItsRuleAndItsBettingClosesInTime) {
  Open(RoomKinds::ALL[0]);
  m_pRoom->SetPublishMinute(30);
  MakeAdministrator(m_dwDave);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto dave = Enter(m_dwDave, u"blue-stone");
  // Betting closes after a minute, the game ends after a hundred.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, PublishedGame(GAME_MODE_BETTING, u"竞猜", 100, 1)));
  // Nobody sits yet, so the game goes to the first table, where StartGame then seats the players.
  ASSERT_EQ(+NextTableState(*alice, 0).cbTableMode, GAME_MODE_BETTING);
  // The players' proposal does not change the published rule.
  ASSERT_NO_FATAL_FAILURE(StartGame(*alice, *bob, CGameRoom::RoomDefaultRule()));
  // StartGame has already taken the start record with Next, so it is looked up again with First.
  const Received* started = alice->First(MDM_GF_GAME, SUB_S_GAME_START);
  ASSERT_NE(started, nullptr);
  ASSERT_EQ(started->data.size(), sizeof(CMD_S_GameStart));
  CMD_S_GameStart start{};
  std::memcpy(&start, started->data.data(), sizeof start);
  EXPECT_EQ(+start.GameRuleInfo.cbGameMode, GAME_MODE_BETTING);
  // Rule 2 comes from the published request; what the players proposed was the room's default.
  EXPECT_EQ(+start.GameRuleInfo.cbRuleType, 2);
  // The pause and the cancel below are awaited in the order in which their times run out. Asking
  // for the cancel first would read past the pause.
  EXPECT_NE(alice->Next(MDM_GF_GAME, SUB_S_BET_PAUSE), nullptr);
  // The game still running when the time is over ends, counting for nobody.
  EXPECT_NE(alice->Next(MDM_GF_GAME, SUB_S_GAME_CANCEL), nullptr);
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->losses + m_Accounts.FindByUserId(m_dwBob)->losses, 0u);
}

namespace {

// Gives the bytes of a record of plain data as they lie in memory, for commands that are kept in
// one list though their types differ.
template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(at, at + sizeof record);
}

// The record starts zeroed and the copy stops one character before its end, so the text stays
// closed.
CMD_GR_GameDescription Description(WORD tableId, const char16_t* text) {
  CMD_GR_GameDescription request{tableId, {}};
  for (std::size_t i = 0; text[i] != 0 && i + 1 < std::size(request.szDescription); ++i) request.szDescription[i] = text[i];
  return request;
}

}  // namespace

// Runs a published betting game once for each result the operator can give and compares the
// bettors' silver and the players' wins with the table below.
TEST_F(RoomServicesTest, APublishedGamesOperatorRenamesItClosesItsBettingAndEndsItWithItsResult) {
  constexpr LONGLONG START_SILVER = 10000;
  struct Case {
    const char* name;
    BYTE result;
    WORD endSub;
    WORD winner;
    // Carol backs the left player (Alice, Black) with 1000, Erin the right
    // one with 3000.
    LONGLONG carolGain, erinGain;
    DWORD aliceWins, bobWins;
  };
  // The winner gets the stake back and 95 percent of the other side's. If the left player wins,
  // Carol's 1000 gain 3000 - 150 = 2850; if the right one wins, Erin's 3000 gain 1000 - 50 = 950.
  // A draw or a game called off returns both stakes.
  const Case cases[] = {
      {"left wins", 0, SUB_S_GAME_END, 0, 2850, -3000, 1, 0},
      {"right wins", 1, SUB_S_GAME_END, 1, -1000, 950, 0, 1},
      {"a draw", 2, SUB_S_GAME_END, INVALID_ID, 0, 0, 0, 0},
      {"called off", 4, SUB_S_GAME_CANCEL, INVALID_ID, 0, 0, 0, 0},
  };
  const DWORD erinId = m_Accounts.SetAccount(u"erin", u"green-stone", u"艾琳")->userId;
  // Dave publishes and operates with master order 1 and no master rights.
  ASSERT_TRUE(m_Standing.SetMaster(m_dwDave, 1, 0));
  for (const Case& c : cases) {
    for (DWORD user : {m_dwAlice, m_dwBob, m_dwCarol, erinId}) {
      const auto account = m_Accounts.FindByUserId(user);
      // Adds the difference to the starting amount, since the case before has changed the
      // balances.
      ASSERT_TRUE(m_Accounts.ChangeSilver(user, START_SILVER - account->silver)) << c.name;
    }
    // Wins add up over the cases, so each case compares with the count from before its own game.
    const DWORD aliceWins = m_Accounts.FindByUserId(m_dwAlice)->wins, bobWins = m_Accounts.FindByUserId(m_dwBob)->wins;
    Open(RoomKinds::ALL[0]);
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    auto carol = Enter(m_dwCarol, u"red-stone");
    auto dave = Enter(m_dwDave, u"blue-stone");
    auto erin = Enter(erinId, u"green-stone");
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, PublishedGame(GAME_MODE_BETTING, u"竞猜", 100, 100)));
    ASSERT_EQ(+NextTableState(*alice, 0).cbTableMode, GAME_MODE_BETTING) << c.name;
    // Takes the description sent at the publishing, so that the next one Dave reads is the changed
    // one.
    ASSERT_NE(dave->Next(MDM_GR_STATUS, SUB_GR_TABLE_TEXT), nullptr) << c.name;
    ASSERT_NO_FATAL_FAILURE(StartGame(*alice, *bob, CGameRoom::RoomDefaultRule()));
    // The third value of a bet is the side, 0 for the left player and 1 for the right, and the
    // last is the amount.
    for (const auto& [client, bet] : {std::pair{carol.get(), tagBetSubmit{m_dwCarol, 0, 0, 1000}},
                                      std::pair{erin.get(), tagBetSubmit{erinId, 0, 1, 3000}}}) {
      ASSERT_TRUE(client->Send(MDM_GR_USER, SUB_GR_USER_LOOKON, Seat(0, 0))) << c.name;
      // A looker-on's window learns the running game as a player's does.
      const Received* scene = client->Next(MDM_GF_FRAME, 101);
      ASSERT_NE(scene, nullptr) << c.name;
      // The scene's size tells the playing scene from the free one, whose record is a different
      // type.
      ASSERT_EQ(scene->data.size(), 1 + sizeof(tagGamePlayScene)) << c.name;
      tagGamePlayScene playing{};
      std::memcpy(&playing, scene->data.data() + 1, sizeof playing);
      EXPECT_EQ(+playing.GameRuleInfo.cbGameMode, GAME_MODE_BETTING) << c.name;
      EXPECT_EQ(+playing.cbGameStatus, 1) << c.name;
      ASSERT_NE(client->Next(MDM_GF_GAME, SUB_S_BET_START_1), nullptr) << c.name;
      ASSERT_TRUE(client->Send(MDM_GF_GAME, SUB_C_USER_BET, bet)) << c.name;
      // The bet is confirmed before the test goes on, so both stakes are in before the betting is
      // closed.
      ASSERT_NE(client->Next(MDM_GF_GAME, SUB_S_USER_BET), nullptr) << c.name;
    }

    // The new description reaches the room's tables and the game's windows.
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_GAME_DESCRIPTION, Description(0, u"半决赛第二局")));
    const Received* text = dave->Next(MDM_GR_STATUS, SUB_GR_TABLE_TEXT);
    ASSERT_NE(text, nullptr) << c.name;
    ASSERT_EQ(text->data.size(), 82u) << c.name;
    EXPECT_EQ(TextAfter(*text, 2), u"半决赛第二局") << c.name;
    CMD_S_GameDescription shown{};
    // The players' window gets the text in a record of its own, beside the one for the room's
    // table list.
    ASSERT_TRUE(bob->NextRecord(MDM_GF_GAME, SUB_S_GAME_DESCRIPTION, shown)) << c.name;
    EXPECT_EQ(+shown.wTableID, 0) << c.name;
    EXPECT_EQ(RECORD_TEXT(shown, szDescription), u"半决赛第二局") << c.name;

    // Betting closes at once; a second close has nothing to close, and no
    // bet is taken any more.
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_STOP_BETTING, WORD(0)));
    // Carol has seen the pause before the second command is sent, so the betting is closed by
    // then.
    ASSERT_NE(carol->Next(MDM_GF_GAME, SUB_S_BET_PAUSE), nullptr) << c.name;
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_STOP_BETTING, WORD(0)));
    EXPECT_EQ(NextRefusal(*dave), u"该桌的竞猜没有在进行，无须截止。") << c.name;
    // Comes too late and gets no answer here. Had it been taken, Carol's balance at the end would
    // be off.
    ASSERT_TRUE(carol->Send(MDM_GF_GAME, SUB_C_USER_BET, tagBetSubmit{m_dwCarol, 1, 2, 500}));

    // The result ends the game and settles the bets in the database.
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_GAME_RESULT, CMD_GR_GameResult{0, c.result}));
    const Received* end = alice->Next(MDM_GF_GAME, c.endSub);
    ASSERT_NE(end, nullptr) << c.name;
    // A game called off ends with another record, which names no winner, so the chair is compared
    // only for the regular end.
    if (c.endSub == SUB_S_GAME_END) {
      CMD_S_GameEnd record{};
      ASSERT_EQ(end->data.size(), sizeof record) << c.name;
      std::memcpy(&record, end->data.data(), sizeof record);
      EXPECT_EQ(+record.wWinUser, c.winner) << c.name;
    }
    // Waits for both settlements before the balances are read from the database.
    for (RoomClient* bettor : {carol.get(), erin.get()}) ASSERT_NE(bettor->Next(MDM_GR_BET, SUB_GR_BET_RESULT), nullptr) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwCarol)->silver, START_SILVER + c.carolGain) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(erinId)->silver, START_SILVER + c.erinGain) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->wins, aliceWins + c.aliceWins) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwBob)->wins, bobWins + c.bobWins) << c.name;

    // The published game is over: the room's tables no longer show it.
    const Received* cleared = dave->Next(MDM_GR_STATUS, SUB_GR_TABLE_TEXT);
    ASSERT_NE(cleared, nullptr) << c.name;
    // An empty description is what takes the published game off the room's table list.
    EXPECT_EQ(TextAfter(*cleared, 2), u"") << c.name;
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_GAME_RESULT, CMD_GR_GameResult{0, c.result}));
    EXPECT_EQ(NextRefusal(*dave), u"该桌没有发布的棋局。") << c.name;
    // The next case opens a new room, and this server's handler must not be serving when the old
    // one is replaced.
    m_pServer->Stop();
  }
}

// Leaves bets in the database as a broken-off run would, then lets an administrator put one
// table's bets onto a running game and refund the rest. The number of open bets is followed from 3
// over 1 to 0.
TEST_F(RoomServicesTest, BetsAnEarlierRunLeftOpenAreLoadedOntoARunningGameOrRefunded) {
  constexpr LONGLONG START_SILVER = 10000;
  for (DWORD user : {m_dwCarol, m_dwDave}) {
    const auto account = m_Accounts.FindByUserId(user);
    ASSERT_TRUE(m_Accounts.ChangeSilver(user, START_SILVER - account->silver));
  }
  // Compares the two bound numbers with each other, so that the helper's parameters are both used
  // and the condition holds for each row.
  auto openBets = [this]() { return Sql("SELECT COUNT(*) FROM open_bets WHERE ?1 = ?2", 0, 0); };
  {
    // A run that ended without settling: its stakes were taken, its bets
    // are still open.
    CBetLedger earlier(m_Accounts.Database(), RoomKinds::ALL[0].serverId);
    ASSERT_TRUE(earlier.Stake(3, {m_dwCarol, u"卡罗", 0, 0, 1000}));
    ASSERT_TRUE(earlier.Stake(3, {m_dwDave, u"戴夫", 0, 1, 3000}));
    ASSERT_TRUE(earlier.Stake(5, {m_dwCarol, u"卡罗", 1, 2, 500}));
    // Dave has 7000 left after his stake of 3000, so another 10000 cannot be covered. The stake
    // fails and leaves no open bet.
    EXPECT_FALSE(earlier.Stake(5, {m_dwDave, u"戴夫", 0, 0, START_SILVER}));
  }
  // The stakes of 1000 and 500 are taken at once, when the bet is made, and not when it is
  // settled.
  ASSERT_EQ(m_Accounts.FindByUserId(m_dwCarol)->silver, START_SILVER - 1500);
  ASSERT_EQ(openBets(), 3);
  MakeAdministrator(m_dwDave);
  Open(RoomKinds::ALL[0]);
  auto [alice, bob, carol, dave] = EnterAll();
  ASSERT_NO_FATAL_FAILURE(StartGame(*alice, *bob, CGameRoom::RoomDefaultRule()));

  ASSERT_TRUE(carol->Send(MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, CMD_GR_LoadBetRecord{0, 3}));
  EXPECT_EQ(NextRefusal(*carol), u"抱歉，您没有这项管理权限！");
  ASSERT_TRUE(carol->SendBytes(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS, {}));
  EXPECT_EQ(NextRefusal(*carol), u"抱歉，您没有这项管理权限！");
  const struct {
    CMD_GR_LoadBetRecord request;
    const char16_t* refusal;
  } refused[] = {
      {{1, 3}, u"该桌没有进行中的竞猜，不能加载竞猜记录。"},
      {{CGameRoom::TABLE_COUNT, 3}, u"该桌没有进行中的竞猜，不能加载竞猜记录。"},
      {{0, 4}, u"没有该桌遗留的竞猜记录。"},
      {{0, INVALID_ID}, u"没有该桌遗留的竞猜记录。"},
  };
  for (const auto& r : refused) {
    ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, r.request));
    EXPECT_EQ(NextRefusal(*dave), r.refusal) << r.request.wTableID << " " << r.request.wRecordTable;
  }
  // The refused requests must not have used up any of the bets they were about.
  EXPECT_EQ(openBets(), 3);

  // Table 3's bets join the game at table 0, whose table sees them, once.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, CMD_GR_LoadBetRecord{0, 3}));
  EXPECT_NE(dave->Next(MDM_GR_MANAGE, SUB_GR_LOAD_BETS_DONE), nullptr);
  const Received* list = alice->Next(MDM_GF_GAME, SUB_S_BET_USER_LIST);
  ASSERT_NE(list, nullptr);
  // Two leading bytes and one entry for each bettor, with the name at the start of the entry.
  ASSERT_EQ(list->data.size(), 2 + 2 * sizeof(tagBetListEntry));
  EXPECT_EQ(TextAfter(*list, 2), u"卡罗");
  EXPECT_EQ(TextAfter(*list, 2 + sizeof(tagBetListEntry)), u"戴夫");
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, CMD_GR_LoadBetRecord{0, 3}));
  // Loading takes the bets away from their old table, so the same request finds nothing the second
  // time and no bet counts twice.
  EXPECT_EQ(NextRefusal(*dave), u"没有该桌遗留的竞猜记录。");

  // Bob resigns: Black wins, and so does Carol's bet on it.
  ASSERT_TRUE(bob->SendBytes(MDM_GF_GAME, SUB_C_RESIGN, {}));
  ASSERT_NE(carol->Next(MDM_GR_BET, SUB_GR_BET_RESULT), nullptr);
  ASSERT_NE(dave->Next(MDM_GR_BET, SUB_GR_BET_RESULT), nullptr);
  // Carol gets her 1000 back with 2850 on top. Her 500 from table 5 are still out, which makes
  // 10000 - 500 + 2850 = 12350.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwCarol)->silver, START_SILVER - 500 + 2850);
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwDave)->silver, START_SILVER - 3000);
  // The two loaded bets were settled with the game; the one from table 5 remains.
  EXPECT_EQ(openBets(), 1);

  // The rest goes back to its bettor.
  ASSERT_TRUE(dave->SendBytes(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS, {}));
  EXPECT_NE(dave->Next(MDM_GR_MANAGE, SUB_GR_SETTLE_LEFTOVER_BETS), nullptr);
  // With the 500 back, 12350 becomes 12850.
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwCarol)->silver, START_SILVER + 2850);
  EXPECT_EQ(openBets(), 0);
}

// Three commands, tried by users of too low a standing on a published table and by the operator on
// tables that have nothing published. The order decides here too, so Carol's rights do not help
// her.
TEST_F(RoomServicesTest, OperatorCommandsNeedThePublishingOrderAndAPublishedTable) {
  Open(RoomKinds::ALL[0]);
  // Carol's order 3 with every right does not operate; Dave's 4 does.
  ASSERT_TRUE(m_Standing.SetMaster(m_dwCarol, 3, ALL_RIGHTS));
  MakeAdministrator(m_dwDave);
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  auto dave = Enter(m_dwDave, u"blue-stone");
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_PUBLISH_GAME, PublishedGame(GAME_MODE_BROADCAST, u"直播", 100, 0)));
  ASSERT_EQ(+NextTableState(*alice, 0).cbTableMode, GAME_MODE_BROADCAST);
  // Looking on at the free table, the operator's window gets its rule, and
  // with it the operator's buttons.
  ASSERT_TRUE(dave->Send(MDM_GR_USER, SUB_GR_USER_LOOKON, Seat(0, 0)));
  tagGameFreeScene free{};
  const Received* scene = dave->Next(MDM_GF_FRAME, 101);
  ASSERT_NE(scene, nullptr);
  // Nobody plays yet, so the scene is the free table's, one byte and the record.
  ASSERT_EQ(scene->data.size(), 1 + sizeof free);
  std::memcpy(&free, scene->data.data() + 1, sizeof free);
  EXPECT_EQ(+free.GameRuleInfo.cbGameMode, GAME_MODE_BROADCAST);
  EXPECT_EQ(RECORD_TEXT(free.GameRuleInfo, szDescription), u"直播");
  // Builds the three commands anew for each table number, all of them well formed, so that a
  // refusal comes from the sender or the table.
  auto requests = [](WORD tableId) {
    return std::vector<std::pair<WORD, std::vector<BYTE>>>{
        {SUB_GR_GAME_DESCRIPTION, Bytes(Description(tableId, u"改了"))},
        {SUB_GR_STOP_BETTING, Bytes(tableId)},
        {SUB_GR_GAME_RESULT, Bytes(CMD_GR_GameResult{tableId, 0})},
    };
  };
  for (RoomClient* sender : {alice.get(), carol.get()})
    for (const auto& [sub, data] : requests(0)) {
      ASSERT_TRUE(sender->SendBytes(MDM_GR_MANAGE, sub, data)) << sub;
      EXPECT_EQ(NextRefusal(*sender), u"抱歉，您没有这项管理权限！") << sub;
    }
  // A table without a published game, the number just past the last table and a number that is no
  // table get the same refusal.
  for (WORD tableId : {WORD(1), WORD(CGameRoom::TABLE_COUNT), WORD(INVALID_ID)})
    for (const auto& [sub, data] : requests(tableId)) {
      ASSERT_TRUE(dave->SendBytes(MDM_GR_MANAGE, sub, data)) << sub;
      EXPECT_EQ(NextRefusal(*dave), u"该桌没有发布的棋局。") << sub << " " << tableId;
    }
  // A result the dialog never gives changes nothing either.
  ASSERT_TRUE(dave->Send(MDM_GR_MANAGE, SUB_GR_GAME_RESULT, CMD_GR_GameResult{0, 3}));
  // Nothing changed: the table still shows the broadcast as it was.
  auto bob = Enter(m_dwBob, u"black-stone");
  // Bob comes in last and gets the table's description with his logon, which shows what the room
  // holds now.
  const Received* text = bob->First(MDM_GR_STATUS, SUB_GR_TABLE_TEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(TextAfter(*text, 2), u"直播");
  // The one description Alice got is that of the publishing; a changed or cleared one would have
  // been the second.
  EXPECT_EQ(alice->Count(MDM_GR_STATUS, SUB_GR_TABLE_TEXT), 1u);
}
