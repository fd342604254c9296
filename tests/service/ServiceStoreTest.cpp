/*
 * Checks that the service's stores keep what they are given, by driving them directly and then
 * reading back through lookups, raw SQL or the bytes on disk. The tests on files open a database
 * in a folder under the temporary directory, and the others let an account book supply the
 * database. That database is the shared state: a journal, match book or demo outfit built on it
 * changes rows that the account book then reports. Order matters in many tests, since a database
 * must be closed before its file is judged, and the first account equipped plays another part than
 * the second.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/quilstone/CMD5.h"
#include "platform/win32/Utf.h"
#include "protocol/SocietyRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameJournal.h"
#include "service/CMatchBook.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "service/DemoOutfit.h"
#include "service/RecordFields.h"
#include "service/ServiceTime.h"

namespace {

// A data folder of its own for each test.
std::string FreshFolder(const char* name) {
  // The process id keeps runs at the same time apart, and the name keeps the tests of one run
  // apart. Only the three database files are removed, not the folder, and a file that is not there
  // is no error. The -wal and -shm files must go too, as SQLite would otherwise find the log of an
  // old database beside a new one.
  const std::string folder = ::testing::TempDir() + "kestrimo_service_" + name + "_" + std::to_string(::getpid());
  std::remove((folder + "/" + CServiceDatabase::FILE_NAME).c_str());
  std::remove((folder + "/" + CServiceDatabase::FILE_NAME + "-wal").c_str());
  std::remove((folder + "/" + CServiceDatabase::FILE_NAME + "-shm").c_str());
  return folder;
}

// A file that cannot be opened reads as an empty string. The caller relies on this for the -wal
// file, which SQLite may have removed when the database was closed.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Works on its own copy, so the caller's digest stays as it was. Digits pass unchanged; 'a' (97)
// becomes 'A' (65).
std::u16string Upper(std::u16string digest) {
  for (char16_t& c : digest)
    if (c >= u'a' && c <= u'f') c = char16_t(c - 32);
  return digest;
}

}  // namespace

TEST(ServiceDatabase, AccountsLastAcrossRestartsAndTheFileKeepsNoPasswordOrDigest) {
  const std::string folder = FreshFolder("accounts");
  DWORD firstId = 0, secondId = 0;
  {
    // The database and the book live only in this block. Its end closes them, so the later checks
    // see what reached the disk and not what an open object still remembers.
    CServiceDatabase database;
    std::string failure;
    ASSERT_TRUE(database.OpenFolder(folder, failure)) << failure;
    CAccountBook book(database);
    firstId = book.SetAccount(u"first1", u"pw123456", u"一")->userId;
    tagServiceAccount entry;
    entry.account = u"second2";
    entry.nickname = u"二号";
    entry.faceId = 9;
    entry.gender = 0;
    entry.country = 3;
    entry.email = u"two@example.org";
    std::u16string failureText;
    // Register takes a digest where SetAccount takes the password itself. The digest goes in with
    // upper-case letters and is checked after the reopening as CMD5 returns it, so the case of the
    // hex letters must not count.
    const auto added = book.Register(entry, Upper(CMD5::PasswordDigest(u"Secret99")), failureText);
    ASSERT_TRUE(added);
    EXPECT_TRUE(failureText.empty());
    EXPECT_GT(added->userId, firstId);
    secondId = added->userId;
    // The account name decides here: the same entry with another password is still a repeat.
    EXPECT_FALSE(book.Register(entry, CMD5::PasswordDigest(u"other"), failureText));
    EXPECT_EQ(failureText, u"此帐号已被注册，请换另一个帐号名字再试！");
  }
  const std::string path = folder + "/" + CServiceDatabase::FILE_NAME;
  struct stat info{};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask 0777 drops the file type bits and leaves the permissions, which must be exactly read
  // and write for the owner.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // For the folder only the bits of group and others are tested: 0700 & 0077 is 0, while 0750 &
  // 0077 would leave 0050.
  EXPECT_EQ(info.st_mode & 0077, 0u);
  // In SQLite's write-ahead mode fresh rows can sit in the -wal file before they reach the main
  // one, so both are searched.
  const std::string bytes = FileBytes(path) + FileBytes(path + "-wal");
  for (const char* secret : {"pw123456", "Secret99"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    // The 8 is the length in bytes, which fits both secrets. A secret of another length in the
    // list would need its own count here.
    const std::string digest = CMD5::HexDigest(secret, 8);
    EXPECT_EQ(bytes.find(digest), std::string::npos) << secret;
  }

  CServiceDatabase reopened;
  std::string failure;
  ASSERT_TRUE(reopened.OpenFolder(folder, failure)) << failure;
  EXPECT_EQ(reopened.SchemaVersion(), CServiceDatabase::SCHEMA_VERSION);
  CAccountBook book(reopened);
  const auto back = book.Check(u"second2", CMD5::PasswordDigest(u"Secret99"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->userId, secondId);
  EXPECT_EQ(back->nickname, u"二号");
  EXPECT_EQ(back->faceId, 9);
  EXPECT_EQ(back->gender, 0);
  EXPECT_EQ(back->country, 3);
  EXPECT_EQ(back->email, u"two@example.org");
  // The lookup by user id has to accept the digest in either case as well. This account was stored
  // from a plain password, the other one from a digest.
  EXPECT_TRUE(book.CheckUserId(firstId, Upper(CMD5::PasswordDigest(u"pw123456"))));
  struct Refused {
    const char* name;
    std::u16string account, digest;
  };
  // Each row spoils one thing. "pw12345" lacks the last character, "abc" has 3 characters instead
  // of 32, and the row of z has the right length but no hex digits. The last two rows carry a
  // digest that is right for first1, so only the account name can make them fail.
  for (const Refused& r : {Refused{"wrong password", u"first1", CMD5::PasswordDigest(u"pw12345")},
                           Refused{"short digest", u"first1", u"abc"},
                           Refused{"not hex", u"first1", std::u16string(32, u'z')},
                           Refused{"no such account", u"third3", CMD5::PasswordDigest(u"pw123456")},
                           Refused{"no account", u"", CMD5::PasswordDigest(u"pw123456")}})
    EXPECT_FALSE(book.Check(r.account, r.digest)) << r.name;
  // A new digest replaces the old one: the new password must work at once and the old one must
  // stop working. For an unknown account nothing is set and the answer is false.
  EXPECT_TRUE(book.SetDigest(u"first1", CMD5::PasswordDigest(u"newpass1")));
  EXPECT_TRUE(book.Check(u"first1", CMD5::PasswordDigest(u"newpass1")));
  EXPECT_FALSE(book.Check(u"first1", CMD5::PasswordDigest(u"pw123456")));
  EXPECT_FALSE(book.SetDigest(u"nobody", CMD5::PasswordDigest(u"newpass1")));
}

TEST(ServiceDatabase, RefusesFilesItCannotUse) {
  // Empty contents mark the row whose file is a real database with a raised schema version; other
  // contents are written to the file as they stand.
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"not a database", std::string("this is not a database file, only some text that is long enough")},
      {"a newer schema", std::string()},
  };
  for (const Case& c : cases) {
    const std::string folder = FreshFolder(c.contents.empty() ? "newer" : "garbage");
    std::string failure;
    if (c.contents.empty()) {
      CServiceDatabase newer;
      ASSERT_TRUE(newer.OpenFolder(folder, failure)) << failure;
      // The database is made properly first and only its version number is raised, so the number
      // alone causes the refusal. 99 has to stay above SCHEMA_VERSION for this row to mean
      // anything.
      ASSERT_TRUE(newer.Execute("PRAGMA user_version = 99"));
    } else {
      ::mkdir(folder.c_str(), 0700);
      // The stream is a temporary, so the text is flushed and the file closed at the end of this
      // statement, before the database tries to open it.
      std::ofstream(folder + "/" + CServiceDatabase::FILE_NAME, std::ios::binary) << c.contents;
    }
    CServiceDatabase database;
    // Cleared so that a text found below can only come from the refused opening.
    failure.clear();
    EXPECT_FALSE(database.OpenFolder(folder, failure)) << c.name;
    EXPECT_FALSE(failure.empty()) << c.name;
  }
}

TEST(ServiceDatabase, MakesItsFolderWithItsParentsAndSaysWhatToDoWhenItCannot) {
  // Nothing creates this folder beforehand, so the opening has to make home, .local and share
  // before it can make the last one.
  const std::string home = ::testing::TempDir() + "kestrimo_service_home_" + std::to_string(::getpid());
  const std::string folder = home + "/.local/share/kestrimo-service";
  {
    CServiceDatabase database;
    std::string failure;
    ASSERT_TRUE(database.OpenFolder(folder, failure)) << failure;
  }
  // The parents made on the way must be as private as the data folder itself, not only the last
  // one.
  for (const std::string& made : {home + "/.local", home + "/.local/share", folder}) {
    struct stat info{};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
    EXPECT_EQ(info.st_mode & 0077, 0u) << made;
  }

  // A file where a parent folder should be: no folder can be made below it.
  const std::string blocker = home + "/not-a-folder";
  std::ofstream(blocker) << "a file";
  CServiceDatabase database;
  std::string failure;
  EXPECT_FALSE(database.OpenFolder(blocker + "/kestrimo-service", failure));
  // The message has to name the whole folder that was asked for, not just the parent that stood in
  // the way.
  EXPECT_NE(failure.find(blocker + "/kestrimo-service"), std::string::npos) << failure;
  EXPECT_NE(failure.find("give a data folder that this user can write"), std::string::npos) << failure;
}

TEST(GameJournal, ResultsChangeRecordsAndUnfinishedGamesChangeNothing) {
  CAccountBook book;
  const DWORD black = book.SetAccount(u"black", u"pw-black", u"黑")->userId;
  const DWORD white = book.SetAccount(u"white", u"pw-white", u"白")->userId;
  // The journal writes to the book's own database, which is why the wins and losses can be read
  // back through the book.
  CGameJournal journal(book.Database(), 1);
  struct Case {
    CGameJournal::Result result;
    const char* stored;
    DWORD blackWins, blackLosses, whiteWins, draws;
  };
  // The counts are running totals after each row, not the change of the row. After the second row
  // black has 1 win from the first game and 1 loss from this one. A new row must carry on from the
  // last, and the order cannot be changed freely.
  const Case cases[] = {
      {CGameJournal::Result::BlackWins, "black", 1, 0, 0, 0},
      {CGameJournal::Result::WhiteWins, "white", 1, 1, 1, 0},
      {CGameJournal::Result::Draw, "draw", 1, 1, 1, 1},
      {CGameJournal::Result::Unfinished, "unfinished", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const std::int64_t game = journal.Begin(0, 6, black, white);
    ASSERT_NE(game, 0);
    EXPECT_EQ(journal.ResultOf(game), "running");
    EXPECT_TRUE(journal.Finish(game, c.result, 3, {}, black, white));
    EXPECT_EQ(journal.ResultOf(game), c.stored);
    // The repeat claims a win for black on purpose. If it were counted, blackWins would be 2
    // instead of 1 in the second row, so the checks below also prove that a refused call leaves
    // the records alone.
    EXPECT_FALSE(journal.Finish(game, CGameJournal::Result::BlackWins, 3, {}, black, white)) << "a game ends once";
    const auto b = book.FindByUserId(black), w = book.FindByUserId(white);
    EXPECT_EQ(b->wins, c.blackWins) << c.stored;
    EXPECT_EQ(b->losses, c.blackLosses) << c.stored;
    EXPECT_EQ(w->wins, c.whiteWins) << c.stored;
    EXPECT_EQ(b->draws, c.draws) << c.stored;
    EXPECT_EQ(w->draws, c.draws) << c.stored;
  }
  // A crash leaves a game running; the next start closes it unfinished.
  const std::int64_t left = journal.Begin(1, 6, black, white);
  journal.CloseLeftovers();
  EXPECT_EQ(journal.ResultOf(left), "unfinished");
}

TEST(ServiceDatabase, RegistrationRefusesANicknameHeldOrUnfitAsTheNicknameChangeDoes) {
  CAccountBook book;
  book.SetAccount(u"holder1", u"pw123456", u"棋友");
  const struct {
    const char16_t* nickname;
    const char16_t* failure;
  } cases[] = {
      {u"棋友", u"这个游戏名已经有人使用了，请换一个！"},
      {u"棋", u"游戏名不合适，请重新输入！"},
      {u"棋 友", u"游戏名不合适，请重新输入！"},
      {u"新棋友", u""},
  };
  for (const auto& c : cases) {
    tagServiceAccount entry;
    // Each row gets an account name of its own, so no refusal can come from a repeated account.
    entry.account = std::u16string(u"new-") + c.nickname;
    entry.nickname = c.nickname;
    std::u16string failure;
    const auto added = book.Register(entry, CMD5::PasswordDigest(u"Secret99"), failure);
    EXPECT_EQ(failure, c.failure) << Utf8FromUtf16(c.nickname);
    // An account comes back exactly when the failure text is empty. The text is new in each round,
    // so nothing is carried over from the row before.
    EXPECT_EQ(added.has_value(), failure.empty()) << Utf8FromUtf16(c.nickname);
  }
  // The statement works on the raw handle, past the book, so the test holds the database lock
  // itself. Declared before the statement, the lock outlives it.
  const auto lock = book.Database().Lock();
  CSqlStatement holders(book.Database().Handle(), "SELECT COUNT(*) FROM accounts WHERE nickname = '棋友'");
  ASSERT_TRUE(holders.Step());
  // Only holder1 has the nickname: the refused registration left no row behind.
  EXPECT_EQ(holders.Integer(0), 1);
}

TEST(DemoOutfit, GivesALevelSilverASocietyAndMail) {
  CAccountBook book;
  const DWORD first = book.SetAccount(u"demo1", u"demo1234", u"Demo One")->userId;
  const DWORD second = book.SetAccount(u"demo2", u"demo5678", u"Demo Two")->userId;
  // The order counts: the first account equipped founds the society and becomes its chief with
  // role 5, and the second joins it with role 0.
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), first));
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), second));
  EXPECT_FALSE(DemoOutfit::Equip(book.Database(), 424242));
  const auto chief = book.FindByUserId(first), member = book.FindByUserId(second);
  ASSERT_TRUE(chief && member);
  for (const auto& account : {*chief, *member}) {
    // A level takes 100 points of experience: 99 / 100 is 0 and would fail, 100 / 100 is 1.
    EXPECT_GE(account.experience / 100, 1u);
    EXPECT_GT(account.silver, 0);
    EXPECT_EQ(account.societyName, DemoOutfit::SOCIETY_NAME);
    EXPECT_EQ(account.unreadMail, 1u);
  }
  EXPECT_EQ(chief->societyId, member->societyId);
  EXPECT_EQ(chief->societyRole, 5);
  EXPECT_EQ(member->societyRole, 0);

  // The neighbours' chiefs are accounts nobody logs on to.
  EXPECT_FALSE(book.Check(u"邻家社长", CMD5::PasswordDigest(u"")));
  EXPECT_FALSE(book.Check(u"邻家社长", CMD5::PasswordDigest(u"x")));

  // The demo society has a fund to challenge with; its neighbours hold
  // institutes 2 and 7, and 2 is challenged (seeded once, by the founder).
  const auto lock = book.Database().Lock();
  // Gives the first column of the first row, or -1 when there is no row, so a missing row cannot
  // pass for a count of 0. It relies on the lock held until the test ends.
  const auto one = [&](const char* sql) {
    CSqlStatement query(book.Database().Handle(), sql);
    return query.Step() ? query.Integer(0) : -1;
  };
  EXPECT_EQ(one("SELECT fund FROM societies WHERE name = '本机棋社'"), DemoOutfit::SOCIETY_FUND);
  // The demo society and its three neighbours. Equipping the second account must not add them
  // again.
  EXPECT_EQ(one("SELECT COUNT(*) FROM societies"), 4);
  // Every society has its chief among its members, whom nobody can log on as.
  EXPECT_EQ(one("SELECT COUNT(*) FROM societies s WHERE NOT EXISTS (SELECT 1 FROM accounts a"
                " WHERE a.user_id = s.chief_id AND a.society_id = s.society_id AND a.society_role = 5)"),
            0);
  EXPECT_EQ(one("SELECT COUNT(*) FROM accounts a JOIN societies s ON s.chief_id = a.user_id WHERE s.name <> '本机棋社'"), 3);
  EXPECT_EQ(one("SELECT COUNT(*) FROM institutes i JOIN societies s ON s.society_id = i.resident_id"
                " WHERE i.institute_id IN (2, 7)"),
            2);
  // Together with the query before it this shows that no institute other than 2 and 7 has a
  // resident.
  EXPECT_EQ(one("SELECT COUNT(*) FROM institutes WHERE resident_id != 0"), 2);
  // The comparison in the SELECT gives 1 or 0, so a wrong name fails as 0 and a missing
  // application as -1.
  EXPECT_EQ(one("SELECT s.name = '远方棋社' FROM institute_applications a JOIN societies s ON s.society_id = a.society_id"
                " WHERE a.institute_id = 2 AND a.outcome = 0"),
            1);
  EXPECT_EQ(one("SELECT last_challenger_id FROM institutes WHERE institute_id = 2"), chief->societyId);
  EXPECT_EQ(one("SELECT last_match_id FROM institutes WHERE institute_id = 2"), DemoOutfit::DEMO_CHALLENGE_MATCH);
  EXPECT_EQ(one("SELECT COUNT(*) FROM institute_boards WHERE institute_id = 2"), INSTITUTE_BOARD_COUNT);
  // Last week's exchange match with the society by the river and its
  // pending invitation.
  CSqlStatement exchanges(book.Database().Handle(),
                          "SELECT n.name, e.invited_society, e.state FROM society_exchanges e"
                          " JOIN societies n ON n.society_id = e.invite_society ORDER BY e.exchange_id");
  // The rows come in the order of their ids, the finished match first and the open invitation
  // after it. The columns are the inviting society's name, the invited society's id and the state.
  ASSERT_TRUE(exchanges.Step());
  EXPECT_EQ(exchanges.Text16(0), DemoOutfit::SOCIETY_NAME);
  EXPECT_EQ(exchanges.Integer(2), 4);
  ASSERT_TRUE(exchanges.Step());
  EXPECT_EQ(exchanges.Text16(0), DemoOutfit::EXCHANGE_SOCIETY_NAME);
  EXPECT_EQ(exchanges.Integer(1), chief->societyId);
  EXPECT_EQ(exchanges.Integer(2), 0);
  // Two rows and no more, although the outfit ran for two accounts.
  EXPECT_FALSE(exchanges.Step());
}

TEST(DemoOutfit, OpensOneRapidMatchOfTheMatchRoomForSignUp) {
  CAccountBook book;
  CMatchBook matches(book.Database());
  // A failed outfit opens nothing.
  EXPECT_FALSE(DemoOutfit::Equip(book.Database(), 424242));
  EXPECT_TRUE(matches.All().empty());
  const DWORD first = book.SetAccount(u"demo1", u"demo1234", u"Demo One")->userId;
  const DWORD second = book.SetAccount(u"demo2", u"demo5678", u"Demo Two")->userId;
  // The start time is worked out from the clock inside Equip, so the moments before and after it
  // are kept. Should midnight pass in between, they give two dates, and either is accepted.
  const std::int64_t before = std::time(nullptr);
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), first));
  const std::int64_t after = std::time(nullptr);
  ASSERT_TRUE(DemoOutfit::Equip(book.Database(), second));

  const std::vector<tagMatchInfo> all = matches.All();
  // Still one match after the second account was equipped.
  ASSERT_EQ(all.size(), 1u);
  const tagMatchInfo& match = all[0];
  EXPECT_EQ(RECORD_TEXT(match, szMatchName), DemoOutfit::MATCH_NAME);
  EXPECT_EQ(match.cbMatchType, MATCH_TYPE_RAPID);
  EXPECT_EQ(match.cbMatchStatus, MATCH_STATUS_SIGN_UP);
  EXPECT_EQ(match.cbCondition, MATCH_CONDITION_ANYONE);
  EXPECT_EQ(LONG{match.lSignUpFee}, DemoOutfit::MATCH_FEE);
  EXPECT_EQ(int{match.wMaxPlayers}, MATCH_PLACE_COUNT);
  EXPECT_EQ(RECORD_TEXT(match, szRoomName), u"Kestrimo 比赛房间");
  // A week ahead at 20:00, in the form the bracket reads its times from.
  const std::int64_t week = std::int64_t(DemoOutfit::MATCH_DAYS_AHEAD) * 24 * 3600;
  const std::u16string start = RECORD_TEXT(match, szStartTime);
  EXPECT_TRUE(start == ServiceTimeText(before + week, "%Y-%m-%d 20:00") ||
              start == ServiceTimeText(after + week, "%Y-%m-%d 20:00"))
      << Utf8FromUtf16(start);
  // The description names the rewards the service grants.
  const std::u16string description = RECORD_TEXT(match, szDescription);
  EXPECT_NE(description.find(u"冠军10000银两"), std::u16string::npos) << Utf8FromUtf16(description);
  EXPECT_NE(description.find(u"八强1000"), std::u16string::npos) << Utf8FromUtf16(description);

  // Signing up charges the fee.
  LONG fee = 0;
  // An empty text means that the sign-up went through; the fee comes back through the last
  // argument.
  EXPECT_EQ(matches.SignUp(match.dwMatchID, second, fee), u"");
  EXPECT_EQ(fee, DemoOutfit::MATCH_FEE);
  // The second account got its silver from Equip, so exactly one fee must be gone from that sum.
  EXPECT_EQ(book.FindByUserId(second)->silver, DemoOutfit::SILVER - DemoOutfit::MATCH_FEE);
}
