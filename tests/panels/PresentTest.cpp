// The online gifts popup: the stages and their countdown, the promised
// silver, the collect button and the view of each state.

#include <gtest/gtest.h>

#include "lobby/room/CDlgPresent.h"
#include "platform/win32/MessageLoop.h"
#include "protocol/GameServerRecords.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

class PresentTest : public ::testing::Test {
protected:
  // The panel is destroyed here, while the host and the user it works with are still alive.
  ~PresentTest() override {
    if (panel.GetSafeHwnd() != nullptr)
      panel.DestroyWindow();
    PumpPendingMessages();
  }
  // The fixture owns the user and the host only borrows it, so it must be set before the panel is
  // created. The panel stays hidden after this.
  void Open(DWORD experience = 0, BYTE memberOrder = 0) {
    user = MakeRoomUser(1, u"me", 0, 0, experience, memberOrder);
    host.self = user.get();
    ASSERT_TRUE(panel.CreatePanel(&host));
  }
  // One stage record with only stage `stage` still to wait `remain` seconds.
  void SetStage(DWORD stage, WORD remain, LONGLONG silver = 10) {
    tagOnlinePresentInfo info = panel.GetPresentInfo();
    // The current stage is the first one not collected, so the earlier ones are marked. Later
    // calls do not reopen them: within a test `stage` may stay or grow, but not go back, and it
    // must be below 4.
    for (DWORD s = 0; s < stage; ++s)
      info.cbStageState[s] = PRESENT_STATE_COLLECTED;
    info.wRemainTime[stage] = remain;
    info.lStageSilver[stage] = silver;
    panel.SetPresentInfo(info);
    panel.UpdatePresentView();
  }
  std::u16string State() { return ItemText(panel, IDC_PRESENT_STATE); }
  bool ButtonEnabled() { return panel.GetDlgItem(IDC_RECEIVE_PRESENT)->IsWindowEnabled() != FALSE; }

  TableFolders folders;
  CFakePanelHost host;
  std::unique_ptr<CClientUserItem> user;
  CDlgPresent panel;
};

// No window is opened, so these values come from the constructor: waits of 20, 40, 60 and 60
// minutes, and 10 to 40 silver. The casts hand EXPECT_EQ plain values, as it takes its arguments
// by reference.
TEST_F(PresentTest, StagesStartFromTheirDefaults) {
  const tagOnlinePresentInfo& info = panel.GetPresentInfo();
  const WORD times[] = {1200, 2400, 3600, 3600};
  for (DWORD stage = 0; stage < 4; ++stage) {
    EXPECT_EQ(WORD(info.wStageTime[stage]), times[stage]);
    EXPECT_EQ(WORD(info.wRemainTime[stage]), times[stage]);
    EXPECT_EQ(BYTE(info.cbStageState[stage]), PRESENT_STATE_OPEN);
    EXPECT_EQ(LONGLONG(info.lStageSilver[stage]), LONGLONG(10 * (stage + 1)));
  }
  EXPECT_EQ(panel.GetCurrentStage(), 0u);
  EXPECT_EQ(panel.IsWaiting(), 1);
}

// The first stage's 1200 seconds are displayed as 20 minutes. Creating the panel neither shows it
// nor gives it a parent.
TEST_F(PresentTest, TheWindowTakesItsSizeCaptionAndFirstView) {
  Open();
  CRect rect;
  panel.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 341);
  EXPECT_EQ(rect.Height(), 250);
  EXPECT_EQ(panel.GetParent(), nullptr);
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_EQ(ItemText(panel, IDC_PRESENT_COUNT), u"今日已领取次数: 0 / 4");
  EXPECT_EQ(State(), u"您还需要在线20分钟便可领取礼包10银两!");
  EXPECT_FALSE(ButtonEnabled());
  EXPECT_FALSE(panel.GetDlgItem(IDC_PRESENT_HINT)->IsWindowVisible());
}

// Minutes are rounded down but not below 1: both 61 seconds and the 1 second left after a tick
// read as 1 minute. The next tick stops at 0 instead of going below it, and only then does the
// button become enabled.
TEST_F(PresentTest, TheLastMinuteCountsDownToTheCollectView) {
  Open();
  SetStage(1, 61, 20);
  EXPECT_EQ(State(), u"您还需要在线1分钟便可领取礼包20银两!");
  EXPECT_EQ(ItemText(panel, IDC_PRESENT_COUNT), u"今日已领取次数: 1 / 4");
  panel.OnMinuteTick();
  EXPECT_EQ(WORD(panel.GetPresentInfo().wRemainTime[1]), 1);
  EXPECT_EQ(State(), u"您还需要在线1分钟便可领取礼包20银两!");
  EXPECT_FALSE(ButtonEnabled());
  panel.OnMinuteTick();
  EXPECT_EQ(WORD(panel.GetPresentInfo().wRemainTime[1]), 0);
  EXPECT_EQ(State(), u"您现在可以领取在线礼包啦!");
  EXPECT_TRUE(ButtonEnabled());
  EXPECT_EQ(panel.IsWaiting(), 0);
  // A non-member opens the panel himself.
  EXPECT_FALSE(panel.IsWindowVisible());
  // The remaining time is an unsigned WORD, so another tick at 0 must leave it alone or it would
  // wrap to a large wait.
  panel.OnMinuteTick();
  EXPECT_EQ(WORD(panel.GetPresentInfo().wRemainTime[1]), 0);
}

// One tick takes 60 seconds from stage 2, 600 to 540, which reads as 9 minutes. Stage 3 does not
// start to run until it is the current one.
TEST_F(PresentTest, TicksCountOnlyTheCurrentStage) {
  Open();
  SetStage(2, 600);
  panel.OnMinuteTick();
  const tagOnlinePresentInfo& info = panel.GetPresentInfo();
  EXPECT_EQ(WORD(info.wRemainTime[2]), 540);
  EXPECT_EQ(WORD(info.wRemainTime[3]), 3600);
  EXPECT_EQ(State(), u"您还需要在线9分钟便可领取礼包10银两!");
}

// The rows fit a fifth of the base added per level, with level 20 held at three times the base: 40
// at level 3 gives 64. Member order 1 multiplies by 5 (10 at level 5 gives 20, then 100), order 2
// by 16, and order 3 adds nothing.
TEST_F(PresentTest, PromisedSilverGrowsWithLevelAndMembership) {
  struct Case {
    WORD level;
    BYTE member;
    LONGLONG base;
    LONGLONG silver;
  } cases[] = {
      {5, 1, 10, 100}, {20, 0, 10, 30}, {0, 0, 10, 10}, {0, 2, 10, 160}, {3, 0, 40, 64}, {1, 3, 10, 12},
  };
  for (const Case& c : cases) {
    tagOnlinePresentInfo info = panel.GetPresentInfo();
    info.lStageSilver[0] = c.base;
    panel.SetPresentInfo(info);
    EXPECT_EQ(panel.GetPromisedSilver(0, c.level, c.member), c.silver) << c.level << "/" << int(c.member);
  }
}

// With experience 500 and member order 1 the base of 10 becomes 100. The panel stays hidden while
// time remains and shows itself when the wait reaches 0, unlike for the non-member above.
TEST_F(PresentTest, AMembersReadyGiftShowsThePanelWithTheMembersSilver) {
  Open(500, 1);
  SetStage(0, 300);
  EXPECT_EQ(State(), u"您还需要在线5分钟便可领取礼包100银两!");
  EXPECT_FALSE(panel.IsWindowVisible());
  SetStage(0, 0);
  EXPECT_TRUE(panel.IsWindowVisible());
}

TEST_F(PresentTest, CollectingSendsTheStageOnlyOnceTheTimeHasRunOut) {
  Open();
  SetStage(2, 30);
  // Calling the handler directly passes by the disabled button, so the handler has to check the
  // remaining time itself.
  panel.OnReceiveGift();
  EXPECT_TRUE(host.sent.empty());
  SetStage(2, 0);
  ASSERT_TRUE(ButtonEnabled());
  panel.SendMessage(WM_COMMAND, IDC_RECEIVE_PRESENT, 0);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].main, MDM_GR_USER);
  EXPECT_EQ(host.sent[0].sub, SUB_GR_PRESENT_RECEIVE);
  // The body is the stage index in a single byte. The button is disabled right after sending,
  // which keeps a second click from asking again.
  EXPECT_EQ(host.sent[0].data, std::vector<BYTE>{2});
  EXPECT_FALSE(ButtonEnabled());
}

// Index 4 is one past the last stage and must be ignored. Once the current stage equals 4,
// collecting and ticking must return without touching the stage arrays.
TEST_F(PresentTest, AllStagesCollected) {
  Open();
  for (BYTE stage = 0; stage < 4; ++stage)
    panel.MarkStageCollected(stage);
  panel.MarkStageCollected(4);
  panel.UpdatePresentView();
  EXPECT_EQ(panel.GetCurrentStage(), 4u);
  EXPECT_EQ(ItemText(panel, IDC_PRESENT_COUNT), u"今日已领取次数: 4 / 4");
  EXPECT_EQ(State(), u"恭喜您领取到了今日所有的礼包！");
  EXPECT_FALSE(ButtonEnabled());
  panel.OnReceiveGift();
  panel.OnMinuteTick();
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(PresentTest, CloseAndEscapeHideThePanel) {
  Open();
  // The unary plus turns both lambdas into plain function pointers, giving the list one element
  // type. Each way of closing hides the window but keeps its handle, so it can be shown again.
  for (auto close : {+[](CDlgPresent& p) { p.SendMessage(WM_COMMAND, IDC_PANEL_CLOSE, 0); },
                     +[](CDlgPresent& p) { p.SendMessage(WM_COMMAND, IDCANCEL, 0); }}) {
    panel.ShowWindow(SW_SHOW);
    close(panel);
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_NE(panel.GetSafeHwnd(), nullptr);
  }
}

} // namespace
