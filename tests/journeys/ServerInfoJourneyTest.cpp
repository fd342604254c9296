// At start the program fetches the server information that the service
// offers over HTTP and keeps it as "serverinfo.ini" in its work folder.

#include <fstream>
#include <iterator>

#include "tests/journeys/Journey.h"

namespace {

class ServerInfoJourney : public JourneyTest {};

TEST_F(ServerInfoJourney, TheStartFetchesTheServiceInformation) {
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& player = AddPlayer("player");
  ASSERT_TRUE(player.Start());
  const std::string file = player.Folder() + "/work/serverinfo.ini";
  std::string text;
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text.find("RoomCount=") != std::string::npos;
  }));
  EXPECT_NE(text.find("LogonPort=" + std::to_string(Service().LogonPort()) + "\r\n"), std::string::npos);
  const std::vector<int>& rooms = Service().RoomPorts();
  EXPECT_NE(text.find("RoomCount=" + std::to_string(rooms.size()) + "\r\n"), std::string::npos);
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const std::string room = "Room" + std::to_string(i + 1) + "=127.0.0.1:" + std::to_string(rooms[i]) + "\r\n";
    EXPECT_NE(text.find(room), std::string::npos) << room;
  }
}

}  // namespace
