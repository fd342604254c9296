// The auto-pair panel: its lines, the play button that asks the room for
// a rated game, the keys it keeps from closing it, and its drawing.

#include <gtest/gtest.h>

#include "lobby/base/CServerListData.h"
#include "lobby/room/CAutoPairServerView.h"
#include "platform/win32/MessageLoop.h"
#include "tests/panels/PanelTestSupport.h"
#include "tests/room/RoomTableFixture.h"

namespace {

// Plays the room and notes the id of each command before the base class handles it, so a test can
// see what the panel asked for.
class CCommandWindow : public CWnd {
public:
  std::vector<UINT> commands;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

class AutoPairTest : public ::testing::Test {
protected:
  AutoPairTest() {
    room.CreateEx(0, nullptr, u"Room", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 420), nullptr, 0);
    // Set before CreatePanel; 9 is also the server id that AddServer inserts, which ties the panel
    // to that record's count.
    host.serverID = 9;
    EXPECT_TRUE(panel.CreatePanel(&host, &room));
    panel.MoveWindow(0, 0, 600, 420);
  }
  ~AutoPairTest() override {
    // The panel goes before its parent, and the pump then handles what is still queued while both
    // objects exist.
    panel.DestroyWindow();
    room.DestroyWindow();
    PumpPendingMessages();
  }
  // Inserts type 1, kind 3 and server 9 in that order, since each later record names the one
  // before it by id.
  void AddServer(DWORD online) {
    tagGameType type{};
    type.wTypeID = 1;
    ASSERT_TRUE(servers.InsertGameType(&type));
    tagGameKind kind{};
    kind.wTypeID = 1;
    kind.wKindID = 3;
    ASSERT_TRUE(servers.InsertGameKind(&kind));
    tagGameServer server{};
    server.wKindID = 3;
    server.wServerID = 9;
    server.dwOnLineCount = online;
    ASSERT_TRUE(servers.InsertGameServer(&server));
  }

  TableFolders folders;
  CServerListData servers;
  CFakePanelHost host;
  CCommandWindow room;
  CAutoPairServerView panel;
};

TEST_F(AutoPairTest, ThePopulationCountsThePairOnTopOfTheServersCount) {
  EXPECT_EQ(panel.GetPopulationText(), u"自动匹配同级对手\n房间人数：2");
  AddServer(0);
  EXPECT_EQ(panel.GetPopulationText(), u"自动匹配同级对手\n房间人数：2");
  // The number shown is the record's count plus two, so 40 gives 42; with no record, or a count of
  // 0, it is 2.
  servers.SetServerOnLineCount(9, 40);
  EXPECT_EQ(panel.GetPopulationText(), u"自动匹配同级对手\n房间人数：42");
}

TEST_F(AutoPairTest, TheOwnLinesNeedTheOwnUser) {
  EXPECT_EQ(panel.GetStrengthText(), u"");
  EXPECT_EQ(panel.GetRecordText(), u"");
  auto me = MakeRoomUser(1, u"me", 1650, 12);
  tagUserScore score = me->GetUserScoreBlock();
  score.dwWinCount = 30;
  score.dwLostCount = 12;
  score.dwDrawCount = 1;
  me->SetUserScoreBlock(score);
  // Nothing tells the panel about the user: the texts look at the host when they are asked for, so
  // setting this is enough.
  host.self = me.get();
  EXPECT_EQ(panel.GetStrengthText(), u"我的棋力：L12    等级分：1650");
  EXPECT_EQ(panel.GetRecordText(), u"胜局：30   负局：12   和局：1");
}

TEST_F(AutoPairTest, ThePlayButtonSitsBelowTheTableAndAsksTheRoomForARatedGame) {
  CWnd* button = panel.GetDlgItem(IDC_AUTO_PAIR_PLAY);
  ASSERT_NE(button, nullptr);
  CRect rect;
  button->GetWindowRect(&rect);
  panel.ScreenToClient(&rect);
  // Integer division makes 475 / 2 into 237, so the button spans x 237 to 362.
  EXPECT_EQ(rect, CRect((600 - 125) / 2, 315, (600 - 125) / 2 + 125, 365));
  panel.SendMessage(WM_COMMAND, IDC_AUTO_PAIR_PLAY, 0);
  EXPECT_EQ(room.commands, std::vector<UINT>{IDC_RATED_GAME});
}

TEST_F(AutoPairTest, KeysDoNotCloseThePanelButCancelHidesIt) {
  panel.ShowWindow(SW_SHOW);
  for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE), WPARAM(VK_SPACE)}) {
    MSG message{panel.GetSafeHwnd(), WM_KEYDOWN, key, 0};
    // TRUE means the message is taken and must not be dispatched, so Enter and Escape never reach
    // the dialog handling that would turn them into IDOK or IDCANCEL.
    EXPECT_TRUE(panel.PreTranslateMessage(&message));
    PumpPendingMessages();
    EXPECT_TRUE(panel.IsWindowVisible());
    EXPECT_NE(panel.GetSafeHwnd(), nullptr);
  }
  panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(panel.IsWindowVisible());
}

TEST_F(AutoPairTest, TheOwnBandIsDrawnOnlyOnceTheOwnUserIsKnown) {
  panel.ShowWindow(SW_SHOW);
  panel.Invalidate();
  PumpPendingMessages();
  // Inside the band, left of its text.
  const int x = 600 / 2 - 175, y = 420 - 55;
  EXPECT_FALSE(PixelIs(CaptureWindow(room.GetSafeHwnd()), x, y, RGB(50, 200, 200)));
  auto me = MakeRoomUser(1, u"me", 1650, 12);
  host.self = me.get();
  // Setting the user repaints nothing by itself; the paint has to be asked for and pumped before
  // the capture.
  panel.Invalidate();
  PumpPendingMessages();
  EXPECT_TRUE(PixelIs(CaptureWindow(room.GetSafeHwnd()), x, y, RGB(50, 200, 200)));
}

} // namespace
