// Guessing passwords: an account locks for a while after a few wrong
// passwords, whoever tries them and on whichever link, an unknown account
// is refused alike, and a link that keeps guessing is ended. The clock is
// the test's.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "protocol/GameServerRecords.h"
#include "protocol/LogonRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/RecordFields.h"
#include "service/RoomKinds.h"
#include "tests/service/ServiceLogon.h"

namespace {

constexpr const char16_t* kLocked = u"密码错误次数太多，该帐号暂时不能登录，请一分钟后再试！";
constexpr const char16_t* kWrong = u"帐号或密码不对，请重新输入。";

class PasswordGuessingTest : public ::testing::Test {
protected:
  PasswordGuessingTest() {
    player = book.SetAccount(u"player", u"right-pw", u"棋手")->userId;
    service.SetClock([this]() { return now.load(); });
  }
  // The logon's answer on the link: empty for a success, else the text.
  std::u16string LogOn(RawClient& link, const std::u16string& account, const std::u16string& password) {
    EXPECT_TRUE(link.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, LogonRequest(account, password)));
    if (link.WaitOneOf(MDM_GP_LOGON, {SUB_GP_LOGON_SUCCESS, SUB_GP_LOGON_FAILURE}) != SUB_GP_LOGON_FAILURE) return u"";
    std::u16string text;
    for (std::size_t at = 4; at + 1 < link.last.size(); at += 2) {
      const char16_t c = char16_t(link.last[at] | (link.last[at + 1] << 8));
      if (c == 0) break;
      text.push_back(c);
    }
    return text;
  }
  // One wrong guess on a link of its own.
  std::u16string Guess(const std::u16string& account) {
    RawClient link(server.GetPort());
    return LogOn(link, account, u"guess");
  }

  std::atomic<std::int64_t> now{1'800'000'000};
  CAccountBook book;
  DWORD player = 0;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
};

TEST_F(PasswordGuessingTest, WrongPasswordsFromAnyLinkLockTheAccountForAMinute) {
  for (int i = 1; i < CPasswordThrottle::MAX_FAILURES; ++i) EXPECT_EQ(Guess(u"player"), kWrong) << i;
  EXPECT_EQ(Guess(u"player"), kWrong);
  // Locked: even the right password is refused, and says why.
  RawClient link(server.GetPort());
  EXPECT_EQ(LogOn(link, u"player", u"right-pw"), kLocked);
  now += CPasswordThrottle::LOCK_SECONDS - 1;
  EXPECT_EQ(LogOn(link, u"player", u"right-pw"), kLocked);
  now += 1;
  EXPECT_EQ(LogOn(link, u"player", u"right-pw"), u"");

  // A success starts the count afresh; another account is not touched.
  for (int i = 1; i < CPasswordThrottle::MAX_FAILURES; ++i) EXPECT_EQ(Guess(u"player"), kWrong) << i;
  RawClient again(server.GetPort());
  EXPECT_EQ(LogOn(again, u"player", u"right-pw"), u"");
  EXPECT_EQ(Guess(u"player"), kWrong);

  // An unknown account is refused and locked alike, so nothing tells it apart.
  for (int i = 0; i < CPasswordThrottle::MAX_FAILURES; ++i) EXPECT_EQ(Guess(u"nobody"), kWrong) << i;
  EXPECT_EQ(Guess(u"nobody"), kLocked);
}

TEST_F(PasswordGuessingTest, ChecksByUserIdForTheRoomOrAPasswordChangeCountTowardsTheSameLock) {
  for (int i = 0; i < CPasswordThrottle::MAX_FAILURES; ++i) EXPECT_FALSE(book.CheckUserId(player, CMD5::PasswordDigest(u"x")));
  const tagAccountCheck locked = book.CheckUserId(player, CMD5::PasswordDigest(u"right-pw"));
  EXPECT_EQ(locked.outcome, tagAccountCheck::Outcome::Locked);
  EXPECT_FALSE(locked);
  RawClient link(server.GetPort());
  EXPECT_EQ(LogOn(link, u"player", u"right-pw"), kLocked);
}

TEST_F(PasswordGuessingTest, ALinkThatKeepsGuessingIsEnded) {
  RawClient link(server.GetPort());
  for (int i = 1; i < CLogonService::LOGON_FAILURES_PER_LINK; ++i)
    EXPECT_EQ(LogOn(link, u"other" + std::u16string(1, char16_t(u'0' + i)), u"x"), kWrong);
  EXPECT_EQ(LogOn(link, u"other9", u"x"), kWrong);
  EXPECT_TRUE(link.WaitClosed());
  // The account itself is not locked by guesses at other names.
  RawClient fresh(server.GetPort());
  EXPECT_EQ(LogOn(fresh, u"player", u"right-pw"), u"");
}

}  // namespace
