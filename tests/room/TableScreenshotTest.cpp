// A room's table grid with users seated, written as room_tables.png in the
// working directory for a person to judge the look, and held against its
// reference picture.

#include <gtest/gtest.h>

#include <cstring>

#include "RoomTableFixture.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"
#include "tests/ReferencePicture.h"

namespace {

// Seats users in every way a table shows them: playing, ready, sitting, a
// full table of four, a locked table, and people looking on.
struct SeatedGrid {
  SeatedGrid() {
    if (!room.configured) return;
    b.faceID = 3;
    c.faceID = 5;
    d.faceID = 8;
    tagTableStatus playing = MakeStatus(5, TABLE_STATE_PLAYING);
    playing.wPeopleCount = 6;
    room.grid.SetTableStatus(0, &playing);
    tagTableStatus waiting = MakeStatus(6, TABLE_STATE_WAITING, 1);
    room.grid.SetTableStatus(1, &waiting);
    tagTableStatus team = MakeStatus(TABLE_MODE_FOUR_CHAIRS, TABLE_STATE_REVIEW);
    room.grid.SetTableStatus(3, &team);
    room.grid.SetClientUserItem(0, 0, &a);
    room.grid.SetClientUserItem(0, 1, &b);
    room.grid.SetClientUserItem(1, 0, &c);
    room.grid.SetClientUserItem(2, 1, &d);
    for (CFakeUser* user : {&e, &f, &g, &h})
      room.grid.SetClientUserItem(3, user->chairID, user);
    room.grid.Invalidate();
    PumpPendingMessages();
  }

  TableFolders folders;
  GridWindow room{560, 300, 7};
  CFakeUser a{1, u"黑白之间", 0, 0, US_PLAYING}, b{2, u"Renju Fan", 0, 1, US_PLAYING};
  CFakeUser c{3, u"小棋", 1, 0, US_READY}, d{4, u"对弈者", 2, 1, US_SIT};
  CFakeUser e{5, u"甲", 3, 0}, f{6, u"乙", 3, 1}, g{7, u"丙", 3, 2}, h{8, u"丁", 3, 3};
};

// The seated grid, seen by the user of id 3 (at table 2), against a
// reference picture.
void ExpectSeatedGridPicture(const char* reference) {
  CGlobalUserInfo own;
  ASSERT_EQ(CGlobalUserInfo::GetInstance(), &own);
  own.GetGlobalUserData()->dwUserID = 3;
  SeatedGrid seated;
  ASSERT_TRUE(seated.room.configured);
  seated.room.grid.Invalidate();
  PumpPendingMessages();
  EXPECT_TRUE(MatchesReference(seated.room.window, reference));
}

// Chairs, faces, names, the ready mark, the state and people texts, the
// lock, and the focus frame of the own table, pixel for pixel.
TEST(TableGridPicture, SeatedGridMatchesItsReference) { ExpectSeatedGridPicture("table_grid"); }

// With "突出显示自己所在的游戏桌" off, the own table has no frame.
TEST(TableGridPicture, TheOwnTableIsFramedOnlyWhileTheSettingAsks) {
  CParameterGlobal parameters;
  parameters.m_bSalienceTable = 0;
  ExpectSeatedGridPicture("table_grid_without_frame");
}

TEST(TableScreenshot, GridWithUsersSeated) {
  SeatedGrid seated;
  GridWindow& room = seated.room;
  ASSERT_TRUE(room.configured);
  ASSERT_TRUE(WriteWindowPng(room.window, "room_tables.png"));

  // The cells show pictures, not the ground: scrolled to the last row, the
  // centre of table 6 differs from the bare ground of the cell 7 beside it.
  CTableResource& layout = room.grid.GetTableResource(false);
  EXPECT_FALSE(layout.m_ImageTable.IsNull());
  ASSERT_TRUE(room.grid.EnsureVisibleTable(6));
  PumpPendingMessages();
  const CRect six = room.grid.GetTableRect(6);
  const CRect seven = room.grid.GetTableRect(7);
  EXPECT_EQ(room.grid.SwitchTableItem(seven.left + 5, seven.top + 5), 0xFFFF);
  HDC dc = ::GetDC(room.grid.GetSafeHwnd());
  const COLORREF board = ::GetPixel(dc, six.CenterPoint().x, six.CenterPoint().y);
  const COLORREF ground = ::GetPixel(dc, seven.CenterPoint().x, seven.CenterPoint().y);
  ::ReleaseDC(room.grid.GetSafeHwnd(), dc);
  EXPECT_NE(board, CLR_INVALID);
  EXPECT_NE(ground, CLR_INVALID);
  EXPECT_NE(board, ground);
}

} // namespace
