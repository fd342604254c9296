// A new user registers, is logged on by the registration, and later logs on
// with the account and password he chose.

#include "tests/journeys/Journey.h"

namespace {

class RegisterJourney : public JourneyTest {};

TEST_F(RegisterJourney, NewUserRegistersAndLogsOnAgain) {
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  ASSERT_TRUE(RegisterAccount(walker, "walker01", "Walker", "secret123", "walker@example.org"));

  ServiceDatabaseReader database = Service().Database();
  ASSERT_TRUE(database.IsOpen()) << database.LastError();
  const auto rows = database.Query("SELECT nickname, email, password_hash FROM accounts WHERE account = ?", {"walker01"});
  ASSERT_EQ(rows.size(), 1u) << database.LastError();
  EXPECT_EQ(rows[0][0], "Walker");
  EXPECT_EQ(rows[0][1], "walker@example.org");
  // Only a slow salted hash of the digest is kept.
  EXPECT_EQ(rows[0][2].rfind("$argon2id$", 0), 0u) << rows[0][2];
  EXPECT_EQ(rows[0][2].find("secret123"), std::string::npos);

  // Nothing was remembered: a new start asks for both, and they log on.
  ASSERT_EQ(walker.Stop(), 0);
  ASSERT_TRUE(walker.Start());
  ASSERT_TRUE(LogOn(walker, "walker01", "secret123", false, false));
}

TEST_F(RegisterJourney, TakenAccountIsRefusedWithTheServiceText) {
  ASSERT_TRUE(Service().AddAccount("walker01", "Walker", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& other = AddPlayer("other");
  ASSERT_TRUE(other.Start());
  ASSERT_TRUE(SubmitRegistration(other, "walker01", "Other", "another456", "other@example.org"));
  ASSERT_TRUE(AnswerMessageBox(other, "此帐号已被注册，请换另一个帐号名字再试！", "确定"));
  const auto rows = Service().Database().Query("SELECT nickname FROM accounts WHERE account = ?", {"walker01"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Walker");
}

}  // namespace
