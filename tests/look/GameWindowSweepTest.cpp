// The game window from the free table to a game under way, its rule dialog
// and a looker-on's bet window, each saved as a picture into one folder
// (look-sweep-game/ beside this test program) and looked over like the
// lobby's windows.

#include <gtest/gtest.h>

#include <memory>

#include "game/CDlgGameBet.h"
#include "game/CGameUserView.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "tests/game/GameTable.h"
#include "tests/look/WindowSweep.h"

namespace {

constexpr int kFrameWidth = 1180;
constexpr int kFrameHeight = 900;

void ShowFrame(GameTable& table) {
  ::SetWindowPos(table.Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, kFrameHeight,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  PumpPendingMessages();
}

class GameSweep : public ::testing::Test {
protected:
  void SetUp() override {
    ClearModalAnswers();
    info.GetGlobalUserData()->lSilver = 1050;
    for (const char16_t* name : {u"甲", u"乙", u"丙", u"丁"}) sweep.Check().AllowDataText(name);
  }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }

  CGlobalUserInfo info;
  WindowSweep sweep{LOOK_GAME_SWEEP_DIR};
};

TEST_F(GameSweep, EveryGameWindowReadsRight) {
  {
    GameTable table;
    ShowFrame(table);
    const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 2, TIME_MODE_ABSOLUTE, 10);
    ASSERT_TRUE(table.FreeScene(rule));
    const HWND frame = table.Frame().GetGameFrameWnd();
    sweep.Take(frame, "table");
    // The start button's rule dialog.
    table.Command(IDM_START);
    CDlgRuleOption& dialog = table.View().m_DlgRuleOption;
    ASSERT_TRUE(dialog.IsVisible());
    sweep.Take(dialog.GetSafeHwnd(), "rule");
    dialog.DestroyDialog();
    // A game under way.
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
    ASSERT_TRUE(table.PlaceStones({{7, 7}, {7, 8}, {8, 7}, {8, 8}, {9, 6}}));
    table.Advance(1000);
    sweep.Take(frame, "game");
  }
  {
    // A looker-on with silver opens the bet window.
    GameTable table(TableOptions{0, true});
    TestUser watcher{2001, u"观众", 0xFFFF};
    sweep.Check().AllowDataText(u"观众");
    table.Frame().SetMeUserItem(&watcher);
    ShowFrame(table);
    ASSERT_TRUE(table.FreeScene(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10)));
    table.View().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GAME_BET, BN_CLICKED), 0);
    const WORD id = kTable;
    ASSERT_TRUE(table.Game(SUB_S_BET_START_1, id));
    table.Advance(1000);
    CDlgGameBet& bet = table.View().m_DlgGameBet;
    ASSERT_TRUE(bet.IsWindowVisible());
    sweep.Take(table.Frame().GetGameFrameWnd(), "looker-on");
    sweep.Take(bet.GetSafeHwnd(), "bet");
  }
  ASSERT_EQ(sweep.Files().size(), 5u);
  EXPECT_TRUE(sweep.Faults().empty()) << LayoutCheck::Describe(sweep.Faults());
}

}  // namespace
