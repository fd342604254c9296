// Password recovery on the logon server: the reply names the e-mail only in
// part, a wrong code from somebody else leaves the owner's code standing,
// wrong codes over all applications pause the recovery (never the logon),
// applications are limited by the hour, every refusal is logged, and the
// local mailbox file keeps only its newest mails, whoever writes at once.
// The clock is the test's.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/quilstone/CMD5.h"
#include "protocol/UserServiceRecords.h"
#include "service/CAccountBook.h"
#include "service/CLinkLog.h"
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
    service.SetLog(&log);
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
    if (link.WaitOneOf(MDM_GP_USER_SERVICE, {SUB_GP_FIND_PASSWORD_MAILED, SUB_GP_OPERATE_FAILURE}) !=
        SUB_GP_FIND_PASSWORD_MAILED) {
      KeepRefusal(link);
      return u"";
    }
    tagFindPasswordMailed reply{};
    EXPECT_TRUE(ReadExact(link.last, reply));
    return RECORD_TEXT(reply, szEmail);
  }
  // The refusal's text of the last Apply or Reset.
  std::u16string Refusal() {
    std::lock_guard<std::mutex> guard(lock);
    return refusal;
  }
  void KeepRefusal(const RawClient& link) {
    std::lock_guard<std::mutex> guard(lock);
    refusal = FailureText(link.last);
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
    if (link.WaitOneOf(MDM_GP_USER_SERVICE, {SUB_GP_OPERATE_SUCCESS, SUB_GP_OPERATE_FAILURE}) == SUB_GP_OPERATE_SUCCESS)
      return true;
    KeepRefusal(link);
    return false;
  }
  DWORD Mailed() {
    std::lock_guard<std::mutex> guard(lock);
    return mailed;
  }
  static DWORD Wrong(DWORD code) { return code == 999999 ? 100000 : code + 1; }

  std::atomic<std::int64_t> now{1'800'000'000};
  std::mutex lock;
  DWORD mailed = 0;
  std::u16string refusal;
  std::vector<std::string> lines;
  CLinkLog log{[this](const std::string& line) {
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back(line);
  }};
  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
};

TEST_F(PasswordRecoveryTest, TheReplyShowsTheEmailOnlyInPart) { EXPECT_EQ(Apply(), u"a***@example.org"); }

constexpr const char16_t* kWrongCode = u"邮箱验证码不正确，请重新申请验证码！";
constexpr const char16_t* kPaused = u"邮箱验证码错误次数太多，该帐号暂时不能找回密码，请24小时后再试！";

TEST_F(PasswordRecoveryTest, AWrongCodeFromSomebodyElseLeavesTheOwnersCodeStanding) {
  ASSERT_FALSE(Apply().empty());
  const DWORD code = Mailed();
  for (int i = 1; i < CRecoveryCodes::WRONG_CODES_BEFORE_PAUSE; ++i) EXPECT_FALSE(Reset(Wrong(code))) << i;
  EXPECT_EQ(Refusal(), kWrongCode);
  EXPECT_TRUE(Reset(code));
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(u"new-pw")));
  EXPECT_FALSE(Reset(code)) << "a code is used once";
  // The right code cleared the count.
  ASSERT_FALSE(Apply().empty());
  const DWORD second = Mailed();
  for (int i = 2; i < CRecoveryCodes::WRONG_CODES_BEFORE_PAUSE; ++i) EXPECT_FALSE(Reset(Wrong(second))) << i;
  EXPECT_TRUE(Reset(second, u"third-pw"));
}

TEST_F(PasswordRecoveryTest, WrongCodesOverSeveralApplicationsPauseTheRecoveryButNotTheLogon) {
  // Each application brings a new code but keeps the count of wrong ones.
  int wrong = 0;
  for (int application = 0; wrong < CRecoveryCodes::WRONG_CODES_BEFORE_PAUSE; ++application) {
    ASSERT_LT(application, CRecoveryCodes::APPLICATIONS_PER_HOUR);
    ASSERT_FALSE(Apply().empty()) << application;
    for (int i = 0; i < 2 && wrong < CRecoveryCodes::WRONG_CODES_BEFORE_PAUSE; ++i, ++wrong)
      EXPECT_FALSE(Reset(Wrong(Mailed()))) << wrong;
  }
  EXPECT_EQ(Refusal(), kWrongCode);
  // Paused: the right code of the last application is refused, a new one
  // is not mailed, and the password logon stays open.
  const DWORD last = Mailed();
  EXPECT_FALSE(Reset(last));
  EXPECT_EQ(Refusal(), kPaused);
  EXPECT_EQ(Apply(), u"");
  EXPECT_EQ(Refusal(), kPaused);
  EXPECT_EQ(Mailed(), last);
  EXPECT_TRUE(book.Check(u"alice123", CMD5::PasswordDigest(u"old-pw")));
  now += CRecoveryCodes::PAUSE_SECONDS - 1;
  EXPECT_EQ(Apply(), u"");
  now += 1;
  ASSERT_FALSE(Apply().empty());
  EXPECT_TRUE(Reset(Mailed()));
  // Every refusal was logged with the account and the link, without a code.
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(lines.size(), std::size_t(CRecoveryCodes::WRONG_CODES_BEFORE_PAUSE + 3));
  EXPECT_EQ(lines.front().rfind("password recovery for account \"alice123\" from 127.0.0.1:", 0), 0u) << lines.front();
  EXPECT_NE(lines.front().find(" refused: wrong code"), std::string::npos);
  EXPECT_NE(lines.back().find(" refused: paused after wrong codes"), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(line.find(std::to_string(last)), std::string::npos) << line;
}

TEST_F(PasswordRecoveryTest, AnAccountTakesAFewApplicationsAnHour) {
  for (int i = 0; i < CRecoveryCodes::APPLICATIONS_PER_HOUR; ++i) ASSERT_FALSE(Apply().empty()) << i;
  const DWORD standing = Mailed();
  EXPECT_EQ(Apply(), u"");
  EXPECT_EQ(Refusal(), u"找回密码的申请太频繁，请一小时后再试！");
  EXPECT_EQ(Mailed(), standing);
  now += 60 * 60;
  ASSERT_FALSE(Apply().empty());
  EXPECT_NE(Mailed(), 0u);
}

TEST_F(PasswordRecoveryTest, TriesForAnAccountThatCannotApplyAreRefusedAlike) {
  RawClient link(server.GetPort());
  tagResetPassword request{};
  SET_RECORD_TEXT(request, szAccounts, std::u16string(u"nobody"));
  request.nMailedCode = 123456;
  SET_RECORD_TEXT(request, szPassword, CMD5::PasswordDigest(u"x"));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&request);
  ASSERT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_RESET_PASSWORD, {bytes, bytes + sizeof request}));
  ASSERT_TRUE(link.WaitUnit(MDM_GP_USER_SERVICE, SUB_GP_OPERATE_FAILURE));
  KeepRefusal(link);
  EXPECT_EQ(Refusal(), kWrongCode);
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

// Writers at once, each past the bound many times over: every mail a
// writer put in is there unless a newer one of the same writer pushed it
// out, so each writer's mails in the file are a run that ends with its last.
TEST(RecoveryMailbox, WritersAtOnceLoseNoMail) {
  const std::string path = ::testing::TempDir() + "kestrimo_recovery_race_" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  constexpr int kWriters = 8, kMails = 60;
  const std::string filler(1000, 'x');
  std::vector<std::thread> writers;
  std::atomic<int> failed{0};
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w]() {
      for (int i = 0; i < kMails; ++i)
        if (!RecoveryMailbox::Append(path, std::to_string(w) + " " + std::to_string(i) + " " + filler)) ++failed;
    });
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failed.load(), 0);
  std::ifstream in(path);
  std::vector<std::vector<int>> seen(kWriters);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    int writer = -1, mail = -1;
    char rest[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %7s", &writer, &mail, rest), 3) << line.substr(0, 20);
    ASSERT_TRUE(writer >= 0 && writer < kWriters && line.size() == line.find(' ', line.find(' ') + 1) + 1 + filler.size())
        << "a whole mail: " << line.substr(0, 20);
    seen[std::size_t(writer)].push_back(mail);
    ++lines;
  }
  EXPECT_GE(lines, int(RecoveryMailbox::MAX_BYTES / 2 / (filler.size() + 8)));
  for (int w = 0; w < kWriters; ++w) {
    const std::vector<int>& mails = seen[std::size_t(w)];
    if (mails.empty()) continue;
    EXPECT_EQ(mails.back(), kMails - 1) << "writer " << w;
    for (std::size_t i = 1; i < mails.size(); ++i) EXPECT_EQ(mails[i], mails[i - 1] + 1) << "writer " << w;
  }
  std::remove(path.c_str());
  std::remove((path + ".tmp").c_str());
}

}  // namespace
