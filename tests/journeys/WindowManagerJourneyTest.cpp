// Under a window manager: the program's windows are its clients where the
// program has them, a window stays above the window that owns it when that
// one is clicked, a click on a window under a modal dialog leaves the
// dialog active, and keys reach the window the manager shows active.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr const char* MAIN_CAPTION = "Kestrimo";
constexpr const char* STORE_CAPTION = "道具商店";
constexpr const char* NUMBER_CAPTION = "请输入数字";
constexpr long IDC_HALL_MESSAGE = 1300;
constexpr long IDC_STORE_ITEM_FIRST = 1430;

class WindowManagerJourney : public JourneyTest {
protected:
  void SetUp() override {
    if (DesktopWindowManager::Configured().empty()) GTEST_SKIP() << "no window manager configured";
    JourneyTest::SetUp();
  }
};

const DesktopWindowManager& ManagerOf(HallmoorProcess& player) { return player.Display().WindowManager(); }

// The window manager's client of a top-level window of the program: the one
// of its title.
std::optional<ManagedWindow> ClientOf(HallmoorProcess& player, const ProbeWindow& window) {
  for (const ManagedWindow& client : ManagerOf(player).Clients()) {
    if (client.title == window.text) return client;
  }
  return std::nullopt;
}

bool SameRect(const ProbeRect& a, const ProbeRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string RectText(const ProbeRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// Waits until the window manager manages the window where the program has
// it and shows it active.
bool ManagedAndActive(HallmoorProcess& player, const ProbeWindow& window) {
  const bool held = HallmoorProcess::WaitUntil([&] {
    const auto now = player.Refresh(window);
    const auto client = ClientOf(player, window);
    return now && client && SameRect(client->rect, now->rect) && ManagerOf(player).ActiveClient() == client->id;
  });
  if (held) return true;
  const auto client = ClientOf(player, window);
  if (!client) return StepFailed("\"" + window.text + "\" is not managed");
  std::string active = "none";
  for (const ManagedWindow& other : ManagerOf(player).Clients()) {
    if (other.id == ManagerOf(player).ActiveClient()) active = "\"" + other.title + "\"";
  }
  const auto now = player.Refresh(window);
  return StepFailed("\"" + window.text + "\" is at " + RectText(client->rect) + ", the program has it at " +
                    (now ? RectText(now->rect) : "none") + "; active: " + active);
}

// `upper` lies above `lower` in the window manager's stacking.
bool StackedAbove(HallmoorProcess& player, const ProbeWindow& upper, const ProbeWindow& lower) {
  const std::vector<ManagedWindow> clients = ManagerOf(player).Clients();
  int upperIndex = -1, lowerIndex = -1;
  for (int i = 0; i < int(clients.size()); ++i) {
    if (clients[i].title == upper.text) upperIndex = i;
    if (clients[i].title == lower.text) lowerIndex = i;
  }
  if (upperIndex >= 0 && lowerIndex >= 0 && upperIndex > lowerIndex) return true;
  std::string stacking;
  for (const ManagedWindow& client : clients) stacking += " \"" + client.title + "\"";
  return StepFailed("\"" + upper.text + "\" is not above \"" + lower.text + "\"; from the bottom:" + stacking);
}

bool Inside(const ProbeRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Clicks `target` where `cover` leaves it free, close to the inside of one
// of its corners, and returns once the window manager has seen the click.
bool ClickBeside(HallmoorProcess& player, const ProbeRect& target, const ProbeRect& cover) {
  constexpr int INSET = 6;
  const int xs[] = {target.left + INSET, target.right - 1 - INSET};
  const int ys[] = {target.top + INSET, target.bottom - 1 - INSET};
  for (int y : ys) {
    for (int x : xs) {
      if (Inside(cover, x, y)) continue;
      player.Input().Click(x, y);
      return ManagerOf(player).Sync() || StepFailed("the window manager did not answer");
    }
  }
  return StepFailed("no corner of the window is free");
}

TEST_F(WindowManagerJourney, OwnedWindowsStayAboveTheirOwnersAndAModalDialogKeepsTheKeys) {
  ASSERT_TRUE(Service().AddAccount("buyer01", "Buyer", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& buyer = AddPlayer("buyer");
  ASSERT_TRUE(buyer.Start());
  const auto logon = buyer.WaitForWindow(WindowQuery{.text = LOGON_CAPTION, .parent = "0"});
  ASSERT_TRUE(logon);
  ASSERT_TRUE(ManagedAndActive(buyer, *logon));
  ASSERT_TRUE(LogOn(buyer, "buyer01", "secret123", false, true));
  const auto main = buyer.WaitForWindow(WindowQuery{.text = MAIN_CAPTION, .className = "Hallmoor"});
  ASSERT_TRUE(main);
  ASSERT_TRUE(ManagedAndActive(buyer, *main));
  ASSERT_TRUE(EnterRoom(buyer, "本机房间"));

  ASSERT_TRUE(ClickNavigation(buyer, Navigation::Store));
  const auto store = WaitForTopWindow(buyer, STORE_CAPTION);
  ASSERT_TRUE(store);
  ASSERT_TRUE(ManagedAndActive(buyer, *store));
  EXPECT_TRUE(StackedAbove(buyer, *store, *main));

  // A click on the room's hall messages beside the store: the main window
  // is active, the store still above it.
  const auto hall = buyer.WaitForWindow(WindowQuery{.id = IDC_HALL_MESSAGE});
  ASSERT_TRUE(hall);
  ASSERT_TRUE(ClickBeside(buyer, hall->rect, store->rect));
  ASSERT_TRUE(ManagedAndActive(buyer, *main));
  EXPECT_TRUE(StackedAbove(buyer, *store, *main));
  // A click on the store makes it active again.
  ASSERT_TRUE(ClickBeside(buyer, store->rect, ProbeRect{}));
  ASSERT_TRUE(ManagedAndActive(buyer, *store));

  // A prop asks for the number in a modal dialog above the store.
  ASSERT_TRUE(ClickChild(buyer, *store, IDC_STORE_ITEM_FIRST));
  const auto number = WaitForTopWindow(buyer, NUMBER_CAPTION);
  ASSERT_TRUE(number);
  ASSERT_TRUE(ManagedAndActive(buyer, *number));
  EXPECT_TRUE(StackedAbove(buyer, *number, *store));
  // The store and the main window wait under it: clicked, they hand the
  // activation on, and the keys go to the dialog.
  ASSERT_TRUE(ClickBeside(buyer, store->rect, number->rect));
  ASSERT_TRUE(ManagedAndActive(buyer, *number));
  EXPECT_TRUE(StackedAbove(buyer, *number, *store));
  ASSERT_TRUE(ClickBeside(buyer, hall->rect, store->rect));
  ASSERT_TRUE(ManagedAndActive(buyer, *number));
  EXPECT_TRUE(StackedAbove(buyer, *number, *store));
  buyer.Input().Type("2\n");
  std::optional<ProbeWindow> done;
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return (done = FindMessageBox(buyer, "购买成功!")).has_value(); }));
  ASSERT_TRUE(ManagedAndActive(buyer, *done));
  EXPECT_TRUE(StackedAbove(buyer, *done, *store));
  buyer.Input().Key("Return");
  ASSERT_TRUE(buyer.WaitForNoWindow(WindowQuery{.text = done->text, .parent = "0"}));
  const auto bought = Service().Database().Query(
      "SELECT p.count FROM purchases p JOIN accounts a ON a.user_id = p.user_id WHERE a.account = ?", {"buyer01"});
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0][0], "2");
  ASSERT_TRUE(ManagedAndActive(buyer, *store));
}

// A tip is a pop-up that no window manager takes: shown over the main
// window, it leaves that window active and adds no client.
TEST_F(WindowManagerJourney, ATipOverTheMainWindowLeavesItActive) {
  constexpr long IDC_NAVIGATION_HOME = 500;
  ASSERT_TRUE(Service().AddAccount("walker01", "Walker", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  ASSERT_TRUE(LogOn(walker, "walker01", "secret123", false, true));
  const auto main = walker.WaitForWindow(WindowQuery{.text = MAIN_CAPTION, .className = "Hallmoor"});
  ASSERT_TRUE(main);
  ASSERT_TRUE(ManagedAndActive(walker, *main));
  const std::size_t clients = ManagerOf(walker).Clients().size();

  const auto home = walker.WaitForWindow(WindowQuery{.id = IDC_NAVIGATION_HOME, .topText = MAIN_CAPTION});
  ASSERT_TRUE(home);
  walker.Input().MoveTo(home->rect.CentreX(), home->rect.CentreY());
  walker.Input().MoveTo(home->rect.CentreX() + 1, home->rect.CentreY() + 1);
  ASSERT_TRUE(walker.WaitForWindow(WindowQuery{.className = "tooltips_class32", .parent = "0"})) << "no tip";
  ASSERT_TRUE(ManagerOf(walker).Sync());
  EXPECT_EQ(ManagerOf(walker).Clients().size(), clients);
  EXPECT_TRUE(ManagedAndActive(walker, *main));
}

}  // namespace
