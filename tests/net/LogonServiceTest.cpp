/*
 * Runs CLogonService behind a CLoopbackServer and talks to it through a real CLogonMissionManager.
 * The account book is filled first, the service wraps it, and the server hands its sessions to
 * Serve; RequestMission then sends one raw request and stores the replies for comparison. The
 * first test checks the version and logon answers. The second has to log on before it asks for the
 * lists, because its later links rely on that logon's ticket.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/quilstone/CMD5.h"
#include "protocol/LogonRecords.h"
#include "protocol/StoreRecords.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Sends one prepared request on the link and records every reply.
class RequestMission final : public CLogonMissionItem {
public:
  RequestMission(WORD sub, std::vector<BYTE> request, WORD main = 1)
      : m_wMain(main), m_wSub(sub), m_Request(std::move(request)) {}
  bool OnMissionConnected(INT error) override {
    if (error == 0) GetMissionManager()->SendData(m_wMain, m_wSub, m_Request.data(), WORD(m_Request.size()));
    return true;
  }
  bool OnMissionClosed(BYTE) override { closed = true; return true; }
  bool OnMissionData(DWORD command, const void* data, WORD size) override {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The command holds main in its low word and sub in its high word, so 0x00640001 is main 1,
    // sub 100. The payload is copied so that the tests can read it after the callback returns.
    replies.push_back({LOWORD(command), HIWORD(command), std::vector<BYTE>(bytes, bytes + size)});
    return true;
  }
  struct Reply {
    WORD main, sub;
    std::vector<BYTE> data;
  };
  std::vector<Reply> replies;
  bool closed = false;

private:
  WORD m_wMain;
  WORD m_wSub;
  std::vector<BYTE> m_Request;
};

// Builds the request by fixed offsets. The digest takes 33 two-byte units from 71 and ends at 137;
// the account takes 16 from there and ends at 169. The zero fill supplies the terminators and the
// high bytes of the hex digits.
std::vector<BYTE> LogonRecord(const std::u16string& account, const std::u16string& password) {
  std::vector<BYTE> record(169, 0);
  const DWORD version = VERSION_PLAZA;
  std::memcpy(record.data(), &version, 4);
  record[4] = 3;
  const std::u16string digest = CMD5::PasswordDigest(password);
  for (std::size_t i = 0; i < digest.size(); ++i) record[71 + 2 * i] = BYTE(digest[i]);
  // A longer account is cut at 15 units, so that bytes 167 and 168 stay zero as its terminator.
  for (std::size_t i = 0; i < account.size() && i < 15; ++i) {
    record[137 + 2 * i] = BYTE(account[i]);
    record[138 + 2 * i] = BYTE(account[i] >> 8);
  }
  return record;
}

}  // namespace

TEST(LogonService, AnswersVersionCheckAndLogonByDigest) {
  CAccountBook book;
  book.SetAccount(u"alice", u"s3cret", u"爱丽丝");
  std::atomic<DWORD> online{2};
  CLogonService service(book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online);
  // The script holds the service by reference, so the book, the counter and the service are
  // declared before the server and outlive it.
  CLoopbackServer server([&service](CPeerSession& session) { service.Serve(session, NET_WAIT_MS); });
  const std::string text = "127.0.0.1:" + std::to_string(server.GetPort());

  struct Case {
    const char* name;
    WORD sub;
    std::vector<BYTE> request;
    std::vector<WORD> subs;  // replies expected, in order
  };
  const std::vector<BYTE> version = {0x00, 0x25, 0x00, 0x01, 3};
  const std::vector<BYTE> oldVersion = {0x00, 0x24, 0x00, 0x01, 3};
  // The wrong password differs in the case of one letter, which is enough for another digest. It
  // gets the same lone 101 as an unknown account.
  const Case cases[] = {
      {"version accepted", 4, version, {103}},
      {"old version", 4, oldVersion, {200}},
      {"right password", 2, LogonRecord(u"alice", u"s3cret"), {100, 100, 101, 104, 200, 102}},
      {"wrong password", 2, LogonRecord(u"alice", u"S3cret"), {101}},
      {"no such account", 2, LogonRecord(u"bob", u"s3cret"), {101}},
  };
  for (const Case& c : cases) {
    CLogonMissionManager manager;
    RequestMission mission(c.sub, c.request);
    manager.InsertMissionItem(&mission);
    manager.SetCustomServer(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false)) << c.name;
    ASSERT_TRUE(PumpUntil([&]() { return mission.replies.size() >= c.subs.size(); })) << c.name;
    std::vector<WORD> subs;
    for (const auto& reply : mission.replies) subs.push_back(reply.sub);
    EXPECT_EQ(subs, c.subs) << c.name;
    // The accepted logon is the one case with several replies. Its two subs of 100 differ in main:
    // the second comes on main 2.
    if (c.subs.size() > 1) {
      EXPECT_EQ(mission.replies[0].data.size(), 175u);
      EXPECT_EQ(mission.replies[1].data.size(), 70u);
      EXPECT_EQ(mission.replies[2].data.size(), 146u);
      EXPECT_EQ(mission.replies[3].data.size(), 148u);
      EXPECT_TRUE(mission.replies[4].data.empty());
      EXPECT_EQ(mission.replies[5].data.size(), 4u);
      EXPECT_EQ(mission.replies[1].main, 2);
      EXPECT_EQ(mission.replies[5].main, 1);
    }
  }
}

// What every logon and room asks of the lobby services gets an answer (no
// societies, an empty mailbox, no props), so that the demo waits for nothing.
TEST(LogonService, AnswersTheListsEveryLogonAsksFor) {
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service(book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online);
  CLoopbackServer server([&service](CPeerSession& session) { service.Serve(session, NET_WAIT_MS); });
  const std::string text = "127.0.0.1:" + std::to_string(server.GetPort());
  struct Case {
    WORD main, sub, answer;
    std::vector<BYTE> request, data;
  };
  // No society, no mail and nothing owned; the goods are the service's own.
  std::vector<BYTE> goods;
  {
    const auto lock = book.Database().Lock();
    CSqlStatement offers(book.Database().Handle(), "SELECT property_id, price_kind, price FROM goods ORDER BY property_id");
    // The first byte counts the records behind it: two offers give 2 and then 2 *
    // sizeof(tagPropertyInfo) bytes. The query is ordered because the reply is compared byte for
    // byte.
    goods.push_back(0);
    while (offers.Step()) {
      const tagPropertyInfo offer{WORD(offers.Integer(0)), BYTE(offers.Integer(1)), PROPERTY_FLAG_OFFERED,
                                  DWORD(offers.Integer(2)), {}};
      const BYTE* bytes = reinterpret_cast<const BYTE*>(&offer);
      goods.insert(goods.end(), bytes, bytes + sizeof offer);
      ++goods[0];
    }
  }
  ASSERT_GT(goods[0], 0);
  // The services answer a logged-on client: its logon leaves the ticket
  // that the later links show.
  const DWORD user = book.SetAccount(u"player", u"secret", u"棋手")->userId;
  {
    CLogonMissionManager manager;
    RequestMission logon(SUB_GP_LOGON_ACCOUNTS, LogonRecord(u"player", u"secret"));
    manager.InsertMissionItem(&logon);
    manager.SetCustomServer(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&logon, false));
    // The logon must reach its finish before this manager leaves scope with its link; the requests
    // below open links of their own.
    ASSERT_TRUE(PumpUntil([&]() { return !logon.replies.empty() && logon.replies.back().sub == SUB_GP_LOGON_FINISH; }));
  }
  const std::vector<BYTE> userBytes{BYTE(user), BYTE(user >> 8), BYTE(user >> 16), BYTE(user >> 24)};
  // E8 03 00 00 is 1000 as a little-endian DWORD. Apart from the goods, the expected data is
  // empty: the reply must come, but without a payload.
  for (const Case& c : {Case{4, 502, 503, {1, 0, 0, 0, 0xE8, 3, 0, 0}, {}}, Case{7, 110, 110, std::vector<BYTE>(22, 0), {}},
                        Case{14, 100, 100, {}, goods}, Case{14, 101, 101, userBytes, {}}}) {
    CLogonMissionManager manager;
    RequestMission mission(c.sub, c.request, c.main);
    manager.InsertMissionItem(&mission);
    manager.SetCustomServer(std::u16string(text.begin(), text.end()).c_str());
    ASSERT_TRUE(manager.AvtiveMissionItem(&mission, false)) << c.main;
    ASSERT_TRUE(PumpUntil([&]() { return !mission.replies.empty(); })) << c.main;
    EXPECT_EQ(mission.replies[0].main, c.main);
    EXPECT_EQ(mission.replies[0].sub, c.answer);
    EXPECT_EQ(mission.replies[0].data, c.data);
  }
}
