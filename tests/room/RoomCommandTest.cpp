// The room window's commands: status buttons, the invitation pause, menu
// users' requests, the room menu by master order, quick seat, the chat
// pages and the user list button.

#include <cstring>

#include "platform/frameloom/CSkinHyperLink.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinClipboard.h"
#include "tests/room/RoomChatFixture.h"

namespace {

constexpr DWORD kPeer = 6001, kPlayer = 6002;

// The peer keeps the defaults, no table or chair and status 1, so he counts as free. The player
// sits at table 3, chair 0, with status 4 and counts as playing.
const std::vector<tagChatUser> kUsers = {
    {kPeer, u"棋友", 0, 1, 0, COMPANION_NONE},
    {kPlayer, u"对局者", 0, 0, 0, COMPANION_NONE, 3, 0, 4},
};

// Copies the first four bytes unchecked, so the caller has to assert the size first.
DWORD FlagsOf(const tagRoomUnit& unit) {
  DWORD flags = 0;
  std::memcpy(&flags, unit.data.data(), sizeof flags);
  return flags;
}

// Each press starts from the flags the previous one left, so the order of the rows matters. Busy
// (0x08) and no-invite (0x01) push each other out, while no-whisper (0x02) combines with either:
// 0x08 becomes 0x0A, then no-invite turns that into 0x03.
TEST_F(RoomChatTest, StatusButtonsToggleTheirFlagsAndSendThem) {
  EnterWith({OWN_USER_ID, u"me"}, kUsers);
  const struct {
    UINT button;
    DWORD flags;
  } presses[] = {
      {IDC_STATUS_BUSY, 0x08},      {IDC_STATUS_BUSY, 0x00},      {IDC_STATUS_BUSY, 0x08},
      {IDC_STATUS_NO_INVITE, 0x01}, {IDC_STATUS_BUSY, 0x08},      {IDC_STATUS_NO_WHISPER, 0x0A},
      {IDC_STATUS_NO_INVITE, 0x03}, {IDC_STATUS_NO_WHISPER, 0x01}, {IDC_STATUS_NO_INVITE, 0x00},
  };
  for (const auto& press : presses)
    room->OnCommand(press.button, 0);
  ASSERT_TRUE(WaitSent(3, 110, std::size(presses)));
  const std::vector<tagRoomUnit> sent = server.Received(3, 110);
  // An exact count, because WaitSent is content with more than it was asked for.
  ASSERT_EQ(sent.size(), std::size(presses));
  for (std::size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(sent[i].data.size(), 4u);
    EXPECT_EQ(FlagsOf(sent[i]), presses[i].flags) << i;
  }
  // The last press cleared the last flag, so the local user item has to read 0 as well.
  EXPECT_EQ(room->SearchUserItem(OWN_USER_ID)->GetUserFlags(), 0u);
}

TEST_F(RoomChatTest, InvitationsKeepTenSecondsApartExceptTheTeachingOne) {
  // The own user belongs to society 88 and sits at table 2, chair 1; both the society and the
  // table come back in the requests below.
  EnterWith({OWN_USER_ID, u"me", 0, 0, 88, 0, 2, 1, 2}, kUsers);
  TakeMenuUser(kPeer);
  // More than ten seconds pass first, so the pause cannot hold back the first invitation.
  clock.Advance(11000);
  EXPECT_TRUE(room->OnCommand(IDM_SOCIETY_INVITE, 0));
  EXPECT_EQ(LastHallLine(), u"【系统消息】成功发送入社邀请");
  EXPECT_FALSE(room->OnCommand(IDM_SOCIETY_INVITE, 0));
  EXPECT_EQ(LastHallLine(), u"【系统消息】操作过快，请歇一歇吧！");
  clock.Advance(5000);
  // Five seconds after the society invitation a game invitation is refused too: both kinds share
  // one pause.
  EXPECT_FALSE(room->OnCommand(IDM_INVITE_GAME, 0));
  // The paid teaching game is not held back.
  EXPECT_TRUE(room->OnCommand(IDM_INVITE_TEACHING, 0));
  EXPECT_EQ(LastHallLine(), u"【系统消息】成功发送用户邀请命令");
  // Now 11 seconds have gone since the society invitation but just 6 since the teaching one. That
  // the next invitation passes shows that neither the teaching game nor a refused try restarts the
  // pause.
  clock.Advance(6000);
  EXPECT_TRUE(room->OnCommand(IDM_INVITE_GAME, 0));

  ASSERT_TRUE(WaitSent(3, 201, 1));
  ASSERT_TRUE(WaitSent(3, 7, 2));
  const tagRoomUnit society = server.Received(3, 201)[0];
  // The invited user's id opens the record and the society id fills its last four bytes, 26 to 29.
  ASSERT_EQ(society.data.size(), 30u);
  DWORD invited = 0, societyId = 0;
  std::memcpy(&invited, society.data.data(), 4);
  std::memcpy(&societyId, society.data.data() + 26, 4);
  EXPECT_EQ(invited, kPeer);
  EXPECT_EQ(societyId, 88u);
  const std::vector<tagRoomUnit> invites = server.Received(3, 7);
  // Two, not three: the game invitation refused at five seconds never reached the server.
  ASSERT_EQ(invites.size(), 2u);
  // Server id (2 bytes), table (2), invited user (4) and the kind of invitation (1) make nine.
  ASSERT_EQ(invites[0].data.size(), 9u);
  WORD serverId = 0, table = 0;
  std::memcpy(&serverId, invites[0].data.data(), 2);
  std::memcpy(&table, invites[0].data.data() + 2, 2);
  std::memcpy(&invited, invites[0].data.data() + 4, 4);
  EXPECT_EQ(serverId, 7);
  EXPECT_EQ(table, 2);
  EXPECT_EQ(invited, kPeer);
  // Records come in the order sent: the teaching invitation carries kind 2, the ordinary one kind
  // 0.
  EXPECT_EQ(invites[0].data[8], 2);
  EXPECT_EQ(invites[1].data[8], 0);
}

TEST_F(RoomChatTest, MenuUserRequestsAndRefusals) {
  EnterWith({OWN_USER_ID, u"管理员", 3}, kUsers);
  // The commands below carry no user; they act on the one the menu was last opened for.
  TakeMenuUser(kPeer);
  room->OnCommand(IDM_USER_INFO, 0);
  room->OnCommand(IDM_KICK_USER, 0);
  ASSERT_TRUE(WaitSent(3, 14, 1));
  ASSERT_TRUE(WaitSent(6, 4, 1));
  DWORD asked = 0;
  std::memcpy(&asked, server.Received(3, 14)[0].data.data(), 4);
  EXPECT_EQ(asked, kPeer);
  const std::vector<BYTE> kick = server.Received(6, 4)[0].data;
  // The id goes low byte first, 6001 being 0x1771, so 0x71 0x17 0 0. The 0xFFFF after it is the
  // value the peer also has for table and chair.
  EXPECT_EQ(kick, (std::vector<BYTE>{BYTE(kPeer), BYTE(kPeer >> 8), 0, 0, 0xFF, 0xFF}));

  // A playing user is not sent off; a free one is not looked on.
  TakeMenuUser(kPlayer);
  room->OnCommand(IDM_KICK_USER, 0);
  // A refusal shows as a message box, which the lobby's log keeps; the latest is at the back.
  EXPECT_EQ(lobby.log.boxes.back(), u"该玩家已开始游戏，不能踢！");
  TakeMenuUser(kPeer);
  room->OnCommand(IDM_LOOKON_USER, 0);
  EXPECT_EQ(lobby.log.boxes.back(), u"该玩家已不在游戏中！");
  room->OnCommand(IDM_SIT_BY_USER, 0);
  EXPECT_EQ(lobby.log.boxes.back(), u"该玩家已不在桌子上！");

  // The chat target from the menu, and its removal.
  room->OnCommand(IDM_CHAT_TO_USER, 0);
  EXPECT_EQ(room->GetViews().chatControl.GetChatTargetUserID(), kPeer);
  EXPECT_EQ(room->GetPanes().cbChatPage, 0);
  room->OnCommand(IDM_CANCEL_CHAT_TARGET, 0);
  // Id 0 stands for no target.
  EXPECT_EQ(room->GetViews().chatControl.GetChatTargetUserID(), 0u);

  // The nickname goes through the clipboard into the chat input.
  room->OnCommand(IDM_COPY_NICKNAME, 0);
  CString input;
  room->GetDlgItem(IDC_CHAT_INPUT)->GetWindowText(input);
  EXPECT_EQ(input, u"棋友");
}

TEST_F(RoomChatTest, AnOrdinaryPlayerSendsOffNobody) {
  EnterWith({OWN_USER_ID, u"me", 2}, kUsers);
  TakeMenuUser(kPeer);
  room->OnCommand(IDM_KICK_USER, 0);
  // This request follows the kick on the same connection. Once it has arrived, a kick sent before
  // it would have arrived too, so the zero count below means something without a fixed wait.
  room->OnCommand(IDM_USER_INFO, 0);
  ASSERT_TRUE(WaitSent(3, 14, 1));
  EXPECT_EQ(server.Count(6, 4), 0u);
}

TEST_F(RoomChatTest, TheRoomMenuOffersItsItemsByMasterOrderAndRight) {
  struct Case {
    BYTE master;
    DWORD right;
    UINT item;
    bool offered;
  };
  // Master order and right are tried apart: order 2 gets the message item just with bit 24, order
  // 4 the room item just with bit 25, while cancelling a table needs no right at order 1 and is
  // missing at order 2.
  const Case cases[] = {
      {0, 0, IDM_ABOUT_SITE, true},         {0, 0, IDM_SYSTEM_MESSAGE_MANAGE, false},
      {2, 0, IDM_SYSTEM_MESSAGE_MANAGE, false}, {2, 1u << 24, IDM_SYSTEM_MESSAGE_MANAGE, true},
      {2, 0, IDM_CANCEL_TABLE_GAME, false}, {1, 0, IDM_CANCEL_TABLE_GAME, true},
      {4, 0, IDM_CREATE_MATCH, true},       {1, 0, IDM_CREATE_MATCH, false},
      {4, 0, IDM_ROOM_MANAGE, false},       {4, 1u << 25, IDM_ROOM_MANAGE, true},
  };
  EnterWith({OWN_USER_ID, u"me"}, {});
  IPlazaRosterly* users = room->GetParts().context.GetPlazaRosterly();
  IClientUserItem* me = room->SearchUserItem(OWN_USER_ID);
  // The chosen items' own forms are not run here.
  room->keepOnly = IDC_ROOM_MENU;
  for (const Case& c : cases) {
    tagUserInfo info = me->GetUserInfo();
    info.cbOrders[2] = c.master;
    // Activating a known id must update the existing item and return it; a new one would leave the
    // pointer me stale for the following cases.
    ASSERT_EQ(users->ActiveUserItem(info, nullptr), me);
    // The second value holds the master rights; the logon in EnterWith set both to zero.
    const DWORD rights[2] = {0, c.right};
    room->Receive(1, 100, Bytes(rights));
    // Commands of the previous case must not count for this one.
    room->commands.clear();
    PushModalAnswer(int(c.item));
    room->OnCommand(IDC_ROOM_MENU, 0);
    // An item that is not offered may leave its answer waiting, and the next case's menu would
    // take it.
    ClearModalAnswers();
    PumpPendingMessages();
    const bool chosen = std::find(room->commands.begin(), room->commands.end(), c.item) != room->commands.end();
    EXPECT_EQ(chosen, c.offered) << int(c.master) << " " << c.right << " " << c.item;
  }
}

std::vector<std::u16string> g_opened;
bool RecordOpen(LPCTSTR url) {
  g_opened.emplace_back(url);
  return true;
}

TEST_F(RoomChatTest, TheSiteItemOpensTheWebSite) {
  EnterWith({OWN_USER_ID, u"me"}, {});
  const CSkinHyperLink::LinkOpener previous = CSkinHyperLink::SetLinkOpener(RecordOpen);
  g_opened.clear();
  room->OnCommand(IDM_ABOUT_SITE, 0);
  // Put back before the assertions, since a failing ASSERT returns at once and would leave the
  // recorder installed for later tests.
  CSkinHyperLink::SetLinkOpener(previous);
  ASSERT_EQ(g_opened.size(), 1u);
  // A search limited to position 0 is a prefix test; the rest of the address is left open.
  EXPECT_EQ(g_opened[0].rfind(u"http", 0), 0u);
}

TEST_F(RoomChatTest, QuickSeatCyclesThroughTheFreeTables) {
  EnterWith({OWN_USER_ID, u"me"}, {});
  // With the setting off, a search picks a table but sends no request to sit, as the zero count of
  // (3,4) confirms.
  parameters.m_bAutoJoinDirect = 0;
  std::vector<WORD> found;
  for (int i = 0; i < 10; ++i) {
    room->OnCommand(IDC_QUICK_SEAT, 0);
    found.push_back(room->GetParts().seating.GetLastSeatTable());
  }
  // The logon configuration gives the room eight tables, so the search goes from 7 back to 0.
  EXPECT_EQ(found, (std::vector<WORD>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
  EXPECT_EQ(room->GetParts().seating.GetRequestedGameKind(), GAME_KIND_ANY);
  room->OnCommand(IDC_QUICK_SEAT_FOUR, 0);
  EXPECT_EQ(room->GetParts().seating.GetRequestedGameKind(), GAME_KIND_FOUR_CHAIRS);
  EXPECT_EQ(server.Count(3, 4), 0u);

  // Sitting down at once after the search is a setting.
  parameters.m_bAutoJoinDirect = 1;
  room->OnCommand(IDC_QUICK_SEAT, 0);
  ASSERT_TRUE(WaitSent(3, 4, 1));
  WORD table = 0;
  std::memcpy(&table, server.Received(3, 4)[0].data.data(), 2);
  // The ten searches ended at table 1 and the four-chair search used up one more step, which makes
  // 3 the next table.
  EXPECT_EQ(table, 3);
}

TEST_F(RoomChatTest, ThePlayingUserSeeksNoSeat) {
  // Table 1, chair 0 and status 4: the own user is in a game.
  EnterWith({OWN_USER_ID, u"me", 0, 0, 0, 0, 1, 0, 4}, {});
  room->OnCommand(IDC_QUICK_SEAT, 0);
  EXPECT_EQ(lobby.log.boxes.back(), u"您正在游戏中，暂时不能离开，请先结束当前游戏！");
  EXPECT_EQ(lobby.log.boxSeconds.back(), 30u);
  // Still the starting value, so the refusal came before any table was picked.
  EXPECT_EQ(room->GetParts().seating.GetLastSeatTable(), INVALID_TABLE);
}

TEST_F(RoomChatTest, ChatPagesSwitchViewsAndTheInputRow) {
  EnterWith({OWN_USER_ID, u"me"}, kUsers);
  const auto shown = [&](UINT id) {
    CWnd* child = room->GetDlgItem(int(id));
    // Reads the window's own style bit, because IsWindowVisible would also depend on its parents
    // being visible.
    return child != nullptr && (child->GetStyle() & WS_VISIBLE) != 0;
  };
  // A target is set first so that the lecture page can be seen to drop it.
  room->GetViews().chatControl.SetChatTargetUser(room->SearchUserItem(kPeer));
  room->OnCommand(IDC_LECTURE_PAGE, 0);
  EXPECT_EQ(room->GetPanes().cbChatPage, 3);
  EXPECT_NE(room->GetPanes().bChatInputHidden, 0);
  EXPECT_TRUE(shown(IDC_LECTURE_LIST));
  EXPECT_FALSE(shown(IDC_MATCH_LIST));
  EXPECT_FALSE(shown(IDC_HALL_MESSAGE));
  EXPECT_FALSE(shown(IDC_CHAT_INPUT));
  EXPECT_FALSE(shown(IDC_SEND_CHAT));
  EXPECT_EQ(room->GetViews().chatControl.GetChatTargetUserID(), 0u);
  // Opening the lecture page also sends a request to the server.
  ASSERT_TRUE(WaitSent(9, 503, 1));

  room->OnCommand(IDC_SOCIETY_CHANNEL, 0);
  // Choosing a channel leaves the lecture page as well, and the input row returns with it.
  EXPECT_EQ(room->GetPanes().cbChatPage, 1);
  EXPECT_EQ(room->GetPanes().cbChatChannel, 2);
  EXPECT_TRUE(shown(IDC_SOCIETY_MESSAGE));
  EXPECT_FALSE(shown(IDC_HALL_MESSAGE));
  EXPECT_FALSE(shown(IDC_LECTURE_LIST));
  EXPECT_TRUE(shown(IDC_CHAT_INPUT));
  EXPECT_TRUE(shown(IDC_CHAT_TRUMPET));

  room->OnCommand(IDC_HALL_CHANNEL, 0);
  EXPECT_EQ(room->GetPanes().cbChatChannel, 1);
  EXPECT_TRUE(shown(IDC_HALL_MESSAGE));
  EXPECT_FALSE(shown(IDC_SOCIETY_MESSAGE));
}

TEST_F(RoomChatTest, TheUserListButtonCollapsesAndRestoresTheList) {
  EnterWith({OWN_USER_ID, u"me"}, {});
  const auto left = [&](UINT id) {
    CRect rect;
    room->GetDlgItem(int(id))->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates; the expected edges are counted in the room's client
    // area.
    room->ScreenToClient(&rect);
    return rect.left;
  };
  CRect client;
  room->GetClientRect(&client);
  const int cx = client.Width();
  // Sent to the splitter, not to the room, so this also covers the splitter passing the command
  // on.
  room->GetDlgItem(IDC_VOR_SPLITTER)->SendMessage(WM_COMMAND, IDC_USER_LIST_BUTTON, 0);
  EXPECT_NE(room->GetPanes().bUserListHidden, 0);
  // Collapsed, just the splitter's 8 pixels remain at the right edge; restored, it is 400 + 8 =
  // 408.
  EXPECT_EQ(left(IDC_VOR_SPLITTER), cx - 8);
  EXPECT_FALSE((room->GetDlgItem(IDC_STATUS_BUSY)->GetStyle() & WS_VISIBLE) != 0);
  // Back again the list takes its 400 pixels.
  room->OnCommand(IDC_USER_LIST_BUTTON, 0);
  EXPECT_EQ(room->GetPanes().bUserListHidden, 0);
  EXPECT_EQ(left(IDC_VOR_SPLITTER), cx - 408);
  EXPECT_TRUE((room->GetDlgItem(IDC_STATUS_BUSY)->GetStyle() & WS_VISIBLE) != 0);
}

TEST_F(RoomChatTest, TheTableButtonsChooseListOrGrid) {
  EnterWith({OWN_USER_ID, u"me"}, {});
  const auto shown = [&](UINT id) { return (room->GetDlgItem(int(id))->GetStyle() & WS_VISIBLE) != 0; };
  room->OnCommand(IDC_TABLE_LIST_VIEW, 0);
  EXPECT_TRUE(shown(IDC_GAME_LIST));
  EXPECT_FALSE(shown(IDC_TABLE_VIEW_FRAME));
  // A layout keeps the choice.
  room->MoveWindow(0, 0, 990, 600);
  // The width of 990 differs from the 1000 set on entry, so the move really causes a new layout.
  EXPECT_TRUE(shown(IDC_GAME_LIST));
  room->OnCommand(IDC_TABLE_GRID_VIEW, 0);
  EXPECT_FALSE(shown(IDC_GAME_LIST));
  EXPECT_TRUE(shown(IDC_TABLE_VIEW_FRAME));
}

} // namespace

namespace {

TEST_F(RoomChatTest, AChatTargetWhoLeavesIsDropped) {
  EnterWith({OWN_USER_ID, u"me"}, kUsers);
  room->GetViews().chatControl.SetChatTargetUser(room->SearchUserItem(kPeer));
  // The target control has a window while a target is set; this makes the null check at the end
  // meaningful.
  ASSERT_NE(room->GetViews().chatControl.GetSafeHwnd(), nullptr);
  room->Receive(3, 104, UserStatusRecord(kPeer, 0xFFFF, 0xFFFF, 0, {}, {}));
  EXPECT_EQ(room->SearchUserItem(kPeer), nullptr);
  // The user item is gone from the room by now, so a target still held here would point to a
  // removed user.
  EXPECT_EQ(room->GetViews().chatControl.GetChatTargetUserItem(), nullptr);
  EXPECT_EQ(room->GetViews().chatControl.GetSafeHwnd(), nullptr);
}

} // namespace
