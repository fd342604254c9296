/*
 * Asks a logon service for rank lists over a loopback link and checks the raw replies. The
 * accounts are written straight into the book's database, then one logged-on link sends each
 * request in turn and reads its reply before the next. A reply is a head with the range of ranks
 * really sent, followed by one row per player. A request of the wrong size comes last, because it
 * ends the link.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "protocol/RankRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/RecordFields.h"
#include "tests/service/ServiceLogon.h"

namespace {

std::vector<BYTE> Request(BYTE type, DWORD first, DWORD last) {
  const tagRankListRequest request{type, first, last};
  std::vector<BYTE> bytes(sizeof request);
  std::memcpy(bytes.data(), &request, sizeof request);
  return bytes;
}

}  // namespace

TEST(RankService, RanksPlayersByTheAskedOrderAndNamesTheRanksItSends) {
  CAccountBook book;
  struct Player {
    const char16_t* account;
    int gender;
    int silver;
    int experience;
  };
  // No two players share a silver or experience value, so each ranking has just one right order.
  const Player players[] = {{u"ann", 0, 300, 50}, {u"ben", 1, 900, 700}, {u"cat", 0, 100, 900}, {u"dan", 1, 500, 10}};
  for (const Player& p : players) {
    const DWORD id = book.SetAccount(p.account, u"pw-123456", p.account)->userId;
    // Taken once SetAccount has returned and released at the end of each pass, so it covers only
    // the direct update.
    const auto lock = book.Database().Lock();
    CSqlStatement(book.Database().Handle(), "UPDATE accounts SET gender = ?2, silver = ?3, experience = ?4 WHERE user_id = ?1")
        .Bind(1, std::int64_t(id)).Bind(2, p.gender).Bind(3, p.silver).Bind(4, p.experience).Run();
  }
  std::atomic<DWORD> online{0};
  CLogonService service(book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online);
  // The handler refers to the service, so the server is declared after it and destroyed before it.
  CLoopbackServer server([&service](CPeerSession& session) { service.Serve(session, WAIT_MS); });
  RawClient client(server.GetPort());
  ASSERT_FALSE(LogOnLink(client, u"ann", u"pw-123456").empty());

  struct Case {
    const char* name;
    BYTE type;
    DWORD first, last;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {"silver", 3, 1, 50, {u"ben", u"dan", u"ann", u"cat"}},
      {"level", 5, 1, 50, {u"cat", u"ben", u"ann", u"dan"}},
      {"women", 2, 1, 50, {u"ann", u"cat"}},
      {"the second by silver", 3, 2, 2, {u"dan"}},
      {"past the end", 3, 10, 20, {}},
      {"no such ranking", 9, 1, 50, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(client.SendUnit(MDM_GP_RANK, SUB_GP_RANK_LIST, Request(c.type, c.first, c.last))) << c.name;
    ASSERT_TRUE(client.WaitUnit(MDM_GP_RANK, SUB_GP_RANK_LIST)) << c.name;
    // The size must be exact: the women's ranking is asked for 50 ranks but brings the head and
    // two rows.
    ASSERT_EQ(client.last.size(), sizeof(tagRankListRequest) + c.expected.size() * sizeof(tagUserRankItem)) << c.name;
    tagRankListRequest head{};
    std::memcpy(&head, client.last.data(), sizeof head);
    // The client takes the rows only when they fill the ranks of the head.
    EXPECT_EQ(head.dwLastRank - head.dwFirstRank + 1, c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      tagUserRankItem row{};
      std::memcpy(&row, client.last.data() + sizeof head + i * sizeof row, sizeof row);
      EXPECT_EQ(RECORD_TEXT(row, szNickName), c.expected[i]) << c.name << " " << i;
      // Ranks count from the start of the ranking, not of the reply: dan, alone in the range 2 to
      // 2, carries rank 2.
      EXPECT_EQ(+row.wRank, c.first + i) << c.name;
    }
  }
  // Two bytes cannot fill the request record, and the service answers by closing the link.
  ASSERT_TRUE(client.SendUnit(MDM_GP_RANK, SUB_GP_RANK_LIST, {0, 1}));
  EXPECT_TRUE(client.WaitClosed());
}
