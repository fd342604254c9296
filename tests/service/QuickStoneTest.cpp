// Two players of the real service each answer the opponent's stone the
// moment its echo arrives: every stone of a long game is accepted, in every
// room, and nobody is sent the move list of a refused stone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "protocol/GameMessages.h"
#include "service/RoomRules.h"
#include "tests/journeys/ServiceProcess.h"
#include "tests/service/RoomClient.h"

using namespace room_test;

namespace {

constexpr WORD MDM_GF_GAME = 100;
constexpr WORD MDM_GF_FRAME = 200;
constexpr WORD SUB_GF_READY = 2;
constexpr WORD SUB_GF_SCENE = 101;
constexpr int STONES = 40;

// Black on even points of the even rows, White on odd points of the odd
// rows: no two stones of a colour touch, so nothing ends the game.
CMD_C_PlaceStone StoneOf(int i) {
  const int k = i / 2;
  const bool black = i % 2 == 0;
  const BYTE x = BYTE(black ? 2 * (k % 8) : 2 * (k % 7) + 1);
  const BYTE y = BYTE(black ? 2 * (k / 8) : 2 * (k / 7) + 1);
  return CMD_C_PlaceStone{x, y, BYTE(black ? 1 : 2), BYTE(i + 1)};
}

class QuickStoneTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_Service.AddAccount("quick-black", "先手", "black-pass"));
    ASSERT_TRUE(m_Service.AddAccount("quick-white", "后手", "white-pass"));
    ASSERT_TRUE(m_Service.Start());
  }
  void TearDown() override { m_Service.Stop(); }

  std::unique_ptr<RoomClient> Enter(int port, DWORD userId, const std::u16string& password) {
    auto client = std::make_unique<RoomClient>(WORD(port));
    client->LogOn(userId, password);
    EXPECT_NE(client->Next(MDM_GR_LOGON, SUB_GR_LOGON_FINISH), nullptr);
    return client;
  }

  // The opponent's copy of the stone of the move number.
  static bool AwaitStone(RoomClient& client, BYTE moveNumber) {
    CMD_S_PlaceStone placed{};
    while (client.NextRecord(MDM_GF_GAME, SUB_S_PLACE_STONE, placed))
      if (placed.cbMoveNumber == moveNumber) return true;
    return false;
  }

  DWORD UserIdOf(const std::string& account) {
    const auto rows = m_Service.Database().Query("SELECT user_id FROM accounts WHERE account = ?1", {account});
    return rows.size() == 1 ? DWORD(std::stoul(rows[0][0])) : 0;
  }

  ServiceProcess m_Service{::testing::TempDir() + "kestrimo_quick_stone_" + std::to_string(::getpid())};
};

}  // namespace

TEST_F(QuickStoneTest, AStoneSentTheMomentTheOpponentsEchoArrivesIsAccepted) {
  const DWORD blackId = UserIdOf("quick-black"), whiteId = UserIdOf("quick-white");
  for (std::size_t room = 0; room < m_Service.RoomPorts().size(); ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    const int port = m_Service.RoomPorts()[room];
    auto black = Enter(port, blackId, u"black-pass");
    auto white = Enter(port, whiteId, u"white-pass");
    // Black is seated first: an anonymous room gives the seats in the
    // order it is asked, the first chair first.
    ASSERT_TRUE(black->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 0)));
    ASSERT_NE(black->Next(MDM_GF_FRAME, SUB_GF_SCENE), nullptr);
    ASSERT_TRUE(white->Send(MDM_GR_USER, SUB_GR_USER_SITDOWN, Seat(0, 1)));
    CMD_C_UserReady ready{};
    ready.GameRuleInfo = RoomDefaultRule();
    for (RoomClient* client : {black.get(), white.get()}) ASSERT_TRUE(client->Send(MDM_GF_FRAME, SUB_GF_READY, ready));
    for (RoomClient* client : {black.get(), white.get()}) ASSERT_NE(client->Next(MDM_GF_GAME, SUB_S_GAME_START), nullptr);
    for (int i = 0; i < STONES; ++i) {
      RoomClient& mover = i % 2 == 0 ? *black : *white;
      RoomClient& opponent = i % 2 == 0 ? *white : *black;
      ASSERT_TRUE(mover.Send(MDM_GF_GAME, SUB_C_PLACE_STONE, StoneOf(i)));
      ASSERT_TRUE(AwaitStone(opponent, BYTE(i + 1))) << "stone " << i + 1 << " was not accepted";
    }
    EXPECT_EQ(black->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL) + white->Count(MDM_GF_GAME, SUB_S_CHESS_MANUAL), 0U);
  }
}
