// Password recovery on the logon server: the reply names the e-mail only in
// part, a wrong code from somebody else leaves the owner's code standing
// until it has had its tries or its time, and the local mailbox file keeps
// only its newest mails. The clock is the test's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/quilstone/CMD5.h"
#include "protocol/UserServiceRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/RecordFields.h"
#include "service/RecoveryMailbox.h"
#include "tests/service/ServiceLogon.h"

namespace {

class PasswordRecoveryTest : public ::testing::Test {
protected:
  PasswordRecoveryTest() {
    tagServiceAccount entry;
    entry.account = u"alice123";
    entry.nickname = u"爱丽丝";
    entry.email = u"alice@example.org";
    std::u16string failure;
    EXPECT_TRUE(book.Register(entry, CMD5::PasswordDigest(u"old-pw"), failure));
    service.SetClock([this]() { return now.load(); });
    service.SetMailSink([this](const std::u16string&, const std::u16string&, DWORD code) {
      std::lock_guard<std::mutex> guard(lock);
      mailed = code;
    });
  }
  // Applies for a code on a link of its own; the e-mail the reply shows.
  std::u16string Apply() {
    RawClient link(server.GetPort());
    tagApplyFindPassword request{};
    SET_RECORD_TEXT(request, szAccounts, std::u16string(u"alice123"));
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&request);
    EXPECT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_APPLY_FIND_PASSWORD, {bytes, bytes + sizeof request}));
    if (!link.WaitUnit(MDM_GP_USER_SERVICE, SUB_GP_FIND_PASSWORD_MAILED)) return u"";
    tagFindPasswordMailed reply{};
    EXPECT_TRUE(ReadExact(link.last, reply));
    return RECORD_TEXT(reply, szEmail);
  }
  // Tries a code on a link of its own; whether the new password was set.
  bool Reset(DWORD code, const std::u16string& password = u"new-pw") {
    RawClient link(server.GetPort());
    tagResetPassword request{};
    SET_RECORD_TEXT(request, szAccounts, std::u16string(u"alice123"));
    request.nMailedCode = INT(code);
    SET_RECORD_TEXT(request, szPassword, CMD5::PasswordDigest(password));
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&request);
    EXPECT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_RESET_PASSWORD, {bytes, bytes + sizeof request}));
    return link.WaitOneOf(MDM_GP_USER_SERVICE, {SUB_GP_OPERATE_SUCCESS, SUB_GP_OPERATE_FAILURE}) == SUB_GP_OPERATE_SUCCESS;
  }
  DWORD Mailed() {
    std::lock_guard<std::mutex> guard(lock);
    return mailed;
  }
  static DWORD Wrong(DWORD code) { return code == 999999 ? 100000 : code + 1; }

  std::atomic<std::int64_t> now{1'800'000'000};
  std::mutex lock;
  DWORD mailed = 0;
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
};

TEST_F(PasswordRecoveryTest, TheReplyShowsTheEmailOnlyInPart) { EXPECT_EQ(Apply(), u"a***@example.org"); }

TEST_F(PasswordRecoveryTest, WrongCodesLeaveTheOwnersCodeUntilItHadItsTries) {
  ASSERT_FALSE(Apply().empty());
  const DWORD code = Mailed();
  for (int i = 1; i < CRecoveryCodes::TRIES_PER_CODE; ++i) EXPECT_FALSE(Reset(Wrong(code))) << i;
  EXPECT_TRUE(Reset(code));
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(u"new-pw")));
  EXPECT_FALSE(Reset(code)) << "a code is used once";

  ASSERT_FALSE(Apply().empty());
  const DWORD second = Mailed();
  for (int i = 0; i < CRecoveryCodes::TRIES_PER_CODE; ++i) EXPECT_FALSE(Reset(Wrong(second))) << i;
  EXPECT_FALSE(Reset(second, u"third-pw")) << "the tries are spent";
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(u"new-pw")));
}

TEST_F(PasswordRecoveryTest, ACodeLastsHalfAnHour) {
  ASSERT_FALSE(Apply().empty());
  now += CRecoveryCodes::LIFETIME_SECONDS;
  EXPECT_FALSE(Reset(Mailed()));
  ASSERT_FALSE(Apply().empty());
  now += CRecoveryCodes::LIFETIME_SECONDS - 1;
  EXPECT_TRUE(Reset(Mailed()));
}

TEST(RecoveryMailbox, TheFileKeepsItsNewestMailsWithinItsBound) {
  const std::string path = ::testing::TempDir() + "kestrimo_recovery_mail_" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  const int mails = int(RecoveryMailbox::MAX_BYTES / 10);
  for (int i = 0; i < mails; ++i) ASSERT_TRUE(RecoveryMailbox::Append(path, "mail number " + std::to_string(i)));
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  EXPECT_LE(bytes.size(), RecoveryMailbox::MAX_BYTES);
  EXPECT_GE(bytes.size(), RecoveryMailbox::MAX_BYTES / 4);
  const std::string newest = "mail number " + std::to_string(mails - 1) + "\n";
  ASSERT_GE(bytes.size(), newest.size());
  EXPECT_EQ(bytes.substr(bytes.size() - newest.size()), newest);
  EXPECT_EQ(bytes.find("mail number 0\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 12), "mail number ") << "only whole mails stay";
  struct stat info{};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::remove(path.c_str());
}

}  // namespace
