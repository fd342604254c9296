// The demo society's chief opens the challenge page, finds 白鹿洞棋院 held
// by a neighbouring society and challenged by another, and outbids the
// challenger from the institute window: the service takes the offer from
// the demo society's fund and gives the outbid society its fee back; the
// window shown again names the demo society as the challenger.

#include <chrono>

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr const char* SOCIETY_CAPTION = "社团组织";
constexpr const char* INSTITUTE = "白鹿洞棋院";
constexpr long IDC_SOCIETY_BAR = 100;
constexpr int CHALLENGE_PAGE = 2;
// A point of 白鹿洞棋院's house on the map, from the page's corner.
constexpr int INSTITUTE_X = 560, INSTITUTE_Y = 340;
// The institute window.
constexpr long IDC_APPLY = 1400;
constexpr long IDC_FEE = 1813;
constexpr long IDC_RESIDENT = 1818;
constexpr long IDC_LEADING = 1819;
constexpr long IDC_SCORE = 1869;
// The number window.
constexpr long IDC_NUMBER = 1001;

class InstituteJourney : public JourneyTest {
protected:
  std::string FundOf(const std::string& society) {
    const auto rows = Service().Database().Query("SELECT fund FROM societies WHERE name = ?", {society});
    return rows.size() == 1 ? rows[0][0] : "?";
  }
  // The society whose offer leads for the institute ("" for none), and the offer.
  std::vector<std::string> LeadingOffer() {
    const auto rows = Service().Database().Query(
        "SELECT s.name, a.fund FROM institute_applications a JOIN societies s ON s.society_id = a.society_id "
        "JOIN institutes i ON i.institute_id = a.institute_id WHERE i.name = ? AND a.outcome = 0",
        {INSTITUTE});
    return rows.size() == 1 ? rows[0] : std::vector<std::string>{"", ""};
  }
  // Clicks the institute on the map of the challenge page and waits for its window.
  std::optional<ProbeWindow> OpenInstitute(HallmoorProcess& player, const ProbeWindow& societies) {
    // The pages stand right of the bar, level with its top.
    const auto bar = WaitForChild(player, societies, IDC_SOCIETY_BAR);
    if (!bar) return std::nullopt;
    // A click that showed nothing (made before the page was shown, or while
    // the busy program could not take it) is made again; one while the
    // institute's query runs is ignored.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(HallmoorProcess::WAIT_MS);
    while (std::chrono::steady_clock::now() < end) {
      player.Input().Click(bar->rect.right + INSTITUTE_X, bar->rect.top + INSTITUTE_Y);
      if (auto shown = WaitForTopWindow(player, INSTITUTE, HallmoorProcess::CLICK_SEEN_MS)) return shown;
    }
    return std::nullopt;
  }
};

TEST_F(InstituteJourney, TheDemoChiefOutbidsTheChallengerOfAnInstitute) {
  // The first demo account founds the demo society; its neighbours come with it.
  ASSERT_TRUE(Service().AddAccount("chief01", "Chief", "secret123"));
  ASSERT_TRUE(Service().Start());
  ASSERT_EQ(LeadingOffer(), (std::vector<std::string>{"远方棋社", "5000"}));
  const std::string demoFund = FundOf("本机棋社"), challengerFund = FundOf("远方棋社");
  HallmoorProcess& chief = AddPlayer("chief");
  ASSERT_TRUE(chief.Start());
  ASSERT_TRUE(LogOn(chief, "chief01", "secret123", false, true));

  ASSERT_TRUE(ClickNavigation(chief, Navigation::Society));
  const auto societies = WaitForTopWindow(chief, SOCIETY_CAPTION);
  ASSERT_TRUE(societies);
  ASSERT_TRUE(ChoosePage(chief, *societies, IDC_SOCIETY_BAR, CHALLENGE_PAGE));
  auto institute = OpenInstitute(chief, *societies);
  ASSERT_TRUE(institute);
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_RESIDENT, .topText = INSTITUTE}, "入驻社团:邻家棋社"));
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_LEADING, .topText = INSTITUTE}, "挑战者:远方棋社"));
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_FEE, .topText = INSTITUTE}, "申请费用:6000基金"));
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_SCORE, .topText = INSTITUTE}, "2.5 : 1.5"));

  ASSERT_TRUE(ClickChild(chief, *institute, IDC_APPLY));
  ASSERT_TRUE(AnswerMessageBox(chief, "花费社团基金更多者获得挑战权", "确定"));
  ASSERT_TRUE(AnswerInput(chief, "请输入数字", IDC_NUMBER, "7000"));
  ASSERT_TRUE(AnswerMessageBox(chief, "操作成功!", "确定"));
  EXPECT_EQ(LeadingOffer(), (std::vector<std::string>{"本机棋社", "7000"}));
  EXPECT_EQ(std::stoll(FundOf("本机棋社")), std::stoll(demoFund) - 7000);
  EXPECT_EQ(std::stoll(FundOf("远方棋社")), std::stoll(challengerFund) + 5000);

  // Asked again, the institute names the new challenger and the new fee.
  ASSERT_TRUE(chief.WaitForNoWindow(WindowQuery{.text = INSTITUTE}));
  institute = OpenInstitute(chief, *societies);
  ASSERT_TRUE(institute);
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_LEADING, .topText = INSTITUTE}, "挑战者:本机棋社"));
  EXPECT_TRUE(WaitForShownText(chief, WindowQuery{.id = IDC_FEE, .topText = INSTITUTE}, "申请费用:8000基金"));
  // Closed without a choice, it asks nothing more.
  chief.Input().Key("Escape");
  ASSERT_TRUE(chief.WaitForNoWindow(WindowQuery{.text = INSTITUTE}));
  EXPECT_EQ(LeadingOffer(), (std::vector<std::string>{"本机棋社", "7000"}));
}

}  // namespace
