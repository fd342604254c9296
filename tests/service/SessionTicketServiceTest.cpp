// The logon server's session tickets as the service keeps them: they outlast
// a restart, a user keeps only his newest few, the database holds no ticket
// itself, and a ticket lasts its lifetime or until a new password.

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/StoreRecords.h"
#include "protocol/UserProfileRecords.h"
#include "protocol/UserServiceRecords.h"
#include "tests/service/ServiceRunFixture.h"

namespace servicerun {
namespace {

class SessionTicketTest : public ServiceRunTest {
protected:
  // Whether a new link that shows the ticket gets the user's package.
  bool OpensALink(const std::vector<BYTE>& ticket, DWORD userId) {
    RawClient link(service->logonServer.GetPort());
    return link.SendUnit(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET, ticket) &&
           link.SendUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(userId)) &&
           link.WaitUnit(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE);
  }
  std::vector<BYTE> LogOn() {
    RawClient link(service->logonServer.GetPort());
    return LogOnLink(link, u"player", u"pw-player");
  }
  // The service's clock, advanced by the test.
  void UseVirtualClock() {
    service->logon.SetClock([this]() { return m_Now.load(); });
  }
  std::atomic<std::int64_t> m_Now{1'800'000'000};
};

TEST_F(SessionTicketTest, ATicketOpensLinksForItsLifetimeOnly) {
  UseVirtualClock();
  const DWORD player = AddAccount(u"player", u"棋手");
  const std::vector<BYTE> ticket = LogOn();
  m_Now += CSessionTickets::LIFETIME_SECONDS - 1;
  EXPECT_TRUE(OpensALink(ticket, player));
  m_Now += 1;
  EXPECT_FALSE(OpensALink(ticket, player));
  EXPECT_TRUE(OpensALink(LogOn(), player)) << "a new logon gets a new ticket";
}

TEST_F(SessionTicketTest, ANewPasswordWithdrawsTheTicketsAndTheChangingLinkGetsAFreshOne) {
  const DWORD player = AddAccount(u"player", u"棋手");
  const std::vector<BYTE> other = LogOn();
  RawClient link(service->logonServer.GetPort());
  const std::vector<BYTE> own = LogOnLink(link, u"player", u"pw-player");
  tagModifyLogonPass change{};
  change.dwUserID = player;
  SET_RECORD_TEXT(change, szDesPassword, CMD5::PasswordDigest(u"pw-new"));
  SET_RECORD_TEXT(change, szScrPassword, CMD5::PasswordDigest(u"pw-player"));
  ASSERT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, Bytes(change)));
  ASSERT_TRUE(link.WaitUnit(MDM_MISSION_CONTROL, SUB_MISSION_SESSION_TICKET));
  const std::vector<BYTE> fresh = link.last;
  ASSERT_TRUE(link.WaitUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_SUCCESS));
  EXPECT_FALSE(OpensALink(other, player));
  EXPECT_FALSE(OpensALink(own, player));
  EXPECT_TRUE(OpensALink(fresh, player));

  // A password set by recovery withdraws them as well.
  ASSERT_TRUE(service->book.SetDigest(u"player", CMD5::PasswordDigest(u"pw-again")));
  EXPECT_FALSE(OpensALink(fresh, player));
}

TEST_F(SessionTicketTest, TicketsOutlastARestartAndAUserKeepsHisNewestFour) {
  const DWORD player = AddAccount(u"player", u"棋手");
  std::vector<std::vector<BYTE>> tickets;
  for (int i = 0; i < CSessionTickets::TICKETS_PER_USER + 1; ++i) tickets.push_back(LogOn());
  for (const auto& ticket : tickets) ASSERT_EQ(ticket.size(), std::size_t(MISSION_TICKET_SIZE));
  Restart();
  EXPECT_FALSE(OpensALink(tickets.front(), player)) << "the oldest of five is gone";
  for (std::size_t i = 1; i < tickets.size(); ++i) EXPECT_TRUE(OpensALink(tickets[i], player)) << i;
  // Only digests are kept.
  const auto lock = service->database.Lock();
  CSqlStatement rows(service->database.Handle(), "SELECT digest FROM session_tickets");
  int kept = 0;
  while (rows.Step()) {
    const std::vector<unsigned char> digest = rows.Blob(0);
    ++kept;
    for (const auto& ticket : tickets) EXPECT_FALSE(std::equal(ticket.begin(), ticket.end(), digest.begin(), digest.end()));
  }
  EXPECT_EQ(kept, CSessionTickets::TICKETS_PER_USER);
}

}  // namespace
}  // namespace servicerun
