// Look-alike names: a nickname or account with an invisible, bidirectional
// or blank character is refused, and a nickname that folds (width, case,
// Cyrillic and Greek letters drawn like Latin ones) to another account's is
// taken, at registration, at a nickname change and for the add-account
// tool; names stored before the rules stay readable and usable.

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>

#include "platform/win32/Utf.h"
#include "protocol/UserProfileRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/LookAlikeNames.h"
#include "service/RecordFields.h"
#include "tests/service/ServiceLogon.h"

namespace {

constexpr const char16_t* kUnfit = u"游戏名不合适，请重新输入！";
constexpr const char16_t* kTaken = u"这个游戏名已经有人使用了，请换一个！";

// Nicknames beside a stored "Gomoku99", with the refusal each gets.
const struct {
  const char* name;
  std::u16string nickname;
  const char16_t* refusal;
} kBesideGomoku[] = {
    {"full-width G", u"Ｇomoku99", kTaken},
    {"all full width", u"Ｇｏｍｏｋｕ９９", kTaken},
    {"upper case", u"GOMOKU99", kTaken},
    {"Cyrillic o", u"G\u043Emoku99", kTaken},
    {"Greek omicron", u"G\u03BFmoku99", kTaken},
    {"Cyrillic capitals", u"\u0421\u041E\u041C", u""},
    {"zero-width space", u"Gomoku99\u200B", kUnfit},
    {"zero-width joiner", u"Gomoku99\u200D", kUnfit},
    {"right-to-left override", u"Gomoku99\u202E", kUnfit},
    {"ideographic space", u"Gomoku99\u3000", kUnfit},
    {"word joiner", u"Go\u2060moku99", kUnfit},
    {"byte order mark", u"\uFEFFGomoku99", kUnfit},
    {"tag character", u"Gomoku99\U000E0041", kUnfit},
    {"lone surrogate", std::u16string(u"Gomoku99") + char16_t(0xD800), kUnfit},
    {"another name", u"Gomoku98", u""},
    {"Chinese", u"五子棋手", u""},
    {"an emoji", u"棋手\U0001F600", u""},
};

TEST(LookAlikeNames, FoldingJoinsWhatLooksAlikeAndKeepsTheRestApart) {
  EXPECT_EQ(LookAlikeNames::Folded(u"Ｇomoku99"), u"gomoku99");
  EXPECT_EQ(LookAlikeNames::Folded(u"G\u043Em\u043Eku99"), u"gomoku99");
  EXPECT_EQ(LookAlikeNames::Folded(u"\u0420\u0430\u0443"), u"pay");
  EXPECT_EQ(LookAlikeNames::Folded(u"\u0414\u0416"), u"\u0434\u0436") << "other capitals to lower case";
  EXPECT_EQ(LookAlikeNames::Folded(u"五子棋"), u"五子棋");
  EXPECT_NE(LookAlikeNames::Folded(u"gomoku99"), LookAlikeNames::Folded(u"g0moku99"));
}

TEST(LookAlikeNames, ALoggedNameShowsItsHiddenCharactersAndCannotBreakTheLine) {
  EXPECT_EQ(LookAlikeNames::Quoted(u"棋手"), "\"棋手\"");
  EXPECT_EQ(LookAlikeNames::Quoted(u"a\"b\n\u202Ec\\"), "\"a\\u0022b\\u000A\\u202Ec\\u005C\"");
  EXPECT_EQ(LookAlikeNames::Quoted(std::u16string(40, u'x')), "\"" + std::string(32, 'x') + "...\"");
}

TEST(LookAlikeNames, RegistrationRefusesEachLookAlike) {
  CAccountBook book;
  ASSERT_TRUE(book.SetAccount(u"holder", u"pw123456", u"Gomoku99"));
  int n = 0;
  for (const auto& c : kBesideGomoku) {
    tagServiceAccount entry;
    entry.account = u"new" + Utf16FromUtf8(std::to_string(n++));
    entry.nickname = c.nickname;
    std::u16string failure;
    const auto added = book.Register(entry, CMD5::PasswordDigest(u"Secret99"), failure);
    EXPECT_EQ(failure, c.refusal) << c.name;
    EXPECT_EQ(added.has_value(), failure.empty()) << c.name;
  }
}

TEST(LookAlikeNames, AccountsWithHiddenCharactersAreRefusedAtRegistrationAndByTheTool) {
  CAccountBook book;
  for (const std::u16string account : {u"player\u200B", u"pl\u202Eayer", u"player\u3000", u"\u200Dplayer"}) {
    tagServiceAccount entry;
    entry.account = account;
    entry.nickname = u"新棋手";
    std::u16string failure;
    EXPECT_FALSE(book.Register(entry, CMD5::PasswordDigest(u"Secret99"), failure)) << Utf8FromUtf16(account);
    EXPECT_EQ(failure, u"帐号名字含有不能使用的字符，请重新输入！");
    EXPECT_FALSE(book.SetAccount(account, u"pw123456", u"新棋手")) << Utf8FromUtf16(account);
  }
  // The tool's nickname follows the look-alike rules too.
  ASSERT_TRUE(book.SetAccount(u"holder", u"pw123456", u"Gomoku99"));
  EXPECT_FALSE(book.SetAccount(u"other", u"pw123456", u"Ｇomoku99"));
  EXPECT_FALSE(book.SetAccount(u"other", u"pw123456", u"Gomoku99\u200B"));
  EXPECT_TRUE(book.SetAccount(u"holder", u"pw654321", u"Gomoku99")) << "an account keeps its own name";
}

class LookAlikeServiceTest : public ::testing::Test {
protected:
  // The nickname change's answer on a link logged on as the account:
  // empty for a success, else the text.
  std::u16string ChangeNickname(const std::u16string& account, DWORD userId, const std::u16string& nickname) {
    RawClient link(server.GetPort());
    if (LogOnLink(link, account, u"pw123456").empty()) return u"(no logon)";
    tagModifyNickName change{};
    change.dwUserID = userId;
    SET_RECORD_TEXT(change, szNickName, nickname);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&change);
    EXPECT_TRUE(link.SendUnit(MDM_GP_USER_SERVICE, SUB_GP_MODIFY_NICKNAME, {bytes, bytes + sizeof change}));
    if (link.WaitOneOf(MDM_GP_USER_SERVICE, {SUB_GP_OPERATE_SUCCESS, SUB_GP_OPERATE_FAILURE}) == SUB_GP_OPERATE_SUCCESS)
      return u"";
    return FailureText(link.last);
  }
  // An account as an older service stored it, past today's rules.
  DWORD Store(const std::u16string& account, const std::u16string& nickname) {
    const DWORD userId = book.SetAccount(account, u"pw123456", u"stand-in-" + account)->userId;
    const auto lock = book.Database().Lock();
    CSqlStatement rename(book.Database().Handle(), "UPDATE accounts SET nickname = ?2 WHERE user_id = ?1");
    EXPECT_TRUE(rename.Bind(1, std::int64_t(userId)).Bind(2, nickname).Run());
    return userId;
  }

  CAccountBook book;
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[this](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
};

TEST_F(LookAlikeServiceTest, ANicknameChangeRefusesEachLookAlike) {
  ASSERT_TRUE(book.SetAccount(u"holder", u"pw123456", u"Gomoku99"));
  const DWORD changer = book.SetAccount(u"changer", u"pw123456", u"Changer1")->userId;
  for (const auto& c : kBesideGomoku) {
    EXPECT_EQ(ChangeNickname(u"changer", changer, c.nickname), c.refusal) << c.name;
    if (*c.refusal == 0) {
      ASSERT_EQ(ChangeNickname(u"changer", changer, u"Changer1"), u"");
    }
  }
  EXPECT_EQ(book.FindByUserId(changer)->nickname, u"Changer1");
}

TEST_F(LookAlikeServiceTest, AStoredLookAlikePairStaysReadableAndUsable) {
  const DWORD first = Store(u"first", u"Gomoku99");
  const DWORD second = Store(u"second", u"Ｇomoku99");
  const DWORD hidden = Store(u"third", u"Gomoku\u200B77");
  // Both log on with their names as stored, and keep them on a change.
  for (const auto& [account, userId, nickname] :
       {std::tuple{u"first", first, u"Gomoku99"}, std::tuple{u"second", second, u"Ｇomoku99"},
        std::tuple{u"third", hidden, u"Gomoku\u200B77"}}) {
    const auto entry = book.Check(account, CMD5::PasswordDigest(u"pw123456"));
    ASSERT_TRUE(entry) << Utf8FromUtf16(account);
    EXPECT_EQ(entry->nickname, nickname);
    EXPECT_EQ(ChangeNickname(account, userId, nickname), u"") << Utf8FromUtf16(account);
  }
  // Neither may take the other's name, nor may anybody else.
  EXPECT_EQ(ChangeNickname(u"first", first, u"Ｇomoku99"), kTaken);
  const DWORD newcomer = book.SetAccount(u"newcomer", u"pw123456", u"Newcomer1")->userId;
  EXPECT_EQ(ChangeNickname(u"newcomer", newcomer, u"gomoku99"), kTaken);
  // A new name of one of the pair follows the rules like any other.
  EXPECT_EQ(ChangeNickname(u"second", second, u"Gomoku88"), u"");
  EXPECT_EQ(ChangeNickname(u"third", hidden, u"Gomoku\u200B66"), kUnfit);
}

}  // namespace
