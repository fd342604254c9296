// Room users over loopback: the full, title and flags records, users
// announced twice, anonymous rooms, the own user's lobby-wide information
// and the online count, arrival lines, refusals at the own table, the game
// windows' users, the auto-pair seat, the user list's double click and the
// companion marks.

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/base/CServerListData.h"
#include "lobby/room/RoomWindowIds.h"
#include "platform/quilstone/CDataProtection.h"
#include "platform/rosterly/CUserInformation.h"
#include "platform/rosterly/IClientUserItem.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/ProfileFile.h"
#include "protocol/GameServerRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

constexpr DWORD THIRD_USER_ID = 4713;

// Works at unaligned offsets, such as the four-byte rule value at 13 in a score block. The record
// has to be long enough already.
template <class T>
void Put(std::vector<BYTE>& record, std::size_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

// (3,103): the user id and the 65-byte score block.
std::vector<BYTE> ScoreRecord(DWORD userId, LONG rating, LONGLONG silver, DWORD wins, DWORD experience = 0,
                              DWORD charm = 0, DWORD wealth = 0) {
  // 69 bytes are the four-byte id and the 65-byte block, so block offsets are written as 4 plus
  // the offset. Silver takes eight bytes at 4 + 29 and ends where the wins begin, at 4 + 37.
  // Fields without a parameter stay zero.
  std::vector<BYTE> record(69, 0);
  Put(record, 0, userId);
  Put(record, 4, rating);
  Put(record, 4 + 9, experience);
  Put(record, 4 + 13, charm);
  Put(record, 4 + 17, wealth);
  Put(record, 4 + 29, silver);
  Put(record, 4 + 37, wins);
  return record;
}

// Starts from the usual logon answer and changes two of its units by position: entry 1 gets a
// configuration with the wanted server type and rule, entry 4 is the own user's record. Inside
// that record, byte 2 of the orders is the master order and byte 4 the member order. Reordering
// LogonReplies would break this.
std::vector<tagRoomUnit> RoomReplies(WORD serverType, DWORD serverRule, WORD ownTable, BYTE ownStatus,
                                     BYTE ownMasterOrder = 0, BYTE ownMemberOrder = 0) {
  std::vector<tagRoomUnit> replies = LogonReplies(ownTable, ownStatus);
  const peer::tagRoomConfig config{8, 2, serverType, serverRule};
  replies[1].data = Bytes(config);
  replies[4].data[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = ownMasterOrder;
  replies[4].data[offsetof(peer::tagUserEnterHead, cbOrders) + 4] = ownMemberOrder;
  return replies;
}

// Counts the lobby-wide events that reach a registered window.
class CEventCounter : public CWnd {
public:
  int userInfoEvents = 0;

protected:
  // Counts and then passes the message on, so the window behaves as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLATFORM_EVENT && wParam == PLATFORM_EVENT_USER_INFO)
      ++userInfoEvents;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Joins the lobby, the scripted server and one room. Members are destroyed in reverse order, so
// the server stops before the lobby takes the room down. Settings in parameters are changed by the
// tests before they call Enter.
class RoomUsersTest : public ::testing::Test {
protected:
  // The replies must be set before the room connects, as the server copies them when the logon
  // arrives. ASSERT macros return from the enclosing function, which therefore has to be void, as
  // in Sync.
  void Enter(const std::vector<tagRoomUnit>& replies) {
    server.SetLogonReplies(replies);
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  }
  // Queues a system line behind the units already queued. Units arrive in order, so once the line
  // shows in the log, the room has handled those before it. The marker must be new in each test:
  // the log keeps old lines, and a repeated one would end the wait at once.
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // Looks the user up afresh in the room's roster; null when he is not there.
  IClientUserItem* User(DWORD id) { return room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(id); }
  std::u16string HallText() {
    CString text;
    room->GetViews().hallMessage.GetWindowText(text);
    return std::u16string(text.GetString(), std::size_t(text.GetLength()));
  }
  // The companion marks live in a process-wide object and modal answers are queued globally, so
  // both are cleared to keep them out of the next test.
  void TearDown() override {
    ClearModalAnswers();
    CUserInformation::GetInstance().SetCompanion(OTHER_USER_ID, COMPANION_NONE);
    CUserInformation::GetInstance().SetCompanion(THIRD_USER_ID, COMPANION_NONE);
  }

  CParameterGlobal parameters;
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

// Uses the queue of modal answers as a probe: an answer is used up when a menu opens, so the
// number still pending tells whether one did.
TEST_F(RoomUsersTest, AFullRecordRefreshesTheHeldUserInPlaceAndReopensTheMenuThatAskedForIt) {
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 2, 1, peer::US_SIT, u"third"));
  Sync(u"entered");
  // The menu asks for the record ("查看玩家信息"); the reply opens it again.
  PushModalAnswer(int(IDM_USER_INFO));
  room->GetParts().userMenus.ShowUserMenu(User(THIRD_USER_ID));
  ASSERT_EQ(PendingModalAnswers(), 0u);
  // This answer waits for the menu that the reply should reopen; it picks nothing and closes it.
  PushModalAnswer(0);
  server.Queue(3, 101, FullUserRecord(THIRD_USER_ID, 1500, 6, peer::US_SIT, u"third", u"签名"));
  Sync(u"full");
  EXPECT_EQ(PendingModalAnswers(), 0u);
  IClientUserItem* third = User(THIRD_USER_ID);
  ASSERT_NE(third, nullptr);
  // Adding 0 hands EXPECT_EQ a plain value; the macro takes its arguments by reference, and this
  // avoids binding one to the record's field.
  EXPECT_EQ(third->GetUserScoreBlock().lRatingScore + 0, 1500);
  EXPECT_EQ(third->GetUserScoreBlock().dwWinCount + 0, 12u);
  EXPECT_EQ(third->GetUserInfo().cbSocietyRole + 0, 1);
  EXPECT_EQ(std::u16string(third->GetUserInfo().szSignature), u"签名");
  // The seat changes only with a status record: the grid stays right.
  EXPECT_EQ(third->GetTableID(), 2);
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(2, 1), third);
  // The full record named table 6 with chair 0, while the user sits at table 2, chair 1.
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(6, 0), nullptr);
  // A record sent unasked (as after a society change) opens no menu.
  PushModalAnswer(0);
  server.Queue(3, 101, FullUserRecord(THIRD_USER_ID, 1600, 6, peer::US_SIT, u"third", u"社团"));
  Sync(u"unasked");
  // Still pending, so no menu took it. It is cleared next, before further records arrive.
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();

  // A second short record for a held user changes nothing.
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 4, 0, peer::US_PLAYING, u"imposter"));
  // A full record of a new user announces him.
  server.Queue(3, 101, FullUserRecord(5000, 900, 0xFFFF, peer::US_FREE, u"newcomer", u""));
  Sync(u"again");
  EXPECT_EQ(std::u16string(third->GetNickName()), u"third");
  EXPECT_EQ(third->GetTableID(), 2);
  EXPECT_EQ(third->GetUserStatus(), peer::US_SIT);
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(4, 0), nullptr);
  ASSERT_NE(User(5000), nullptr);
  EXPECT_EQ(User(5000)->GetUserScoreBlock().lRatingScore + 0, 900);
  // The four are the other user, the own user, the third and the newcomer; the repeated short
  // record added no row.
  EXPECT_EQ(room->GetViews().userList.GetItemCount(), 4);
}

// Departures in the middle keep everyone else in the order of arrival, in
// the user manager and the user list alike; a departed user is not found,
// and a newcomer comes last.
TEST_F(RoomUsersTest, DeparturesKeepTheOthersInTheOrderOfArrival) {
  // Ids 5001 to 5006 sit at tables 0 to 5, chair 0, with one-letter names: 5001 % 10 is 1, which
  // gives "b". Table numbers follow from id - 5001, which the grid checks further down rely on.
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  for (DWORD id = 5001; id <= 5006; ++id)
    server.Queue(3, 100, UserEnterRecord(id, WORD(id - 5001), 0, peer::US_SIT, std::u16string(1, char16_t(u'a' + id % 10))));
  Sync(u"arrived");
  // One leaves from the middle and two from the end. 5002 then comes back and has to be listed
  // last, not in his former place.
  for (DWORD id : {5002u, 5005u, 5006u})
    server.Queue(3, 104, UserStatusRecord(id, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
  Sync(u"left");
  server.Queue(3, 100, UserEnterRecord(5002, 0xFFFF, 0xFFFF, peer::US_FREE, u"again"));
  Sync(u"back");
  // The two users of the logon come first, in the order LogonReplies sends them.
  const std::vector<DWORD> expected{OTHER_USER_ID, OWN_USER_ID, 5001, 5003, 5004, 5002};
  IPlazaRosterly* users = room->GetParts().context.GetPlazaRosterly();
  ASSERT_EQ(users->GetActiveUserCount(), expected.size());
  for (WORD i = 0; i < expected.size(); ++i) {
    ASSERT_NE(users->EnumUserItem(i), nullptr);
    EXPECT_EQ(users->EnumUserItem(i)->GetUserID(), expected[i]) << i;
    ASSERT_NE(room->GetViews().userList.GetUserItem(i), nullptr);
    EXPECT_EQ(room->GetViews().userList.GetUserItem(i)->GetUserID(), expected[i]) << i;
  }
  // One past the last index yields null, which is how a caller can tell the end of the roster.
  EXPECT_EQ(users->EnumUserItem(WORD(expected.size())), nullptr);
  EXPECT_EQ(room->GetViews().userList.GetItemCount(), int(expected.size()));
  EXPECT_EQ(User(5005), nullptr);
  EXPECT_EQ(User(5006), nullptr);
  EXPECT_EQ(std::u16string(User(5002)->GetNickName()), u"again");
  // The grid lost the departed and kept the others.
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(1, 0), nullptr);
  // Table 4 was the seat of 5005; table 3, checked next, is that of 5004, who stayed.
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(4, 0), nullptr);
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(3, 0), User(5004));
  // A status for a departed user changes nothing.
  server.Queue(3, 104, UserStatusRecord(5005, 2, 1, peer::US_SIT, {}, {}));
  Sync(u"stale");
  EXPECT_EQ(users->GetActiveUserCount(), expected.size());
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(2, 1), nullptr);
}

TEST_F(RoomUsersTest, TitleAndFlagsRecordsReachTheUserAndOthersAreIgnored) {
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  // A title record is 9 bytes: the id, the mask at 4 and the worn title at 8. A flags record is 8
  // bytes: the id and the flags at 4.
  std::vector<BYTE> title(9, 0), flags(8, 0), unknown(8, 0);
  Put(title, 0, OTHER_USER_ID);
  Put(title, 4, DWORD(0x6));
  Put(title, 8, BYTE(2));
  Put(flags, 0, OTHER_USER_ID);
  Put(flags, 4, DWORD(USER_FLAG_NO_WHISPER));
  Put(unknown, 0, DWORD(9999));
  server.Queue(3, 105, title);
  server.Queue(3, 110, flags);
  // Id 9999 was never announced, so the record has no user to change and must not disturb the ones
  // that follow.
  server.Queue(3, 110, unknown);
  // Records of a wrong size are dropped.
  std::vector<BYTE> longTitle = title, shortFlags = flags;
  longTitle.push_back(0);
  shortFlags.pop_back();
  server.Queue(3, 105, longTitle);
  server.Queue(3, 110, shortFlags);
  Sync(u"marks");
  IClientUserItem* other = User(OTHER_USER_ID);
  EXPECT_EQ(other->GetTitleMask(), 0x6u);
  EXPECT_EQ(other->GetWornTitle(), 2);
  EXPECT_EQ(other->GetUserFlags(), USER_FLAG_NO_WHISPER);
}

TEST_F(RoomUsersTest, AnAnonymousRoomHidesOtherPlayersFromAnOrdinaryPlayer) {
  Enter(RoomReplies(0, 0x80, 0xFFFF, peer::US_FREE));
  std::vector<BYTE> master = UserEnterRecord(THIRD_USER_ID, 2, 0, peer::US_SIT, u"admin");
  // The same order byte that RoomReplies sets for the own user.
  master[offsetof(peer::tagUserEnterHead, cbOrders) + 2] = 1;
  server.Queue(3, 100, master);
  server.Queue(3, 103, ScoreRecord(OTHER_USER_ID, 1800, 50, 3));
  server.Queue(3, 103, ScoreRecord(THIRD_USER_ID, 1700, 50, 3));
  Sync(u"hidden");
  EXPECT_EQ(std::u16string(User(OTHER_USER_ID)->GetNickName()), u"游戏玩家");
  EXPECT_EQ(User(OTHER_USER_ID)->GetUserScoreBlock().lRatingScore + 0, 0);
  EXPECT_EQ(std::u16string(room->GetMeUserItem()->GetNickName()), u"me");
  EXPECT_EQ(std::u16string(User(THIRD_USER_ID)->GetNickName()), u"admin");
  EXPECT_EQ(User(THIRD_USER_ID)->GetUserScoreBlock().lRatingScore + 0, 1700);
}

TEST_F(RoomUsersTest, AnAdministratorSeesEveryoneInAnAnonymousRoom) {
  // The last argument gives the own user master order 1; the room is otherwise the anonymous one
  // of the test above.
  Enter(RoomReplies(0, 0x80, 0xFFFF, peer::US_FREE, 1));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  server.Queue(3, 103, ScoreRecord(THIRD_USER_ID, 1700, 50, 3));
  Sync(u"seen");
  EXPECT_EQ(std::u16string(User(THIRD_USER_ID)->GetNickName()), u"third");
  EXPECT_EQ(User(THIRD_USER_ID)->GetUserScoreBlock().lRatingScore + 0, 1700);
}

// Follows one score record into three places: the lobby's user data, the event sent to registered
// windows, and the online count of the listed server.
TEST_F(RoomUsersTest, TheOwnScoreMovesTheLobbysInformationAndTheOnlineCountFollowsTheRoom) {
  CEventCounter counter;
  ASSERT_TRUE(counter.CreateEx(0, nullptr, u"events", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0));
  lobby.events.RegisterEventWnd(counter.GetSafeHwnd());
  CServerListData* list = CServerListData::GetInstance();
  tagGameType type{};
  type.wTypeID = 1;
  tagGameKind kind{};
  kind.wTypeID = 1;
  kind.wKindID = 2;
  tagGameServer listed{};
  listed.wKindID = 2;
  // Server 7 is the id RoomFixture gives the room's server, so the room's count can be found in
  // the list. The entry links to kind 2, and the kind to type 1.
  listed.wServerID = 7;
  ASSERT_TRUE(list->InsertGameType(&type) && list->InsertGameKind(&kind) && list->InsertGameServer(&listed));
  ASSERT_NE(CServerListData::GetInstance()->SearchGameServer(7), nullptr);
  tagGlobalUserData* global = lobby.userInfo.GetGlobalUserData();
  // Distinct starting values show which fields are replaced and which are added to.
  global->lSilver = 100;
  global->dwWinCount = 40;
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  CGameServerItem* item = CServerListData::GetInstance()->SearchGameServer(7);
  ASSERT_NE(item, nullptr);
  // The own user and the other user from the logon answer.
  EXPECT_EQ(item->m_GameServer.dwOnLineCount + 0, 2u);
  // The user record's silver replaced the lobby's; wins are not copied.
  EXPECT_EQ(global->lSilver + 0, 0);
  EXPECT_EQ(global->dwWinCount + 0, 40u);
  // Read after the entry, since the own user's record may already have changed them. The score
  // record then sends values a known step higher.
  const DWORD experience = global->dwExperience, charm = global->dwCharm, wealth = global->dwWealth;
  server.Queue(3, 103, ScoreRecord(OWN_USER_ID, 1600, 5100, 2, experience + 30, charm + 5, wealth + 7));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  Sync(u"scored");
  EXPECT_EQ(global->lSilver + 0, 5100);
  EXPECT_EQ(global->lRatingScore + 0, 1600);
  // Wins grow by the room's gain: the entering record had none, the score record has 2, so 40
  // becomes 42. Silver and rating take the record's values instead.
  EXPECT_EQ(global->dwWinCount + 0, 42u);
  // The game's experience moves the own panel's level.
  EXPECT_EQ(global->dwExperience + 0, experience + 30);
  EXPECT_EQ(global->dwCharm + 0, charm + 5);
  EXPECT_EQ(global->dwWealth + 0, wealth + 7);
  // The event arrives as a window message, so the loop has to run before the counter can move.
  EXPECT_TRUE(PumpUntil([&]() { return counter.userInfoEvents == 1; }));
  EXPECT_EQ(item->m_GameServer.dwOnLineCount + 0, 3u);
  // Another user's score leaves the lobby alone.
  server.Queue(3, 103, ScoreRecord(OTHER_USER_ID, 1, 1, 1));
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
  Sync(u"left");
  EXPECT_EQ(global->lSilver + 0, 5100);
  EXPECT_EQ(item->m_GameServer.dwOnLineCount + 0, 2u);
  // Drains the queue first, so that an event posted for the other user's score would be counted
  // before the check.
  PumpPendingMessages();
  EXPECT_EQ(counter.userInfoEvents, 1);
  counter.DestroyWindow();
}

TEST_F(RoomUsersTest, ArrivalsAndFriendsAreShownInTheHallAsTheSettingsAsk) {
  parameters.m_bShowUserInOut = 1;
  parameters.m_bNotifyFriendCome = 1;
  // The mark is set before the room is entered, so it is in place when the third user is
  // announced.
  CUserInformation::GetInstance().SetCompanion(THIRD_USER_ID, COMPANION_FRIEND);
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  Sync(u"arrived");
  EXPECT_TRUE(lobby.log.HasLine(u"您的好友 [third] 进来了！"));
  // The arrival line is searched in the hall window's text, while the friend line is found in the
  // log, where CTestRoom puts system lines.
  EXPECT_NE(HallText().find(u"third 进入了房间"), std::u16string::npos);
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
  Sync(u"gone");
  EXPECT_NE(HallText().find(u"third 离开了房间"), std::u16string::npos);
}

TEST_F(RoomUsersTest, NoArrivalLinesWithoutTheSetting) {
  parameters.m_bShowUserInOut = 0;
  parameters.m_bNotifyFriendCome = 0;
  // The user is still marked as a friend, so a missing line can come only from the settings.
  CUserInformation::GetInstance().SetCompanion(THIRD_USER_ID, COMPANION_FRIEND);
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  Sync(u"arrived");
  EXPECT_FALSE(lobby.log.HasLine(u"您的好友 [third] 进来了！"));
  EXPECT_EQ(HallText().find(u"进入了房间"), std::u16string::npos);
}

// Two ways to be turned away: the other user is detested and sits down, the third is on the
// refusal list and starts watching. The own user sits at table 3, chair 1, with member order 2.
TEST_F(RoomUsersTest, DetestedAndRefusedUsersAreTurnedAwayFromTheOwnTable) {
  parameters.m_bRefuseDetested = 1;
  CUserInformation::GetInstance().SetCompanion(OTHER_USER_ID, COMPANION_DETEST);
  Enter(RoomReplies(0, 0, 3, peer::US_SIT, 0, 2));
  // The game window refuses the third user: he joins the refusal list.
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  Sync(u"third");
  // The id comes low byte first: 4713 is 0x1269, so 69 12 00 00. Writing two bytes is enough
  // because the id fits in 16 bits. The second four bytes hold 1.
  const BYTE refuse[8] = {BYTE(THIRD_USER_ID), BYTE(THIRD_USER_ID >> 8), 0, 0, 1, 0, 0, 0};
  ASSERT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_REFUSE, refuse, sizeof refuse));
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 3, 0, peer::US_SIT, {}, {}));
  // The third user takes no seat himself; he watches chair 0 of table 3.
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, {3}, {0}, LOOKON_EVENT_BEGIN));
  Sync(u"came");
  // The seated user is answered with (3,8), the watcher with (3,9). Both units carry table 3,
  // chair 0, the own id and then the id of the one refused.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 8) == 1 && server.Count(3, 9) == 1; }));
  EXPECT_EQ(server.Received(3, 8)[0].data, Bytes(tagRefuseSeatUser{3, 0, OWN_USER_ID, OTHER_USER_ID}));
  EXPECT_EQ(server.Received(3, 9)[0].data, Bytes(tagRefuseSeatUser{3, 0, OWN_USER_ID, THIRD_USER_ID}));
}

TEST_F(RoomUsersTest, NewPlayersAndWatchersOfTheOwnTableReachItsGameWindow) {
  Enter(LogonReplies(3, peer::US_SIT));
  // Entering with a seat may already have delivered records for the table, so the log is emptied
  // before counting.
  lobby.log.deliveries.clear();
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 3, 0, peer::US_SIT, {}, {}));
  Sync(u"seated");
  ASSERT_EQ(lobby.log.DeliveredTables(IPC_MAIN_USER, IPC_SUB_USER_COME), (std::vector<WORD>{3}));
  server.Queue(3, 100, UserEnterRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, u"third"));
  server.Queue(3, 104, UserStatusRecord(THIRD_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, {3}, {1}, LOOKON_EVENT_BEGIN));
  Sync(u"watching");
  // One more arrival for table 3: a watcher is announced to the game window just as a player is.
  EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_USER, IPC_SUB_USER_COME), (std::vector<WORD>{3, 3}));
  // The status is the last delivery, so the window has heard of the user before it gets his
  // status.
  const tagFrameDelivery& status = lobby.log.deliveries.back();
  ASSERT_EQ(status.sub, IPC_SUB_USER_STATUS);
  ASSERT_EQ(status.data.size(), sizeof(tagFrameUserStatus));
  DWORD userId = 0;
  std::memcpy(&userId, status.data.data(), 4);
  EXPECT_EQ(userId, THIRD_USER_ID);
  EXPECT_EQ(status.data[4 + offsetof(tagUserStatus, cbLookonEvent)], LOOKON_EVENT_BEGIN);
}

TEST_F(RoomUsersTest, APlayerWhoMovesStraightToAnotherTableLeavesTheOwnTablesWindow) {
  Enter(LogonReplies(3, peer::US_SIT));
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 3, 0, peer::US_SIT, {}, {}));
  Sync(u"seated");
  // Drops the deliveries of the sitting down, so that what remains comes from the move alone.
  lobby.log.deliveries.clear();
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 6, 1, peer::US_SIT, {}, {}));
  Sync(u"moved");
  // One status goes to table 3, the table he left. It calls him free and names his old seat, table
  // 3 and chair 0, not the new one at table 6.
  ASSERT_EQ(lobby.log.DeliveredTables(IPC_MAIN_USER, IPC_SUB_USER_STATUS), (std::vector<WORD>{3}));
  const tagFrameDelivery& status = lobby.log.deliveries.back();
  ASSERT_EQ(status.data.size(), sizeof(tagFrameUserStatus));
  tagFrameUserStatus record{};
  std::memcpy(&record, status.data.data(), sizeof record);
  EXPECT_EQ(DWORD(record.dwUserID), OTHER_USER_ID);
  EXPECT_EQ(record.Status.cbUserStatus, US_FREE);
  EXPECT_EQ(WORD(record.Status.wTableID), 3);
  EXPECT_EQ(WORD(record.Status.wChairID), 0);
  EXPECT_EQ(room->GetViews().tableView.GetClientUserItem(3, 0), nullptr);
}

// Server type 2 is the auto-pair room. The own user goes from table 1 to table 4, and the partner
// vanishes from chair 1 of table 1 although no record about him was sent.
TEST_F(RoomUsersTest, AnAutoPairRoomEmptiesThePartnerChairOfThePreviousPairSeat) {
  Enter(RoomReplies(2, 0, 0xFFFF, peer::US_FREE));
  // Both start unseated; the pair takes chairs 0 and 1 of table 1.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 1, 0, peer::US_SIT, {}, {}));
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 1, 1, peer::US_SIT, {}, {}));
  Sync(u"paired");
  CTableViewFrame& grid = room->GetViews().tableView;
  ASSERT_EQ(grid.GetClientUserItem(1, 1), User(OTHER_USER_ID));
  // The next pairing: the partner of the last pair is taken off the grid.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 4, 1, peer::US_SIT, {}, {}));
  Sync(u"repaired");
  EXPECT_EQ(grid.GetClientUserItem(1, 1), nullptr);
  EXPECT_EQ(grid.GetClientUserItem(4, 1), room->GetMeUserItem());
}

TEST_F(RoomUsersTest, ADoubleClickOnTheUserListActsByTheSetting) {
  // With the value 1, a double click opens a whisper window, which is what the end of the test
  // looks for.
  parameters.m_cbUserListDoubleClick = 1;
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  // The windows need a real size and must be visible for the row to have a place that can be
  // clicked.
  lobby.frame.MoveWindow(0, 0, 1000, 720);
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  room->MoveWindow(0, 0, 960, 640);
  PumpPendingMessages();
  CUserListControl& list = room->GetViews().userList;
  int row = -1;
  // The row is searched by user id, so the test does not depend on how the list is ordered.
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetUserItem(i)->GetUserID() == OTHER_USER_ID)
      row = i;
  ASSERT_GE(row, 0);
  CRect cell;
  ASSERT_TRUE(list.GetItemRect(row, &cell, LVIR_BOUNDS));
  // Two clicks on the same point make up the double click. The whisper window appears while
  // messages are pumped, hence the wait.
  InjectClick(list.GetSafeHwnd(), cell.CenterPoint());
  InjectClick(list.GetSafeHwnd(), cell.CenterPoint());
  ASSERT_TRUE(PumpUntil([&]() { return room->GetParts().whispers.GetWhisperWindows().m_nElementCount == 1; }));
  EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_pData[0]->GetMemberCount(), 2);
}

// The menus and the whisper windows switch a mark with a window message; a
// game window switches or sets one through its channel. Each mark is kept
// for the user and shown at once.
TEST_F(RoomUsersTest, CompanionMarksSwitchFromTheMenusAndTheGameWindows) {
  Enter(LogonReplies(0xFFFF, peer::US_FREE));
  IClientUserItem* other = User(OTHER_USER_ID);
  ASSERT_NE(other, nullptr);
  const struct {
    UINT message;
    BYTE mark;
  } menuSteps[] = {{WM_ROOM_SET_FRIEND, COMPANION_FRIEND},
                   {WM_ROOM_SET_FRIEND, COMPANION_NONE},
                   {WM_ROOM_SET_DETEST, COMPANION_DETEST},
                   {WM_ROOM_SET_FRIEND, COMPANION_FRIEND},
                   {WM_ROOM_SET_DETEST, COMPANION_DETEST},
                   {WM_ROOM_SET_DETEST, COMPANION_NONE}};
  for (const auto& step : menuSteps) {
    // SendMessage returns after the room has handled the message, so no waiting is needed. The
    // result is 1 when a user was marked.
    EXPECT_EQ(room->SendMessage(step.message, reinterpret_cast<WPARAM>(other), 0), 1);
    EXPECT_EQ(other->GetCompanion(), step.mark);
    EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(OTHER_USER_ID), step.mark);
  }
  // No user: nothing to mark.
  EXPECT_EQ(room->SendMessage(WM_ROOM_SET_FRIEND, 0, 0), 0);

  // Low byte first: 4712 is 0x1268, so the bytes are 68 12 00 00.
  const BYTE byId[4] = {BYTE(OTHER_USER_ID), BYTE(OTHER_USER_ID >> 8), BYTE(OTHER_USER_ID >> 16),
                        BYTE(OTHER_USER_ID >> 24)};
  const BYTE setDetest[8] = {byId[0], byId[1], byId[2], byId[3], COMPANION_DETEST, 0, 0, 0};
  const struct {
    WORD sub;
    const BYTE* data;
    WORD size;
    BYTE mark;
  } frameSteps[] = {{IPC_SUB_USER_FRIEND, byId, 4, COMPANION_FRIEND},
                    {IPC_SUB_USER_ATTRIB, setDetest, 8, COMPANION_DETEST},
                    {IPC_SUB_USER_DETEST, byId, 4, COMPANION_NONE},
                    {IPC_SUB_USER_DETEST, byId, 4, COMPANION_DETEST}};
  for (const auto& step : frameSteps) {
    // Calls the channel as if a game window at table 3 had sent the data; no such window is
    // running.
    EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, step.sub, step.data, step.size));
    EXPECT_EQ(other->GetCompanion(), step.mark);
    EXPECT_EQ(CUserInformation::GetInstance().GetCompanion(OTHER_USER_ID), step.mark);
  }
}

} // namespace

namespace {

// Stores the limits under the kind and the password under server 7, the fixture's server id. It
// checks first the rule unit sent to the server, then the local test of a table's players when a
// chair is clicked.
TEST_F(RoomUsersTest, TheSeatConditionsComeFromTheKindsAndTheServersSettings) {
  ProfileFile file;
  file.SetValue(u"ParameterGame0", u"bLimitWinRate", u"1");
  file.SetValue(u"ParameterGame0", u"wMinWinRate", u"500");
  file.SetValue(u"ParameterGame0", u"bLimitGameScore", u"1");
  file.SetValue(u"ParameterGame0", u"lMaxGameScore", u"2000");
  file.SetValue(u"ParameterGame0", u"lMinGameScore", u"100");
  file.SetValue(u"ParameterServer7", u"bTakePassword", u"1");
  // The password is stored in protected form, yet the rule unit below carries it as plain text.
  file.SetValue(u"ParameterServer7", u"PasswordToken", CDataProtection::ProtectText(u"pw"));
  ASSERT_TRUE(file.Save(CParameterGlobal::GetParameterFilePath()));
  parameters.m_bRoomRuleOption = 1;
  Enter(LogonReplies(0xFFFF, peer::US_FREE));

  // The user rule carries the flags, the limits and the password item.
  room->GetParts().seating.SendUserRule();
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 1) == 1; }));
  const std::vector<BYTE> rule = server.Received(3, 1)[0].data;
  // 11 fixed bytes, a 4-byte item header and the two letters with a closing NUL, 21 in all.
  ASSERT_EQ(rule.size(), 11u + 4 + 3 * 2);
  // Three bits are set, matching the three conditions switched on: password, win rate and score.
  EXPECT_EQ(rule[0], 0x07);
  // 500 is 0x01F4, sent as F4 01; the two scores follow as four bytes each at 3 and 7.
  EXPECT_EQ(rule[1] | (rule[2] << 8), 500);
  LONG maxScore = 0, minScore = 0;
  std::memcpy(&maxScore, rule.data() + 3, 4);
  std::memcpy(&minScore, rule.data() + 7, 4);
  EXPECT_EQ(maxScore, 2000);
  EXPECT_EQ(minScore, 100);
  EXPECT_EQ(rule[13], 1);  // item type 1: the password
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(rule.data() + 15), 2), u"pw");

  // A player at table 2 wins 4 of 10 games: below the lowest win rate.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 2, 0, peer::US_SIT, {}, {}));
  std::vector<BYTE> score = ScoreRecord(OTHER_USER_ID, 1500, 0, 4);
  // ScoreRecord leaves this field zero, so the 6 lost games are put in by hand, right behind the
  // four bytes of the wins.
  Put(score, 4 + 41, DWORD(6));
  server.Queue(3, 103, score);
  Sync(u"rated");
  // Chair 1 is the empty one beside the other user, so his score decides whether the click may go
  // on.
  room->GetParts().seating.OnLButtonHitTable(2, 1);
  ASSERT_EQ(lobby.log.boxes.size(), 1u);
  EXPECT_EQ(lobby.log.boxes[0], u"[ other ] 的胜率太低了，与您的设置不符！");
  // Above the highest score, once the win rate passes.
  server.Queue(3, 103, ScoreRecord(OTHER_USER_ID, 2500, 0, 9));
  Sync(u"rerated");
  room->GetParts().seating.OnLButtonHitTable(2, 1);
  ASSERT_EQ(lobby.log.boxes.size(), 2u);
  EXPECT_EQ(lobby.log.boxes[1], u"[ other ] 的积分太高了，与您的设置不符！");
  // No (3,4) unit reached the server: both clicks ended at the box.
  EXPECT_EQ(server.Count(3, 4), 0u);
}

} // namespace
