// The logon server's session tickets as the service keeps them: they outlast
// a restart, a user keeps only his newest few, and the database holds no
// ticket itself.

#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/services/StoreRecords.h"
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
};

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
