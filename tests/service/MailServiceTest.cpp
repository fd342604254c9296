#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstring>

#include "lobby/services/MailRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/DemoOutfit.h"
#include "service/RecordFields.h"
#include "tests/service/ServiceLogon.h"

namespace {

std::vector<BYTE> Text(const std::u16string& text, std::size_t chars) {
  std::vector<BYTE> bytes(2 * chars, 0);
  for (std::size_t i = 0; i < text.size() && i + 1 < chars; ++i) {
    bytes[2 * i] = BYTE(text[i]);
    bytes[2 * i + 1] = BYTE(text[i] >> 8);
  }
  return bytes;
}

std::vector<BYTE> Dword(DWORD value) { return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}; }

#pragma pack(push, 1)
// One mail read: its head and its body.
struct tagMailRead {
  tagMailListItem Head;
  WCHAR szBody[MAIL_BODY_LENGTH];
};
// A failure: a code and its text.
struct tagMailFailure {
  DWORD dwCode;
  WCHAR szText[64];
};
#pragma pack(pop)

std::vector<tagMailListItem> Heads(const std::vector<BYTE>& data) {
  std::vector<tagMailListItem> heads(data.size() / sizeof(tagMailListItem));
  if (!heads.empty()) std::memcpy(heads.data(), data.data(), heads.size() * sizeof(tagMailListItem));
  return heads;
}

class MailServiceTest : public ::testing::Test {
protected:
  MailServiceTest() {
    alice = book.SetAccount(u"alice", u"pw-alice", u"爱丽丝")->userId;
    bob = book.SetAccount(u"bob", u"pw-bob", u"鲍勃")->userId;
    DemoOutfit::Equip(book.Database(), alice);
  }
  // Logs the link on as the account and lists its mailbox.
  std::vector<tagMailListItem> List(RawClient& client, const std::u16string& account, const std::u16string& nickname) {
    EXPECT_FALSE(LogOnLink(client, account, u"pw-" + account).empty());
    EXPECT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_LIST, Text(nickname, MAIL_NAME_LENGTH)));
    EXPECT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_LIST));
    EXPECT_EQ(client.last.size() % sizeof(tagMailListItem), 0u);
    return Heads(client.last);
  }
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
  DWORD alice = 0, bob = 0;
};

}  // namespace

TEST_F(MailServiceTest, MailIsListedReadSentAndDeleted) {
  RawClient client(server.GetPort());
  // The demo account's welcome mail, unread, from the system.
  auto heads = List(client, u"alice", u"爱丽丝");
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(+heads[0].cbMailKind, MAIL_KIND_SYSTEM);
  EXPECT_EQ(+heads[0].cbReadFlag, 0);
  const DWORD welcome = heads[0].dwMailID;
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_READ, Dword(welcome)));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_READ));
  tagMailRead read{};
  ASSERT_TRUE(ReadExact(client.last, read));
  EXPECT_FALSE(RECORD_TEXT(read, szBody).empty());
  EXPECT_EQ(+List(client, u"alice", u"爱丽丝")[0].cbReadFlag, 1);

  // Alice writes to Bob; an unknown receiver gets the failure.
  std::vector<BYTE> letter = Dword(alice);
  for (const auto& part : {Text(u"鲍勃", MAIL_NAME_LENGTH), Text(u"你好", MAIL_SUBJECT_LENGTH), Text(u"下一盘吧。", MAIL_BODY_LENGTH)})
    letter.insert(letter.end(), part.begin(), part.end());
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_SEND, letter));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_SEND));
  std::vector<BYTE> astray = letter;
  const std::vector<BYTE> nobody = Text(u"无名氏", MAIL_NAME_LENGTH);
  std::copy(nobody.begin(), nobody.end(), astray.begin() + 4);
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_SEND, astray));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_FAILURE));
  tagMailFailure failure{};
  std::memcpy(&failure, client.last.data(), std::min(sizeof failure, client.last.size()));
  EXPECT_FALSE(RECORD_TEXT(failure, szText).empty());

  heads = List(client, u"bob", u"鲍勃");
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(+heads[0].cbMailKind, MAIL_KIND_PLAYER);
  EXPECT_EQ(RECORD_TEXT(heads[0], szSender), u"爱丽丝");
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE, Dword(heads[0].dwMailID)));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE));
  EXPECT_TRUE(List(client, u"bob", u"鲍勃").empty());

  ASSERT_FALSE(LogOnLink(client, u"alice", u"pw-alice").empty());
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL, Dword(alice)));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL));
  EXPECT_TRUE(List(client, u"alice", u"爱丽丝").empty());

  // A request of the wrong size ends the link.
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_READ, {1, 2}));
  EXPECT_TRUE(client.WaitClosed());
}
