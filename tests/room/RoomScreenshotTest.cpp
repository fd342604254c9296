// A room in service with users, chat lines and a marquee line, written as
// room_window.png into the build tree for a person to judge the look, and
// the hall view's scroll strip as the lines come and go.

#include "platform/win32/SurfacePng.h"
#include "platform/win32/ViewControlColors.h"
#include "tests/room/RoomChatFixture.h"

namespace {

TEST_F(RoomChatTest, TheLaidOutRoomIsWrittenAsAPicture) {
  EnterWith({OWN_USER_ID, u"自己", 0, 2, 77}, {{5001, u"黑白之间", 0, 0, 77, COMPANION_FRIEND}, {5002, u"Renju Fan"}});
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, 5001, 0, u"大家好！有人下一盘吗？", RGB(0, 0, 128)));
  room->Receive(3, 221, HallChatRecord(CHAT_CHANNEL_HALL, 5002, 5001, u"我来！", RGB(128, 0, 0)));
  room->GetViews().hallMessage.ShowSystemLine(u"欢迎来到测试房间，祝您游戏愉快！");
  room->GetViews().rollMessage.InsertRollMessage(
      ServerRollMessageView::MakeRollMessage(0, u"本周六晚八点举行快棋赛，欢迎报名", nullptr));
  for (int tick = 0; tick < 240; ++tick)
    clock.Advance(ServerRollMessageView::TIME_ROLL_TICK);
  room->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPendingMessages();
  EXPECT_TRUE(WriteWindowPng(room->GetSafeHwnd(), std::string(ROOM_WINDOW_OUTPUT_DIR) + "/room_window.png"));
  EXPECT_EQ(room->GetViews().userList.GetItemCount(), 3);
}

// The hall view's scroll strip shows while its lines overflow it and goes
// when they are cleared; the text takes the strip's place back.
TEST_F(RoomChatTest, TheHallViewsStripShowsOnlyWhileItsLinesOverflow) {
  EnterWith({OWN_USER_ID, u"自己", 0, 2, 77}, {});
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  CRichEditMessage& hall = room->GetViews().hallMessage;
  const auto stripPixels = [&] {
    hall.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    hall.GetClientRect(&client);
    HDC dc = ::GetDC(hall.GetSafeHwnd());
    int count = 0;
    for (int y = client.top; y < client.bottom; ++y) {
      const COLORREF c = ::GetPixel(dc, client.right - 7, y);
      count += c == view_colors::kScrollTrack || c == view_colors::kScrollThumb;
    }
    ::ReleaseDC(hall.GetSafeHwnd(), dc);
    return count;
  };
  const auto overflows = [&] {
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    return ::GetScrollInfo(hall.GetSafeHwnd(), SB_VERT, &info) && info.nMax - info.nMin + 1 > int(info.nPage);
  };
  hall.ShowSystemLine(u"欢迎来到测试房间，祝您游戏愉快！");
  EXPECT_FALSE(overflows());
  EXPECT_EQ(stripPixels(), 0);
  for (int i = 0; i < 40; ++i) hall.ShowSystemLine(u"本周六晚八点举行快棋赛，欢迎报名");
  EXPECT_TRUE(overflows());
  EXPECT_GT(stripPixels(), 0);
  hall.CleanScreen();
  hall.ShowSystemLine(u"欢迎来到测试房间，祝您游戏愉快！");
  EXPECT_FALSE(overflows());
  EXPECT_EQ(stripPixels(), 0);
}

} // namespace
