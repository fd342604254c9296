/*
 * Checks how the loopback server and the logon service treat links that misbehave, links beyond
 * the server's cap and links without a user. Each test starts its own server, whose sessions run
 * the fixture's service, and drives it with raw clients. The probe throughout is the version unit
 * (main 1, sub 4): a link that gets 1/103 back is still being served. The server is local to each
 * test, so it is gone before the fixture's book and service are.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/netharbor/WireFormat.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/LinkRefusal.h"
#include "service/RecordFields.h"
#include "protocol/LogonRecords.h"
#include "tests/service/ServiceLogon.h"
#include "tests/service/RawClient.h"

namespace {

// The first four bytes read little-endian as 0x01002500, the plaza version that RoomLogonRequest
// also sends.
const std::vector<BYTE> kVersion = {0x00, 0x25, 0x00, 0x01, 3};

class ServiceLinkTest : public ::testing::Test {
protected:
  // Members are built in this order, so the book and the counter exist before the service that is
  // given them.
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
};

}  // namespace

TEST_F(ServiceLinkTest, AHostileClientLosesItsLinkAndNobodyElseDoes) {
  CLoopbackServer server([this](CPeerSession& session) { service.Serve(session, WAIT_MS); });
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  // Each unit is a bare head without payload; sent in one piece, they exceed the allowance for a
  // second by 50.
  std::vector<BYTE> flood;
  for (int i = 0; i < CPeerSession::DEFAULT_UNITS_PER_SECOND + 50; ++i) {
    std::vector<BYTE> unit(wire::UNIT_HEAD_SIZE);
    wire::EncodeUnit(unit.data(), 99, 1, nullptr, 0);
    flood.insert(flood.end(), unit.begin(), unit.end());
  }
  std::vector<BYTE> shortLogon(wire::UNIT_HEAD_SIZE + 10);
  wire::EncodeUnit(shortLogon.data(), 1, 2, std::vector<BYTE>(10).data(), 10);
  const Case cases[] = {
      {"a bad version in the head", {2, 0, 8, 0, 1, 0, 4, 0}},
      {"a size below the head", {1, 0, 4, 0, 1, 0, 4, 0}},
      {"a logon of the wrong size", shortLogon},
      {"too many units in a second", flood},
  };
  RawClient bystander(server.GetPort());
  ASSERT_TRUE(bystander.connected);
  for (const Case& c : cases) {
    RawClient hostile(server.GetPort());
    ASSERT_TRUE(hostile.connected) << c.name;
    ASSERT_TRUE(hostile.Send(c.bytes)) << c.name;
    // The result is not checked: the server may have closed the link already, and the send may
    // then fail.
    hostile.SendUnit(1, 4, kVersion);
    EXPECT_TRUE(hostile.WaitClosed()) << c.name;
    ASSERT_TRUE(bystander.SendUnit(1, 4, kVersion)) << c.name;
    EXPECT_TRUE(bystander.WaitUnit(1, 103)) << c.name;
  }
}

TEST_F(ServiceLinkTest, AServerFullOfUsersRefusesTheNextLinkInWordsAndAnEndedLinkFreesItsPlace) {
  constexpr int LIMIT = 3;
  const std::u16string accounts[LIMIT] = {u"ann", u"ben", u"cat"};
  for (const std::u16string& account : accounts) book.SetAccount(account, u"pw-" + account, account);
  CLoopbackServer server([this](CPeerSession& session) { service.Serve(session, WAIT_MS); }, 0, LIMIT);
  server.SetRefusal(LinkRefusalUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE));
  std::vector<std::unique_ptr<RawClient>> clients;
  for (const std::u16string& account : accounts) {
    clients.push_back(std::make_unique<RawClient>(server.GetPort()));
    // A link with a logged-on user does not make way for a new one, so three of them really fill
    // the server.
    ASSERT_FALSE(LogOnLink(*clients.back(), account, u"pw-" + account).empty());
  }
  RawClient extra(server.GetPort());
  ASSERT_TRUE(extra.WaitUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE));
  EXPECT_EQ(CodeAndText(0, u"服务器人数已满，请稍后再试！"), extra.last);
  EXPECT_TRUE(extra.WaitClosed());
  // Read before the loop below, whose first attempts may be refused too while the ended link still
  // holds its place.
  EXPECT_EQ(server.GetRefusedCount(), 1);
  // A link that ends frees its place.
  clients.pop_back();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
  bool served = false;
  while (!served && std::chrono::steady_clock::now() < deadline) {
    RawClient next(server.GetPort());
    served = next.SendUnit(1, 4, kVersion) && next.WaitUnit(1, 103);
  }
  EXPECT_TRUE(served);
  for (auto& client : clients) {
    ASSERT_TRUE(client->SendUnit(1, 4, kVersion));
    EXPECT_TRUE(client->WaitUnit(1, 103));
  }
}

TEST_F(ServiceLinkTest, LinksWithoutAUserMakeWayForNewOnesAndNeverForUsers) {
  constexpr int LIMIT = 8;
  book.SetAccount(u"ann", u"pw-ann", u"ann");
  CLoopbackServer server([this](CPeerSession& session) { service.Serve(session, WAIT_MS); }, 0, LIMIT);
  // He logs on first and so holds the oldest link: if age alone decided, he would be the first to
  // go.
  RawClient user(server.GetPort());
  ASSERT_FALSE(LogOnLink(user, u"ann", u"pw-ann").empty());
  // Far more idle links than the cap: each new one ends the oldest idle one.
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 4 * LIMIT; ++i) idle.push_back(std::make_unique<RawClient>(server.GetPort()));
  RawClient newcomer(server.GetPort());
  EXPECT_TRUE(newcomer.SendUnit(1, 4, kVersion) && newcomer.WaitUnit(1, 103));
  EXPECT_TRUE(idle.front()->WaitClosed());
  EXPECT_TRUE(user.SendUnit(1, 4, kVersion) && user.WaitUnit(1, 103));
  EXPECT_EQ(server.GetRefusedCount(), 0);
  // The user and the newcomer take two of the 8 places, so at most 6 of the 32 idle links remain
  // and at least 26 were ended.
  EXPECT_GE(server.GetDisplacedCount(), 4 * LIMIT - (LIMIT - 2));
}
