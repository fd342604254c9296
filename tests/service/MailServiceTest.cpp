/*
 * Exercises the mail requests of the logon service over a loopback link, from the bytes of a
 * request to the unit that answers it. The fixture keeps one account book, which the service works
 * on and which the tests also change directly with SQL. A client first logs on as an account, then
 * lists, reads, sends or deletes, and one link may log on again as somebody else. Requests are
 * built by hand as fixed-width fields and answers are copied back into packed records, so the
 * field lengths and their order are part of what is tested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstring>

#include "protocol/MailRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CMailService.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/DemoOutfit.h"
#include "service/RecordFields.h"
#include "tests/service/ServiceLogon.h"

namespace {

// Lays the text out as a field of chars UTF-16 units, low byte first, with zeros behind it.
// Text(u"你好", 4) gives 60 4F 7D 59 and four zero bytes. A text that is too long is cut so that the
// last unit stays zero.
std::vector<BYTE> Text(const std::u16string& text, std::size_t chars) {
  std::vector<BYTE> bytes(2 * chars, 0);
  // Adding to i rather than subtracting from chars keeps the test right for chars = 0, where the
  // unsigned chars - 1 would wrap round.
  for (std::size_t i = 0; i < text.size() && i + 1 < chars; ++i) {
    bytes[2 * i] = BYTE(text[i]);
    bytes[2 * i + 1] = BYTE(text[i] >> 8);
  }
  return bytes;
}

// The low byte goes first: 0x01020304 becomes 04 03 02 01.
std::vector<BYTE> Dword(DWORD value) { return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}; }

#pragma pack(push, 1)
// One mail read: its head and its body.
struct tagMailRead {
  // With one-byte packing the body starts exactly at sizeof(tagMailListItem), so the record
  // matches the unit byte for byte.
  tagMailListItem Head;
  WCHAR szBody[MAIL_BODY_LENGTH];
};
// A failure: a code and its text.
struct tagMailFailure {
  DWORD dwCode;
  WCHAR szText[64];
};
#pragma pack(pop)

// Splits a list unit into its items. A tail shorter than one item is dropped by the division, so
// callers that care check the size first; an empty unit, which is an empty mailbox, gives an empty
// vector.
std::vector<tagMailListItem> Heads(const std::vector<BYTE>& data) {
  std::vector<tagMailListItem> heads(data.size() / sizeof(tagMailListItem));
  if (!heads.empty()) std::memcpy(heads.data(), data.data(), heads.size() * sizeof(tagMailListItem));
  return heads;
}

class MailServiceTest : public ::testing::Test {
protected:
  // The server is already running here, since members are built before this body. Just Alice is
  // equipped, which puts the welcome mail in her box; Bob's stays empty, and the full-mailbox test
  // counts on that.
  MailServiceTest() {
    alice = book.SetAccount(u"alice", u"pw-alice", u"爱丽丝")->userId;
    bob = book.SetAccount(u"bob", u"pw-bob", u"鲍勃")->userId;
    DemoOutfit::Equip(book.Database(), alice);
  }
  // Logs the link on as the account and lists its mailbox.
  std::vector<tagMailListItem> List(RawClient& client, const std::u16string& account, const std::u16string& nickname) {
    // Each account's password is "pw-" and its name, as set in the constructor. The logon is
    // repeated for each listing, so a link may change its user between two calls.
    EXPECT_FALSE(LogOnLink(client, account, u"pw-" + account).empty());
    EXPECT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_LIST, Text(nickname, MAIL_NAME_LENGTH)));
    EXPECT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_LIST));
    EXPECT_EQ(client.last.size() % sizeof(tagMailListItem), 0u);
    return Heads(client.last);
  }
  // Sends a letter from the link's user; the failure's text, empty when
  // it was sent.
  std::u16string Send(RawClient& client, DWORD from, const std::u16string& to, const std::u16string& body = u"下一盘吧。") {
    // The letter is the sender's id in four bytes, then receiver, subject and body at their full
    // widths with nothing between them.
    std::vector<BYTE> letter = Dword(from);
    for (const auto& part : {Text(to, MAIL_NAME_LENGTH), Text(u"你好", MAIL_SUBJECT_LENGTH), Text(body, MAIL_BODY_LENGTH)})
      letter.insert(letter.end(), part.begin(), part.end());
    EXPECT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_SEND, letter));
    if (client.WaitOneOf(MDM_GP_MAIL, {SUB_GP_MAIL_SEND, SUB_GP_MAIL_FAILURE}) != SUB_GP_MAIL_FAILURE) return u"";
    tagMailFailure failure{};
    // The failure unit may be shorter than the record. Copying no more than arrived into a zeroed
    // record leaves zeros behind the text.
    std::memcpy(&failure, client.last.data(), std::min(sizeof failure, client.last.size()));
    return RECORD_TEXT(failure, szText);
  }
  // Runs one statement with its parameter as ?1, under the database's lock because the service
  // uses the same database.
  void Run(const char* sql, std::int64_t parameter) {
    const auto lock = book.Database().Lock();
    ASSERT_TRUE(CSqlStatement(book.Database().Handle(), sql).Bind(1, parameter).Run()) << sql;
  }
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  // Declared after the book and the service, and so destroyed before them: the handler calls
  // service for as long as sessions run.
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
  DWORD alice = 0, bob = 0;
};

}  // namespace

TEST_F(MailServiceTest, MailIsListedReadSentAndDeleted) {
  RawClient client(server.GetPort());
  // The demo account's welcome mail, unread, from the system.
  auto heads = List(client, u"alice", u"爱丽丝");
  ASSERT_EQ(heads.size(), 1u);
  // The plus turns the byte into an int, so a mismatch is printed as a number and not as a
  // character.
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
  // The receiver's field begins at byte 4, behind the sender's id; the rest of the letter stays as
  // it was when it was accepted.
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

  // The link was last logged on as Bob, so it becomes Alice's again before her mailbox is emptied.
  ASSERT_FALSE(LogOnLink(client, u"alice", u"pw-alice").empty());
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL, Dword(alice)));
  ASSERT_TRUE(client.WaitUnit(MDM_GP_MAIL, SUB_GP_MAIL_DELETE_ALL));
  EXPECT_TRUE(List(client, u"alice", u"爱丽丝").empty());

  // A request of the wrong size ends the link.
  ASSERT_TRUE(client.SendUnit(MDM_GP_MAIL, SUB_GP_MAIL_READ, {1, 2}));
  EXPECT_TRUE(client.WaitClosed());
}

TEST_F(MailServiceTest, AFullMailboxAndAFullDiskRefuseTheMailWithTheirOwnTexts) {
  RawClient client(server.GetPort());
  ASSERT_FALSE(LogOnLink(client, u"alice", u"pw-alice").empty());
  // Bob's box holds as many mails as its list shows.
  Run("INSERT INTO mail (to_user, from_user, from_name, title, body, sent)"
      " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
      " SELECT ?1, 0, '系统', '通知', '', 0 FROM n",
      bob);
  EXPECT_EQ(Send(client, alice, u"鲍勃"), u"收件人的邮箱已满，邮件没有发出！");
  // One mail fewer leaves 99, so the next letter fits and makes 100, and the one after it is
  // refused again.
  Run("DELETE FROM mail WHERE mail_id = (SELECT MIN(mail_id) FROM mail WHERE to_user = ?1)", bob);
  EXPECT_EQ(Send(client, alice, u"鲍勃"), u"");
  EXPECT_EQ(Send(client, alice, u"鲍勃"), u"收件人的邮箱已满，邮件没有发出！");
  EXPECT_EQ(Send(client, alice, u"无名氏"), u"收件人不存在，邮件没有发出！");

  // A disk with no room left: the database may grow no further.
  Run("DELETE FROM mail WHERE to_user = ?1", bob);
  {
    // The lock and the open statement end with this block, before the service has to store mail
    // again.
    const auto lock = book.Database().Lock();
    CSqlStatement pages(book.Database().Handle(), "PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    ASSERT_TRUE(book.Database().Execute(("PRAGMA max_page_count = " + std::to_string(pages.Integer(0))).c_str()));
  }
  const std::u16string longBody(MAIL_BODY_LENGTH - 1, u'棋');
  std::u16string failure;
  // Free pages inside the file can still take some letters, hence the loop. Bob's box was emptied,
  // so before the last of the MAILBOX_SIZE sends it is still one short of full, and a refusal here
  // comes from the storage.
  for (int i = 0; i < CMailService::MAILBOX_SIZE && failure.empty(); ++i) failure = Send(client, alice, u"鲍勃", longBody);
  EXPECT_EQ(failure, u"服务器保存邮件失败，请稍后再试！");
}
