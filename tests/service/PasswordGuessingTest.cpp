// Guessing passwords: the waits fall on the link and the address that
// guessed, never on the account, so that a stranger's guesses leave the
// owner's right password standing, and a source spraying guesses over many
// names is put off at once, without a hash. The clock is the test's.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32/Utf.h"
#include "protocol/GameServerRecords.h"
#include "protocol/LogonRecords.h"
#include "protocol/UserProfileRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "service/CLinkLog.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CPasswordThrottle.h"
#include "service/RecordFields.h"
#include "tests/service/ServiceLogon.h"

namespace {

constexpr const char16_t* kWrong = u"帐号或密码不对，请重新输入。";
// What the throttle promises, held apart from its own constants: an
// address's free failures, and the seconds after which one is forgiven.
constexpr int kFreeFailures = 30;
constexpr std::int64_t kForgiveSeconds = 60;

tagPasswordSource Source(const std::string& address, int port, bool trusted = false) {
  return {address, address + ":" + std::to_string(port), trusted};
}

TEST(PasswordThrottle, ALinkWaitsLongerAfterEachFailureUntilItPasses) {
  std::int64_t now = 1'800'000'000;
  CPasswordThrottle throttle;
  throttle.SetClock([&now]() { return now; });
  const tagPasswordSource link = Source("10.0.0.9", 4000);
  for (const std::int64_t wait : {1, 2, 4, 8, 16, 32, 60, 60}) {
    ASSERT_EQ(throttle.Begin(link), 0);
    EXPECT_EQ(throttle.Begin(link), wait) << "the failed check holds up the link's next one";
    now += wait - 1;
    EXPECT_EQ(throttle.Begin(link), 1);
    now += 1;
  }
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", 4001)), 0) << "another link of the address does not wait";
  ASSERT_EQ(throttle.Begin(link), 0);
  throttle.Passed(link);
  EXPECT_EQ(throttle.Begin(link), 0) << "a pass ends the link's waits";
}

TEST(PasswordThrottle, ANewLinkOnAnAddressAndPortThatCameBackDoesNotTakeTheOldLinksWait) {
  CPasswordThrottle throttle;
  const std::int64_t now = 1'800'000'000;
  throttle.SetClock([now]() { return now; });
  tagPasswordSource first = Source("127.0.0.1", 40000);
  first.linkNumber = 7;
  ASSERT_EQ(throttle.Begin(first), 0);
  EXPECT_EQ(throttle.Begin(first), 1);
  tagPasswordSource next = first;
  next.linkNumber = 8;
  EXPECT_EQ(throttle.Begin(next), 0) << "the system gave the closed link's port to a new one";
}

TEST(PasswordThrottle, AnAddressHasAFewFreeFailuresThenWaitsUnlessTheLinkActsForTheUser) {
  std::int64_t now = 1'800'000'000;
  CPasswordThrottle throttle;
  throttle.SetClock([&now]() { return now; });
  int port = 5000;
  // Every failure on a fresh link, as a sprayer makes them.
  for (int i = 0; i < kFreeFailures; ++i) ASSERT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 0) << i;
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 1);
  EXPECT_EQ(throttle.Begin(Source("10.0.0.7", port++)), 0) << "another address does not wait";
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", port++, true)), 0) << "a link acting for the user does not wait";
  now += 1;
  ASSERT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 0);
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 2);
  // A pass from the address takes back only its own check.
  now += 2;
  const tagPasswordSource owner = Source("10.0.0.9", port++);
  ASSERT_EQ(throttle.Begin(owner), 0);
  throttle.Passed(owner);
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 2) << "the wait stays as it was";
  now += 2;
  ASSERT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 0);
  EXPECT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 4);
  // Failures are forgiven in time.
  now += kForgiveSeconds * (kFreeFailures + 3);
  for (int i = 0; i < kFreeFailures; ++i) ASSERT_EQ(throttle.Begin(Source("10.0.0.9", port++)), 0) << i;
  EXPECT_GT(throttle.Begin(Source("10.0.0.9", port++)), 0);
}

TEST(PasswordThrottle, ASourceThatMustWaitIsNotForgottenWhileMoreThanItFollowsComeAndGo) {
  std::int64_t now = 1'800'000'000;
  CPasswordThrottle throttle;
  throttle.SetClock([&now]() { return now; });
  // The guesser's link fails until it waits the longest.
  const tagPasswordSource guesser = Source("10.0.0.7", 3000);
  for (const std::int64_t wait : {1, 2, 4, 8, 16, 32}) {
    ASSERT_EQ(throttle.Begin(guesser), 0);
    now += wait;
  }
  ASSERT_EQ(throttle.Begin(guesser), 0);
  ASSERT_EQ(throttle.Begin(guesser), 60);
  // Twice as many other links as the throttle follows, each from an
  // address of its own, in two crowds, the second once the first need
  // not wait any more.
  const int crowd = int(CPasswordThrottle::MAX_FOLLOWED);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < crowd; ++i) {
      const std::string address = "10." + std::to_string(1 + round) + "." + std::to_string(i / 250) + "." + std::to_string(i % 250);
      ASSERT_EQ(throttle.Begin(Source(address, 7000)), 0) << round << " " << i;
    }
    now += 2;
  }
  EXPECT_EQ(throttle.Begin(guesser), 56) << "the waiting link is still followed";
  now += 56;
  EXPECT_EQ(throttle.Begin(guesser), 0);
}

TEST(PasswordThrottle, AStrangersWrongPasswordsLeaveTheOwnersRightOneStandingEverywhere) {
  std::int64_t now = 1'800'000'000;
  CAccountBook book;
  book.SetClock([&now]() { return now; });
  std::vector<std::string> lines;
  std::mutex lock;
  CLinkLog log([&](const std::string& line) {
    std::lock_guard<std::mutex> guard(lock);
    lines.push_back(line);
  });
  book.SetLog(&log);
  const DWORD player = book.SetAccount(u"player", u"right-pw", u"棋手")->userId;
  const std::u16string wrong = CMD5::PasswordDigest(u"guess"), right = CMD5::PasswordDigest(u"right-pw");
  // Far more guesses than used to lock the account, at logon and by user
  // id, until the stranger's address has to wait.
  int port = 6000;
  int refused = 0;
  while (refused < kFreeFailures) {
    const tagPasswordSource stranger = Source("10.0.0.9", port++);
    const bool byName = refused % 2 == 0;
    const tagAccountCheck check = byName ? book.Check(u"player", wrong, stranger) : book.CheckUserId(player, wrong, stranger);
    ASSERT_EQ(check.outcome, tagAccountCheck::Outcome::Refused) << refused;
    ++refused;
  }
  const tagAccountCheck delayed = book.Check(u"player", right, Source("10.0.0.9", port++));
  EXPECT_EQ(delayed.outcome, tagAccountCheck::Outcome::Delayed);
  EXPECT_EQ(delayed.waitSeconds, 1);
  // The owner, from his own address: logon, room logon and password change.
  EXPECT_TRUE(book.Check(u"player", right, Source("10.0.0.7", port++)));
  EXPECT_TRUE(book.CheckUserId(player, right, Source("10.0.0.7", port++)));
  EXPECT_TRUE(book.CheckUserId(player, right, Source("10.0.0.9", port++, true)));
  // Each refusal is logged with the account and the link, never a password.
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_EQ(lines.size(), std::size_t(kFreeFailures + 1));
  EXPECT_EQ(lines.front(), "wrong password for account \"player\" from 10.0.0.9:6000");
  EXPECT_EQ(lines[1], "wrong password for user " + std::to_string(player) + " from 10.0.0.9:6001");
  EXPECT_EQ(lines.back(), "password check for account \"player\" from 10.0.0.9:6030 put off: 1 s to wait");
  for (const std::string& line : lines)
    for (const std::u16string& secret : {wrong, right}) EXPECT_EQ(line.find(Utf8FromUtf16(secret)), std::string::npos);
}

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
    return FailureText(link.last);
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
  std::atomic<DWORD> roomOnline{0};
  CGameRoom room{book, roomOnline};
  CLoopbackServer roomServer{[this](CPeerSession& session) { room.Serve(session, WAIT_MS); }};
};

TEST_F(PasswordGuessingTest, WrongPasswordsOnTheAccountFromOtherLinksDoNotKeepTheOwnerOut) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Guess(u"player"), kWrong) << i;
  RawClient owner(server.GetPort());
  EXPECT_EQ(LogOn(owner, u"player", u"right-pw"), u"");
  // An unknown account is refused alike, so nothing tells it apart.
  EXPECT_EQ(Guess(u"nobody"), kWrong);
}

TEST_F(PasswordGuessingTest, AnAddressSprayingOneGuessPerNameIsPutOffAtLogonAndRoomButALoggedOnOwnerIsNot) {
  RawClient owner(server.GetPort());
  ASSERT_FALSE(LogOnLink(owner, u"player", u"right-pw").empty());
  for (int i = 0; i < kFreeFailures; ++i)
    ASSERT_EQ(Guess(u"name" + std::u16string(1, char16_t(u'A' + i))), kWrong) << i;
  EXPECT_EQ(Guess(u"player"), u"密码错误次数太多，请1秒后再试！");
  RawClient roomLink(roomServer.GetPort());
  ASSERT_TRUE(roomLink.SendUnit(MDM_GR_LOGON, SUB_GR_LOGON_USERID, RoomLogonRequest(player, u"right-pw")));
  ASSERT_TRUE(roomLink.WaitUnit(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE));
  EXPECT_EQ(FailureText(roomLink.last), u"密码错误次数太多，请1秒后再进入房间。");
  // The owner's logged-on link changes his password all the same.
  tagModifyLogonPass change{};
  change.dwUserID = player;
  SET_RECORD_TEXT(change, szScrPassword, CMD5::PasswordDigest(u"right-pw"));
  SET_RECORD_TEXT(change, szDesPassword, CMD5::PasswordDigest(u"new-pw"));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&change);
  ASSERT_TRUE(owner.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_LOGON_PASS, {bytes, bytes + sizeof change}));
  EXPECT_EQ(owner.WaitOneOf(MDM_GP_USER_SERVICE, {SUB_GP_OPERATE_SUCCESS, SUB_GP_OPERATE_FAILURE}), SUB_GP_OPERATE_SUCCESS);
  // Once the wait is over the address checks again.
  now += 1;
  RawClient again(server.GetPort());
  EXPECT_EQ(LogOn(again, u"player", u"new-pw"), u"");
}

TEST_F(PasswordGuessingTest, ALinkThatKeepsGuessingWaitsAndIsEnded) {
  RawClient link(server.GetPort());
  EXPECT_EQ(LogOn(link, u"other1", u"x"), kWrong);
  EXPECT_EQ(LogOn(link, u"other2", u"x"), u"密码错误次数太多，请1秒后再试！");
  now += 1;
  EXPECT_EQ(LogOn(link, u"other3", u"x"), kWrong);
  EXPECT_TRUE(link.WaitClosed());
  // The account itself is not held up by guesses at other names.
  RawClient fresh(server.GetPort());
  EXPECT_EQ(LogOn(fresh, u"player", u"right-pw"), u"");
}

}  // namespace
