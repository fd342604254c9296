// The main window after rooms and game tabs come and go shows what a fresh
// full repaint of all its windows shows, pixel for pixel.

#include <gtest/gtest.h>

#include <string>

#include "LobbyFolders.h"
#include "QuietRoom.h"
#include "lobby/base/CPlatformEvent.h"
#include "lobby/shell/CPlatformFrame.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/RepaintCheck.h"
#include "tests/lobby/FrameWithoutLogonWindow.h"

namespace {


// Builds the main window afresh for each test, takes it through a logon and gives it a real size.
// A test then changes rooms, tabs or skin and calls ExpectLikeFullRepaint after each change.
class MainWindowRepaint : public ::testing::Test {
protected:
  void SetUp() override {
    SetVirtualClock(true);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Kestrimo", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
    // The frame must be registered before the logon is sent, since an event reaches only the
    // windows registered by then.
    events.RegisterEventWnd(frame);
    events.SendPlatformEvent(PLATFORM_EVENT_LOGON);
    frame.SetWindowPos(nullptr, 0, 0, 1024, 720, SWP_NOZORDER);
    PumpPendingMessages();
  }
  void TearDown() override {
    // Rooms have the frame as parent, so they go while it still exists.
    frame.GetRooms().DeleteAll();
    frame.DestroyWindow();
    PumpPendingMessages();
    SetVirtualClock(false);
  }

  // Waiting messages run first, so that paints still due are not counted as differences. A
  // mismatch does not end the test, and step tells which change left it.
  void ExpectLikeFullRepaint(const std::string& step) {
    PumpPendingMessages();
    const RepaintDifference difference = DifferenceFromFullRepaint(frame);
    EXPECT_EQ(difference.pixels, 0) << step << ": first at (" << difference.first.x << ", " << difference.first.y << ")";
  }

  // Members are built in this order and destroyed in reverse, so the folders, user info and event
  // object outlive the frame.
  LobbyFolders folders;
  CGlobalUserInfo info;
  CPlatformEvent events;
  CFrameWithoutLogonWindow frame;
};

TEST_F(MainWindowRepaint, TheRoomsTableAreaAfterAGameTabCloses) {
  auto* room = new CQuietRoom(1);
  room->Create(IDD_SERVER_VIEW_ITEM, &frame);
  frame.GetRooms().ActiveServerViewItem(room);
  ExpectLikeFullRepaint("the room open");
  CGameFrame* game = frame.GetGameFrames().CreateGameFrame(room, 3);
  ASSERT_NE(game, nullptr);
  ExpectLikeFullRepaint("a game tab open");
  CGameFrame* second = frame.GetGameFrames().CreateGameFrame(room, 4);
  ASSERT_NE(second, nullptr);
  ExpectLikeFullRepaint("a second game tab open");
  // The tabs close in reverse order, so the first close leaves a game tab and the second leaves
  // none.
  EXPECT_TRUE(frame.GetGameFrames().DeleteGameFrame(second));
  ExpectLikeFullRepaint("the second game tab closed");
  EXPECT_TRUE(frame.GetGameFrames().DeleteGameFrame(game));
  ExpectLikeFullRepaint("the last game tab closed");
}

// A new skin colour reaches every window on the main window and in the
// room, not only those that reload pictures of their own.
TEST_F(MainWindowRepaint, EverythingTakesANewSkinColour) {
  auto* room = new CQuietRoom(1);
  room->Create(IDD_SERVER_VIEW_ITEM, &frame);
  frame.GetRooms().ActiveServerViewItem(room);
  ExpectLikeFullRepaint("the room open");
  CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  ASSERT_NE(skin, nullptr);
  // Kept to be put back at the end, because the skin managers are shared instances that outlive
  // this test.
  const tagSkinRenderInfo before = CSkinRenderManager::GetInstance()->GetSkinRenderInfo();
  skin->SetSkinResource(tagSkinRenderInfo{200, 0.6, 0.2});
  // The colour is set before the event goes out, so that windows answering it find the new one.
  events.SendPlatformEvent(PLATFORM_EVENT_SKIN);
  ExpectLikeFullRepaint("a new skin colour");
  skin->SetSkinResource(before);
}

}  // namespace
