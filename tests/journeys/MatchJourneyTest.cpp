// A player in the match room opens the match panel from the main window's
// navigation, finds the service's own match in the room's match list, signs
// up for its fee and sees himself among its players; quitting takes him off
// the list and keeps the fee. A match manager creates a match through the
// room menu's form, and another player finds it in his list and joins it.

#include "service/DemoOutfit.h"
#include "tests/journeys/GameSteps.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"

namespace {

constexpr const char* MATCH_ROOM = "比赛房间";
constexpr const char* PANEL_CAPTION = "Kestri赛场";
constexpr const char* MATCH_NAME = "本机快棋赛";
constexpr long IDC_MATCH_LIST = 1282;
// The panel's buttons.
constexpr long IDC_PANEL_CLOSE = 1210;
constexpr long IDC_SIGN_UP = 1375;
constexpr long IDC_QUIT = 1376;
// The information page (the manager form uses the same ids for the same fields).
constexpr long IDC_NAME = 1329;
constexpr long IDC_START_TIME = 1330;
constexpr long IDC_ROOM = 1336;
constexpr long IDC_FEE = 1332;
constexpr long IDC_PLAYER_COUNT = 1373;
constexpr long IDC_PLAYER_LIST = 1374;
// The room's menu button and the manager form.
constexpr long IDC_ROOM_MENU = 1233;
constexpr const char* FORM_CAPTION = "比赛管理";
constexpr long IDC_FORM_TYPE = 1323;
constexpr long IDC_FORM_STATUS = 1324;
constexpr long IDC_FORM_DESCRIPTION = 1331;
constexpr long IDC_FORM_CREATE = 1316;
constexpr long IDC_FORM_MODIFY = 1317;
// The skinned close button of a dialog: right of its caption band.
constexpr int CLOSE_BUTTON_RIGHT = 16;
constexpr int CLOSE_BUTTON_TOP = 14;
constexpr int MANAGER_ORDER = 4;

class MatchJourney : public JourneyTest {
protected:
  // The player's silver and the fees of his sign-ups as the service holds
  // them.
  long long SilverOf(const std::string& account) {
    const auto rows = Service().Database().Query("SELECT silver FROM accounts WHERE account = ?", {account});
    return rows.size() == 1 ? std::stoll(rows[0][0]) : -1;
  }
  std::vector<std::vector<std::string>> EntriesOf(const std::string& account) {
    return Service().Database().Query(
        "SELECT p.fee FROM match_players p JOIN accounts a ON a.user_id = p.user_id WHERE a.account = ?",
        {account});
  }
};

// The room's match list in the main window, and the panel opened on the
// match of the row that shows `name`.
std::optional<ProbeWindow> OpenMatchPanel(HallmoorProcess& player, const std::string& name) {
  if (!ClickNavigation(player, Navigation::Matches)) return std::nullopt;
  const auto main = MainWindow(player);
  if (!main || !ClickListRow(player, *main, IDC_MATCH_LIST, name, true)) return std::nullopt;
  return WaitForTopWindow(player, PANEL_CAPTION);
}

// The hex of a typed (ASCII) text as a record holds it (UTF-16).
std::string Utf16Hex(const std::string& text) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += DIGITS[c >> 4];
    hex += DIGITS[c & 0xF];
    hex += "00";
  }
  return hex;
}

// The control of the panel (or of its pages) as it is now.
std::optional<ProbeWindow> PanelControl(HallmoorProcess& player, const ProbeWindow& panel, long id) {
  return WaitForChild(player, panel, id, 0);
}

bool WaitForControlText(HallmoorProcess& player, const ProbeWindow& panel, long id, const std::string& text) {
  return HallmoorProcess::WaitUntil([&] {
           const auto control = PanelControl(player, panel, id);
           return control && ShownText(player, *control) == text;
         }) ||
         StepFailed("control " + std::to_string(id) + " does not show \"" + text + "\"");
}

bool WaitForEnabled(HallmoorProcess& player, const ProbeWindow& panel, long id, bool enabled) {
  return HallmoorProcess::WaitUntil([&] {
           const auto control = PanelControl(player, panel, id);
           return control && control->enabled == enabled;
         }) ||
         StepFailed("button " + std::to_string(id) + (enabled ? " stays disabled" : " stays enabled"));
}

bool WaitForPlayer(HallmoorProcess& player, const ProbeWindow& panel, const std::string& nickname) {
  return HallmoorProcess::WaitUntil(
             [&] { return ListRowShowing(player, panel, IDC_PLAYER_LIST, nickname).has_value(); }) ||
         StepFailed(nickname + " is not among the players");
}

TEST_F(MatchJourney, APlayerSignsUpForTheDemoMatchAndQuitsIt) {
  ASSERT_TRUE(Service().AddAccount("signer01", "Signer", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& signer = AddPlayer("signer");
  ASSERT_TRUE(signer.Start());
  ASSERT_TRUE(LogOn(signer, "signer01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(signer, MATCH_ROOM));
  const long long silverBefore = SilverOf("signer01");
  ASSERT_EQ(silverBefore, DemoOutfit::SILVER);

  // The navigation shows the room's match list; a double click on the row
  // opens the panel on that match.
  const auto panel = OpenMatchPanel(signer, MATCH_NAME);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(WaitForControlText(signer, *panel, IDC_NAME, MATCH_NAME));
  EXPECT_TRUE(WaitForControlText(signer, *panel, IDC_ROOM, "Kestrimo 比赛房间"));
  EXPECT_TRUE(WaitForControlText(signer, *panel, IDC_FEE, std::to_string(DemoOutfit::MATCH_FEE) + " 银两"));
  EXPECT_TRUE(WaitForControlText(signer, *panel, IDC_PLAYER_COUNT, "参赛人员：   0/32"));
  ASSERT_TRUE(WaitForEnabled(signer, *panel, IDC_QUIT, false));

  // Signing up asks about the fee, and the service takes it.
  ASSERT_TRUE(ClickChild(signer, *panel, IDC_SIGN_UP));
  const std::string fee = std::to_string(DemoOutfit::MATCH_FEE);
  ASSERT_TRUE(AnswerMessageBox(signer, "该比赛报名费为[" + fee + "]银两, 确定要报名吗?", "是"));
  ASSERT_TRUE(AnswerMessageBox(signer, "报名比赛成功!", "确定"));
  const auto entries = EntriesOf("signer01");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0][0], fee);
  EXPECT_EQ(SilverOf("signer01"), silverBefore - DemoOutfit::MATCH_FEE);

  // The panel asks for the match again and lists him.
  ASSERT_TRUE(WaitForPlayer(signer, *panel, "Signer"));
  EXPECT_TRUE(WaitForControlText(signer, *panel, IDC_PLAYER_COUNT, "参赛人员：   1/32"));
  EXPECT_TRUE(WaitForEnabled(signer, *panel, IDC_SIGN_UP, false));
  ASSERT_TRUE(WaitForEnabled(signer, *panel, IDC_QUIT, true));

  // Quitting while the sign-up runs takes him off; the fee stays paid.
  ASSERT_TRUE(ClickChild(signer, *panel, IDC_QUIT));
  ASSERT_TRUE(AnswerMessageBox(signer, "您确定要退出该比赛?", "是"));
  ASSERT_TRUE(AnswerMessageBox(signer, "退出比赛成功!", "确定"));
  EXPECT_TRUE(EntriesOf("signer01").empty());
  EXPECT_EQ(SilverOf("signer01"), silverBefore - DemoOutfit::MATCH_FEE);
  EXPECT_TRUE(WaitForControlText(signer, *panel, IDC_PLAYER_COUNT, "参赛人员：   0/32"));
  EXPECT_FALSE(ListRowShowing(signer, *panel, IDC_PLAYER_LIST, "Signer"));
  EXPECT_TRUE(WaitForEnabled(signer, *panel, IDC_SIGN_UP, true));
  EXPECT_TRUE(WaitForEnabled(signer, *panel, IDC_QUIT, false));
}

TEST_F(MatchJourney, AManagerCreatesAMatchThatAnotherPlayerFindsAndJoins) {
  ASSERT_TRUE(Service().AddAccount("judge01", "Judge", "secret123"));
  ASSERT_TRUE(Service().GrantMaster("judge01", MANAGER_ORDER));
  ASSERT_TRUE(Service().AddAccount("viewer01", "Viewer", "secret456"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& judge = AddPlayer("judge");
  HallmoorProcess& viewer = AddPlayer("viewer");
  ASSERT_TRUE(judge.Start());
  ASSERT_TRUE(viewer.Start());
  ASSERT_TRUE(LogOn(judge, "judge01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(judge, MATCH_ROOM));

  // The room menu's "创建比赛" opens the form on a new match.
  const auto main = MainWindow(judge);
  ASSERT_TRUE(main);
  ASSERT_TRUE(ClickChild(judge, *main, IDC_ROOM_MENU));
  ASSERT_TRUE(ChooseMenuItem(judge, "创建比赛"));
  const auto form = WaitForTopWindow(judge, FORM_CAPTION);
  ASSERT_TRUE(form);
  ASSERT_TRUE(ChooseComboItem(judge, WindowQuery{.id = IDC_FORM_TYPE, .topText = FORM_CAPTION}, "自定义比赛"));
  ASSERT_TRUE(ChooseComboItem(judge, WindowQuery{.id = IDC_FORM_STATUS, .topText = FORM_CAPTION}, "报名中"));
  ASSERT_TRUE(TypeIntoChild(judge, *form, IDC_NAME, "Weekend Cup"));
  ASSERT_TRUE(TypeIntoChild(judge, *form, IDC_START_TIME, "2026-12-27 19:30"));
  ASSERT_TRUE(TypeIntoChild(judge, *form, IDC_FORM_DESCRIPTION, "Open to all"));
  ASSERT_TRUE(TypeIntoChild(judge, *form, IDC_FEE, "200"));
  ASSERT_TRUE(ClickChild(judge, *form, IDC_FORM_CREATE));
  ASSERT_TRUE(AnswerMessageBox(judge, "创建比赛成功", "确定"));

  // The service keeps it as the manager made it.
  ServiceDatabaseReader database = Service().Database();
  const auto made = database.Query(
      "SELECT COUNT(*) FROM matches m JOIN accounts a ON a.user_id = m.created_by WHERE a.account = ?", {"judge01"});
  ASSERT_EQ(made.size(), 1u) << database.LastError();
  EXPECT_EQ(made[0][0], "1");

  // Another player finds it beside the demo match and opens it.
  ASSERT_TRUE(LogOn(viewer, "viewer01", "secret456", false, true));
  ASSERT_TRUE(EnterRoom(viewer, MATCH_ROOM));
  const auto panel = OpenMatchPanel(viewer, "Weekend Cup");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(WaitForControlText(viewer, *panel, IDC_NAME, "Weekend Cup"));
  EXPECT_TRUE(WaitForControlText(viewer, *panel, IDC_START_TIME, "2026-12-27 19:30"));
  EXPECT_TRUE(WaitForControlText(viewer, *panel, IDC_FEE, "200 银两"));
  const auto viewerMain = MainWindow(viewer);
  ASSERT_TRUE(viewerMain);
  EXPECT_TRUE(ListRowShowing(viewer, *viewerMain, IDC_MATCH_LIST, MATCH_NAME));

  // A custom match's sign-up takes a while to count, as its box says.
  ASSERT_TRUE(WaitForEnabled(viewer, *panel, IDC_SIGN_UP, true));
  ASSERT_TRUE(ClickChild(viewer, *panel, IDC_SIGN_UP));
  ASSERT_TRUE(AnswerMessageBox(viewer, "该比赛报名费为[200]银两, 确定要报名吗?", "是"));
  ASSERT_TRUE(AnswerMessageBox(viewer, "报名比赛成功！(3分钟内生效)!", "确定"));
  const auto entries = EntriesOf("viewer01");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0][0], "200");
  EXPECT_EQ(SilverOf("viewer01"), DemoOutfit::SILVER - 200);
  EXPECT_TRUE(WaitForPlayer(viewer, *panel, "Viewer"));
}

// A manager's form opens on the match he picks in the list, not on the
// details the panel asks for by itself (after a sign-up); Escape and its
// close button close it, and a change goes to the service.
TEST_F(MatchJourney, TheManagersFormOpensOnThePickedMatchClosesAndSendsTheChange) {
  ASSERT_TRUE(Service().AddAccount("judge01", "Judge", "secret123"));
  ASSERT_TRUE(Service().GrantMaster("judge01", MANAGER_ORDER));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& judge = AddPlayer("judge");
  ASSERT_TRUE(judge.Start());
  ASSERT_TRUE(LogOn(judge, "judge01", "secret123", false, true));
  ASSERT_TRUE(EnterRoom(judge, MATCH_ROOM));
  const WindowQuery formQuery{.text = FORM_CAPTION, .parent = "0"};

  const auto panel = OpenMatchPanel(judge, MATCH_NAME);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(judge.WaitForWindow(formQuery));
  judge.Input().Key("Escape");
  ASSERT_TRUE(judge.WaitForNoWindow(formQuery)) << "Escape left the form open";

  // The sign-up's answer asks for the details again; the panel lists him
  // once they came, and no form opened.
  ASSERT_TRUE(ClickChild(judge, *panel, IDC_SIGN_UP));
  const std::string fee = std::to_string(DemoOutfit::MATCH_FEE);
  ASSERT_TRUE(AnswerMessageBox(judge, "该比赛报名费为[" + fee + "]银两, 确定要报名吗?", "是"));
  ASSERT_TRUE(AnswerMessageBox(judge, "报名比赛成功!", "确定"));
  ASSERT_TRUE(WaitForPlayer(judge, *panel, "Judge"));
  EXPECT_FALSE(judge.Find(formQuery)) << "the form opened on the panel's own request";

  // Picked again (the panel closed, as it covers the list), the form opens;
  // its close button closes it.
  ASSERT_TRUE(ClickChild(judge, *panel, IDC_PANEL_CLOSE));
  ASSERT_TRUE(judge.WaitForNoWindow(WindowQuery{.text = PANEL_CAPTION, .parent = "0"}));
  const auto main = MainWindow(judge);
  ASSERT_TRUE(main);
  ASSERT_TRUE(ClickListRow(judge, *main, IDC_MATCH_LIST, MATCH_NAME, true));
  // Placed where it stays, the form takes the click on its close button.
  auto form = judge.WaitForSettled(formQuery);
  ASSERT_TRUE(form);
  judge.Input().Click(form->rect.right - CLOSE_BUTTON_RIGHT, form->rect.top + CLOSE_BUTTON_TOP);
  ASSERT_TRUE(judge.WaitForNoWindow(formQuery)) << "the close button left the form open";

  // Picked once more, a new name goes to the service.
  ASSERT_TRUE(ClickChild(judge, *panel, IDC_PANEL_CLOSE));
  ASSERT_TRUE(judge.WaitForNoWindow(WindowQuery{.text = PANEL_CAPTION, .parent = "0"}));
  ASSERT_TRUE(ClickListRow(judge, *main, IDC_MATCH_LIST, MATCH_NAME, true));
  form = judge.WaitForWindow(formQuery);
  ASSERT_TRUE(form);
  ASSERT_TRUE(TypeIntoChild(judge, *form, IDC_NAME, "Renamed Cup"));
  ASSERT_TRUE(ClickChild(judge, *form, IDC_FORM_MODIFY));
  ASSERT_TRUE(AnswerMessageBox(judge, "修改比赛成功", "确定"));
  ASSERT_TRUE(judge.WaitForNoWindow(formQuery));
  const auto renamed = Service().Database().Query("SELECT COUNT(*) FROM matches WHERE instr(hex(info), ?) > 0",
                                                  {Utf16Hex("Renamed Cup")});
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0][0], "1");
}

}  // namespace
