// The room window's layout: the splitters' default places and clamps, the
// areas the lists and views take, the button rows, the auto-pair rooms,
// the chat target bar and a screenshot of the whole room.

#include "lobby/base/FixedText.h"
#include "lobby/services/CMatchListCtrl.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/SurfacePng.h"
#include "tests/room/RoomWindowFixture.h"

namespace {

bool Inside(const CRect& inner, const CRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && !inner.IsRectEmpty();
}

TEST_F(RoomWindowTest, TheFirstLayoutPlacesBothSplittersAtTheirDefaults) {
  Resize(1000, 600);
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER), CRect(592, 0, 600, 600));
  EXPECT_EQ(ChildRect(IDC_HOR_SPLITTER), CRect(0, 420, 592, 428));

  // Each list and view lies in its own area.
  EXPECT_TRUE(Inside(WindowRect(room->GetViews().tableView), CRect(0, 0, 592, 420)));
  EXPECT_TRUE(Inside(ChildRect(IDC_USER_LIST), CRect(600, 0, 1000, 428)));
  EXPECT_TRUE(Inside(ChildRect(IDC_HALL_MESSAGE), CRect(0, 428, 592, 600)));
  EXPECT_EQ(ChildRect(IDC_SOCIETY_MESSAGE), ChildRect(IDC_HALL_MESSAGE));
  EXPECT_TRUE(IsShown(IDC_HALL_MESSAGE));
  EXPECT_FALSE(IsShown(IDC_SOCIETY_MESSAGE));

  // The rows of buttons.
  const CRect quit = ChildRect(IDC_QUIT_SERVER);
  EXPECT_EQ(quit.right, 592 - 4);
  EXPECT_EQ(quit.top, 2);
  const CRect menu = ChildRect(IDC_ROOM_MENU), grid = ChildRect(IDC_TABLE_GRID_VIEW);
  EXPECT_EQ(menu.right, 592 - 27 - 5);
  EXPECT_EQ(grid.right, menu.left - 5);
  const CRect rated = ChildRect(IDC_RATED_GAME), quick = ChildRect(IDC_QUICK_SEAT);
  EXPECT_EQ(rated.TopLeft(), CPoint(600 + 3, 420 - 45));
  EXPECT_EQ(quick.left, rated.right + 7);
  EXPECT_EQ(ChildRect(IDC_STATUS_TITLE).right, 1000 - 6 - 5);
  EXPECT_EQ(ChildRect(IDC_LECTURE_PAGE).right, 592 - 3 - 5);
  EXPECT_EQ(ChildRect(IDC_LECTURE_PAGE).top, 428 + 2);
  EXPECT_EQ(ChildRect(IDC_ROLL_MESSAGE), CRect(8, 432, 8 + 592 - 354, 432 + 17));
  // As tall as the send button beside it, so the glyphs are not cut.
  EXPECT_EQ(ChildRect(IDC_CHAT_INPUT), CRect(5, 600 - 22, 5 + 592 - 380, 600 - 4));
  EXPECT_EQ(ChildRect(IDC_SEND_CHAT).TopLeft(), CPoint(592 - 335, 600 - 22));
  EXPECT_EQ(ChildRect(IDC_CHAT_TRUMPET).right, 592 - 25 - 3);
  EXPECT_EQ(ChildRect(IDC_SERVER_TIME), CRect(606, 435, 606 + 1000 - 600 - 12, 449));
  // The match and lecture lists reach 30 pixels below the views.
  EXPECT_EQ(ChildRect(IDC_MATCH_LIST).bottom, ChildRect(IDC_HALL_MESSAGE).bottom + 30);

  // The user list button sits in the middle of the vertical splitter.
  CRect toggle;
  room->GetDlgItem(IDC_VOR_SPLITTER)->GetDlgItem(IDC_USER_LIST_BUTTON)->GetWindowRect(&toggle);
  CRect splitter;
  room->GetDlgItem(IDC_VOR_SPLITTER)->GetWindowRect(&splitter);
  EXPECT_EQ(toggle.top - splitter.top, (600 - toggle.Height()) / 2);
}

TEST_F(RoomWindowTest, ADraggedSplitterStaysInRangeAndAResizeBringsTheDefaultsBack) {
  Resize(1000, 600);
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  PumpPendingMessages();
  CRect splitter;
  room->GetDlgItem(IDC_VOR_SPLITTER)->GetWindowRect(&splitter);
  const POINT grab{splitter.left + 4, splitter.top + 100};
  InjectMouseMove(grab);
  InjectMouseButton(VK_LBUTTON, true, grab);
  InjectMouseMove(POINT{100, grab.y});
  InjectMouseButton(VK_LBUTTON, false, POINT{100, grab.y});
  PumpPendingMessages();
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER).left, kFrameWidth / 2);
  EXPECT_EQ(ChildRect(IDC_HOR_SPLITTER).right, kFrameWidth / 2);
  EXPECT_TRUE(Inside(ChildRect(IDC_USER_LIST), CRect(520, 0, 1000, 428)));

  // A layout request without a size changes nothing.
  room->RectifyControl(0, 600);
  room->RectifyControl(1000, 0);
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER).left, kFrameWidth / 2);

  Resize(1000, 601);
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER), CRect(592, 0, 600, 601));
  EXPECT_EQ(ChildRect(IDC_HOR_SPLITTER).top, 420);
}

TEST_F(RoomWindowTest, ANarrowRoomEndsTheVerticalSplitterAtTheUpperBound) {
  // cx - 400 = 300 lies below W / 2 = 512: the upper bound wins.
  Resize(700, 500);
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER).left, 700 - 408);
  // The horizontal splitter keeps inside 20 % to 80 % of the height.
  EXPECT_EQ(ChildRect(IDC_HOR_SPLITTER).top, 350);
}

TEST_F(RoomWindowTest, AnAutoPairRoomHidesTheUserListAndTheTables) {
  room->Configure(2, 0);
  Resize(1000, 600);
  EXPECT_EQ(ChildRect(IDC_VOR_SPLITTER).left, 1000 - 8);
  EXPECT_FALSE(room->GetDlgItem(IDC_VOR_SPLITTER)->IsWindowEnabled());
  EXPECT_FALSE(IsShown(IDC_HOR_SPLITTER));
  EXPECT_FALSE(IsShown(IDC_USER_LIST));
  EXPECT_FALSE(IsShown(IDC_TABLE_VIEW_FRAME));
  EXPECT_FALSE(IsShown(IDC_QUIT_SERVER));
  EXPECT_FALSE(IsShown(IDC_CHAT_INPUT));
  EXPECT_FALSE(IsShown(IDC_CHAT_EXPRESSION));
  EXPECT_NE(room->GetPanes().bUserListHidden, 0);
  // The chat area spans the whole width.
  EXPECT_GT(ChildRect(IDC_HALL_MESSAGE).right, 1000 - 20);
  // The horizontal splitter stays at its default height.
  EXPECT_EQ(ChildRect(IDC_HOR_SPLITTER).top, 420);
  // The auto-pair panel takes the table area below the top row.
  CAutoPairServerView& panel = room->GetViews().autoPair;
  ASSERT_NE(panel.GetSafeHwnd(), nullptr);
  EXPECT_TRUE((panel.GetStyle() & WS_VISIBLE) != 0);
  EXPECT_EQ(WindowRect(panel), CRect(0, 24, 1000 - 4, 428));

  room->Configure(0, 0);
  Resize(1000, 601);
  EXPECT_TRUE(IsShown(IDC_USER_LIST));
  EXPECT_TRUE(IsShown(IDC_TABLE_VIEW_FRAME));
  EXPECT_TRUE(IsShown(IDC_HOR_SPLITTER));
  EXPECT_FALSE((room->GetViews().autoPair.GetStyle() & WS_VISIBLE) != 0);
}

TEST_F(RoomWindowTest, AChatTargetShortensTheViewsByTheBarsHeight) {
  Resize(1000, 600);
  const CRect before = ChildRect(IDC_HALL_MESSAGE);
  const CRect matchBefore = ChildRect(IDC_MATCH_LIST);
  CTestUser target(OTHER_USER_ID, u"对手");
  room->GetViews().chatControl.SetChatTargetUser(&target);
  PumpPendingMessages();
  ASSERT_NE(room->GetViews().chatControl.GetSafeHwnd(), nullptr);
  const CRect bar = ChildRect(IDC_CHAT_CONTROL);
  EXPECT_EQ(bar.Height(), CWndChatControl::kBarHeight);
  const CRect after = ChildRect(IDC_HALL_MESSAGE);
  EXPECT_EQ(after.bottom, before.bottom - bar.Height());
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(ChildRect(IDC_MATCH_LIST).bottom, after.bottom + 30);
  EXPECT_EQ(ChildRect(IDC_MATCH_LIST).bottom, matchBefore.bottom - bar.Height());
  EXPECT_EQ(bar.left, after.left);
  EXPECT_EQ(bar.right, after.right);
  EXPECT_EQ(room->GetViews().chatControl.GetChatTargetUserID(), OTHER_USER_ID);

  // The user leaving drops the target and the bar.
  room->GetViews().chatControl.DeleteUserItem(&target);
  PumpPendingMessages();
  EXPECT_EQ(room->GetViews().chatControl.GetSafeHwnd(), nullptr);
  EXPECT_EQ(ChildRect(IDC_HALL_MESSAGE), before);
}

TEST_F(RoomWindowTest, TheFramesAreDrawnWhereNoControlCoversThem) {
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  Resize(1000, 600);
  room->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPendingMessages();
  HDC dc = ::GetDC(room->GetSafeHwnd());
  const COLORREF back = CSkinResourceManager::GetInstance()->GetBackColor();
  // The chat frame's left border and the table frame's title strip.
  const COLORREF chatBorder = ::GetPixel(dc, 0, 500);
  const COLORREF tableTitle = ::GetPixel(dc, 300, 12);
  ::ReleaseDC(room->GetSafeHwnd(), dc);
  EXPECT_NE(chatBorder, back);
  EXPECT_NE(tableTitle, back);
}

// A match as the logon server lists it, with the longest texts the record holds.
tagMatchListItem ListedMatch(DWORD id) {
  tagMatchListItem item{.dwMatchID = id, .cbMatchType = 1, .cbMatchStatus = 1, .cbMatchFormat = 1,
                        .cbMatchRule = 0, .wPlayerCount = 16, .cbTimeMode = 0, .wBaseTime = 20,
                        .wByoYomiMinutes = 1, .wByoYomiMoves = 5};
  CopyFixedText(item.szMatchName, int(sizeof(item.szMatchName) / sizeof(WCHAR)), CString(u"周末快棋公开赛第一轮"));
  CopyFixedText(item.szRoomName, int(sizeof(item.szRoomName) / sizeof(WCHAR)), CString(u"比赛房间一"));
  CopyFixedText(item.szStartTime, int(sizeof(item.szStartTime) / sizeof(WCHAR)), CString(u"2026-12-19 20:30"));
  return item;
}

TEST_F(RoomWindowTest, TheMatchListsLastColumnIsReachedThroughItsBar) {
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  Resize(1000, 600);
  room->keepOnly = IDC_MATCH_PAGE;
  CWnd* page = room->GetDlgItem(IDC_MATCH_PAGE);
  ASSERT_NE(page, nullptr);
  CRect button;
  page->GetClientRect(&button);
  InjectClick(page->GetSafeHwnd(), button.CenterPoint());
  PumpPendingMessages();
  CMatchListCtrl& matches = room->GetViews().matchList;
  ASSERT_TRUE(IsShown(IDC_MATCH_LIST));
  for (DWORD id = 1; id <= 3; ++id) {
    const tagMatchListItem item = ListedMatch(id);
    matches.InsertMatchItem(&item);
  }
  PumpPendingMessages();

  // The columns keep their widths, wider together than the list.
  CRect list;
  matches.GetWindowRect(&list);
  int columns = 0;
  for (int i = 0; i < matches.GetHeaderCtrl()->GetItemCount(); ++i) columns += matches.GetColumnWidth(i);
  ASSERT_GT(columns, list.Width());
  HWND bar = nullptr;
  for (HWND child = ::GetWindow(matches.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    ::GetClassName(child, name, 16);
    if (std::u16string_view(name) == WC_SCROLLBAR) bar = child;
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(::IsWindowVisible(bar));
  const int last = matches.GetHeaderCtrl()->GetItemCount() - 1;
  CRect cell;
  matches.GetSubItemRect(0, last, LVIR_BOUNDS, cell);
  CRect client;
  matches.GetClientRect(&client);
  EXPECT_GT(cell.right, client.right) << "cut at first";

  // The thumb dragged to the bar's right end brings the last column in.
  CRect track;
  ::GetClientRect(bar, &track);
  POINT thumb{track.Height() + 4, track.Height() / 2};
  ::ClientToScreen(bar, &thumb);
  InjectMouseMove(thumb);
  InjectMouseButton(VK_LBUTTON, true, thumb);
  PumpPendingMessages();
  const POINT end{thumb.x + list.Width(), thumb.y};
  InjectMouseMove(end);
  InjectMouseButton(VK_LBUTTON, false, end);
  PumpPendingMessages();
  matches.GetSubItemRect(0, last, LVIR_BOUNDS, cell);
  EXPECT_LE(cell.right, client.right);
  EXPECT_GE(cell.left, client.left);
  CRect heading;
  matches.GetHeaderCtrl()->GetItemRect(last, &heading);
  matches.GetHeaderCtrl()->ClientToScreen(&heading);
  matches.ScreenToClient(&heading);
  EXPECT_EQ(heading.left, cell.left) << "the header moves with the rows";
  EXPECT_EQ(heading.right, cell.right);
  room->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpPendingMessages();
  EXPECT_TRUE(WriteWindowPng(room->GetSafeHwnd(), std::string(ROOM_WINDOW_OUTPUT_DIR) + "/room_match_list.png"));
}

} // namespace
