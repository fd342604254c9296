// The lobby services' refusals, unit by unit: a record of the wrong size
// ends that link only, unknown ids and unaffordable purchases are answered
// with the failure reply and change nothing.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "lobby/services/MailRecords.h"
#include "lobby/services/RankRecords.h"
#include "lobby/services/SocietyRecords.h"
#include "lobby/services/StoreRecords.h"
#include "tests/service/LobbyServiceFixture.h"

namespace lobbyservice {
namespace {

// A client link to the service, spoken through a session of its own.
class RawLink {
public:
  explicit RawLink(WORD port) : m_Session(Connect(port), m_bStopping) {}
  bool Send(WORD main, WORD sub, const std::vector<BYTE>& data = {}) {
    return m_Session.SendUnit(main, sub, data.data(), data.size());
  }
  // The next unit, or false when the link closed or stayed quiet.
  bool Next(tagPeerUnit& unit) { return m_Session.ReadUnit(unit, PEER_IDLE_MS); }
  bool IsClosedByService() {
    tagPeerUnit unit;
    return !m_Session.ReadUnit(unit, PEER_IDLE_MS) && !m_Session.IsOpen();
  }

private:
  static int Connect(WORD port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }
  std::atomic<bool> m_bStopping{false};
  CPeerSession m_Session;
};

template <class T>
std::vector<BYTE> Bytes(const T& record) {
  const BYTE* at = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(at, at + sizeof record);
}

using LobbyRefusalTest = LobbyServiceFixture;

TEST_F(LobbyRefusalTest, ARecordOfTheWrongSizeEndsThatLinkOnly) {
  const DWORD own = AddAccount(u"own", u"自己");
  const struct {
    const char* name;
    WORD main, sub;
    std::vector<BYTE> data;
  } cases[] = {
      {"short mail list", MDM_GP_MAIL, SUB_GP_MAIL_LIST, std::vector<BYTE>(21)},
      {"long mail read", MDM_GP_MAIL, SUB_GP_MAIL_READ, std::vector<BYTE>(5)},
      {"short mail send", MDM_GP_MAIL, SUB_GP_MAIL_SEND, std::vector<BYTE>(329)},
      {"short delete", MDM_GP_MAIL, SUB_GP_MAIL_DELETE, std::vector<BYTE>(3)},
      {"short rank list", MDM_GP_RANK, SUB_GP_RANK_LIST, std::vector<BYTE>(8)},
      {"goods with data", MDM_GP_PROPERTY, SUB_GP_PROPERTY_LIST, std::vector<BYTE>(1)},
      {"short package", MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, std::vector<BYTE>(3)},
      {"short buy", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, std::vector<BYTE>(12)},
      {"long use", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, std::vector<BYTE>(13)},
      {"short own society", MDM_GP_SOCIETY, SUB_GP_SOCIETY_MINE, std::vector<BYTE>(3)},
      {"long society list", MDM_GP_SOCIETY, SUB_GP_SOCIETY_LIST, std::vector<BYTE>(9)},
      {"short creation", MDM_GP_SOCIETY, SUB_GP_SOCIETY_CREATE, std::vector<BYTE>(153)},
      {"notice without its text", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, std::vector<BYTE>(136)},
      {"notice of an odd size", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, std::vector<BYTE>(141)},
      {"notice too long", MDM_GP_SOCIETY, SUB_GP_SOCIETY_NOTICE, std::vector<BYTE>(394)},
      {"institutes with data", MDM_GP_SOCIETY, SUB_GP_SOCIETY_INSTITUTES, std::vector<BYTE>(1)},
  };
  RawLink bystander(server.GetPort());
  for (const auto& c : cases) {
    RawLink hostile(server.GetPort());
    ASSERT_TRUE(hostile.Send(c.main, c.sub, c.data)) << c.name;
    EXPECT_TRUE(hostile.IsClosedByService()) << c.name;
    ASSERT_TRUE(bystander.Send(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, Bytes(own))) << c.name;
    tagPeerUnit unit;
    ASSERT_TRUE(bystander.Next(unit)) << c.name;
    EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_PROPERTY_PACKAGE) << c.name;
  }
}

TEST_F(LobbyRefusalTest, RefusedRequestsGetTheFailureReplyAndChangeNothing) {
  const DWORD own = AddAccount(u"own", u"自己");
  Run("UPDATE accounts SET ingots = ?2, silver = 50 WHERE user_id = ?1", own, 9);
  Run("INSERT INTO packages (user_id, property_id, count) VALUES (?1, 17, ?2)", own, 1);
  const auto buy = [&](WORD id, WORD count, DWORD user) { return Bytes(tagPropertyBuyRequest{id, count, user, 0, 0}); };
  const auto use = [&](WORD id, WORD count, DWORD user) { return Bytes(tagPropertyUseRequest{id, count, user, 0}); };
  const struct {
    const char* name;
    WORD main, sub;
    std::vector<BYTE> data;
    WORD failure;
  } cases[] = {
      {"above the ingots", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(1, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"above the silver", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(11, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"ingots for one, not two", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(19, 2, own), SUB_GP_PROPERTY_FAILURE},
      {"none at all", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(18, 0, own), SUB_GP_PROPERTY_FAILURE},
      {"more than a purchase holds", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(18, 11, own), SUB_GP_PROPERTY_FAILURE},
      {"goods not on offer", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(80, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"an unknown buyer", MDM_GP_PROPERTY, SUB_GP_PROPERTY_BUY, buy(18, 1, own + 77), SUB_GP_PROPERTY_FAILURE},
      {"more than owned", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(17, 2, own), SUB_GP_PROPERTY_FAILURE},
      {"a prop not owned", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(11, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"a prop that has no use", MDM_GP_PROPERTY, SUB_GP_PROPERTY_USE, use(18, 1, own), SUB_GP_PROPERTY_FAILURE},
      {"an unknown mail read", MDM_GP_MAIL, SUB_GP_MAIL_READ, Bytes(DWORD(4242)), SUB_GP_MAIL_FAILURE},
  };
  RawLink link(server.GetPort());
  for (const auto& c : cases) {
    ASSERT_TRUE(link.Send(c.main, c.sub, c.data)) << c.name;
    tagPeerUnit unit;
    ASSERT_TRUE(link.Next(unit)) << c.name;
    EXPECT_EQ(unit.head.wMainCmdID, c.main) << c.name;
    EXPECT_EQ(unit.head.wSubCmdID, c.failure) << c.name;
  }
  EXPECT_EQ(Count("SELECT ingots FROM accounts WHERE user_id = ?1", own), 9);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", own), 50);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM purchases WHERE ?1", 1), 0);
  EXPECT_EQ(Count("SELECT count FROM packages WHERE user_id = ?1", own), 1);
  // A mail to an unknown nickname and a short one are refused with a text.
  tagMailSendRequest send{};
  send.dwUserID = own;
  std::memcpy(send.szReceiver, u"无人", 4);
  std::memcpy(send.szSubject, u"标题", 4);
  std::memcpy(send.szBody, u"正文", 4);
  ASSERT_TRUE(link.Send(MDM_GP_MAIL, SUB_GP_MAIL_SEND, Bytes(send)));
  tagPeerUnit unit;
  ASSERT_TRUE(link.Next(unit));
  EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_MAIL_FAILURE);
  EXPECT_GT(unit.data.size(), 6u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE ?1", 1), 0);
}

TEST_F(LobbyRefusalTest, SocietiesRefuseWhatTheRolesAndFundsDoNotAllow) {
  const DWORD chief = AddAccount(u"chief", u"团长");
  const DWORD member = AddAccount(u"member", u"成员");
  const DWORD other = AddAccount(u"other", u"别人");
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '甲社', ?2, 0)", 1, chief);
  Run("INSERT INTO societies (society_id, name, chief_id, created) VALUES (?1, '乙社', ?2, 0)", 2, other);
  Run("UPDATE accounts SET society_id = 1, society_role = 5, silver = 100 WHERE user_id = ?1 AND ?2", chief, 1);
  Run("UPDATE accounts SET society_id = 1, society_role = 0, silver = 100 WHERE user_id = ?1 AND ?2", member, 1);
  Run("UPDATE accounts SET society_id = 2, society_role = 5 WHERE user_id = ?1 AND ?2", other, 1);
  Run("INSERT INTO society_applications (user_id, society_id, applied) VALUES (?1, ?2, 0)", other, 1);
  tagSocietyCreate create{chief, {}, {}};
  std::memcpy(create.szSocietyName, u"丙社", 4);
  tagSocietyCreate poorCreate = create;
  poorCreate.dwUserID = AddAccount(u"poor", u"穷人");
  tagSocietyCreate takenName = poorCreate;
  std::memcpy(takenName.szSocietyName, u"甲社", 4);
  Run("UPDATE accounts SET silver = 1000 WHERE user_id = ?1 AND ?2", AddAccount(u"rich", u"富人"), 1);
  takenName.dwUserID = DWORD(Count("SELECT user_id FROM accounts WHERE account = 'rich' AND ?1", 1));
  const struct {
    const char* name;
    WORD sub;
    std::vector<BYTE> data;
  } cases[] = {
      {"joining a second society", SUB_GP_SOCIETY_APPLY, Bytes(tagSocietyPair{2, member})},
      {"applying to no society", SUB_GP_SOCIETY_APPLY, Bytes(tagSocietyPair{99, poorCreate.dwUserID})},
      {"founding while a member", SUB_GP_SOCIETY_CREATE, Bytes(create)},
      {"founding without the silver", SUB_GP_SOCIETY_CREATE, Bytes(poorCreate)},
      {"founding under a taken name", SUB_GP_SOCIETY_CREATE, Bytes(takenName)},
      {"a member approving", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{member, 1, other})},
      {"approving one who has a society", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{chief, 1, other})},
      {"approving one who never applied", SUB_GP_SOCIETY_APPROVE, Bytes(tagSocietyTriple{chief, 1, poorCreate.dwUserID})},
      {"the chief leaving", SUB_GP_SOCIETY_QUIT, Bytes(tagSocietyPair{1, chief})},
      {"leaving a society not one's own", SUB_GP_SOCIETY_QUIT, Bytes(tagSocietyPair{2, member})},
      {"a member dismissing", SUB_GP_SOCIETY_DISMISS, Bytes(tagSocietyPair{1, member})},
      {"donating above the silver", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{1, member, 101})},
      {"donating nothing", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{1, member, 0})},
      {"donating to another society", SUB_GP_SOCIETY_DONATE, Bytes(tagSocietyDonate{2, member, 10})},
      {"a member reading the applicants", SUB_GP_SOCIETY_APPLICANTS, Bytes(tagSocietyPair{1, member})},
      {"an outsider reading the fund", SUB_GP_SOCIETY_FUNDS, Bytes(tagSocietyPair{1, other})},
      {"an unknown society", SUB_GP_SOCIETY_INFO, Bytes(tagSocietyInfoRequest{4242, {}})},
  };
  RawLink link(server.GetPort());
  for (const auto& c : cases) {
    ASSERT_TRUE(link.Send(MDM_GP_SOCIETY, c.sub, c.data)) << c.name;
    tagPeerUnit unit;
    ASSERT_TRUE(link.Next(unit)) << c.name;
    EXPECT_EQ(unit.head.wSubCmdID, SUB_GP_SOCIETY_FAILURE) << c.name;
    EXPECT_GT(unit.data.size(), 6u) << c.name << ": a failure says why";
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM societies WHERE ?1", 1), 2);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", member), 1);
  EXPECT_EQ(Count("SELECT society_id FROM accounts WHERE user_id = ?1", other), 2);
  EXPECT_EQ(Count("SELECT society_role FROM accounts WHERE user_id = ?1", chief), 5);
  EXPECT_EQ(Count("SELECT silver FROM accounts WHERE user_id = ?1", member), 100);
  EXPECT_EQ(Count("SELECT fund FROM societies WHERE society_id = ?1", 1), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM society_applications WHERE user_id = ?1", other), 1);
}

}  // namespace
}  // namespace lobbyservice
