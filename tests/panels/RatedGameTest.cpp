// The rated-game search popup: starting, cancelling, closing and the
// requests that leave, also while the own user plays.

#include <gtest/gtest.h>

#include <filesystem>

#include "lobby/room/CDlgRatedGame.h"
#include "platform/win32/MessageLoop.h"
#include "protocol/GameServerRecords.h"
#include "tests/image/GifBuilder.h"
#include "tests/net/NetTestSupport.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

constexpr char16_t kIdleText[] = u"系统将为您匹配水平相近的对手。";
constexpr char16_t kSearchingText[] = u"正在为您匹配水平相近的对手，请稍候。";

class RatedGameTest : public ::testing::Test {
protected:
  // The host has its own user before a test opens the panel. The fixture keeps ownership, and the
  // panel is destroyed before that user is.
  RatedGameTest() {
    user = MakeRoomUser(1, u"me");
    host.self = user.get();
  }
  ~RatedGameTest() override {
    if (panel.GetSafeHwnd() != nullptr)
      panel.DestroyWindow();
    PumpPendingMessages();
  }
  void Open() { ASSERT_TRUE(panel.CreatePanel(&host)); }
  std::u16string Text() { return ItemText(panel, IDC_RATED_TEXT); }
  // Returns the sub commands in sending order and checks on the way that each unit belongs to the
  // user group and has no body. A failure of these checks is reported here, not at the calling
  // test.
  std::vector<WORD> SentSubs() {
    std::vector<WORD> subs;
    for (const tagSentUnit& unit : host.sent) {
      EXPECT_EQ(unit.main, MDM_GR_USER);
      EXPECT_TRUE(unit.data.empty());
      subs.push_back(unit.sub);
    }
    return subs;
  }
  // Changes the status byte in a copy of the current block, so the other fields keep their values.
  void SetPlaying() {
    tagUserStatus status = user->GetUserStatusBlock();
    status.cbUserStatus = US_PLAYING;
    user->SetUserStatusBlock(status);
  }

  TableFolders folders;
  CFakePanelHost host;
  std::unique_ptr<CClientUserItem> user;
  CDlgRatedGame panel;
};

TEST_F(RatedGameTest, TheWindowTakesItsSizeAndTheIdleView) {
  Open();
  CRect rect;
  panel.GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 341);
  EXPECT_EQ(rect.Height(), 240);
  EXPECT_EQ(Text(), kIdleText);
  EXPECT_FALSE(panel.IsWindowVisible());
  CRect button;
  panel.GetDlgItem(IDC_RATED_SEARCH)->GetWindowRect(&button);
  // GetWindowRect gives screen coordinates; they are converted so that the expected 165 does not
  // depend on where the panel was placed.
  panel.ScreenToClient(&button);
  EXPECT_EQ(button.top, 165);
}

// The second start finds a search already running and sends nothing, so a single request is
// recorded for two calls.
TEST_F(RatedGameTest, StartingTwiceSendsOneRequest) {
  Open();
  panel.ShowSearch();
  panel.StartSearch();
  panel.ShowSearch();
  panel.StartSearch();
  EXPECT_EQ(SentSubs(), std::vector<WORD>{SUB_GR_RATED_SEARCH});
  EXPECT_EQ(panel.IsSearching(), 1);
  EXPECT_EQ(Text(), kSearchingText);
  EXPECT_TRUE(panel.IsWindowVisible());
}

// The same button command starts or cancels depending on the searching state. Cancelling also
// hides the panel and tells the server.
TEST_F(RatedGameTest, TheButtonStartsAndCancels) {
  Open();
  panel.ShowSearch();
  panel.SendMessage(WM_COMMAND, IDC_RATED_SEARCH, 0);
  EXPECT_EQ(panel.IsSearching(), 1);
  EXPECT_EQ(Text(), kSearchingText);
  panel.SendMessage(WM_COMMAND, IDC_RATED_SEARCH, 0);
  EXPECT_EQ(panel.IsSearching(), 0);
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_EQ(SentSubs(), (std::vector<WORD>{SUB_GR_RATED_SEARCH, SUB_GR_RATED_CANCEL}));
}

// Closing differs from cancelling: it hides the window, sends nothing and leaves the search
// running. Reopening therefore displays the searching text without a second request.
TEST_F(RatedGameTest, ClosingKeepsTheSearchAndReopeningShowsIt) {
  Open();
  panel.ShowSearch();
  panel.StartSearch();
  panel.SendMessage(WM_COMMAND, IDC_PANEL_CLOSE, 0);
  EXPECT_FALSE(panel.IsWindowVisible());
  EXPECT_EQ(panel.IsSearching(), 1);
  panel.ShowSearch();
  EXPECT_TRUE(panel.IsWindowVisible());
  EXPECT_EQ(Text(), kSearchingText);
  EXPECT_EQ(SentSubs(), std::vector<WORD>{SUB_GR_RATED_SEARCH});
}

// The searching state and its text follow the button as usual, but both the start and the cancel
// are held back from the server while the user's status is US_PLAYING.
TEST_F(RatedGameTest, WhilePlayingTheStateTogglesButNothingLeaves) {
  Open();
  SetPlaying();
  panel.ShowSearch();
  panel.StartSearch();
  EXPECT_EQ(panel.IsSearching(), 1);
  EXPECT_EQ(Text(), kSearchingText);
  panel.OnBnClickedSearch();
  EXPECT_EQ(panel.IsSearching(), 0);
  EXPECT_TRUE(host.sent.empty());
}

// Clearing resets the state without sending a cancel, so the record holds two searches and nothing
// between them. Without the clearing the second start would be ignored.
TEST_F(RatedGameTest, ClearingTheSearchLetsTheNextStartSendAgain) {
  Open();
  panel.StartSearch();
  panel.ClearSearching();
  panel.StartSearch();
  EXPECT_EQ(SentSubs(), (std::vector<WORD>{SUB_GR_RATED_SEARCH, SUB_GR_RATED_SEARCH}));
}

TEST_F(RatedGameTest, TheSearchAnimatesWhileItRunsAndShowsWithoutTheFile) {
  // Under the virtual clock the frames change when the test advances time, not with the speed of
  // the machine.
  VirtualClockScope clock;
  const std::filesystem::path folder = std::filesystem::path(folders.Work()) / "Animation" / "UI";
  std::filesystem::create_directories(folder);
  const std::vector<COLORREF> palette = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  // Three full-size frames, each in a palette colour of its own, go where the panel looks for its
  // search animation under the work folder.
  ASSERT_TRUE(GifBuilder(8, 8, palette)
                  .Control(10, 1)
                  .Fill(0, 0, 8, 8, 1)
                  .Control(10, 1)
                  .Fill(0, 0, 8, 8, 2)
                  .Control(10, 1)
                  .Fill(0, 0, 8, 8, 3)
                  .Write((folder / "Searching.GIF").string()));
  Open();
  auto* picture = dynamic_cast<CPictureEx*>(panel.GetDlgItem(IDC_RATED_PICTURE));
  ASSERT_NE(picture, nullptr);
  // The file already exists, but the picture is not loaded until a search runs, and closing the
  // panel unloads it again.
  EXPECT_FALSE(picture->IsLoaded());
  panel.ShowSearch();
  panel.StartSearch();
  ASSERT_TRUE(picture->IsLoaded());
  EXPECT_TRUE(picture->IsPlaying());
  const int first = picture->GetCurrentFrame();
  // The 100 ms are enough to leave the first frame but not to come back to it.
  clock.Advance(100);
  EXPECT_NE(picture->GetCurrentFrame(), first);
  panel.SendMessage(WM_COMMAND, IDC_PANEL_CLOSE, 0);
  EXPECT_FALSE(picture->IsLoaded());
  // With the file gone the panel must still open and display its text, since the search itself
  // does not depend on the animation.
  std::filesystem::remove(folder / "Searching.GIF");
  panel.ShowSearch();
  EXPECT_EQ(Text(), kSearchingText);
  EXPECT_FALSE(picture->IsLoaded());
}

} // namespace
