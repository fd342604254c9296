// A member leaves the demo society and founds one of his own; a newly
// registered player finds it in the society list and applies; the founder
// approves him from the applicants' list, and the service holds both as
// its members. On the way, the own-user panel's society line and the list
// page's buttons follow each player's society.

#include <cstdint>

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr const char* SOCIETY_CAPTION = "社团组织";
constexpr const char* DEMO_SOCIETY = "本机棋社";
constexpr long IDC_SOCIETY_BAR = 100;
constexpr long IDC_SOCIETY_CLOSE = 1210;
constexpr int LIST_PAGE = 0;
constexpr int MINE_PAGE = 1;
// The list page.
constexpr long IDC_APPLY_JOIN = 500;
constexpr long IDC_SOCIETY_LIST = 502;
constexpr long IDC_SOCIETY_NAME = 503;
constexpr long IDC_CREATE = 570;
// The my-society page.
constexpr long IDC_QUIT = 532;
constexpr long IDC_MEMBER_BUTTON = 539;
constexpr long IDC_APPLY_BUTTON = 541;
constexpr long IDC_MEMBER_LIST = 580;
constexpr long IDC_APPLY_LIST = 581;
// The text input window.
constexpr long IDC_STRING = 1001;
// Society roles.
constexpr const char* MEMBER = "0";
constexpr const char* CHIEF = "5";

class SocietyJourney : public JourneyTest {
protected:
  // The society's name ("" for none), the role and the silver.
  std::vector<std::string> SocietyOf(const std::string& account) {
    const auto rows = Service().Database().Query(
        "SELECT COALESCE(s.name, ''), a.society_role, a.silver FROM accounts a "
        "LEFT JOIN societies s ON s.society_id = a.society_id WHERE a.account = ?",
        {account});
    return rows.size() == 1 ? rows[0] : std::vector<std::string>{"?", "?", "0"};
  }
};

// Text pixels in the society line of the own-user panel, as the screen
// shows it now (-1 without the panel).
int SocietyLinePixels(HallmoorProcess& player) {
  const auto panel = OwnUserPanel(player);
  if (!panel) return -1;
  // The name's place beside "社 团：", in panel coordinates.
  const int left = panel->rect.left + 130, right = panel->rect.right - 15;
  const int top = panel->rect.top + 56, bottom = panel->rect.top + 68;
  int dark = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t pixel = player.Display().PixelAt(x, y);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (r < 100 && g < 100 && b < 100) ++dark;
    }
  }
  return dark;
}

bool WaitForSocietyLine(HallmoorProcess& player, bool named) {
  return HallmoorProcess::WaitUntil([&] {
           const int dark = SocietyLinePixels(player);
           return named ? dark > 0 : dark == 0;
         }) ||
         StepFailed(named ? "the own-user panel names no society" : "the own-user panel still names a society");
}

// Whether the list page of the society window `top` shows its button `id`
// now; the page is the parent of its society list.
bool ListPageShows(HallmoorProcess& player, const ProbeWindow& top, long id) {
  const std::vector<ProbeWindow> windows = player.Windows();
  std::string page;
  for (const ProbeWindow& window : windows) {
    if (window.top == top.handle && window.id == IDC_SOCIETY_LIST) page = window.parent;
  }
  for (const ProbeWindow& window : windows) {
    if (!page.empty() && window.parent == page && window.id == id) return window.visible;
  }
  return false;
}

std::optional<ProbeWindow> OpenSocieties(HallmoorProcess& player) {
  if (!ClickNavigation(player, Navigation::Society)) return std::nullopt;
  return WaitForTopWindow(player, SOCIETY_CAPTION);
}

TEST_F(SocietyJourney, ASocietyIsFoundedAndJoinedByASecondPlayer) {
  // The first demo account leads the demo society, the second is a member.
  ASSERT_TRUE(Service().AddAccount("elder01", "Elder", "secret000"));
  ASSERT_TRUE(Service().AddAccount("founder01", "Founder", "secret123"));
  ASSERT_TRUE(Service().Start());
  ASSERT_EQ(SocietyOf("founder01").at(0), DEMO_SOCIETY);
  const long long silverBefore = std::stoll(SocietyOf("founder01").at(2));
  HallmoorProcess& founder = AddPlayer("founder");
  HallmoorProcess& joiner = AddPlayer("joiner");
  ASSERT_TRUE(founder.Start());
  ASSERT_TRUE(joiner.Start());
  ASSERT_TRUE(LogOn(founder, "founder01", "secret123", false, true));
  ASSERT_TRUE(RegisterAccount(joiner, "joiner01", "Joiner", "secret456", "joiner@example.org"));
  ASSERT_EQ(SocietyOf("joiner01").at(0), "");

  ASSERT_TRUE(WaitForSocietyLine(founder, true));
  ASSERT_TRUE(WaitForSocietyLine(joiner, false));

  // Out of the demo society first: one society at a time. The page's
  // lower buttons lie outside the window here, so the keyboard reaches
  // "退出社团" from "成员列表".
  auto founderWindow = OpenSocieties(founder);
  ASSERT_TRUE(founderWindow);
  // A member is offered neither applying nor founding, from the first show
  // on and after his own society's record came.
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_APPLY_JOIN));
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_CREATE));
  ASSERT_TRUE(WaitForShownText(founder, WindowQuery{.id = IDC_SOCIETY_NAME, .topText = SOCIETY_CAPTION}, DEMO_SOCIETY));
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_APPLY_JOIN));
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_CREATE));
  ASSERT_TRUE(ChoosePage(founder, *founderWindow, IDC_SOCIETY_BAR, MINE_PAGE));
  ASSERT_TRUE(TabToAndPress(founder, *founderWindow, IDC_MEMBER_BUTTON, IDC_QUIT));
  ASSERT_TRUE(AnswerMessageBox(founder, "你确定要 [ 退出社团 ] 吗？", "是"));
  ASSERT_TRUE(AnswerMessageBox(founder, "退出社团成功!", "确定"));
  EXPECT_EQ(SocietyOf("founder01").at(0), "");
  // Leaving closes the window and takes the society off the panel.
  ASSERT_TRUE(founder.WaitForNoWindow(WindowQuery{.text = SOCIETY_CAPTION}));
  EXPECT_TRUE(WaitForSocietyLine(founder, false));

  founderWindow = OpenSocieties(founder);
  ASSERT_TRUE(founderWindow);
  ASSERT_TRUE(ChoosePage(founder, *founderWindow, IDC_SOCIETY_BAR, LIST_PAGE));
  ASSERT_TRUE(ClickChild(founder, *founderWindow, IDC_CREATE));
  ASSERT_TRUE(AnswerInput(founder, "请输入", IDC_STRING, "FiveInRow"));
  ASSERT_TRUE(AnswerInput(founder, "请输入", IDC_STRING, "Friends of the open four"));
  ASSERT_TRUE(AnswerMessageBox(founder, "建立社团需要花费300银两.您确定要建立吗？", "是"));
  ASSERT_TRUE(AnswerMessageBox(founder, "新社团建立成功!", "确定"));
  EXPECT_EQ(SocietyOf("founder01").at(0), "FiveInRow");
  EXPECT_EQ(SocietyOf("founder01").at(1), CHIEF);
  EXPECT_EQ(std::stoll(SocietyOf("founder01").at(2)), silverBefore - 300);
  EXPECT_TRUE(WaitForSocietyLine(founder, true));
  // Back on the list page, the chief of a society is offered neither, and
  // the new society is listed without asking.
  ASSERT_TRUE(ChoosePage(founder, *founderWindow, IDC_SOCIETY_BAR, LIST_PAGE));
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_APPLY_JOIN));
  EXPECT_FALSE(ListPageShows(founder, *founderWindow, IDC_CREATE));
  EXPECT_TRUE(HallmoorProcess::WaitUntil(
      [&] { return ListRowShowing(founder, *founderWindow, IDC_SOCIETY_LIST, "FiveInRow").has_value(); }));

  // The new player picks it from the list and applies.
  const auto joinerWindow = OpenSocieties(joiner);
  ASSERT_TRUE(joinerWindow);
  // The list was fetched at the logon: opening the window fetches it anew.
  ASSERT_TRUE(ClickListRow(joiner, *joinerWindow, IDC_SOCIETY_LIST, "FiveInRow"));
  ASSERT_TRUE(ClickChild(joiner, *joinerWindow, IDC_APPLY_JOIN));
  ASSERT_TRUE(AnswerMessageBox(joiner, "操作成功!", "确定"));
  ServiceDatabaseReader database = Service().Database();
  const char* applications =
      "SELECT s.name FROM society_applications p JOIN accounts a ON a.user_id = p.user_id "
      "JOIN societies s ON s.society_id = p.society_id WHERE a.account = ?";
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] { return database.Query(applications, {"joiner01"}).size() == 1; }));
  EXPECT_EQ(database.Query(applications, {"joiner01"})[0][0], "FiveInRow");
  // Applying is not joining.
  EXPECT_EQ(SocietyOf("joiner01").at(0), "");

  // The founder lets him in from the applicants' list.
  ASSERT_TRUE(ChoosePage(founder, *founderWindow, IDC_SOCIETY_BAR, MINE_PAGE));
  // The page shows its member list again when its own society's record
  // comes: a choice of list made before that is made once more.
  const auto applicantShown = [&] {
    const auto row = ListRowShowing(founder, *founderWindow, IDC_APPLY_LIST, "Joiner");
    return row && !ParseProbeRect((*row)[1]).Empty();
  };
  for (int attempt = 0; attempt < 3 && !applicantShown(); ++attempt) {
    ASSERT_TRUE(ClickChild(founder, *founderWindow, IDC_APPLY_BUTTON));
    HallmoorProcess::WaitUntil(applicantShown, 5000);
  }
  ASSERT_TRUE(ClickListRow(founder, *founderWindow, IDC_APPLY_LIST, "Joiner"));
  ASSERT_TRUE(ChooseMenuItem(founder, "批准申请"));
  ASSERT_TRUE(AnswerMessageBox(founder, "批准成功!", "确定"));
  EXPECT_EQ(SocietyOf("joiner01").at(0), "FiveInRow");
  EXPECT_EQ(SocietyOf("joiner01").at(1), MEMBER);
  EXPECT_TRUE(database.Query(applications, {"joiner01"}).empty());
  // The member list takes him in without 成员列表 being pressed.
  EXPECT_TRUE(HallmoorProcess::WaitUntil(
      [&] { return ListRowShowing(founder, *founderWindow, IDC_MEMBER_LIST, "Joiner").has_value(); }));

  // The new member learns it when he next opens the window: the society
  // command asks for his own society.
  ASSERT_TRUE(ClickChild(joiner, *joinerWindow, IDC_SOCIETY_CLOSE));
  ASSERT_TRUE(joiner.WaitForNoWindow(WindowQuery{.text = SOCIETY_CAPTION}));
  const auto memberWindow = OpenSocieties(joiner);
  ASSERT_TRUE(memberWindow);
  EXPECT_TRUE(WaitForSocietyLine(joiner, true));
  ASSERT_TRUE(ChoosePage(joiner, *memberWindow, IDC_SOCIETY_BAR, LIST_PAGE));
  EXPECT_FALSE(ListPageShows(joiner, *memberWindow, IDC_APPLY_JOIN));
  EXPECT_FALSE(ListPageShows(joiner, *memberWindow, IDC_CREATE));
}

}  // namespace
