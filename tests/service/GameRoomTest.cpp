/*
 * Runs clients against a game room over a loopback server and checks the records they get back and
 * what the account book holds afterwards. The fixture owns the accounts, the online counter, the
 * room and the server, and the server hands its sessions to the room. A test logs users on, seats
 * them, starts a game if it needs one, then sends requests and reads the answers. Clients have
 * separate links, so a test waits for a record on one before it relies on it from another, and a
 * keep-alive answer marks that earlier requests on that link are done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <tuple>

#include "platform/netharbor/CStreamLink.h"
#include "platform/quilstone/CMD5.h"
#include "protocol/BetRecords.h"
#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "protocol/HallChatRecords.h"
#include "protocol/NoticeRecords.h"
#include "protocol/SeatRecords.h"
#include "protocol/TrumpetRecords.h"
#include "protocol/WhisperRecords.h"
#include "service/CGameJournal.h"
#include "service/CGameRoom.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/CStakeLedger.h"
#include "service/DemoOutfit.h"
#include "tests/net/NetTestSupport.h"
#include "tests/peers/PeerRecords.h"
#include "tests/service/RoomClient.h"

using namespace peer;
using namespace room_test;

namespace {

constexpr WORD MDM_GR_TABLE = MDM_GR_STATUS;
constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
// Stands for no table in a status, an empty watched slot, no winner in an end record, and, in a
// sit-down request, a seat left to the room to choose.
constexpr WORD INVALID_ID = 0xFFFF;
// The reason in the end record when the service stops the game; it goes with no winner and a score
// of 0 to 0.
constexpr BYTE END_SYSTEM = 0;
constexpr BYTE END_USER_LEFT = 1;
constexpr BYTE END_FIVE = 3;
constexpr BYTE END_RESIGN = 6;

}  // namespace

namespace {

// Gives each test a fresh account book with two users, a room on it and a server in front. The
// members depend on one another in the order of their declaration: the server's callback uses the
// room, and the room uses the accounts and the counter.
class GameRoomTest : public ::testing::Test {
protected:
  GameRoomTest() {
    // Only the ids are kept. Passwords are repeated at each logon, and silver, wins and experience
    // are read back from the account book when a test needs them.
    m_dwAlice = m_Accounts.SetAccount(u"alice", u"white-stone", u"爱丽丝")->userId;
    m_dwBob = m_Accounts.SetAccount(u"bob", u"black-stone", u"鲍勃")->userId;
    m_pRoom = std::make_unique<CGameRoom>(m_Accounts, m_Online);
    // The callback reads m_pRoom when a session comes in, so the room has to exist before the
    // server does. NET_WAIT_MS is the time a session may stay idle; the test about silence passes
    // a much shorter one.
    m_pServer = std::make_unique<CLoopbackServer>([this](CPeerSession& session) { m_pRoom->Serve(session, NET_WAIT_MS); });
  }
  // Stops the server while the room, the counter and the accounts are still alive, as sessions in
  // progress use them all.
  ~GameRoomTest() override { m_pServer->Stop(); }

  // Returns a client whose logon is complete: 102 closes the logon sequence, so the records about
  // tables and users that precede it have arrived by then. A failure is only recorded, and the
  // client is returned all the same.
  std::unique_ptr<RoomClient> Enter(DWORD userId, const std::u16string& password) {
    auto client = std::make_unique<RoomClient>(m_pServer->GetPort());
    client->LogOn(userId, password);
    EXPECT_NE(client->Next(MDM_GR_LOGON, 102), nullptr);
    return client;
  }

  // Both seated at table 0 (Alice on chair 0) and ready under the rule
  // (the room's own: Alice plays Black); the rule the game started with.
  tagGameRuleInfo StartGame(RoomClient& alice, RoomClient& bob, const tagGameRuleInfo& rule = CGameRoom::RoomDefaultRule()) {
    CMD_S_GameStart start{};
    // EXPECT and not ASSERT, because this method returns a value and a fatal assertion can only
    // leave a function that returns nothing.
    EXPECT_TRUE(alice.Send(MDM_GR_USER, 4, Seat(0, 0)));
    EXPECT_TRUE(bob.Send(MDM_GR_USER, 4, Seat(0, 1)));
    tagUserStatus status{};
    // Bob must be seated before the ready records go out. Alice needs no such wait here, for her
    // sit-down and her ready travel on the same link in that order.
    EXPECT_TRUE(bob.NextStatus(m_dwBob, status));
    CMD_C_UserReady ready{};
    ready.GameRuleInfo = rule;
    // Both send the same rule. With two different rules the second would count as a counter-offer
    // and the game would not start.
    EXPECT_TRUE(alice.Send(MDM_GF_FRAME, 2, ready));
    EXPECT_TRUE(bob.Send(MDM_GF_FRAME, 2, ready));
    for (RoomClient* client : {&alice, &bob}) {
      // Cleared for each client, so that Bob's checks cannot pass on what Alice's record left
      // behind.
      start = {};
      EXPECT_TRUE(client->NextRecord(MDM_GF_GAME, 100, start));
      EXPECT_EQ(+start.wTableID, 0);
      EXPECT_EQ(+start.GameRuleInfo.wBlackChair, rule.wBlackChair);
    }
    // What the room made of the rule, which can differ from what was asked for: a stake of 5000
    // comes back as 1000.
    return start.GameRuleInfo;
  }

  // Gives the account exactly this much silver.
  void SetSilver(DWORD userId, LONGLONG silver) {
    const auto account = m_Accounts.FindByUserId(userId);
    // ChangeSilver takes a difference, so the present amount is subtracted: an account left at
    // 9500 by an earlier case gets 500 to reach 10000. A fatal failure leaves only this helper,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(account && m_Accounts.ChangeSilver(userId, silver - account->silver));
  }

  CAccountBook m_Accounts;
  // The number of users in the room. It is atomic because the room changes it while tests poll it
  // to learn that links have really gone.
  std::atomic<DWORD> m_Online{0};
  DWORD m_dwAlice = 0;
  DWORD m_dwBob = 0;
  std::unique_ptr<CGameRoom> m_pRoom;
  // Declared last and so destroyed first, ahead of the room its callback uses.
  std::unique_ptr<CLoopbackServer> m_pServer;
};

// The kind is 1 for Black and 2 for White. The number is the stone's place in the game, counted
// from 1, and the room refuses a stone whose number is not the next one.
CMD_C_PlaceStone Stone(BYTE x, BYTE y, BYTE kind, BYTE number) { return CMD_C_PlaceStone{x, y, kind, number}; }

}  // namespace

TEST_F(GameRoomTest, LogonSendsRightsConfigurationRuleTablesAndUsersInOrder) {
  {
    // The lock and the statement live in a block of their own, so both are gone before the client
    // logs on and the room reads the account. The statement is declared second and therefore ends
    // while the lock is still held.
    const auto lock = m_Accounts.Database().Lock();
    CSqlStatement earn(m_Accounts.Database().Handle(), "UPDATE accounts SET experience = 250 WHERE user_id = ?1");
    ASSERT_TRUE(earn.Bind(1, std::int64_t(m_dwAlice)).Run());
  }
  RoomClient client(m_pServer->GetPort());
  client.LogOn(m_dwAlice, u"white-stone");
  // Waits for the closing record; only then can the units be counted and indexed below.
  ASSERT_NE(client.Next(MDM_GR_LOGON, 102), nullptr);
  struct Expected {
    WORD main, sub;
    std::size_t size;
  };
  // The marquee's line welcomes him to the room by its name.
  const std::u16string welcome = u"欢迎来到Kestrimo 本机房间，祝您对局愉快！";
  // The order is part of the check, and 102 has to be last because clients take it as the end of
  // the logon. The sizes are worked out from the content: 16 bytes for each table, and for the
  // user a head, 4 bytes and 6 bytes for a name of three characters. The welcome line has two
  // bytes a character and no NUL.
  const Expected order[] = {{1, 100, 8}, {2, 101, 10}, {4, 150, 114}, {4, 101, 16u * CGameRoom::TABLE_COUNT}, {3, 101, sizeof(tagUserInfoHead) + 4 + 6}, {1000, 1, sizeof(tagSystemMessageHead) + 2 * welcome.size()}, {1, 102, 4}};
  ASSERT_EQ(client.units.size(), std::size(order));
  for (std::size_t i = 0; i < std::size(order); ++i) {
    // The unary plus makes a plain value of the field. EXPECT_EQ binds references, which a field
    // of a packed record does not allow; the same sign appears throughout these tests.
    EXPECT_EQ(+client.units[i].main, order[i].main) << i;
    EXPECT_EQ(+client.units[i].sub, order[i].sub) << i;
    EXPECT_EQ(+client.units[i].data.size(), order[i].size) << i;
  }
  tagRoomConfig config{};
  std::memcpy(&config, client.units[1].data.data(), sizeof config);
  EXPECT_EQ(+config.wTableCount, CGameRoom::TABLE_COUNT);
  EXPECT_EQ(+config.wChairCount, 2);
  // The user's own record is the full one, with his experience.
  tagUserInfoHead self{};
  std::memcpy(&self, client.units[4].data.data(), sizeof self);
  EXPECT_EQ(+self.dwUserID, m_dwAlice);
  EXPECT_EQ(+self.cbUserStatus, US_FREE);
  EXPECT_EQ(+self.wTableID, INVALID_ID);
  EXPECT_EQ(+self.Score.dwExperience, 250u);
  // The name begins 4 bytes behind the head, the same 4 bytes that were counted in the expected
  // size.
  EXPECT_EQ(TextAfter(client.units[4], sizeof self + 4), u"爱丽丝");
  tagSystemMessageHead line{};
  std::memcpy(&line, client.units[5].data.data(), sizeof line);
  EXPECT_EQ(+line.wMessageFlags, SMT_MARQUEE);
  EXPECT_EQ(TextAfter(client.units[5], sizeof line), welcome);
  EXPECT_EQ(m_Online.load(), 1u);
  // Keep-alive answered.
  ASSERT_TRUE(client.Send(MDM_GR_LOGON, 210));
  // Other tests lean on this answer: requests on one link are served in order, so once it comes,
  // whatever the client sent before it has been dealt with.
  EXPECT_NE(client.Next(MDM_GR_LOGON, 210), nullptr);
}

TEST_F(GameRoomTest, BadLogonsAreRefusedAndClosed) {
  struct Case {
    const char* name;
    DWORD userId;
    const char16_t* password;
  };
  // The wrong password is Bob's, a valid one for another account, so the check must tie the
  // password to the user id.
  for (const Case& c : {Case{"wrong password", m_dwAlice, u"black-stone"}, Case{"unknown user", 99999, u"white-stone"}}) {
    RoomClient client(m_pServer->GetPort());
    client.LogOn(c.userId, c.password);
    // The refusal carries 4 bytes ahead of its text, which is where the text is read from below.
    const Received* failure = client.Next(MDM_GR_LOGON, 101);
    ASSERT_NE(failure, nullptr) << c.name;
    EXPECT_FALSE(TextAfter(*failure, 4).empty()) << c.name;
    EXPECT_TRUE(PumpUntil([&client]() { return client.closed; })) << c.name;
    // No rights record was sent before the link closed, so the logon did not get even as far as
    // its first step.
    EXPECT_EQ(client.Count(MDM_GR_LOGON, 100), 0u) << c.name;
  }
  // A logon record of the wrong size is not answered at all.
  RoomClient client(m_pServer->GetPort());
  const BYTE shortLogon[148] = {};
  ASSERT_TRUE(client.Send(MDM_GR_LOGON, 1, shortLogon));
  EXPECT_TRUE(PumpUntil([&client]() { return client.closed; }));
  EXPECT_TRUE(client.units.empty());
}

TEST_F(GameRoomTest, UsersSeeEachOtherSitDownStandUpAndLeave) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Alice hears of Bob.
  tagUserEnterHead head{};
  // Alice was in the room first, so Bob's arrival is told to her as a separate record after her
  // own logon.
  const Received* enter = alice->Next(MDM_GR_USER, 100);
  ASSERT_NE(enter, nullptr);
  std::memcpy(&head, enter->data.data(), sizeof head);
  EXPECT_EQ(+head.dwUserID, m_dwBob);

  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(3, 1)));
  tagUserStatus status{};
  ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
  EXPECT_EQ(+status.cbUserStatus, US_SIT);
  EXPECT_EQ(+status.wTableID, 3);
  EXPECT_EQ(+status.wChairID, 1);
  const Received* scene = alice->Next(MDM_GF_FRAME, 101);
  ASSERT_NE(scene, nullptr);
  // One byte goes ahead of the scene. Its size tells a free scene from a playing one.
  EXPECT_EQ(scene->data.size(), 1 + sizeof(tagGameFreeScene));
  tagTableState table{};
  ASSERT_TRUE(bob->NextRecord(MDM_GR_TABLE, 100, table));
  EXPECT_EQ(+table.wTableID, 3);
  EXPECT_EQ(+table.wPeopleCount, 1);
  EXPECT_EQ(+table.cbGameState, TABLE_WAITING);

  // Refusals come as request failures with a text.
  struct Refused {
    const char* name;
    WORD table, chair;
  };
  // Each request is wrong in one way. Tables are numbered from 0, so TABLE_COUNT is the first
  // number past the end, and a table of two chairs has no chair 2.
  for (const Refused& r : {Refused{"taken chair", 3, 1}, Refused{"no such table", CGameRoom::TABLE_COUNT, 0}, Refused{"no such chair", 0, 2}}) {
    ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, Seat(r.table, r.chair))) << r.name;
    const Received* failure = bob->Next(MDM_GR_USER, 115);
    ASSERT_NE(failure, nullptr) << r.name;
    EXPECT_FALSE(TextAfter(*failure, 4).empty()) << r.name;
  }
  // No particular seat: the first free chair.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, Seat(INVALID_ID, INVALID_ID)));
  ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  // Table 3 also has a free chair beside Alice, but table 0 comes first, and its chair 0 before
  // its chair 1.
  EXPECT_EQ(+status.wTableID, 0);
  EXPECT_EQ(+status.wChairID, 0);

  // Table, chair and a last value of 0 for an ordinary stand-up. The same record with a 1 there is
  // the forced one of a closed game window.
  const tagUserStandUp standUp{3, 1, 0};
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 5, standUp));
  ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
  EXPECT_EQ(+status.cbUserStatus, US_FREE);
  EXPECT_EQ(+status.wTableID, INVALID_ID);

  // Looking on names the table in the first watched slot.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(0, 0)));
  ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
  EXPECT_EQ(+status.cbLookonEvent, LOOKON_EVENT_BEGIN);
  EXPECT_EQ(+status.wLookonTable[0], 0);

  // Dropping the client closes its link. Alice is only looking on and plays no game, so the room
  // lets her go at once and tells the others.
  alice.reset();
  ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
  EXPECT_EQ(+status.cbUserStatus, US_GONE);
  // Polled and not read once, because the status record may reach Bob before the counter has gone
  // down.
  EXPECT_TRUE(PumpUntil([this]() { return m_Online.load() == 1; }));
}

TEST_F(GameRoomTest, GameStonesAreCheckedAndFiveEndsIt) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  StartGame(*alice, *bob);

  // Refused moves change nothing; the mover gets the move list back.
  struct Refused {
    const char* name;
    bool byAlice;
    CMD_C_PlaceStone stone;
    std::size_t listStones;
  };
  // Each stone breaks one rule while the board is still empty: White moves before Black, Black
  // lays a white stone, Black sends number 3 where 1 is due, and x is 15 on a board whose lines
  // run from 0 to 14.
  const Refused refused[] = {
      {"white out of turn", false, Stone(7, 7, 2, 1), 0},
      {"wrong colour", true, Stone(7, 7, 2, 1), 0},
      {"out of step", true, Stone(7, 7, 1, 3), 0},
      {"off the board", true, Stone(15, 7, 1, 1), 0},
  };
  for (const Refused& r : refused) {
    RoomClient& mover = r.byAlice ? *alice : *bob;
    ASSERT_TRUE(mover.Send(MDM_GF_GAME, 1, r.stone)) << r.name;
    const Received* list = mover.Next(MDM_GF_GAME, 119);
    ASSERT_NE(list, nullptr) << r.name;
    // A move list is two bytes for the table and three for each stone, so an empty board gives 2
    // bytes.
    EXPECT_EQ(list->data.size(), 2 + 3 * r.listStones) << r.name;
  }

  // Black on row 7, White on row 8; every placement reaches both players.
  BYTE number = 1;
  // Sends one stone and reads its placement on both links before it returns. That wait keeps the
  // turns in order, since the next stone comes over the other player's link. A fatal failure in
  // here leaves the lambda only, and the test goes on.
  auto play = [&](RoomClient& mover, WORD chair, BYTE x, BYTE y) {
    // In this game chair 0 plays Black and chair 1 White, so the chair plus one gives the kind.
    ASSERT_TRUE(mover.Send(MDM_GF_GAME, 1, Stone(x, y, BYTE(chair + 1), number)));
    for (RoomClient* client : {alice.get(), bob.get()}) {
      CMD_S_PlaceStone placed{};
      ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, 101, placed)) << int(number);
      EXPECT_EQ(+placed.cbX, x);
      EXPECT_EQ(+placed.cbY, y);
      EXPECT_EQ(+placed.Head.wPlaceUser, chair);
      EXPECT_EQ(+placed.Head.wNextUser, 1 - chair);
      EXPECT_EQ(+placed.cbMoveNumber, number);
    }
    ++number;
  };
  // Four stones each, numbers 1 to 8, with x from 3 to 6. Neither row reaches five, so the game is
  // still open after the loop.
  for (BYTE x = 3; x < 7; ++x) {
    play(*alice, 0, x, 7);
    if (x == 3) {
      // The point taken is refused.
      ASSERT_TRUE(bob->Send(MDM_GF_GAME, 1, Stone(3, 7, 2, number)));
      const Received* list = bob->Next(MDM_GF_GAME, 119);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->data.size(), 2u + 3u);
    }
    play(*bob, 1, x, 8);
  }
  // Stone 9 fills x from 3 to 7 on row 7 and ends the game. It is sent directly and not through
  // play, because play expects a next player; number therefore stays at 9.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, 1, Stone(7, 7, 1, number)));
  for (RoomClient* client : {alice.get(), bob.get()}) {
    CMD_S_GameEnd end{};
    ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, 118, end));
    EXPECT_EQ(+end.wWinUser, 0);
    EXPECT_EQ(+end.cbEndReason, END_FIVE);
    // A win is one point: two half points.
    EXPECT_EQ(+end.wGameScore[0], 2);
    EXPECT_EQ(+end.wGameScore[1], 0);
  }
  tagUserStatus status{};
  ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  // The end takes the players from playing back to merely seated; they keep their chairs.
  EXPECT_EQ(+status.cbUserStatus, US_SIT);
  // After the end a stone is laid in review: the table sees it, and no
  // new game nor end follows.
  ASSERT_TRUE(bob->Send(MDM_GF_GAME, 1, Stone(9, 9, 2, number + 1)));
  // Bob's answer shows that his stone has been handled, and Alice's then gives her link time to
  // deliver it. Without the two, the counts below could be taken too early.
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, 210), nullptr);
  ASSERT_TRUE(alice->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(alice->Next(MDM_GR_LOGON, 210), nullptr);
  // Nine stones of the game and one in review; the refused ones were placed for nobody.
  EXPECT_EQ(alice->Count(MDM_GF_GAME, 101), 10u);
  EXPECT_EQ(bob->Count(MDM_GF_GAME, 101), 10u);
  EXPECT_EQ(alice->Count(MDM_GF_GAME, 118), 1u);
  EXPECT_EQ(alice->Count(MDM_GF_GAME, 100), 1u);
}

TEST_F(GameRoomTest, ResignAndLeavingEndTheGameForTheOther) {
  struct Case {
    const char* name;
    bool leave;
    BYTE reason;
  };
  // Leaving is the forced stand-up of a closed game window; a link that
  // breaks leaves the player offline at his table instead.
  for (const Case& c : {Case{"resign", false, END_RESIGN}, Case{"leave", true, END_USER_LEFT}}) {
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    StartGame(*alice, *bob);
    // Table 0, chair 1 and the flag that forces the stand-up in the middle of a game.
    if (c.leave) ASSERT_TRUE(bob->Send(MDM_GR_USER, 5, tagUserStandUp{0, 1, 1})) << c.name;
    else ASSERT_TRUE(bob->Send(MDM_GF_GAME, 17)) << c.name;
    CMD_S_GameEnd end{};
    ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, 118, end)) << c.name;
    EXPECT_EQ(+end.wWinUser, 0) << c.name;
    EXPECT_EQ(+end.cbEndReason, c.reason) << c.name;
    alice.reset();
    bob.reset();
    // The next case logs the same two accounts on again, so the room must have let go of them
    // first.
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
  }
}

TEST_F(GameRoomTest, AFinishedGameCountsForBothPlayersAndIsKept) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  StartGame(*alice, *bob);
  ASSERT_TRUE(bob->Send(MDM_GF_GAME, 17));
  CMD_S_GameEnd end{};
  ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, 118, end));
  ASSERT_EQ(+end.wWinUser, 0);

  // Read straight after Alice heard the end. This holds only as long as the room books the result
  // before it sends the end record.
  const auto winner = m_Accounts.FindByUserId(m_dwAlice);
  const auto loser = m_Accounts.FindByUserId(m_dwBob);
  ASSERT_TRUE(winner && loser);
  EXPECT_EQ(winner->wins, 1u);
  EXPECT_EQ(winner->losses, 0u);
  // Experience is given for playing, and the winner gets a second part on top; the loser keeps
  // just the first.
  EXPECT_EQ(winner->experience, CGameJournal::EXPERIENCE_PLAYED + CGameJournal::EXPERIENCE_WON);
  EXPECT_EQ(loser->losses, 1u);
  EXPECT_EQ(loser->experience, CGameJournal::EXPERIENCE_PLAYED);
  // A second journal on the same database and the same server id reads what the room's own journal
  // wrote. Games are numbered from 1 in a fresh database.
  CGameJournal journal(m_Accounts.Database(), RoomKinds::ALL[0].serverId);
  EXPECT_EQ(journal.ResultOf(1), "black");
  // The table hears the players' new records.
  tagUserScoreRecord score{};
  // Bob may hear other score records before the one wanted, so they are skipped until one shows
  // Alice with her win. If none comes, NextRecord fails and ends the loop with heard still false.
  bool heard = false;
  while (!heard && bob->NextRecord(MDM_GR_USER, 103, score)) heard = score.dwUserID == m_dwAlice && score.Score.dwWinCount == 1;
  EXPECT_TRUE(heard);
}

TEST_F(GameRoomTest, AStoppedServiceEndsRunningGamesUnfinished) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  StartGame(*alice, *bob);
  // Called from the test itself, with both links open, so the players must hear of the end without
  // having asked for anything.
  m_pRoom->EndAllGames();
  for (RoomClient* client : {alice.get(), bob.get()}) {
    CMD_S_GameEnd end{};
    ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, 118, end));
    EXPECT_EQ(+end.wWinUser, INVALID_ID);
    EXPECT_EQ(+end.cbEndReason, END_SYSTEM);
    EXPECT_EQ(+end.wGameScore[0], 0);
    EXPECT_EQ(+end.wGameScore[1], 0);
  }
  // Leaving after that gives nobody the game.
  alice.reset();
  bob.reset();
  ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; }));
  for (DWORD user : {m_dwAlice, m_dwBob}) {
    const auto account = m_Accounts.FindByUserId(user);
    ASSERT_TRUE(account);
    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(account->wins + account->losses + account->draws, 0u);
    EXPECT_EQ(account->experience, 0u);
  }
  CGameJournal journal(m_Accounts.Database(), RoomKinds::ALL[0].serverId);
  EXPECT_EQ(journal.ResultOf(1), "unfinished");
}

TEST_F(GameRoomTest, AnAgreedDrawHalvesThePointAndAnAgreedCancelCountsForNobody) {
  struct Case {
    const char* name;
    WORD request, answer, offerSub;
    bool cancel;
  };
  // Both agreements take the same path of request, offer and answer; only the codes and the ending
  // differ, so one body serves both.
  const Case cases[] = {{"draw", SUB_C_DRAW_REQ, SUB_C_DRAW_ANSWER, SUB_S_DRAW_REQ, false},
                        {"cancel", SUB_C_CANCEL_REQ, SUB_C_CANCEL_ANSWER, SUB_S_CANCEL_REQ, true}};
  // The number the journal should give the game. Both cases use one database, so the cancelled
  // game is number 2.
  std::int64_t game = 0;
  for (const Case& c : cases) {
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    StartGame(*alice, *bob);
    ++game;
    ASSERT_TRUE(alice->Send(MDM_GF_GAME, c.request)) << c.name;
    // The offer reaches the opponent only.
    const Received* offer = bob->Next(MDM_GF_GAME, c.offerSub);
    ASSERT_NE(offer, nullptr) << c.name;
    const BYTE yes = 1;
    ASSERT_TRUE(bob->Send(MDM_GF_GAME, c.answer, yes)) << c.name;
    // A cancelled game has a notice of its own and sends no end record, and the journal keeps it
    // as unfinished.
    if (c.cancel) {
      CMD_S_GameCancel cancel{};
      ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_CANCEL, cancel)) << c.name;
      EXPECT_EQ(alice->Count(MDM_GF_GAME, SUB_S_GAME_END), 0u) << c.name;
    } else {
      CMD_S_GameEnd end{};
      ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_END, end)) << c.name;
      EXPECT_EQ(+end.wWinUser, INVALID_ID) << c.name;
      EXPECT_EQ(+end.cbEndReason, CTableReferee::END_DRAW) << c.name;
      // Scores are in half points: each side gets 1 for a draw where a winner would get 2.
      EXPECT_EQ(+end.wGameScore[0], 1) << c.name;
      EXPECT_EQ(+end.wGameScore[1], 1) << c.name;
    }
    EXPECT_EQ(alice->Count(MDM_GF_GAME, c.offerSub), 0u) << c.name;
    CGameJournal journal(m_Accounts.Database(), RoomKinds::ALL[0].serverId);
    EXPECT_EQ(journal.ResultOf(game), c.cancel ? "unfinished" : "draw") << c.name;
    alice.reset();
    bob.reset();
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
  }
  // Checked after both cases, so a total of one draw also shows that the cancelled game was not
  // counted.
  for (DWORD user : {m_dwAlice, m_dwBob}) EXPECT_EQ(m_Accounts.FindByUserId(user)->draws, 1u);
}

namespace {

// A chat request: its head, then the text with its NUL.
template <class T>
std::vector<BYTE> ChatRequest(T head, std::size_t textOffset, const std::u16string& text) {
  // Takes only the part of the head in front of the text, so the record's fixed text buffer is not
  // sent; the text itself follows at its real length. textOffset must therefore be the offset of
  // the text field in T.
  std::vector<BYTE> record(textOffset);
  std::memcpy(record.data(), &head, textOffset);
  // Low byte first: 大, which is 0x5927, goes out as 0x27 0x59.
  for (char16_t c : text) record.insert(record.end(), {BYTE(c), BYTE(c >> 8)});
  record.insert(record.end(), {0, 0});
  return record;
}

}  // namespace

TEST_F(GameRoomTest, HallChatWhispersAndConversationsReachTheirUsers) {
  // Alice alone is equipped. Her line in the hall goes through below, while Bob's is refused.
  DemoOutfit::Equip(m_Accounts.Database(), m_dwAlice);
  const DWORD carol = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto third = Enter(carol, u"red-stone");
  auto say = [](RoomClient& client, WORD sub, const std::vector<BYTE>& record) {
    return client.SendBytes(MDM_GR_USER, sub, record);
  };
  const std::u16string hello = u"大家好";
  // The length counts the NUL as well: three characters give 4, which is 8 bytes of text.
  tagHallChatRequest hall{CHAT_CHANNEL_HALL, WORD(hello.size() + 1), 0x0000FF, 0, {}};
  ASSERT_TRUE(say(*alice, SUB_GR_USER_CHAT, ChatRequest(hall, offsetof(tagHallChatRequest, szChatMessage), hello)));
  for (RoomClient* client : {alice.get(), bob.get(), third.get()}) {
    const Received* chat = client->Next(MDM_GR_USER, SUB_GR_USER_CHAT);
    ASSERT_NE(chat, nullptr);
    tagHallChatHead head{};
    // The record ends right after the text's NUL, so its size depends on the length of the line.
    ASSERT_EQ(chat->data.size(), sizeof head + 2 * (hello.size() + 1));
    std::memcpy(&head, chat->data.data(), sizeof head);
    EXPECT_EQ(+head.dwSendUserID, m_dwAlice);
    EXPECT_EQ(TextAfter(*chat, sizeof head), hello);
  }
  // Bob is level 0: refused, and nobody hears it.
  ASSERT_TRUE(say(*bob, SUB_GR_USER_CHAT, ChatRequest(hall, offsetof(tagHallChatRequest, szChatMessage), hello)));
  ASSERT_NE(bob->Next(MDM_GR_USER, SUB_GR_REQUEST_FAILURE), nullptr);

  // A whisper reaches its target and comes back to its sender only.
  const std::u16string secret = u"悄悄话";
  const tagWhisperRequest whisper{WORD(secret.size() + 1), 0, m_dwBob, {}};
  ASSERT_TRUE(say(*alice, SUB_GR_WHISPER_CHAT, ChatRequest(whisper, offsetof(tagWhisperRequest, szChatMessage), secret)));
  // Both ends get the same record. The sender's own copy is how her client learns that the whisper
  // was passed on.
  for (RoomClient* client : {bob.get(), alice.get()}) {
    const Received* heard = client->Next(MDM_GR_USER, SUB_GR_WHISPER_CHAT);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(TextAfter(*heard, sizeof(tagWhisperChatHead)), secret);
  }
  // A conversation reaches every other member as a whisper.
  tagConversationRequest talk{WORD(secret.size() + 1), 0, carol, 0, {carol, m_dwBob, m_dwAlice}, {}};
  ASSERT_TRUE(say(*third, SUB_GR_CONVERSATION_CHAT, ChatRequest(talk, offsetof(tagConversationRequest, szChatMessage), secret)));
  for (RoomClient* client : {alice.get(), bob.get()}) {
    const Received* heard = client->Next(MDM_GR_USER, SUB_GR_WHISPER_CHAT);
    ASSERT_NE(heard, nullptr);
    tagWhisperChatHead head{};
    std::memcpy(&head, heard->data.data(), sizeof head);
    EXPECT_EQ(+head.dwSendUserID, carol);
  }
  // Keep-alives behind them show that nothing more came: Carol heard no
  // whisper, and a conversation in another's name is dropped.
  talk.dwSendUserID = m_dwAlice;
  ASSERT_TRUE(say(*third, SUB_GR_CONVERSATION_CHAT, ChatRequest(talk, offsetof(tagConversationRequest, szChatMessage), secret)));
  for (RoomClient* client : {alice.get(), third.get()}) {
    ASSERT_TRUE(client->Send(MDM_GR_LOGON, 210));
    ASSERT_NE(client->Next(MDM_GR_LOGON, 210), nullptr);
  }
  EXPECT_EQ(third->Count(MDM_GR_USER, SUB_GR_WHISPER_CHAT), 0u);
  // The copy of her own whisper and Carol's conversation.
  EXPECT_EQ(alice->Count(MDM_GR_USER, SUB_GR_WHISPER_CHAT), 2u);
  // A length that does not fit the record ends the link.
  std::vector<BYTE> bad = ChatRequest(hall, offsetof(tagHallChatRequest, szChatMessage), hello);
  // Byte 1 is the low byte of the length, behind the channel's single byte. The record now claims
  // 40 characters and holds 4.
  bad[1] = 40;
  ASSERT_TRUE(say(*alice, SUB_GR_USER_CHAT, bad));
  EXPECT_TRUE(PumpUntil([&alice]() { return alice->closed; }));
}

TEST_F(GameRoomTest, ALockedTableTakesOnlyThoseWhoKnowItsPassword) {
  const DWORD carol = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto third = Enter(carol, u"red-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(2, 0)));
  tagSetTablePassword lock{};
  lock.wTableID = 2;
  const std::u16string password = u"k3y";
  // Copied as bytes at the field's offset, so no wide-character pointer into a packed record is
  // needed. The record was zeroed before, which supplies the NUL behind the 6 bytes.
  std::memcpy(reinterpret_cast<BYTE*>(&lock) + offsetof(tagSetTablePassword, szPassword), password.data(), 2 * password.size());
  lock.cbTyped = 1;
  // Someone not at the table cannot lock it.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_SET_TABLE_PASSWORD, lock));
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_SET_TABLE_PASSWORD, lock));
  CMD_S_TablePassword notice{};
  // Alice gets a notice of her own when the lock is set; the others learn of it from the table
  // state alone.
  ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_TABLE_PASSWORD, notice));
  tagTableState state{};
  // Skips the states of other tables and those of table 2 from before the lock. If the locked
  // state never comes, the assertion leaves the test, so the loop cannot run on.
  do {
    ASSERT_TRUE(third->NextRecord(MDM_GR_TABLE, 100, state));
  } while (state.wTableID != 2 || state.cbLock == 0);

  // Builds a sit-down request that carries a password. The text has to be shorter than the field,
  // so that a zero remains behind it.
  auto seatWith = [](WORD table, WORD chair, const std::u16string& text) {
    tagUserSitDown request = Seat(table, chair);
    std::memcpy(reinterpret_cast<BYTE*>(&request) + offsetof(tagUserSitDown, szPassword), text.data(), 2 * text.size());
    return request;
  };
  // Without it, or with a wrong one, neither a seat nor a look.
  for (const auto& request : {Seat(2, 1), seatWith(2, 1, u"key")}) {
    ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, request));
    ASSERT_NE(bob->Next(MDM_GR_USER, SUB_GR_REQUEST_FAILURE), nullptr);
    ASSERT_TRUE(third->Send(MDM_GR_USER, 2, request));
    ASSERT_NE(third->Next(MDM_GR_USER, SUB_GR_REQUEST_FAILURE), nullptr);
  }
  // No free chair of a locked table is given to a sit-down anywhere.
  ASSERT_TRUE(third->Send(MDM_GR_USER, 4, Seat(INVALID_ID, INVALID_ID)));
  tagUserStatus status{};
  ASSERT_TRUE(third->NextStatus(carol, status));
  // He who names no seat also gives no password, so the room may not put Carol beside Alice at
  // table 2.
  EXPECT_EQ(+status.wTableID, 0);
  // With it, a seat.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, seatWith(2, 1, password)));
  ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  EXPECT_EQ(+status.wTableID, 2);
  EXPECT_EQ(+status.wChairID, 1);
  // When both have gone, the table is open again.
  for (RoomClient* client : {alice.get(), bob.get()}) {
    // Alice leaves chair 0 and Bob chair 1; each stand-up must name the sender's own seat.
    const tagUserStandUp standUp{2, WORD(client == alice.get() ? 0 : 1), 0};
    ASSERT_TRUE(client->Send(MDM_GR_USER, 5, standUp));
  }
  // One state comes after the first has left, with one person still there; the lock is looked at
  // in the state that shows nobody.
  do {
    ASSERT_TRUE(third->NextRecord(MDM_GR_TABLE, 100, state));
  } while (state.wTableID != 2 || state.wPeopleCount != 0);
  EXPECT_EQ(+state.cbLock, 0);
}

TEST_F(GameRoomTest, LookersOnBetTheirOwnSilverAndTheOutcomeSettlesIt) {
  constexpr LONGLONG START_SILVER = 10000;
  struct Case {
    const char* name;
    // Who gives up: Bob (Black wins), Alice (White wins), or nobody (the
    // service stops).
    int resigner;
    // Results are 104 for a bet won, 105 for one lost and 106 for one given back. The silver shown
    // is the net gain for a winner and the stake itself in the other two cases.
    BYTE carolResult, daveResult;
    LONGLONG carolShown, daveShown;
    LONGLONG carolSilver, daveSilver;
    WORD endSub;
  };
  // Carol backs Black with 1000 and Dave White with 3000; the winner takes
  // the other stake less a twentieth, and his result names that net gain.
  const Case cases[] = {
      {"black wins", 1, 104, 105, 2850, 3000, START_SILVER + 2850, START_SILVER - 3000, 144},
      {"white wins", 0, 105, 104, 1000, 950, START_SILVER - 1000, START_SILVER + 950, 144},
      {"stopped", -1, 106, 106, 1000, 3000, START_SILVER, START_SILVER, 143},
  };
  const DWORD carolId = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  const DWORD daveId = m_Accounts.SetAccount(u"dave", u"blue-stone", u"戴夫")->userId;
  for (const Case& c : cases) {
    // Set again for each case, because the case before has moved silver. Alice gets some as well,
    // so that her bet cannot be refused merely for want of it.
    for (DWORD user : {carolId, daveId, m_dwAlice}) ASSERT_NO_FATAL_FAILURE(SetSilver(user, START_SILVER)) << c.name;
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    auto carol = Enter(carolId, u"red-stone");
    ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 0))) << c.name;
    // Alice watches table 0 before she sits down there: her own game is
    // still none of hers to bet on.
    ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(0, 1))) << c.name;
    StartGame(*alice, *bob);
    // Betting opens with the game, and a looker-on already there is told so with 140. Carol waits
    // for it, because a bet sent earlier would find no open stage.
    ASSERT_NE(carol->Next(MDM_GF_GAME, 140), nullptr) << c.name;
    // User, stage, side and amount: Carol puts 1000 on side 0, which is chair 0.
    ASSERT_TRUE(carol->Send(MDM_GF_GAME, 40, tagBetSubmit{carolId, 0, 0, 1000})) << c.name;
    for (RoomClient* client : {carol.get(), alice.get()}) {
      tagUserBetRecord bet{};
      ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, 146, bet)) << c.name;
      EXPECT_EQ(+bet.dwUserID, carolId) << c.name;
      EXPECT_EQ(+bet.lAmount, 1000) << c.name;
      // The record carries the pools as they stand after the bet, so a client need not add them
      // up.
      EXPECT_EQ(+bet.lPools[0], 1000) << c.name;
    }

    // A newcomer among the lookers-on learns the stage and every bet.
    auto dave = Enter(daveId, u"blue-stone");
    // Dave comes after the stage was opened and the first bet laid, so he needs both told to him
    // on arrival.
    ASSERT_TRUE(dave->Send(MDM_GR_USER, 2, Seat(0, 1))) << c.name;
    ASSERT_NE(dave->Next(MDM_GF_GAME, 140), nullptr) << c.name;
    const Received* list = dave->Next(MDM_GF_GAME, 145);
    ASSERT_NE(list, nullptr) << c.name;
    // The table id, then 32 bytes an entry: the name (11 characters), the
    // stage, the side and the amount.
    ASSERT_EQ(list->data.size(), 2u + 32u) << c.name;
    EXPECT_EQ(TextAfter(*list, 2), u"卡罗尔") << c.name;
    // The name takes 22 bytes behind the 2 of the table, so the stage is at 24, the side at 25 and
    // the amount from 26 to 33.
    EXPECT_EQ(+list->data[24], 0) << c.name;
    EXPECT_EQ(+list->data[25], 0) << c.name;
    LONGLONG listed = 0;
    // Offset 26 is not aligned for a LONGLONG, hence the copy.
    std::memcpy(&listed, list->data.data() + 26, sizeof listed);
    EXPECT_EQ(listed, 1000) << c.name;

    // Refused bets take no silver and are not announced.
    struct Refused {
      const char* name;
      RoomClient* from;
      tagBetSubmit bet;
    };
    // Each bet would pass but for the one thing its name says. Dave's last asks for 10001 where he
    // owns 10000, and side 3 lies past the three pools.
    const Refused refused[] = {
        {"for another user", dave.get(), {carolId, 0, 1, 3000}},
        {"below the least", dave.get(), {daveId, 0, 1, 99}},
        {"a stage not open", dave.get(), {daveId, 1, 1, 3000}},
        {"no such side", dave.get(), {daveId, 0, 3, 3000}},
        {"more than his silver", dave.get(), {daveId, 0, 1, START_SILVER + 1}},
        {"twice a stage", carol.get(), {carolId, 0, 1, 1000}},
        {"by a player who watched his table", alice.get(), {m_dwAlice, 0, 1, 1000}},
    };
    for (const Refused& r : refused) ASSERT_TRUE(r.from->Send(MDM_GF_GAME, 40, r.bet)) << r.name;
    // Each link is served in order: once Alice's move list comes back, her
    // bet has been dealt with.
    const std::size_t lists = alice->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
    ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_REQUEST_MANUAL)) << c.name;
    // Takes one list more than had come: with 2 counted, three are read, and the third is the
    // answer.
    for (std::size_t i = 0; i <= lists; ++i) ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL), nullptr) << c.name;
    // The bet beyond his silver is the last of Dave's five, so its refusal also shows that the
    // other four have been dealt with.
    const Received* failure = dave->Next(MDM_GR_USER, 115);
    ASSERT_NE(failure, nullptr) << c.name;
    EXPECT_EQ(TextAfter(*failure, 4), u"您的银两不足，不能参与竞猜。") << c.name;
    // A stake leaves the account when the bet is taken, not at the end: Carol already stands at
    // 9000 and the other two still at 10000.
    for (DWORD user : {carolId, daveId, m_dwAlice})
      EXPECT_EQ(m_Accounts.FindByUserId(user)->silver, START_SILVER - (user == carolId ? 1000 : 0)) << c.name;

    ASSERT_TRUE(dave->Send(MDM_GF_GAME, 40, tagBetSubmit{daveId, 0, 1, 3000})) << c.name;
    tagUserBetRecord bet{};
    ASSERT_TRUE(carol->NextRecord(MDM_GF_GAME, 146, bet)) << c.name;
    EXPECT_EQ(+bet.dwUserID, daveId) << c.name;
    // The pools are kept apart by side: 1000 on side 0, 3000 on side 1 and nothing on side 2.
    EXPECT_EQ(+bet.lPools[0], 1000) << c.name;
    EXPECT_EQ(+bet.lPools[1], 3000) << c.name;
    EXPECT_EQ(+bet.lPools[2], 0) << c.name;
    // Her own bet and Dave's; a refused bet announced to the table would make it more.
    EXPECT_EQ(carol->Count(MDM_GF_GAME, 146), 2u) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(daveId)->silver, START_SILVER - 3000) << c.name;

    if (c.resigner < 0) m_pRoom->EndAllGames();
    else ASSERT_TRUE((c.resigner == 0 ? alice : bob)->Send(MDM_GF_GAME, 17)) << c.name;
    // Each bettor gets a result of his own before he hears that betting is over, 144 after a
    // decided game and 143 after a stopped one.
    for (auto [client, result, shown] : {std::tuple{carol.get(), c.carolResult, c.carolShown},
                                         std::tuple{dave.get(), c.daveResult, c.daveShown}}) {
      tagBetResult settled{};
      ASSERT_TRUE(client->NextRecord(MDM_GR_BET, SUB_GR_BET_RESULT, settled)) << c.name;
      EXPECT_EQ(+settled.wTableID, 0) << c.name;
      EXPECT_EQ(+settled.cbStage, 0) << c.name;
      EXPECT_EQ(+settled.cbResult, result) << c.name;
      EXPECT_EQ(+settled.lSilver, shown) << c.name;
      ASSERT_NE(client->Next(MDM_GF_GAME, c.endSub), nullptr) << c.name;
    }
    // Black's win leaves Carol at 10000 - 1000 + 1000 + 2850 = 12850: her stake comes back along
    // with the gain.
    EXPECT_EQ(m_Accounts.FindByUserId(carolId)->silver, c.carolSilver) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(daveId)->silver, c.daveSilver) << c.name;
    // The room hears the bettors' silver as it now stands.
    tagUserScoreRecord score{};
    bool heard = false;
    // Score records of the other users, and older ones of Dave's, are passed over until one
    // carries the final amount.
    while (!heard && alice->NextRecord(MDM_GR_USER, 103, score))
      heard = score.dwUserID == daveId && score.Score.lSilver == c.daveSilver;
    EXPECT_TRUE(heard) << c.name;
    for (auto* client : {&alice, &bob, &carol, &dave}) client->reset();
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
  }
}

TEST_F(GameRoomTest, BetsBackThePlayerOnTheLeftWhateverHisColourUnlessTheRuleKeepsLookersOnFromBetting) {
  constexpr LONGLONG START_SILVER = 10000;
  const DWORD carolId = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  const DWORD daveId = m_Accounts.SetAccount(u"dave", u"blue-stone", u"戴夫")->userId;
  struct Case {
    const char* name;
    DWORD ruleFlags;
    bool betting;
  };
  for (const Case& c : {Case{"open to bets", 0, true}, Case{"no bets of lookers-on", RULE_FLAG_NO_SPECTATOR_BET, false}}) {
    for (DWORD user : {carolId, daveId}) ASSERT_NO_FATAL_FAILURE(SetSilver(user, START_SILVER)) << c.name;
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    auto carol = Enter(carolId, u"red-stone");
    auto dave = Enter(daveId, u"blue-stone");
    ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 0))) << c.name;
    ASSERT_TRUE(dave->Send(MDM_GR_USER, 2, Seat(0, 1))) << c.name;
    // Each waits for his own status, so both are watching before the game starts and the bets
    // open.
    for (auto [client, user] : {std::pair{carol.get(), carolId}, std::pair{dave.get(), daveId}}) {
      tagUserStatus status{};
      ASSERT_TRUE(client->NextStatus(user, status)) << c.name;
    }
    // The colours change places: Alice, on chair 0, plays White.
    tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
    // With the custom mode the chairs named in the rule decide who plays Black. StartGame checks
    // that the start record really has Black on chair 1.
    rule.cbFirstMode = FIRST_MODE_CUSTOM;
    rule.wBlackChair = 1;
    rule.wWhiteChair = 0;
    rule.dwRuleFlags = c.ruleFlags;
    StartGame(*alice, *bob, rule);
    // Carol backs a win of Alice, the player on the left, Dave her loss.
    ASSERT_TRUE(carol->Send(MDM_GF_GAME, 40, tagBetSubmit{carolId, 0, 0, 1000})) << c.name;
    ASSERT_TRUE(dave->Send(MDM_GF_GAME, 40, tagBetSubmit{daveId, 0, 1, 3000})) << c.name;
    for (RoomClient* client : {carol.get(), dave.get()}) {
      // Reads both announcements first, since one of the two bets went over the other link and
      // this client's keep-alive says nothing about that one.
      if (c.betting) {
        ASSERT_NE(client->Next(MDM_GF_GAME, 146), nullptr) << c.name;
        ASSERT_NE(client->Next(MDM_GF_GAME, 146), nullptr) << c.name;
      }
      ASSERT_TRUE(client->Send(MDM_GR_LOGON, 210)) << c.name;
      ASSERT_NE(client->Next(MDM_GR_LOGON, 210), nullptr) << c.name;
      EXPECT_EQ(client->Count(MDM_GF_GAME, 140), c.betting ? 1u : 0u) << c.name;
      EXPECT_EQ(client->Count(MDM_GF_GAME, 146), c.betting ? 2u : 0u) << c.name;
    }
    // Bob, Black, gives up.
    ASSERT_TRUE(bob->Send(MDM_GF_GAME, 17)) << c.name;
    CMD_S_GameEnd end{};
    ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, 118, end)) << c.name;
    EXPECT_EQ(+end.wWinUser, 0) << c.name;
    if (c.betting) {
      for (auto [client, result, shown] : {std::tuple{carol.get(), BET_RESULT_WON, LONGLONG(2850)},
                                           std::tuple{dave.get(), BET_RESULT_LOST, LONGLONG(3000)}}) {
        tagBetResult settled{};
        ASSERT_TRUE(client->NextRecord(MDM_GR_BET, SUB_GR_BET_RESULT, settled)) << c.name;
        EXPECT_EQ(+settled.cbResult, result) << c.name;
        EXPECT_EQ(+settled.lSilver, shown) << c.name;
      }
    }
    // Without betting both still have exactly 10000.
    EXPECT_EQ(m_Accounts.FindByUserId(carolId)->silver, START_SILVER + (c.betting ? 2850 : 0)) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(daveId)->silver, START_SILVER - (c.betting ? 3000 : 0)) << c.name;
    for (auto* client : {&alice, &bob, &carol, &dave}) client->reset();
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
  }
}

TEST_F(GameRoomTest, AStakeGameHoldsBothStakesFromItsStartAndPaysThemOutAtItsEnd) {
  constexpr LONGLONG START_SILVER = 10000;
  enum class Ending { Resign, Draw, Cancel };
  struct Case {
    const char* name;
    LONGLONG stake, bobSilver;
    int stones;
    Ending ending;
    // The stake held from each, and what the game changed of Alice's and
    // Bob's silver; the end record's stake outcome.
    LONGLONG held, alice, bob;
    // 1 when the winner was paid, 2 when both stakes went back and 0 when the game had none. A
    // cancelled game sends no end record, so its value is not looked at.
    BYTE outcome;
  };
  // The winner takes the loser's stake less a twentieth.
  const Case cases[] = {
      {"won in ten moves", 500, START_SILVER, 10, Ending::Resign, 500, 475, -500, 1},
      {"won in fewer", 500, START_SILVER, 9, Ending::Resign, 500, 0, 0, 2},
      {"drawn", 500, START_SILVER, 10, Ending::Draw, 500, 0, 0, 2},
      {"cancelled", 500, START_SILVER, 10, Ending::Cancel, 500, 0, 0, 0},
      {"a stake above the most", 5000, START_SILVER, 10, Ending::Resign, 1000, 950, -1000, 1},
      {"a stake below the least", 20, START_SILVER, 10, Ending::Resign, 100, 95, -100, 1},
      {"a player short of silver", 500, 499, 10, Ending::Resign, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(SetSilver(m_dwAlice, START_SILVER)) << c.name;
    ASSERT_NO_FATAL_FAILURE(SetSilver(m_dwBob, c.bobSilver)) << c.name;
    auto alice = Enter(m_dwAlice, u"white-stone");
    auto bob = Enter(m_dwBob, u"black-stone");
    tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
    rule.cbFeeKind = FEE_KIND_STAKES;
    rule.lFeeAmount = c.stake;
    const tagGameRuleInfo started = StartGame(*alice, *bob, rule);
    // A player who cannot pay does not keep the game from starting; the room strikes the stake
    // from the rule, and the start record says so.
    EXPECT_EQ(+started.cbFeeKind, c.held != 0 ? FEE_KIND_STAKES : FEE_KIND_NONE) << c.name;
    EXPECT_EQ(+started.lFeeAmount, c.held) << c.name;
    // Both stakes are gone as soon as the start is heard, so neither player can spend the silver
    // elsewhere during the game.
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, START_SILVER - c.held) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwBob)->silver, c.bobSilver - c.held) << c.name;
    if (c.held == 0) {
      // Heard before the game starts, by the player who is short only.
      const Received* refusal = bob->First(MDM_GR_USER, 115);
      ASSERT_NE(refusal, nullptr) << c.name;
      EXPECT_EQ(TextAfter(*refusal, 4), u"您的银两过少, 不能玩彩棋!") << c.name;
      EXPECT_EQ(alice->Count(MDM_GR_USER, 115), 0u) << c.name;
    }

    for (int i = 0; i < c.stones; ++i) {
      // Stones far apart on the edges: no row, no forbidden point.
      const BYTE x = BYTE(i / 2 % 4 * 4), y = i % 2 == 0 ? BYTE(i / 8 * 4) : BYTE(14 - i / 8 * 4);
      RoomClient& mover = i % 2 == 0 ? *alice : *bob;
      ASSERT_TRUE(mover.Send(MDM_GF_GAME, 1, Stone(x, y, BYTE(i % 2 + 1), BYTE(i + 1)))) << c.name;
      // Both links are read after each stone, so the next player has seen it before he moves and
      // the numbers stay in step.
      for (RoomClient* client : {alice.get(), bob.get()}) {
        CMD_S_PlaceStone placed{};
        ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, 101, placed)) << c.name << i;
      }
    }
    const BYTE yes = 1;
    switch (c.ending) {
      case Ending::Resign: ASSERT_TRUE(bob->Send(MDM_GF_GAME, SUB_C_RESIGN)) << c.name; break;
      case Ending::Draw:
        // The answer may go out only after the offer has reached Bob, for the two requests travel
        // on different links and could overtake each other.
        ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_DRAW_REQ)) << c.name;
        ASSERT_NE(bob->Next(MDM_GF_GAME, SUB_S_DRAW_REQ), nullptr) << c.name;
        ASSERT_TRUE(bob->Send(MDM_GF_GAME, SUB_C_DRAW_ANSWER, yes)) << c.name;
        break;
      case Ending::Cancel:
        ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_CANCEL_REQ)) << c.name;
        ASSERT_NE(bob->Next(MDM_GF_GAME, SUB_S_CANCEL_REQ), nullptr) << c.name;
        ASSERT_TRUE(bob->Send(MDM_GF_GAME, SUB_C_CANCEL_ANSWER, yes)) << c.name;
        break;
    }
    if (c.ending == Ending::Cancel) {
      ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_GAME_CANCEL), nullptr) << c.name;
    } else {
      CMD_S_GameEnd end{};
      ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_END, end)) << c.name;
      // The changes are net of the stake held: the winner is shown 475, not the 975 that go back
      // to his account.
      EXPECT_EQ(+end.lSilverChange[0], c.alice) << c.name;
      EXPECT_EQ(+end.lSilverChange[1], c.bob) << c.name;
      EXPECT_EQ(+end.cbFeeOutcome, c.outcome) << c.name;
    }
    // Counted from the silver before the game, which covers both the taking at the start and the
    // paying at the end.
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, START_SILVER + c.alice) << c.name;
    EXPECT_EQ(m_Accounts.FindByUserId(m_dwBob)->silver, c.bobSilver + c.bob) << c.name;
    // The room hears the winner's silver as it now stands.
    tagUserScoreRecord score{};
    bool heard = false;
    while (!heard && bob->NextRecord(MDM_GR_USER, 103, score))
      heard = score.dwUserID == m_dwAlice && score.Score.lSilver == START_SILVER + c.alice;
    EXPECT_TRUE(heard) << c.name;
    alice.reset();
    bob.reset();
    ASSERT_TRUE(PumpUntil([this]() { return m_Online.load() == 0; })) << c.name;
  }
}

TEST_F(GameRoomTest, StakesThatARunningServiceLeftHeldGoBackWhenTheRoomStartsAgain) {
  constexpr LONGLONG START_SILVER = 10000;
  for (DWORD user : {m_dwAlice, m_dwBob}) ASSERT_NO_FATAL_FAILURE(SetSilver(user, START_SILVER));
  {
    // The ledger goes out of scope without settling game 3, which leaves the stakes as a service
    // that stopped in mid-game would.
    CStakeLedger ledger(m_Accounts.Database(), RoomKinds::ALL[0].serverId);
    ASSERT_TRUE(ledger.Take(3, m_dwAlice, m_dwBob, 700));
    // Either stake or none.
    EXPECT_FALSE(ledger.Take(4, m_dwAlice, m_dwBob, START_SILVER));
  }
  for (DWORD user : {m_dwAlice, m_dwBob}) EXPECT_EQ(m_Accounts.FindByUserId(user)->silver, START_SILVER - 700);
  // Another room's stakes wait for that room.
  CStakeLedger other(m_Accounts.Database(), RoomKinds::ALL[1].serverId);
  // The same game number as in the first ledger, but under another server id; the two must not be
  // mixed up.
  ASSERT_TRUE(other.Take(3, m_dwAlice, m_dwBob, 100));
  std::atomic<DWORD> online{0};
  // Creating the room is enough to give back what its server id still holds. The 700 return to
  // both, and the 100 of the other room stay held.
  CGameRoom again(m_Accounts, online);
  for (DWORD user : {m_dwAlice, m_dwBob}) EXPECT_EQ(m_Accounts.FindByUserId(user)->silver, START_SILVER - 100);
  // The second room can still settle. Bob gets his own 100 and 95 of Alice's, so he ends at 10000
  // - 100 + 195 = 10095.
  const auto paid = other.Settle(3, m_dwBob);
  ASSERT_TRUE(paid);
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwBob)->silver, START_SILVER + 95);
  EXPECT_EQ(m_Accounts.FindByUserId(m_dwAlice)->silver, START_SILVER - 100);
}

TEST_F(GameRoomTest, SilenceEndsOnlyTheLinksOfUsersWhoSitOrWatchAndSendNoKeepAlive) {
  constexpr int IDLE_MS = 300;
  // A second server in front of the same room, whose sessions may be idle for only 300 ms. The
  // fixture's own server keeps its longer time and is not used here.
  CLoopbackServer quiet([this](CPeerSession& session) { m_pRoom->Serve(session, IDLE_MS); });
  auto enter = [&quiet](DWORD userId, const std::u16string& password) {
    auto client = std::make_unique<RoomClient>(quiet.GetPort());
    client->LogOn(userId, password);
    EXPECT_NE(client->Next(MDM_GR_LOGON, 102), nullptr);
    return client;
  };
  const DWORD carolId = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  const DWORD daveId = m_Accounts.SetAccount(u"dave", u"blue-stone", u"戴夫")->userId;
  // Carol only looks at the lists; Alice sits, Bob watches her, Dave sits
  // at another table and keeps his link alive.
  auto carol = enter(carolId, u"red-stone");
  auto alice = enter(m_dwAlice, u"white-stone");
  auto bob = enter(m_dwBob, u"black-stone");
  auto dave = enter(daveId, u"blue-stone");
  tagUserStatus status{};
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(0, 0)));
  // Waits until the room has Alice seated, because it is the seat that makes silence count against
  // her. Bob and Dave are awaited likewise.
  ASSERT_TRUE(alice->NextStatus(m_dwAlice, status));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 2, Seat(0, 0)));
  ASSERT_TRUE(bob->NextStatus(m_dwBob, status));
  ASSERT_TRUE(dave->Send(MDM_GR_USER, 4, Seat(1, 0)));
  ASSERT_TRUE(dave->NextStatus(daveId, status));
  // Sends a keep-alive for Dave and then pumps for a sixth of the idle time, 50 ms, so that he is
  // never silent for long. It stops early once done says so, or after the given number of turns.
  auto keepDaveAlive = [&dave](const std::function<bool()>& done, int turns) {
    for (int i = 0; i < turns && !done(); ++i) {
      ASSERT_TRUE(dave->Send(MDM_GR_LOGON, 210));
      PumpMessagesUntil(done, IDLE_MS / 6);
    }
  };
  // Up to 60 turns of 50 ms, ten idle times in all, for two links that should close after about
  // one.
  keepDaveAlive([&] { return alice->closed && bob->closed; }, 60);
  EXPECT_TRUE(alice->closed);
  EXPECT_TRUE(bob->closed);
  // Several idle times later Carol is still in the room.
  keepDaveAlive([] { return false; }, 20);
  EXPECT_FALSE(carol->closed);
  EXPECT_FALSE(dave->closed);
  ASSERT_TRUE(carol->Send(MDM_GR_LOGON, 210));
  EXPECT_NE(carol->Next(MDM_GR_LOGON, 210), nullptr);
  // Carol and Dave remain; the two whose links were closed have left the count.
  EXPECT_TRUE(PumpUntil([this]() { return m_Online.load() == 2; }));
  carol.reset();
  dave.reset();
  quiet.Stop();
}

TEST_F(GameRoomTest, RoomRequestsOfTheWrongSizeCloseOnlyThatLink) {
  const struct {
    WORD main, sub;
    std::size_t size;
  } cases[] = {{MDM_GF_GAME, 40, sizeof(tagBetSubmit) - 1},
               {MDM_GR_USER, SUB_GR_TRUMPET, sizeof(tagTrumpetRequest) + 1},
               {MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, sizeof(tagLookonStandUp) + 1},
               {MDM_GR_USER, SUB_GR_USER_INFO_REQ, sizeof(DWORD) + 1},
               {MDM_GR_USER, SUB_GR_USER_FLAGS, sizeof(DWORD) - 1},
               {MDM_GR_USER, SUB_GR_INVITE_USER, sizeof(tagTableInviteRequest) + 1},
               {MDM_GR_USER, SUB_GR_REFUSE_PLAYER, sizeof(tagRefuseSeatUser) - 1},
               {MDM_GR_USER, SUB_GR_REFUSE_LOOKON, sizeof(tagRefuseSeatUser) + 1},
               {MDM_GR_USER, SUB_GR_USER_REFUSE, sizeof(tagUserRefuse) - 1},
               {MDM_GR_MANAGE, SUB_GR_GAME_DESCRIPTION, sizeof(CMD_GR_GameDescription) - 2},
               {MDM_GR_MANAGE, SUB_GR_STOP_BETTING, sizeof(WORD) + 1},
               {MDM_GR_MANAGE, SUB_GR_GAME_RESULT, sizeof(CMD_GR_GameResult) + 1},
               {MDM_GR_MANAGE, SUB_GR_LOAD_BET_RECORD, sizeof(CMD_GR_LoadBetRecord) - 1}};
  auto alice = Enter(m_dwAlice, u"white-stone");
  for (const auto& c : cases) {
    // Bob logs on anew for each record, as the one before has cost him his link. Alice stays
    // through the whole test to show that the room goes on serving others.
    auto bob = Enter(m_dwBob, u"black-stone");
    ASSERT_TRUE(bob->SendBytes(c.main, c.sub, std::vector<BYTE>(c.size))) << c.sub;
    ASSERT_TRUE(PumpUntil([&]() { return bob->closed; })) << c.sub;
    ASSERT_TRUE(alice->Send(MDM_GR_LOGON, 210));
    EXPECT_NE(alice->Next(MDM_GR_LOGON, 210), nullptr) << c.sub;
    EXPECT_FALSE(alice->closed) << c.sub;
  }
}

TEST_F(GameRoomTest, ATrumpetReachesTheWholeRoomAndCostsItsSenderOneTrumpet) {
  // Reads the count from the database and not from a record. COALESCE turns a missing package into
  // 0, which leaves -1 to mean that the query itself gave no row.
  auto packageCount = [this](DWORD user, WORD kind) {
    const auto lock = m_Accounts.Database().Lock();
    CSqlStatement count(m_Accounts.Database().Handle(),
                        "SELECT COALESCE(SUM(count), 0) FROM packages WHERE user_id = ?1 AND property_id = ?2");
    count.Bind(1, std::int64_t(user)).Bind(2, std::int64_t(kind));
    return count.Step() ? count.Integer(0) : -1;
  };
  {
    const auto lock = m_Accounts.Database().Lock();
    // Exactly one trumpet of kind 18, so the first call uses it up and the second must fail.
    CSqlStatement give(m_Accounts.Database().Handle(), "INSERT INTO packages (user_id, property_id, count) VALUES (?1, 18, 1)");
    ASSERT_TRUE(give.Bind(1, std::int64_t(m_dwAlice)).Run());
  }
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto trumpet = [](DWORD sender, WORD kind, const std::u16string& text) {
    tagTrumpetRequest request{sender, kind, 0x0000FF, {}};
    // Copies the characters without a NUL; the zeroed rest of the field ends the text, which must
    // be shorter than the field.
    std::memcpy(request.szTrumpetMessage, text.data(), text.size() * sizeof(char16_t));
    return request;
  };
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_TRUMPET, trumpet(m_dwAlice, 18, u"大家好")));
  for (RoomClient* client : {alice.get(), bob.get()}) {
    const Received* unit = client->Next(MDM_GR_USER, SUB_GR_TRUMPET);
    ASSERT_NE(unit, nullptr);
    tagTrumpetMessage message{};
    ASSERT_EQ(unit->data.size(), sizeof message);
    std::memcpy(&message, unit->data.data(), sizeof message);
    EXPECT_EQ(+message.wPropertyID, 18);
    EXPECT_EQ(+message.dwSendUserID, m_dwAlice);
    EXPECT_EQ(+message.crTrumpetColor, 0x0000FFu);
    // The text follows the kind, the sender and the colour: 2 + 4 + 4 = 10 bytes.
    EXPECT_EQ(TextAfter(*unit, 10), u"大家好");
  }
  EXPECT_EQ(packageCount(m_dwAlice, 18), 0);

  // Refused trumpets are heard by nobody and cost nothing.
  const struct {
    const char* name;
    tagTrumpetRequest request;
    bool told;
  } refused[] = {
      {"none left", trumpet(m_dwAlice, 18, u"再来"), true},
      {"no big one", trumpet(m_dwAlice, 19, u"再来"), true},
      {"for another user", trumpet(m_dwBob, 18, u"再来"), false},
      {"not a trumpet", trumpet(m_dwAlice, 30, u"再来"), false},
      {"empty", trumpet(m_dwAlice, 18, u""), false},
  };
  for (const auto& r : refused) {
    ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_TRUMPET, r.request)) << r.name;
    if (r.told) {
      const Received* failure = alice->Next(MDM_GR_USER, 115);
      ASSERT_NE(failure, nullptr) << r.name;
      EXPECT_EQ(TextAfter(*failure, 4), u"您的喇叭不足，请先在道具商店购买！") << r.name;
    }
  }
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, 210), nullptr);
  // The refused requests went over Alice's link, so her keep-alive answer is what shows that the
  // last of them has been handled.
  ASSERT_TRUE(alice->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(alice->Next(MDM_GR_LOGON, 210), nullptr);
  EXPECT_EQ(bob->Count(MDM_GR_USER, SUB_GR_TRUMPET), 1u);
  EXPECT_EQ(alice->Count(MDM_GR_USER, SUB_GR_TRUMPET), 1u);
  EXPECT_EQ(packageCount(m_dwBob, 18), 0);
}

TEST_F(GameRoomTest, AUserWatchesUpToThreeTablesAndStopsWatchingOneAtATime) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Reads Alice's next status on Bob's link and compares all the slots: the tables listed fill the
  // first ones in order, and the rest must be INVALID_ID.
  auto watched = [&](std::initializer_list<WORD> tables, BYTE event) {
    tagUserStatus status{};
    ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
    EXPECT_EQ(+status.cbLookonEvent, event);
    std::size_t i = 0;
    for (WORD table : tables) EXPECT_EQ(+status.wLookonTable[i++], table) << i;
    for (; i < MAX_LOOKON_TABLE; ++i) EXPECT_EQ(+status.wLookonTable[i], INVALID_ID) << i;
  };
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(4, 1)));
  watched({4}, LOOKON_EVENT_BEGIN);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(2, 0)));
  watched({4, 2}, LOOKON_EVENT_BEGIN);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(6, 0)));
  watched({4, 2, 6}, LOOKON_EVENT_BEGIN);
  // Each watched table's move list comes, named by its table.
  for (WORD table : {4, 2, 6}) {
    const Received* list = alice->Next(MDM_GF_GAME, 119);
    ASSERT_NE(list, nullptr) << table;
    // The list begins with the table's number, low byte first, so a client that watches several
    // tables knows where it belongs.
    EXPECT_EQ(list->data[0], table);
  }
  // A fourth is refused and changes nothing.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(7, 0)));
  const Received* failure = alice->Next(MDM_GR_USER, 115);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(TextAfter(*failure, 4), u"您进入的棋室数量已达上限，提升会员等级可增加同时进入棋室的数量！");

  // Stopping a table not watched changes nothing; a watched one leaves its slot.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, tagLookonStandUp{7, 0}));
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, tagLookonStandUp{4, 1}));
  // Table 4 held the first slot; the others move up and keep their order, so a new table always
  // goes behind them.
  watched({2, 6}, LOOKON_EVENT_END);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 2, Seat(7, 0)));
  watched({2, 6, 7}, LOOKON_EVENT_BEGIN);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_LOOKON_STANDUP, tagLookonStandUp{6, 0}));
  watched({2, 7}, LOOKON_EVENT_END);
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, 210), nullptr);
  tagUserStatusRecord record{};
  std::size_t statuses = 0;
  // Goes through the units by hand, because Bob has status records about other users, too, and
  // only Alice's count here.
  for (const Received& unit : bob->units)
    if (unit.main == MDM_GR_USER && unit.sub == 104 && unit.data.size() == sizeof record) {
      std::memcpy(&record, unit.data.data(), sizeof record);
      statuses += record.dwUserID == m_dwAlice;
    }
  // Four starts, of tables 4, 2, 6 and 7, and two stops, of 4 and 6. The refused fourth table and
  // the stop of an unwatched one added nothing.
  EXPECT_EQ(statuses, 6u);
}

TEST_F(GameRoomTest, UsersSetTheirFlagsAndAskForEachOthersRecords) {
  ASSERT_TRUE(m_Accounts.ChangeSilver(m_dwAlice, 2500));
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Flags outside the status buttons, or busy with no invitations, are dropped.
  for (DWORD flags : {0x09u, 0x40u, 0x02u}) ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_USER_FLAGS, flags)) << flags;
  for (RoomClient* client : {alice.get(), bob.get()}) {
    tagUserFlagsRecord record{};
    ASSERT_TRUE(client->NextRecord(MDM_GR_USER, SUB_GR_USER_FLAGS, record));
    EXPECT_EQ(+record.dwUserID, m_dwAlice);
    EXPECT_EQ(+record.dwUserFlags, 0x02u);
  }

  // A record of a user not in the room is not answered.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_INFO_REQ, DWORD(4242)));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_INFO_REQ, m_dwAlice));
  const Received* info = bob->Next(MDM_GR_USER, SUB_GR_USER_INFO);
  ASSERT_NE(info, nullptr);
  tagUserInfoHead head{};
  ASSERT_GE(info->data.size(), sizeof head + 4);
  std::memcpy(&head, info->data.data(), sizeof head);
  EXPECT_EQ(+head.dwUserID, m_dwAlice);
  EXPECT_EQ(+head.dwUserFlags, 0x02u);
  EXPECT_EQ(+head.Score.lSilver, 2500);
  EXPECT_EQ(+head.wTableID, INVALID_ID);
  EXPECT_EQ(TextAfter(*info, sizeof head + 4), u"爱丽丝");
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, 210), nullptr);
  // His own at logon, and Alice's.
  EXPECT_EQ(bob->Count(MDM_GR_USER, SUB_GR_USER_INFO), 2u);
  EXPECT_EQ(bob->Count(MDM_GR_USER, SUB_GR_USER_FLAGS), 1u);

  // A newcomer learns the flags with the user.
  auto carol = Enter(m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId, u"red-stone");
  bool heard = false;
  // Enter returned after the record that closes the logon, so those already in the room are among
  // the units and no waiting is needed.
  for (const Received& unit : carol->units) {
    tagUserEnterHead enter{};
    // A name follows the head, so the size is only required to be large enough for the copy.
    if (unit.main != MDM_GR_USER || unit.sub != 100 || unit.data.size() < sizeof enter) continue;
    std::memcpy(&enter, unit.data.data(), sizeof enter);
    if (enter.dwUserID == m_dwAlice) heard = enter.dwUserFlags == 0x02u;
  }
  EXPECT_TRUE(heard);
}

TEST_F(GameRoomTest, APlayerInvitesToHisTableAndSendsAwayWhomHeRefuses) {
  const DWORD carolId = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(carolId, u"red-stone");
  // Waits on Alice's link until the user's status is as wanted.
  auto statusBecomes = [&](DWORD user, WORD table, WORD firstWatched) {
    tagUserStatus status{};
    while (alice->NextStatus(user, status))
      if (status.wTableID == table && status.wLookonTable[0] == firstWatched) return true;
    return false;
  };
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(0, 0)));
  ASSERT_TRUE(statusBecomes(m_dwAlice, 0, INVALID_ID));

  // Invitations that are not Alice's to give reach nobody.
  const tagTableInviteRequest dropped[] = {
      {RoomKinds::ALL[0].serverId, 3, m_dwBob, 0}, {RoomKinds::ALL[0].serverId, 0, m_dwBob, 1},
      {RoomKinds::ALL[0].serverId, 0, 4242, 0},    {RoomKinds::ALL[0].serverId, 0, m_dwAlice, 0}};
  for (const auto& invite : dropped) ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_INVITE_USER, invite));
  ASSERT_TRUE(carol->Send(MDM_GR_USER, SUB_GR_INVITE_USER, tagTableInviteRequest{RoomKinds::ALL[0].serverId, 0, m_dwBob, 0}));
  // Kind 2 sets this one apart from those before it, which had 0 or 1. Had one of them got
  // through, Bob would read the wrong kind below.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_INVITE_USER, tagTableInviteRequest{RoomKinds::ALL[0].serverId, 0, m_dwBob, 2}));
  tagTableInvite invite{};
  ASSERT_TRUE(bob->NextRecord(MDM_GR_USER, SUB_GR_TABLE_INVITE, invite));
  EXPECT_EQ(+invite.wServerID, RoomKinds::ALL[0].serverId);
  EXPECT_EQ(+invite.wTableID, 0);
  EXPECT_EQ(+invite.dwInviterUserID, m_dwAlice);
  EXPECT_EQ(+invite.cbInviteKind, 2);
  // A user who takes no invitations is not asked; the inviter is told.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, SUB_GR_USER_FLAGS, DWORD(0x01)));
  // Bob's flags and Alice's invitation use different links. She waits to hear of the flags, or her
  // invitation could be handled first and reach him.
  ASSERT_NE(alice->Next(MDM_GR_USER, SUB_GR_USER_FLAGS), nullptr);
  ASSERT_TRUE(alice->Send(MDM_GR_USER, SUB_GR_INVITE_USER, tagTableInviteRequest{RoomKinds::ALL[0].serverId, 0, m_dwBob, 0}));
  const Received* failure = alice->Next(MDM_GR_USER, 115);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(TextAfter(*failure, 4), u"对方不接受邀请。");
  ASSERT_TRUE(bob->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(bob->Next(MDM_GR_LOGON, 210), nullptr);
  EXPECT_EQ(bob->Count(MDM_GR_USER, SUB_GR_TABLE_INVITE), 1u);

  // Refusals: a player off his chair (3,8), a looker-on (3,9), either (3,10).
  struct Case {
    const char* name;
    DWORD user;
    bool seat;
    WORD sub;
  };
  const Case cases[] = {{"player", m_dwBob, true, SUB_GR_REFUSE_PLAYER},
                        {"looker-on", carolId, false, SUB_GR_REFUSE_LOOKON},
                        {"player by the game window", m_dwBob, true, SUB_GR_USER_REFUSE},
                        {"looker-on by the game window", carolId, false, SUB_GR_USER_REFUSE}};
  for (const Case& c : cases) {
    RoomClient& refused = c.user == m_dwBob ? *bob : *carol;
    ASSERT_TRUE(refused.Send(MDM_GR_USER, c.seat ? 4 : 2, Seat(0, 1))) << c.name;
    // A player shows up at table 0 with no watched table, a looker-on with table 0 in the first
    // slot and no seat.
    ASSERT_TRUE(statusBecomes(c.user, c.seat ? 0 : INVALID_ID, c.seat ? INVALID_ID : 0)) << c.name;
    // Nobody but the player himself refuses at his table.
    const WORD otherSub = c.sub == SUB_GR_USER_REFUSE ? SUB_GR_REFUSE_PLAYER : c.sub;
    RoomClient& bystander = c.user == m_dwBob ? *carol : *bob;
    // The bystander puts Alice's id in the record. The room must go by the link it came over, not
    // by the id.
    ASSERT_TRUE(bystander.Send(MDM_GR_USER, otherSub, tagRefuseSeatUser{0, 1, m_dwAlice, c.user})) << c.name;
    if (c.sub == SUB_GR_USER_REFUSE) ASSERT_TRUE(alice->Send(MDM_GR_USER, c.sub, tagUserRefuse{c.user, 0})) << c.name;
    else ASSERT_TRUE(alice->Send(MDM_GR_USER, c.sub, tagRefuseSeatUser{0, 1, m_dwAlice, c.user})) << c.name;
    // Gone from the chair or from the watched slot, as the case may be; either way both are empty.
    ASSERT_TRUE(statusBecomes(c.user, INVALID_ID, INVALID_ID)) << c.name;
    const Received* told = refused.Next(MDM_GR_USER, 115);
    ASSERT_NE(told, nullptr) << c.name;
    EXPECT_EQ(TextAfter(*told, 4), u"玩家拒绝了您，请另选座位。") << c.name;
  }
  // Each was sent away twice, once by each kind of request, and told once each time.
  EXPECT_EQ(bob->Count(MDM_GR_USER, 115), 2u);
  EXPECT_EQ(carol->Count(MDM_GR_USER, 115), 2u);
}

TEST_F(GameRoomTest, AReadyPlayersRuleGoesToTheOpponentWhoMustAgreeToItForTheGameToStart) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(0, 0)));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, Seat(0, 1)));
  tagUserStatus status{};
  ASSERT_TRUE(alice->NextStatus(m_dwBob, status));
  // Two values that differ from one call to the next, the type and the minutes, show whose rule a
  // record carries.
  auto ready = [](BYTE ruleType, WORD minutes) {
    CMD_C_UserReady record{};
    record.GameRuleInfo = CGameRoom::RoomDefaultRule();
    record.GameRuleInfo.cbRuleType = ruleType;
    record.GameRuleInfo.wBaseMinutes = minutes;
    return record;
  };
  // Alice's rule is offered to Bob.
  ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready(7, 15)));
  CMD_S_RuleRequest offered{};
  ASSERT_TRUE(bob->NextRecord(MDM_GF_GAME, SUB_S_RULE_REQUEST, offered));
  EXPECT_EQ(+offered.wTableID, 0);
  EXPECT_EQ(+offered.GameRuleInfo.cbRuleType, 7);
  EXPECT_EQ(+offered.GameRuleInfo.wBaseMinutes, 15);
  // Bob agrees to a rule of his own: Alice is no longer ready and is offered his.
  ASSERT_TRUE(bob->Send(MDM_GF_FRAME, 2, ready(8, 25)));
  ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_RULE_REQUEST, offered));
  EXPECT_EQ(+offered.GameRuleInfo.cbRuleType, 8);
  EXPECT_EQ(+offered.GameRuleInfo.wBaseMinutes, 25);
  // Her status came before the offer.
  BYTE lastStatus = 0;
  // Goes through the units that have arrived and keeps the last status about Alice herself, so the
  // result is how she stood when the offer reached her.
  for (const Received& unit : alice->units) {
    tagUserStatusRecord record{};
    if (unit.main != MDM_GR_USER || unit.sub != 104 || unit.data.size() != sizeof record) continue;
    std::memcpy(&record, unit.data.data(), sizeof record);
    if (record.dwUserID == m_dwAlice) lastStatus = record.Status.cbUserStatus;
  }
  EXPECT_EQ(+lastStatus, 2);
  EXPECT_EQ(alice->Count(MDM_GF_GAME, SUB_S_GAME_START), 0u);
  // Her yes to his rule starts the game under it.
  ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready(8, 25)));
  for (RoomClient* client : {alice.get(), bob.get()}) {
    CMD_S_GameStart start{};
    ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, SUB_S_GAME_START, start));
    EXPECT_EQ(+start.GameRuleInfo.cbRuleType, 8);
    EXPECT_EQ(+start.GameRuleInfo.wBaseMinutes, 25);
  }
  // Bob was offered Alice's first rule alone; her agreement to his is not sent to him as another
  // offer.
  EXPECT_EQ(bob->Count(MDM_GF_GAME, SUB_S_RULE_REQUEST), 1u);
}

TEST_F(GameRoomTest, ALookerOnSeesTheRunningGamesColoursAndAFinishedGamesEnd) {
  const DWORD carolId = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(carolId, u"red-stone");
  StartGame(*alice, *bob);
  // Reads the next scene and checks that it is a playing one, whose leading byte is 1. A finished
  // game in review is sent in the same form, so this serves both halves of the test.
  auto playScene = [&]() {
    tagGamePlayScene scene{};
    const Received* unit = carol->Next(MDM_GF_FRAME, 101);
    EXPECT_NE(unit, nullptr);
    if (unit == nullptr) return scene;
    EXPECT_EQ(unit->data.size(), 1 + sizeof scene);
    EXPECT_EQ(+unit->data[0], 1) << "a playing scene";
    // Copies no more than came. A record of the wrong size has then failed the check above without
    // the copy reading past its end.
    std::memcpy(&scene, unit->data.data() + 1, std::min(sizeof scene, unit->data.size() - 1));
    return scene;
  };
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 0)));
  tagGamePlayScene scene = playScene();
  EXPECT_EQ(+scene.cbGameStatus, 1);
  EXPECT_EQ(+scene.cbPanelKind, 4) << "the colours' flags follow Black's chair";
  // Carol stops watching, so that her next look is a new one and brings a scene again.
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 3, tagLookonStandUp{0}));

  // Each stone goes down once the other's is placed.
  BYTE number = 1;
  auto play = [&](RoomClient& mover, BYTE x, BYTE y, BYTE kind) {
    const BYTE placing = number++;
    ASSERT_TRUE(mover.Send(MDM_GF_GAME, 1, Stone(x, y, kind, placing)));
    // Starts at move number 0, which no stone has, so the loop reads at least one record.
    // Placements of the other's stones come over this link as well and are skipped until the
    // mover's own appears.
    CMD_S_PlaceStone placed{};
    while (placed.cbMoveNumber != placing) ASSERT_TRUE(mover.NextRecord(MDM_GF_GAME, 101, placed)) << int(placing);
  };
  for (BYTE x = 3; x < 7; ++x) {
    ASSERT_NO_FATAL_FAILURE(play(*alice, x, 7, 1));
    ASSERT_NO_FATAL_FAILURE(play(*bob, x, 9, 2));
  }
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, 1, Stone(7, 7, 1, number)));
  ASSERT_NE(alice->Next(MDM_GF_GAME, 118), nullptr);
  // A looker-on who comes after the end sees the game in review, its
  // rule, score and moves, and how it ended.
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 1)));
  scene = playScene();
  // 2 stands for review where the running game had 1. The rest of the scene still describes the
  // finished game.
  EXPECT_EQ(+scene.cbGameStatus, 2);
  EXPECT_EQ(+scene.cbPanelKind, 4);
  EXPECT_EQ(+scene.GameRuleInfo.cbRuleType, CGameRoom::RoomDefaultRule().cbRuleType);
  EXPECT_EQ(+scene.wGameScore[0], 2);
  EXPECT_EQ(+scene.wGameScore[1], 0);
  const Received* moves = carol->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
  ASSERT_NE(moves, nullptr);
  // Nine stones, four pairs and the fifth of Black: 2 + 27 = 29 bytes.
  EXPECT_EQ(moves->data.size(), 2u + 3u * 9u);
  CMD_S_GameEnd end{};
  ASSERT_TRUE(carol->NextRecord(MDM_GF_GAME, SUB_S_GAME_END, end));
  EXPECT_EQ(+end.wWinUser, 0);
  EXPECT_EQ(+end.cbEndReason, END_FIVE);
  EXPECT_EQ(+end.wGameScore[0], 2);

  // Once the position changes, the table is shown as a free one.
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 3, tagLookonStandUp{0}));
  // A letter put on an empty point is change enough: from now on the board no longer shows the
  // game as it ended.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_SET_FLAG, CMD_C_SetFlag{0, 0, 'A'}));
  ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_SET_BOARD_FLAG), nullptr);
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 1)));
  const Received* free = carol->Next(MDM_GF_FRAME, 101);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->data.size(), 1 + sizeof(tagGameFreeScene));
  ASSERT_NE(carol->Next(MDM_GF_GAME, SUB_S_CHESS_MANUAL), nullptr);
  ASSERT_TRUE(carol->Send(MDM_GR_LOGON, 210));
  ASSERT_NE(carol->Next(MDM_GR_LOGON, 210), nullptr);
  // The one from her second look. Her third brought a free scene and a move list, but no end
  // record.
  EXPECT_EQ(carol->Count(MDM_GF_GAME, SUB_S_GAME_END), 1u);
}

TEST_F(GameRoomTest, ALectureStartsWithItsLecturerAloneWhoLaysOutARecordAndEndsIt) {
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  // Chair 1 on purpose: the room's own rule has Black on chair 0, so the check on the start record
  // shows that the room moves Black to the lecturer's chair.
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(0, 1)));
  tagUserStatus status{};
  ASSERT_TRUE(bob->NextStatus(m_dwAlice, status));
  CMD_C_UserReady ready{};
  ready.GameRuleInfo = CGameRoom::RoomDefaultRule();
  ready.GameRuleInfo.cbGameMode = GAME_MODE_LECTURE;
  ready.GameRuleInfo.cbTimeMode = TIME_MODE_NONE;
  // A single ready is enough here, whereas an ordinary game waits for both players to agree.
  ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready));
  CMD_S_GameStart start{};
  ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_START, start));
  EXPECT_EQ(+start.GameRuleInfo.cbGameMode, GAME_MODE_LECTURE);
  EXPECT_EQ(+start.GameRuleInfo.wBlackChair, 1) << "the lecturer plays Black";
  // Nobody joins a running lecture as a player; he may watch it.
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, Seat(0, 0)));
  ASSERT_NE(bob->Next(MDM_GR_USER, SUB_GR_REQUEST_FAILURE), nullptr);
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 2, Seat(0, 0)));
  ASSERT_NE(bob->Next(MDM_GF_FRAME, 101), nullptr);

  // The lecturer lays both colours and keeps the turn.
  for (BYTE n = 1; n <= 2; ++n) {
    ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_PLACE_STONE, Stone(7, BYTE(6 + n), n, n)));
    CMD_S_PlaceStone placed{};
    ASSERT_TRUE(bob->NextRecord(MDM_GF_GAME, SUB_S_PLACE_STONE, placed));
    EXPECT_EQ(+placed.cbKind, n);
    EXPECT_EQ(+placed.Head.wNextUser, 1);
  }
  // An opened record replaces the position for everybody at the table.
  const std::vector<BYTE> record{7, 7, STONE_BLACK, 8, 8, STONE_WHITE, 9, 9, STONE_BLACK};
  ASSERT_TRUE(alice->SendBytes(MDM_GF_GAME, SUB_C_OPEN_MANUAL, record));
  const Received* shown = bob->Next(MDM_GF_GAME, SUB_S_REFRESH_CHESS_MANUAL);
  ASSERT_NE(shown, nullptr);
  // The table number in two bytes, then the three stones of the record. The two laid by hand are
  // gone, though (7,7) is in the record again.
  EXPECT_EQ(shown->data, (std::vector<BYTE>{0, 0, 7, 7, 1, 8, 8, 2, 9, 9, 1}));
  // The looker-on changes nothing.
  ASSERT_TRUE(bob->SendBytes(MDM_GF_GAME, SUB_C_OPEN_MANUAL, {}));
  // The lecturer's yes ends it for nobody.
  ASSERT_TRUE(alice->Send(MDM_GF_GAME, SUB_C_CANCEL_ANSWER, BYTE(1)));
  ASSERT_NE(bob->Next(MDM_GF_GAME, SUB_S_GAME_CANCEL), nullptr);
  EXPECT_EQ(bob->Count(MDM_GF_GAME, SUB_S_REFRESH_CHESS_MANUAL), 1u);
  const auto lecturer = m_Accounts.FindByUserId(m_dwAlice);
  ASSERT_TRUE(lecturer);
  // A lecture has no winner, so it leaves the lecturer's record untouched.
  EXPECT_EQ(lecturer->wins + lecturer->losses + lecturer->draws, 0u);
}
