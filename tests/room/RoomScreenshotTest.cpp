// A room in service with users, chat lines and a marquee line, written as
// room_window.png into the build tree for a person to judge the look.

#include "platform/win32/SurfacePng.h"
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

} // namespace
