// The own-user panel shows the account's level from the logon on, and
// keeps showing it once the player has entered a room.

#include <cstdint>
#include <vector>

#include "tests/journeys/GameSteps.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

class LevelJourney : public JourneyTest {};

// The panel's level lines ("等 级：", "Lv.n", the level mark and the
// experience bar), pixel by pixel as the screen shows them now; empty
// without the panel.
std::vector<std::uint32_t> LevelPixels(HallmoorProcess& player) {
  const auto panel = OwnUserPanel(player);
  std::vector<std::uint32_t> pixels;
  if (!panel) return pixels;
  for (int y = panel->rect.top + 95; y < panel->rect.top + 133; ++y)
    for (int x = panel->rect.left + 20; x < panel->rect.right - 15; ++x) pixels.push_back(player.Display().PixelAt(x, y));
  return pixels;
}

// Dark pixels of the "Lv.n" text.
int LevelTextPixels(HallmoorProcess& player) {
  const auto panel = OwnUserPanel(player);
  if (!panel) return -1;
  int dark = 0;
  for (int y = panel->rect.top + 117; y < panel->rect.top + 133; ++y) {
    for (int x = panel->rect.left + 20; x < panel->rect.left + 65; ++x) {
      const std::uint32_t pixel = player.Display().PixelAt(x, y);
      if (((pixel >> 16) & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100) ++dark;
    }
  }
  return dark;
}

TEST_F(LevelJourney, TheOwnPanelKeepsTheAccountsLevelInARoom) {
  ASSERT_TRUE(Service().AddAccount("player01", "Player", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& player = AddPlayer("player");
  ASSERT_TRUE(player.Start());
  ASSERT_TRUE(LogOn(player, "player01", "secret123", false, true));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return LevelTextPixels(player) > 0; }));
  const std::vector<std::uint32_t> before = LevelPixels(player);
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(EnterRoom(player, "本机房间"));
  ASSERT_TRUE(WaitForRoomUser(player, "Player"));
  // Back on the home view, beside the panel.
  ASSERT_TRUE(ShowViewTab(player, "首页"));
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return LevelTextPixels(player) > 0; }));
  // The room's records of him reached the panel; nothing may have changed.
  EXPECT_FALSE(HallmoorProcess::WaitUntil([&] { return LevelPixels(player) != before; }, 3000))
      << "the own-user panel's level changed in the room";
}

}  // namespace
