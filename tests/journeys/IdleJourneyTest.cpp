// A user who only looks at the room's lists stays in the room: the service
// drops silent links only of users who sit or watch, whose clients keep
// their links alive. The journey's service lets those links be silent for
// two seconds only, so that many such spells pass while he does nothing.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr int ROOM_SILENCE_MS = 2000;

class IdleJourney : public JourneyTest {};

TEST_F(IdleJourney, AUserWhoDoesNothingStaysInTheRoom) {
  ASSERT_TRUE(Service().AddAccount("idler01", "Idler", "secret123"));
  ASSERT_TRUE(Service().AddAccount("talker01", "Talker", "secret456"));
  Service().SetRoomSilenceMs(ROOM_SILENCE_MS);
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& idler = AddPlayer("idler");
  HallmoorProcess& talker = AddPlayer("talker");
  ASSERT_TRUE(idler.Start());
  ASSERT_TRUE(LogOn(idler, "idler01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(idler, "本机房间"));

  // Five spells of silence pass; the other user comes in meanwhile.
  ASSERT_TRUE(talker.Start());
  ASSERT_TRUE(LogOn(talker, "talker01", "secret456", false, true));
  ASSERT_TRUE(EnterRoom(talker, "本机房间"));
  ASSERT_TRUE(WaitForRoomUser(talker, "Idler"));
  HallmoorProcess::WaitUntil([] { return false; }, 5 * ROOM_SILENCE_MS);

  // He is still in the room and hears its chat.
  EXPECT_TRUE(WaitForRoomUser(talker, "Idler"));
  ASSERT_TRUE(SayInHall(talker, "still with us?"));
  EXPECT_TRUE(WaitForShownText(idler, HallMessages(), "still with us?"));
  WindowQuery broken;
  broken.textPart = "与游戏服务器的连接";
  EXPECT_FALSE(idler.Find(broken));
}

}  // namespace
