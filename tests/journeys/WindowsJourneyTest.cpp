// The logon road's windows on the screen, with and without a window manager:
// a box opened from the logon or the register window shows above it, whole,
// and has the keyboard; a refused logon after an account switch shows its
// box over the logon window; the logon window dragged by its top band
// follows the mouse exactly; the rule dialog is cut to its picture's
// rounded top.

#include "tests/journeys/Journey.h"
#include "tests/journeys/LobbySteps.h"
#include "tests/journeys/TableJourney.h"

namespace {

constexpr long IDC_AGREE = 1014;
constexpr long IDC_REGISTER_BUTTON = 1013;
constexpr long IDC_REGISTER_ACCOUNTS = 1057;
constexpr long IDC_COMBO_EDIT = 1001;
constexpr long IDOK = 1;
// The logon window is dragged by the band along its top.
constexpr int DRAG_BAND_HEIGHT = 35;

class WindowsJourney : public JourneyTest {};

std::string RectText(const ProbeRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

// The box saying `textPart` shows whole on the screen, above every other
// window, and has the keyboard (also the window manager's activation, when
// one runs).
bool BoxOnTop(HallmoorProcess& player, const std::string& textPart) {
  std::optional<ProbeWindow> box;
  std::vector<std::string> covering;
  std::string focusTop;
  const DesktopWindowManager& manager = player.Display().WindowManager();
  const bool held = HallmoorProcess::WaitUntil([&] {
    box = FindMessageBox(player, textPart);
    if (!box) return false;
    covering = player.Display().Covering(box->text, box->rect);
    const std::string focus = player.Probe().Focus();
    focusTop.clear();
    for (const ProbeWindow& window : player.Windows()) {
      if (window.handle == focus) focusTop = window.top;
    }
    if (!covering.empty() || focusTop != box->handle) return false;
    if (DesktopWindowManager::Configured().empty()) return true;
    for (const ManagedWindow& client : manager.Clients()) {
      if (client.id == manager.ActiveClient()) return client.title == box->text;
    }
    return false;
  });
  if (held) return true;
  if (!box) return StepFailed("no box saying \"" + textPart + "\"");
  std::string why = "the box \"" + textPart + "\" at " + RectText(box->rect);
  for (const std::string& line : covering) why += "; under " + line;
  if (focusTop != box->handle) why += "; the keyboard is in window " + focusTop;
  return StepFailed(why);
}

TEST_F(WindowsJourney, BoxesOfTheLogonAndRegisterWindowsShowAboveThemAndAreAnswered) {
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  const auto logon = walker.WaitForWindow(WindowQuery{.text = LOGON_CAPTION, .parent = "0"});
  ASSERT_TRUE(logon);

  // Without the terms agreed, registering is refused in a box.
  ASSERT_TRUE(ClickChild(walker, *logon, IDC_AGREE));
  ASSERT_TRUE(ClickChild(walker, *logon, IDC_REGISTER_BUTTON));
  const std::string refusedTerms = "您没有同意本平台用户使用条款";
  ASSERT_TRUE(BoxOnTop(walker, refusedTerms));
  ASSERT_TRUE(AnswerMessageBox(walker, refusedTerms, "确定"));

  // Agreed, the register window opens; a short account is refused in a box.
  ASSERT_TRUE(ClickChild(walker, *logon, IDC_AGREE));
  ASSERT_TRUE(ClickChild(walker, *logon, IDC_REGISTER_BUTTON));
  const auto form = WaitForTopWindow(walker, REGISTER_CAPTION);
  ASSERT_TRUE(form);
  ASSERT_TRUE(TypeIntoChild(walker, *form, IDC_REGISTER_ACCOUNTS, "abc"));
  ASSERT_TRUE(ClickChild(walker, *form, IDOK));
  const std::string shortAccount = "游戏帐号的长度为6到15个字符";
  ASSERT_TRUE(BoxOnTop(walker, shortAccount));
  ASSERT_TRUE(AnswerMessageBox(walker, shortAccount, "确定"));
  EXPECT_TRUE(walker.WaitForWindow(WindowQuery{.text = REGISTER_CAPTION, .parent = "0"}));
}

TEST_F(WindowsJourney, AWrongPasswordAfterAnAccountSwitchIsRefusedOverTheLogonWindow) {
  ASSERT_TRUE(Service().AddAccount("walker01", "Walker", "secret123"));
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  ASSERT_TRUE(LogOn(walker, "walker01", "secret123", false, true));
  ASSERT_TRUE(SwitchAccount(walker));
  ASSERT_TRUE(SubmitLogon(walker, "walker01", "wrong456", false));
  const std::string refused = "帐号或密码不对";
  ASSERT_TRUE(BoxOnTop(walker, refused));
  // The logon window is back beneath it, and shows along its top.
  const auto logon = walker.Find(WindowQuery{.text = LOGON_CAPTION, .parent = "0"});
  ASSERT_TRUE(logon) << "the logon window is hidden under the box";
  const ProbeRect top{logon->rect.left + 10, logon->rect.top + 10, logon->rect.right - 10,
                      logon->rect.top + DRAG_BAND_HEIGHT};
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return walker.Display().Covering(logon->text, top).empty(); }));
  ASSERT_TRUE(AnswerMessageBox(walker, refused, "确定"));
  EXPECT_TRUE(walker.WaitForWindow(WindowQuery{.text = LOGON_CAPTION, .parent = "0"}));
}

TEST_F(WindowsJourney, TheLogonWindowDraggedByItsTopFollowsTheMouse) {
  ASSERT_TRUE(Service().Start());
  HallmoorProcess& walker = AddPlayer("walker");
  ASSERT_TRUE(walker.Start());
  const auto logon = walker.WaitForWindow(WindowQuery{.text = LOGON_CAPTION, .parent = "0"});
  ASSERT_TRUE(logon);

  constexpr int STEPS = 8;
  constexpr int STEP_X = 15;
  constexpr int STEP_Y = 8;
  const int x = logon->rect.left + 60;
  const int y = logon->rect.top + DRAG_BAND_HEIGHT / 2;
  walker.Input().Press(x, y);
  for (int step = 1; step <= STEPS; ++step) walker.Input().MoveTo(x + step * STEP_X, y + step * STEP_Y);
  walker.Input().Release();
  // Typing into the account field comes after the release: once the text
  // shows, the release has been handled.
  ASSERT_TRUE(TypeIntoChild(walker, *logon, IDC_COMBO_EDIT, "walker"));

  const ProbeRect expected{logon->rect.left + STEPS * STEP_X, logon->rect.top + STEPS * STEP_Y,
                           logon->rect.right + STEPS * STEP_X, logon->rect.bottom + STEPS * STEP_Y};
  const auto moved = walker.Refresh(*logon);
  ASSERT_TRUE(moved);
  EXPECT_EQ(RectText(moved->rect), RectText(expected));
  // The screen shows it there: nothing covers it inside its soft edge.
  constexpr int EDGE = 10;
  const ProbeRect inside{expected.left + EDGE, expected.top + EDGE, expected.right - EDGE, expected.bottom - EDGE};
  EXPECT_TRUE(HallmoorProcess::WaitUntil([&] { return walker.Display().Covering(logon->text, inside).empty(); }));
}

class RuleDialogJourney : public TableJourney {};

TEST_F(RuleDialogJourney, TheRuleDialogIsCutToItsRoundedTop) {
  ASSERT_NO_FATAL_FAILURE(SeatBoth());
  const auto dialog = WaitForTopWindow(*m_first, RULE_DIALOG_CAPTION);
  ASSERT_TRUE(dialog);
  const ProbeRect& r = dialog->rect;
  std::optional<bool> corner;
  ASSERT_TRUE(HallmoorProcess::WaitUntil([&] {
    corner = m_first->Display().ShapeHolds(dialog->text, r.left, r.top);
    return corner.has_value() && !*corner;
  })) << (corner ? "the corner shows" : "no rule dialog on the screen");
  EXPECT_EQ(m_first->Display().ShapeHolds(dialog->text, r.CentreX(), r.CentreY()), true);
  EXPECT_EQ(m_first->Display().ShapeHolds(dialog->text, r.right - 1, r.top), false);
}

}  // namespace
