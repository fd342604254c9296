// A damaged database is never served: damage found at the start refuses to
// open, damage found later marks the database, and what reads it answers a
// storage failure rather than a wrong password.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/quilstone/CMD5.h"
#include "service/CAccountBook.h"
#include "service/CServiceDatabase.h"
#include "service/CSqlStatement.h"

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
}

}  // namespace
