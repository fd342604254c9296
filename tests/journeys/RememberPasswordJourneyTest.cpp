// "记住密码" ticked at the logon: after a restart the logon window offers the
// account and its password, and they log on as they stand.

#include <fstream>
#include <iterator>

#include "tests/journeys/Journey.h"

namespace {

class RememberPasswordJourney : public JourneyTest {};

std::optional<ProbeWindow> AccountEdit(HallmoorProcess& player) {
  WindowQuery combo;
  combo.topText = LOGON_CAPTION;
  combo.id = 1057;
  const auto found = player.WaitForWindow(combo);
  if (!found) return std::nullopt;
  WindowQuery edit;
  edit.parent = found->handle;
  edit.className = "Edit";
  return player.WaitForWindow(edit);
}

TEST_F(RememberPasswordJourney, RestartOffersAccountAndPassword) {
  ASSERT_TRUE(Service().AddAccount("walker01", "Walker", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  ASSERT_TRUE(LogOn(walker, "walker01", "secret123", true, true));
  ASSERT_EQ(walker.Stop(), 0);

  ASSERT_TRUE(walker.Start());
  const auto account = AccountEdit(walker);
  ASSERT_TRUE(account);
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    const auto now = walker.Refresh(*account);
    return now && now->text == "walker01";
  }));
  WindowQuery password;
  password.topText = LOGON_CAPTION;
  password.id = 1059;
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    const auto now = walker.Find(password);
    return now && now->text == "*********";
  }));
  WindowQuery remember;
  remember.topText = LOGON_CAPTION;
  remember.id = 1012;
  const auto box = walker.WaitForWindow(remember);
  ASSERT_TRUE(box);
  const auto rows = walker.Content(*box);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (ProbeRow{"check", "1"}));

  // Nothing typed: what was offered logs on.
  ASSERT_TRUE(LogOn(walker, "", "", false, true));
  // The password is kept sealed, never in the clear.
  for (const char* file : {"/config/kestrimo.ini", "/config/registry.txt", "/config/parameter.ini"}) {
    std::ifstream in(walker.Folder() + file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("secret123"), std::string::npos) << file;
  }
}

}  // namespace
