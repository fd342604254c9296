/*
 * Runs argument lists through ParseServiceCommand and checks both outcomes. The table loop
 * compares the verdict, the message and, for accepted lists, the ports and data folder. Two single
 * calls after it check what the table has no columns for: the text of a refusal and the fields of
 * a grant-master command. Nothing is opened or started here, so the port conflicts tested are only
 * those between the numbers of one command line.
 */
#include <gtest/gtest.h>

#include "service/ServiceCommandLine.h"

TEST(ServiceCommandLine, TakesGoodCommandsAndRefusesBadOnesWithAMessage) {
  struct Case {
    std::vector<std::string> arguments;
    bool good;
    // Refused rows put 0 here as filler, which is never compared; in an accepted row 0 is a real
    // expectation.
    WORD logonPort, roomPort;
    // Rows that leave this out expect the default, which also takes part in conflicts: logon port
    // 8299 with rooms at 8301 is refused although no web port was given.
    WORD webPort = 8299;
  };
  // With rooms at 8480 the range is 8480 to 8483, so logon port 8483 is refused and 8484 accepted.
  // The range must also end by 65535: 65532 + 3 just fits, 65533 + 3 does not.
  const Case cases[] = {
      {{"serve", "/tmp/data"}, true, 8300, 8301},
      {{"serve", "/tmp/data", "8480"}, true, 8480, 8301},
      {{"serve", "/tmp/data", "8480", "8481"}, true, 8480, 8481},
      {{"serve", "/tmp/data", "65535", "1"}, true, 65535, 1},
      {{"serve", "/tmp/data", "port"}, false, 0, 0},
      {{"serve", "/tmp/data", "70000"}, false, 0, 0},
      // Port 0: free ports from the system, for any listener.
      {{"serve", "/tmp/data", "0"}, true, 0, 8301},
      {{"serve", "/tmp/data", "0", "0", "0"}, true, 0, 0, 0},
      {{"serve", "/tmp/data", "8302", "0", "8302"}, false, 0, 0},
      {{"serve", "/tmp/data", "8480", "8481", "0"}, true, 8480, 8481, 0},
      {{"serve", "/tmp/data", "0", "8480", "8482"}, false, 0, 0},
      {{"serve", "/tmp/data", "65535", "0"}, true, 65535, 0},
      {{"serve", "/tmp/data", "-5"}, false, 0, 0},
      {{"serve", "/tmp/data", "84x0"}, false, 0, 0},
      {{"serve", "/tmp/data", ""}, false, 0, 0},
      {{"serve", "/tmp/data", "0008480"}, false, 0, 0},
      {{"serve", "/tmp/data", "8480", "8480"}, false, 0, 0},
      // The rooms take the room port and the three after it.
      {{"serve", "/tmp/data", "8483", "8480"}, false, 0, 0},
      {{"serve", "/tmp/data", "8484", "8480"}, true, 8484, 8480},
      {{"serve", "/tmp/data", "8479", "8480"}, true, 8479, 8480},
      {{"serve", "/tmp/data", "8300", "65533"}, false, 0, 0},
      {{"serve", "/tmp/data", "8300", "65532"}, true, 8300, 65532},
      {{"serve", "/tmp/data", "8480", "8481", "8479"}, true, 8480, 8481, 8479},
      {{"serve", "/tmp/data", "8480", "8481", "8485"}, true, 8480, 8481, 8485},
      {{"serve", "/tmp/data", "8480", "8481", "8480"}, false, 0, 0},
      {{"serve", "/tmp/data", "8480", "8481", "8484"}, false, 0, 0},
      {{"serve", "/tmp/data", "8480", "8481", "web"}, false, 0, 0},
      {{"serve", "/tmp/data", "8299", "8301"}, false, 0, 0},
      {{"serve", "/tmp/data", "8480", "8481", "8482", "8490"}, false, 0, 0},
      {{"serve", ""}, false, 0, 0},
      {{"serve"}, false, 0, 0},
      {{}, false, 0, 0},
      {{"listen", "/tmp/data"}, false, 0, 0},
      {{"add-account", "/tmp/data", "demo1", "Demo One"}, true, 8300, 8301},
      {{"add-account", "/tmp/data", "", "Demo One"}, false, 0, 0},
      {{"add-account", "/tmp/data", "demo1"}, false, 0, 0},
      {{"grant-master", "/tmp/data", "demo1", "4"}, true, 8300, 8301},
      {{"grant-master", "/tmp/data", "demo1", "5"}, false, 0, 0},
      {{"grant-master", "/tmp/data", "demo1", "x"}, false, 0, 0},
      {{"grant-master", "/tmp/data", "demo1"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string joined;
    // The brackets keep an empty argument visible in a failure: serve with an empty folder prints
    // as [serve][].
    for (const std::string& a : c.arguments) joined += "[" + a + "]";
    // Made anew for each row, so no port or message carries over from the row before.
    tagServiceCommand command;
    std::string message;
    EXPECT_EQ(ParseServiceCommand(c.arguments, command, message), c.good) << joined;
    // A message must be present exactly when the command is refused.
    EXPECT_EQ(message.empty(), c.good) << joined;
    if (c.good) {
      EXPECT_EQ(command.logonPort, c.logonPort) << joined;
      EXPECT_EQ(command.roomPort, c.roomPort) << joined;
      EXPECT_EQ(command.webPort, c.webPort) << joined;
      EXPECT_EQ(command.dataFolder, "/tmp/data") << joined;
    }
  }
  tagServiceCommand command;
  std::string message;
  ASSERT_FALSE(ParseServiceCommand({"serve", "/tmp/data", "70000"}, command, message));
  // The refusal must quote the offending argument.
  EXPECT_NE(message.find("70000"), std::string::npos);
  ASSERT_TRUE(ParseServiceCommand({"grant-master", "/tmp/data", "demo1", "3"}, command, message));
  EXPECT_EQ(command.kind, tagServiceCommand::Kind::GrantMaster);
  EXPECT_EQ(command.account, "demo1");
  EXPECT_EQ(+command.masterOrder, 3);
}
