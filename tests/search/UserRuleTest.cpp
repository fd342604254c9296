// The settings dialog's OK makes every room in service send its user rule.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/shell/CPlatformFrame.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/ModalScript.h"
#include "protocol/UserRuleRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

// Holds one room window that has logged on to a scripted server, and the parameters behind the
// settings dialog. The tests change the parameters, answer the dialog and look at what the server
// received.
class UserRuleTest : public ::testing::Test {
protected:
  // Logs the room on with a configuration that carries serverRule. The replies must be in place
  // before EnterRoom, and the wait at the end makes sure the room is in service, since a room that
  // is not would send no rule.
  void Enter(DWORD serverRule) {
    std::vector<tagRoomUnit> replies = LogonReplies(0xFFFF, peer::US_FREE);
    const peer::tagRoomConfig config{8, 2, 0, serverRule};
    replies[1].data = Bytes(config);
    server.SetLogonReplies(replies);
    lobby.serverItem.m_GameServer.wServerPort = server.GetPort();
    room = new CTestRoom(lobby.log);
    lobby.room = room;
    room->Create(IDD_SERVER_VIEW_ITEM, &lobby.frame);
    room->EnterRoom(&lobby.serverItem, 0, 0);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  }
  // Runs the settings dialog from the main window, answered with `command`.
  void RunSettings(int command) {
    // The answer is queued first because SendMessage returns only after the dialog has run. No
    // answer left over afterwards proves that the dialog did open.
    PushModalAnswer(command);
    EXPECT_EQ(lobby.frame.SendMessage(WM_SHOW_COLLOCATE, 0, 0), 1);
    EXPECT_EQ(PendingModalAnswers(), 0u);
  }
  void TearDown() override { ClearModalAnswers(); }
  // The lobby's settings for the room's kind and server.
  CParameterGame& Game() { return *parameters.GetParameterGame(lobby.kindItem.m_GameKind.wKindID); }
  void SetPassword(const std::u16string& text) {
    CParameterServer& settings = *parameters.GetParameterServer(lobby.serverItem.m_GameServer.wServerID);
    settings.m_bTakePassword = 1;
    std::copy(text.begin(), text.end(), settings.m_szPassword);
    settings.m_szPassword[text.size()] = 0;
  }

  CParameterGlobal parameters;
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

TEST_F(UserRuleTest, CancelSendsNothing) {
  Enter(0);
  RunSettings(IDCANCEL);
  PumpPendingMessages();
  EXPECT_EQ(server.Count(3, 1), 0u);
}

TEST_F(UserRuleTest, OkSendsTheSeatConditionsAndThePassword) {
  Enter(0);
  Game().m_bLimitWinRate = 1;
  Game().m_wMinWinRate = 650;
  Game().m_bLimitGameScore = 1;
  Game().m_lMaxGameScore = 2000;
  Game().m_lMinGameScore = -300;
  SetPassword(u"k3y");
  RunSettings(IDOK);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 1) == 1; }));
  const std::vector<BYTE> data = server.Received(3, 1)[0].data;
  // 11 bytes of head, 4 of item head and 8 of text: three characters and the NUL at two bytes
  // each.
  ASSERT_EQ(data.size(), 11u + 4u + 8u);
  CMD_GR_UserRule head{};
  std::memcpy(&head, data.data(), sizeof head);
  EXPECT_EQ(head.cbRuleFlags, BYTE(USER_RULE_WIN_RATE | USER_RULE_SCORE));
  // Copied out first, because EXPECT_EQ takes references and these cannot bind to the fields of a
  // packed record.
  const WORD winRate = head.wMinWinRate;
  const LONG maxScore = head.lMaxScore, minScore = head.lMinScore;
  EXPECT_EQ(winRate, 650);
  EXPECT_EQ(maxScore, 2000);
  EXPECT_EQ(minScore, -300);
  const std::vector<BYTE> item(data.begin() + 11, data.end());
  EXPECT_EQ(item, (std::vector<BYTE>{8, 0, 1, 0, 'k', 0, '3', 0, 'y', 0, 0, 0}));
}

TEST_F(UserRuleTest, TheServerRuleKeepsThePasswordOutAndUnsetLimitsStayZero) {
  Enter(SERVER_RULE_NO_RULE_PASSWORD);
  SetPassword(u"k3y");
  RunSettings(IDOK);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 1) == 1; }));
  // The head alone, all zero: no flag, no limit and no password item behind it.
  EXPECT_EQ(server.Received(3, 1)[0].data, std::vector<BYTE>(11, 0));
}

}  // namespace
