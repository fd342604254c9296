// A damaged or full database is never taken for something else: damage
// found at the start refuses to open, damage found later marks the
// database, and what reads it answers a storage failure rather than a
// wrong password; a registration that cannot be stored says so.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/quilstone/CMD5.h"
#include "protocol/LogonRecords.h"
#include "service/CAccountBook.h"
#include "service/CLogonService.h"
#include "service/CLoopbackServer.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"
#include "tests/service/ServiceLogon.h"

namespace {

class ServiceDamageTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = ::testing::TempDir() + "kestrimo_damage_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
             "_" + std::to_string(::getpid());
    for (const char* tail : {"", "-wal", "-shm"}) std::remove((Path() + tail).c_str());
  }
  std::string Path() const { return folder + "/" + CServiceDatabase::FILE_NAME; }
  // A database with one real account and many others, written to its file.
  void MakeDatabase() {
    CServiceDatabase database;
    std::string failure;
    ASSERT_TRUE(database.OpenFolder(folder, failure)) << failure;
    CAccountBook book(database);
    ASSERT_TRUE(book.SetAccount(u"player", u"right-pw", u"棋手"));
    const auto lock = database.Lock();
    ASSERT_TRUE(database.Execute("INSERT INTO accounts (account, password_hash, nickname, signature)"
                                 " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                                 " SELECT 'filler' || i, '', 'filler' || i, printf('%.60c', 'x') FROM n"));
  }
  // Writes garbage over pages of the file, from the second page on.
  void DamagePages(int first, int count) {
    const int fd = ::open(Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::vector<char> garbage(4096, char(0x5A));
    for (int page = first; page < first + count; ++page)
      ASSERT_EQ(::pwrite(fd, garbage.data(), garbage.size(), off_t(page) * 4096), ssize_t(garbage.size()));
    ::close(fd);
  }
  // Why opening the folder's database fails; empty when it opens.
  std::string RefusalOnOpen() const {
    CServiceDatabase database;
    std::string failure;
    return database.OpenFolder(folder, failure) ? std::string() : failure;
  }
  std::string folder;
};

TEST_F(ServiceDamageTest, ADamagedFileIsRefusedAtTheStartWithTheReason) {
  MakeDatabase();
  DamagePages(2, 3);
  const std::string failure = RefusalOnOpen();
  EXPECT_NE(failure.find("is damaged"), std::string::npos) << failure;
}

TEST_F(ServiceDamageTest, AnEmptyFileThatWasThereIsNoNewDatabase) {
  MakeDatabase();
  ASSERT_EQ(::truncate(Path().c_str(), 0), 0);
  const std::string failure = RefusalOnOpen();
  EXPECT_NE(failure.find("is empty"), std::string::npos) << failure;
}

TEST_F(ServiceDamageTest, AReadOnlyDataFolderIsNamedForWhatItIs) {
  MakeDatabase();
  ASSERT_EQ(::chmod(Path().c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // Permissions bind only a user other than root: the check runs as one.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
    std::_Exit(RefusalOnOpen().find("is not writable") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the refusal does not name the folder's fault";
}

TEST_F(ServiceDamageTest, DamageFoundWhileServingIsAStorageFailureNeverAWrongPassword) {
  MakeDatabase();
  CServiceDatabase database;
  std::string failure;
  ASSERT_TRUE(database.OpenFolder(folder, failure)) << failure;
  CAccountBook book(database);
  {
    // The pages must come from the file again once it is damaged.
    const auto lock = database.Lock();
    ASSERT_TRUE(database.Execute("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA cache_size = 1"));
  }
  EXPECT_FALSE(database.IsDamaged());
  DamagePages(2, 40);
  bool unreadable = false;
  for (int i = 0; i < 400 && !unreadable; ++i) {
    const std::u16string account = u"filler" + std::u16string(1, char16_t(u'0' + i % 10));
    unreadable = book.Check(account, CMD5::PasswordDigest(u"x")).outcome == tagAccountCheck::Outcome::Unreadable;
  }
  EXPECT_TRUE(unreadable);
  EXPECT_TRUE(database.IsDamaged());
  EXPECT_EQ(book.Check(u"player", CMD5::PasswordDigest(u"right-pw")).outcome, tagAccountCheck::Outcome::Unreadable);

  // The logon says so, and never that the password was wrong.
  std::atomic<DWORD> online{0};
  CLogonService service{book, tagPeerRoom{1, 9000, u"127.0.0.1", u"room"}, online};
  CLoopbackServer server{[&service](CPeerSession& session) { service.Serve(session, WAIT_MS); }};
  RawClient link(server.GetPort());
  ASSERT_TRUE(link.SendUnit(MDM_GP_LOGON, SUB_GP_LOGON_ACCOUNTS, LogonRequest(u"player", u"right-pw")));
  ASSERT_TRUE(link.WaitUnit(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE));
  std::u16string text;
  for (std::size_t at = 4; at + 1 < link.last.size() && (link.last[at] | link.last[at + 1]) != 0; at += 2)
    text.push_back(char16_t(link.last[at] | (link.last[at + 1] << 8)));
  EXPECT_EQ(text, u"服务器读取帐号失败，请稍后再试！");
}

TEST_F(ServiceDamageTest, RegistrationOnAFullDiskIsAFailureToStore) {
  CAccountBook book;
  {
    const auto lock = book.Database().Lock();
    CSqlStatement pages(book.Database().Handle(), "PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    ASSERT_TRUE(book.Database().Execute(("PRAGMA max_page_count = " + std::to_string(pages.Integer(0))).c_str()));
  }
  std::u16string failure;
  for (int i = 0; i < 100 && failure.empty(); ++i) {
    tagServiceAccount entry;
    entry.account = u"newcomer" + std::u16string(1, char16_t(u'A' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26));
    entry.nickname = entry.account;
    entry.email = std::u16string(30, u'邮') + u"@example.org";
    book.Register(entry, CMD5::PasswordDigest(u"Secret99"), failure);
  }
  EXPECT_EQ(failure, u"服务器保存帐号失败，请稍后再试！");
}

}  // namespace
