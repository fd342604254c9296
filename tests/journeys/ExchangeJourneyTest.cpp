// The demo society's chief opens the society window's exchange page, finds
// the neighbouring society's invitation in the list, looks at it and
// accepts it; the service holds the match as accepted, and the page offers
// no more answers. A chief who switches to a new account leaves nothing of
// his society's matches to the new one.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr const char* SOCIETY_CAPTION = "社团组织";
constexpr long IDC_SOCIETY_BAR = 100;
constexpr long IDC_SOCIETY_CLOSE = 1210;
constexpr int EXCHANGE_PAGE = 3;
constexpr const char* NEIGHBOUR = "临江棋社";
// The exchange page.
constexpr long IDC_EXCHANGE_LIST = 1831;
constexpr long IDC_ACCEPT = 1834;
constexpr long IDC_INVITE_SIDE = 1850;
constexpr long IDC_INVITED_SIDE = 1851;

class ExchangeJourney : public JourneyTest {
protected:
  // The state of the exchange match the neighbour invited to, as the service holds it.
  std::string NeighbourInvitationState() {
    const auto rows = Service().Database().Query(
        "SELECT e.state FROM society_exchanges e JOIN societies s ON s.society_id = e.invite_society "
        "WHERE s.name = ? AND e.match_day = 6",
        {NEIGHBOUR});
    return rows.size() == 1 ? rows[0][0] : "?";
  }
};

// The rows the exchange list of `top` holds now.
int ExchangeRows(HallmoorProcess& player, const ProbeWindow& top) {
  const auto list = WaitForChild(player, top, IDC_EXCHANGE_LIST, 0);
  if (!list) return -1;
  int rows = 0;
  for (const ProbeRow& row : player.Content(*list)) rows += !row.empty() && row[0] == "item";
  return rows;
}

bool WaitForControl(HallmoorProcess& player, const ProbeWindow& top, long id, bool shown) {
  return HallmoorProcess::WaitUntil([&] {
           const auto control = WaitForChild(player, top, id, 0);
           return shown ? control && control->enabled : !control;
         }) ||
         StepFailed("control " + std::to_string(id) + (shown ? " is not offered" : " is still shown"));
}

TEST_F(ExchangeJourney, TheChiefAcceptsTheNeighboursInvitationFromTheExchangePage) {
  // The first demo account leads the demo society.
  ASSERT_TRUE(Service().AddAccount("elder01", "Elder", "secret000"));
  ASSERT_TRUE(Service().Start());
  ASSERT_EQ(NeighbourInvitationState(), "0");
  HallmoorProcess& chief = AddPlayer("chief");
  ASSERT_TRUE(chief.Start());
  ASSERT_TRUE(LogOn(chief, "elder01", "secret000", false, true));

  ASSERT_TRUE(ClickNavigation(chief, Navigation::Society));
  const auto window = WaitForTopWindow(chief, SOCIETY_CAPTION);
  ASSERT_TRUE(window);
  ASSERT_TRUE(ChoosePage(chief, *window, IDC_SOCIETY_BAR, EXCHANGE_PAGE));
  // The pending one of the two matches with the neighbour.
  ASSERT_TRUE(ClickListRow(chief, *window, IDC_EXCHANGE_LIST, "邀请中"));
  ASSERT_TRUE(WaitForControl(chief, *window, IDC_ACCEPT, true));
  const auto inviting = WaitForChild(chief, *window, IDC_INVITE_SIDE);
  const auto invited = WaitForChild(chief, *window, IDC_INVITED_SIDE);
  ASSERT_TRUE(inviting && invited);
  EXPECT_EQ(ShownText(chief, *inviting), std::string(NEIGHBOUR) + "【发起方】");
  EXPECT_EQ(ShownText(chief, *invited), "【受邀方】本机棋社");

  ASSERT_TRUE(ClickChild(chief, *window, IDC_ACCEPT));
  ASSERT_TRUE(AnswerMessageBox(chief, "操作成功!", "确定"));
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return NeighbourInvitationState() == "1"; }));
  // The answered match's page takes no second answer.
  EXPECT_TRUE(WaitForControl(chief, *window, IDC_ACCEPT, false));
  // Shown again, the accepted match takes no answer.
  ASSERT_TRUE(ClickListRow(chief, *window, IDC_EXCHANGE_LIST, "已接受"));
  EXPECT_TRUE(WaitForControl(chief, *window, IDC_ACCEPT, false));
}

TEST_F(ExchangeJourney, ANewAccountSeesNoneOfTheLastAccountsExchangeMatches) {
  ASSERT_TRUE(Service().AddAccount("elder01", "Elder", "secret000"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& player = AddPlayer("player");
  ASSERT_TRUE(player.Start());
  ASSERT_TRUE(LogOn(player, "elder01", "secret000", false, true));
  ASSERT_TRUE(ClickNavigation(player, Navigation::Society));
  auto window = WaitForTopWindow(player, SOCIETY_CAPTION);
  ASSERT_TRUE(window);
  ASSERT_TRUE(ChoosePage(player, *window, IDC_SOCIETY_BAR, EXCHANGE_PAGE));
  ASSERT_TRUE(ClickListRow(player, *window, IDC_EXCHANGE_LIST, "邀请中"));
  ASSERT_TRUE(WaitForShownText(player, WindowQuery{.id = IDC_INVITE_SIDE, .topText = SOCIETY_CAPTION}, NEIGHBOUR));

  // The window is closed, not ended: the new account opens it again. He
  // belongs to no society, so the service has no exchange match to show him.
  ASSERT_TRUE(ClickChild(player, *window, IDC_SOCIETY_CLOSE));
  ASSERT_TRUE(player.WaitForNoWindow(WindowQuery{.text = SOCIETY_CAPTION}));
  ASSERT_TRUE(SwitchAccount(player));
  ASSERT_TRUE(RegisterAccount(player, "fresh01", "Fresh", "secret789", "fresh@example.org"));
  ASSERT_TRUE(ClickNavigation(player, Navigation::Society));
  window = WaitForTopWindow(player, SOCIETY_CAPTION);
  ASSERT_TRUE(window);
  ASSERT_TRUE(ChoosePage(player, *window, IDC_SOCIETY_BAR, EXCHANGE_PAGE));
  // Whatever the page still held, or what its request brings back, shows
  // within this wait.
  EXPECT_FALSE(HallmoorProcess::WaitUntil([&] { return ExchangeRows(player, *window) != 0; }, 3000));
  const auto inviting = WaitForChild(player, *window, IDC_INVITE_SIDE, 0);
  EXPECT_TRUE(!inviting || ShownText(player, *inviting).find(NEIGHBOUR) == std::string::npos);
}

}  // namespace
