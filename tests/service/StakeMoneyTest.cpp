// The silver of a room's players and bettors adds up: over many games with
// stakes and bets, ended in every way, the sum of their silver, the held
// stakes and the open bets falls by exactly the service's twentieth of what
// changed hands. The players answer each stone the moment it is echoed.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "protocol/BetRecords.h"
#include "protocol/GameMessages.h"
#include "protocol/GameServerRecords.h"
#include "service/CGameRoom.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RoomClock.h"
#include "tests/net/NetTestSupport.h"
#include "tests/service/RoomClient.h"

using namespace room_test;

namespace {

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_KEEP_ALIVE = 210;
constexpr LONGLONG START_SILVER = 100000;
constexpr LONGLONG STAKE = 500;
// Carol backs Alice (chair 0, Black), Dave backs Bob.
constexpr LONGLONG CAROL_BET = 1000;
constexpr LONGLONG DAVE_BET = 2000;

enum class Ending { Five, Resign, TimeOut, Draw, Cancel };

struct tagGamePlan {
  const char* name;
  // Stones before the ending; a five is laid by Black's last of them.
  int stones;
  Ending ending;
  // 0 Alice wins, 1 Bob wins, -1 nobody.
  int winner;
};

// Stones far apart on the edges: no row, no forbidden point. Black's five
// stands on row 7, which the others keep clear of.
struct tagPlacement {
  BYTE x, y;
};
tagPlacement SpreadStone(int i) {
  return {BYTE(i / 2 % 4 * 4), i % 2 == 0 ? BYTE(i / 8 * 4 % 8) : BYTE(14 - i / 8 * 4 % 8)};
}

// The stone of move i (from 0) of a game of `stones` whose last black
// stone makes five.
tagPlacement FiveStone(int i, int stones) {
  const int blackStonesLeft = (stones - 1 - i) / 2;
  if (i % 2 == 0 && blackStonesLeft < 5) return {BYTE(3 + 4 - blackStonesLeft), 7};
  return SpreadStone(i);
}

class StakeMoneyTest : public ::testing::Test {
protected:
  StakeMoneyTest() {
    m_dwAlice = m_Accounts.SetAccount(u"alice", u"white-stone", u"爱丽丝")->userId;
    m_dwBob = m_Accounts.SetAccount(u"bob", u"black-stone", u"鲍勃")->userId;
    m_dwCarol = m_Accounts.SetAccount(u"carol", u"red-stone", u"卡罗尔")->userId;
    m_dwDave = m_Accounts.SetAccount(u"dave", u"blue-stone", u"戴夫")->userId;
    for (DWORD user : {m_dwAlice, m_dwBob, m_dwCarol, m_dwDave}) {
      const auto account = m_Accounts.FindByUserId(user);
      m_Accounts.ChangeSilver(user, START_SILVER - account->silver);
    }
    std::filesystem::create_directories(m_Folder);
    SetRoomClockStepFile(m_Folder + "/step");
    m_pRoom = std::make_unique<CGameRoom>(m_Accounts, m_Online);
    // The games go far faster than people play: no rate limit here.
    m_pServer = std::make_unique<CLoopbackServer>([this](CPeerSession& session) {
      session.SetUnitsPerSecond(1 << 30);
      m_pRoom->Serve(session, NET_WAIT_MS);
    });
  }
  ~StakeMoneyTest() override {
    m_pServer->Stop();
    SetRoomClockStepFile("");
    std::filesystem::remove_all(m_Folder);
  }

  std::unique_ptr<RoomClient> Enter(DWORD userId, const std::u16string& password) {
    auto client = std::make_unique<RoomClient>(m_pServer->GetPort());
    client->LogOn(userId, password);
    EXPECT_NE(client->Next(MDM_GR_LOGON, 102), nullptr);
    return client;
  }

  // Silver of the four, stakes held and bets open.
  LONGLONG Total() {
    CServiceDatabase& database = m_Accounts.Database();
    const auto lock = database.Lock();
    CSqlStatement sum(database.Handle(),
                      "SELECT (SELECT SUM(silver) FROM accounts WHERE user_id IN (?1, ?2, ?3, ?4))"
                      " + (SELECT COALESCE(SUM(amount), 0) FROM held_stakes)"
                      " + (SELECT COALESCE(SUM(amount), 0) FROM open_bets)");
    sum.Bind(1, m_dwAlice).Bind(2, m_dwBob).Bind(3, m_dwCarol).Bind(4, m_dwDave);
    return sum.Step() ? sum.Integer(0) : -1;
  }

  // Steps the rooms' clock past a whole game's time.
  void RunTheClockOut() {
    m_qwStepMs += 21 * 60000;
    std::ofstream(m_Folder + "/step", std::ios::trunc) << m_qwStepMs << "\n";
  }

  // Takes the echoes of stones up to the one of the move number.
  static bool AwaitStone(RoomClient& client, BYTE moveNumber) {
    CMD_S_PlaceStone placed{};
    while (client.NextRecord(MDM_GF_GAME, SUB_S_PLACE_STONE, placed))
      if (placed.cbMoveNumber == moveNumber) return true;
    return false;
  }

  // Both answered the request: everything the room did before it is done.
  static void Settle(RoomClient& client) {
    const std::size_t before = client.Count(MDM_GR_LOGON, SUB_KEEP_ALIVE);
    ASSERT_TRUE(client.Send(MDM_GR_LOGON, SUB_KEEP_ALIVE));
    ASSERT_TRUE(PumpUntil([&]() { return client.Count(MDM_GR_LOGON, SUB_KEEP_ALIVE) > before; }));
  }

  CAccountBook m_Accounts;
  std::atomic<DWORD> m_Online{0};
  DWORD m_dwAlice = 0, m_dwBob = 0, m_dwCarol = 0, m_dwDave = 0;
  std::string m_Folder =
      (std::filesystem::temp_directory_path() / ("stake-money-" + std::to_string(std::random_device{}()))).string();
  std::uint64_t m_qwStepMs = 0;
  std::unique_ptr<CGameRoom> m_pRoom;
  std::unique_ptr<CLoopbackServer> m_pServer;
};

}  // namespace

TEST_F(StakeMoneyTest, OverManyGamesTheSilverFallsByExactlyTheCutsAndQuickRepliesCount) {
  const tagGamePlan plans[] = {
      {"five in eleven moves", 11, Ending::Five, 0},
      {"five in nine moves", 9, Ending::Five, 0},
      {"White resigns", 12, Ending::Resign, 0},
      {"Black resigns", 12, Ending::Resign, 1},
      {"Black's time runs out", 10, Ending::TimeOut, 1},
      {"White's time runs out", 11, Ending::TimeOut, 0},
      {"drawn", 14, Ending::Draw, -1},
      {"cancelled", 10, Ending::Cancel, -1},
      {"resigned in four moves", 4, Ending::Resign, 1},
  };
  constexpr int ROUNDS = 3;
  auto alice = Enter(m_dwAlice, u"white-stone");
  auto bob = Enter(m_dwBob, u"black-stone");
  auto carol = Enter(m_dwCarol, u"red-stone");
  auto dave = Enter(m_dwDave, u"blue-stone");
  ASSERT_TRUE(alice->Send(MDM_GR_USER, 4, Seat(0, 0)));
  ASSERT_TRUE(bob->Send(MDM_GR_USER, 4, Seat(0, 1)));
  ASSERT_TRUE(carol->Send(MDM_GR_USER, 2, Seat(0, 0)));
  ASSERT_TRUE(dave->Send(MDM_GR_USER, 2, Seat(0, 1)));
  for (RoomClient* client : {alice.get(), bob.get(), carol.get(), dave.get()}) ASSERT_NO_FATAL_FAILURE(Settle(*client));

  tagGameRuleInfo rule = CGameRoom::RoomDefaultRule();
  rule.cbFeeKind = FEE_KIND_STAKES;
  rule.lFeeAmount = STAKE;
  LONGLONG expected = Total();
  ASSERT_EQ(expected, 4 * START_SILVER);
  for (int round = 0; round < ROUNDS; ++round)
    for (const tagGamePlan& plan : plans) {
      const std::string name = std::string(plan.name) + " (round " + std::to_string(round) + ")";
      CMD_C_UserReady ready{};
      ready.GameRuleInfo = rule;
      ASSERT_TRUE(alice->Send(MDM_GF_FRAME, 2, ready)) << name;
      ASSERT_TRUE(bob->Send(MDM_GF_FRAME, 2, ready)) << name;
      for (RoomClient* client : {alice.get(), bob.get()}) {
        CMD_S_GameStart start{};
        ASSERT_TRUE(client->NextRecord(MDM_GF_GAME, SUB_S_GAME_START, start)) << name;
        ASSERT_EQ(+start.GameRuleInfo.cbFeeKind, FEE_KIND_STAKES) << name;
      }
      for (auto [client, user, side, amount] : {std::tuple{carol.get(), m_dwCarol, BYTE(0), CAROL_BET},
                                                std::tuple{dave.get(), m_dwDave, BYTE(1), DAVE_BET}}) {
        ASSERT_NE(client->Next(MDM_GF_GAME, SUB_S_BET_START_1), nullptr) << name;
        ASSERT_TRUE(client->Send(MDM_GF_GAME, SUB_C_USER_BET, tagBetSubmit{user, 0, side, amount})) << name;
      }
      for (int bet = 0; bet < 2; ++bet) ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_USER_BET), nullptr) << name;

      // Each stone goes the moment the mover sees the one before it.
      const std::size_t listsBefore = alice->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL) + bob->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL);
      for (int i = 0; i < plan.stones; ++i) {
        const tagPlacement at = plan.ending == Ending::Five ? FiveStone(i, plan.stones) : SpreadStone(i);
        RoomClient& mover = i % 2 == 0 ? *alice : *bob;
        RoomClient& opponent = i % 2 == 0 ? *bob : *alice;
        ASSERT_TRUE(mover.Send(MDM_GF_GAME, SUB_C_PLACE_STONE, CMD_C_PlaceStone{at.x, at.y, BYTE(i % 2 + 1), BYTE(i + 1)})) << name;
        ASSERT_TRUE(AwaitStone(opponent, BYTE(i + 1))) << name << " stone " << i + 1;
      }
      const BYTE yes = 1;
      switch (plan.ending) {
        case Ending::Five: break;
        case Ending::Resign: ASSERT_TRUE((plan.winner == 0 ? bob : alice)->Send(MDM_GF_GAME, SUB_C_RESIGN)) << name; break;
        case Ending::TimeOut: RunTheClockOut(); break;
        case Ending::Draw:
        case Ending::Cancel: {
          const bool draw = plan.ending == Ending::Draw;
          ASSERT_TRUE(alice->Send(MDM_GF_GAME, draw ? SUB_C_DRAW_REQ : SUB_C_CANCEL_REQ)) << name;
          ASSERT_NE(bob->Next(MDM_GF_GAME, draw ? SUB_S_DRAW_REQ : SUB_S_CANCEL_REQ), nullptr) << name;
          ASSERT_TRUE(bob->Send(MDM_GF_GAME, draw ? SUB_C_DRAW_ANSWER : SUB_C_CANCEL_ANSWER, yes)) << name;
          break;
        }
      }
      if (plan.ending == Ending::Cancel) {
        ASSERT_NE(alice->Next(MDM_GF_GAME, SUB_S_GAME_CANCEL), nullptr) << name;
      } else {
        CMD_S_GameEnd end{};
        ASSERT_TRUE(alice->NextRecord(MDM_GF_GAME, SUB_S_GAME_END, end)) << name;
        EXPECT_EQ(+end.wWinUser, plan.winner < 0 ? 0xFFFF : plan.winner) << name;
      }
      EXPECT_EQ(alice->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL) + bob->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL), listsBefore)
          << name << ": a stone was refused";
      ASSERT_NO_FATAL_FAILURE(Settle(*alice)) << name;

      // The winner of ten moves or more gives up a twentieth of the loser's
      // stake; the bettors who backed him a twentieth of the other bet.
      if (plan.winner >= 0 && plan.stones >= 10) expected -= STAKE / 20;
      if (plan.winner >= 0) expected -= (plan.winner == 0 ? DAVE_BET : CAROL_BET) / 20;
      EXPECT_EQ(Total(), expected) << name;
    }
  for (DWORD user : {m_dwAlice, m_dwBob, m_dwCarol, m_dwDave}) {
    CServiceDatabase& database = m_Accounts.Database();
    const auto lock = database.Lock();
    CSqlStatement held(database.Handle(), "SELECT COUNT(*) FROM held_stakes WHERE user_id = ?1");
    ASSERT_TRUE(held.Bind(1, user).Step());
    EXPECT_EQ(held.Integer(0), 0) << user;
  }
}
