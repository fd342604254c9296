// A room wired to its table grid: the grid fills from the server's table
// records, a click on a free chair asks for the seat, and the server's
// answers seat the player and open the game frame, or undo the seat.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "platform/tablecraft/CGameFrame.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "service/CAccountBook.h"
#include "service/CGameRoom.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

// A client point of the grid over that chair, or (-1, -1).
CPoint ChairPoint(CTableViewFrame& grid, WORD table, WORD chair) {
  const CRect cell = grid.GetTableRect(table);
  for (int y = cell.top; y < cell.bottom; y += 2)
    for (int x = cell.left; x < cell.right; x += 2)
      if (grid.SwitchTableItem(x, y) == table && grid.SwitchChairItem(table, x, y) == chair)
        return CPoint(x, y);
  return CPoint(-1, -1);
}

// The lobby shown on screen so that clicks reach the room's grid.
void ShowLobby(RoomFixture& lobby, CTestRoom* room) {
  lobby.frame.MoveWindow(0, 0, 1000, 720);
  lobby.frame.ShowWindow(SW_SHOW);
  room->ShowWindow(SW_SHOW);
  room->MoveWindow(0, 0, 960, 640);
  PumpPendingMessages();
}

// The room entered with the own user playing at table 3, chair 1, and the
// table's window that the logon's end opened.
bool EnterPlayingAtTableThree(RoomFixture& lobby, ScriptedGameServer& server, CTestRoom*& room, CGameFrame*& frame) {
  room = lobby.EnterWithFrames(server, 3, peer::US_PLAYING);
  return room != nullptr &&
         PumpUntil([&]() { return (frame = lobby.frame.GetGameFrames().SearchGameFrame(room, 3)) != nullptr; });
}

// The peer's game server with the own user in its account book.
class PeerGameServer {
public:
  PeerGameServer() { userId = accounts.SetAccount(u"me", u"secret", u"自己")->userId; }
  CAccountBook accounts;
  DWORD userId = 0;
  std::atomic<DWORD> online{0};
  CGameRoom room{accounts, online};
  CLoopbackServer server{[this](CPeerSession& session) { room.Serve(session, PEER_IDLE_MS); }};
};

TEST(RoomSeatingFlowTest, AClickOnAFreeChairSeatsThePlayerAndOpensTheTablesFrame) {
  RoomFixture lobby;
  lobby.log.recordFrames = false;
  PeerGameServer peer;
  lobby.userInfo.GetGlobalUserData()->dwUserID = peer.userId;
  CTestRoom* room = lobby.Enter(peer.server.GetPort());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
  ASSERT_FALSE(lobby.log.deleted);
  ShowLobby(lobby, room);
  room->SendMessage(WM_COMMAND, IDC_TABLE_GRID_VIEW, 0);
  CTableViewFrame& grid = room->GetViews().tableView;

  // The grid took the room's configuration and every table's state.
  ASSERT_EQ(grid.GetTableCount(), CGameRoom::TABLE_COUNT);
  for (WORD table = 0; table < CGameRoom::TABLE_COUNT; ++table) {
    EXPECT_EQ(grid.GetTableMode(table), GAME_MODE_PRACTICE) << table;
    EXPECT_EQ(grid.GetGameState(table), peer::TABLE_FREE) << table;
    EXPECT_EQ(grid.GetPeopleCount(table), 0) << table;
  }
  // The own user is the list's only row.
  ASSERT_EQ(room->GetViews().userList.GetItemCount(), 1);
  EXPECT_EQ(room->GetViews().userList.GetUserItem(0), room->GetMeUserItem());

  constexpr WORD kTable = 2, kChair = 1;
  const CPoint point = ChairPoint(grid, kTable, kChair);
  ASSERT_GE(point.x, 0) << "no point of the grid lies over the chair";
  InjectClick(grid.GetSafeHwnd(), point);

  IClientUserItem* me = room->GetMeUserItem();
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().SearchGameFrame(room, kTable) != nullptr; }));
  // A free two-chair table asked how to play before the seat was asked for.
  EXPECT_EQ(lobby.log.playGuideAsked, 1);
  EXPECT_EQ(me->GetTableID(), kTable);
  EXPECT_EQ(me->GetChairID(), kChair);
  EXPECT_EQ(me->GetUserStatus(), US_SIT);
  EXPECT_EQ(grid.GetClientUserItem(kTable, kChair), me);
  EXPECT_EQ(grid.GetClientUserItem(kTable, 0), nullptr);
  EXPECT_EQ(room->GetParts().seating.GetPendingTable(), 0xFFFF);
  EXPECT_EQ(room->GetParts().seating.GetPendingChair(), 0xFFFF);
  // The peer's new table state for the seated table reached the grid.
  ASSERT_TRUE(PumpUntil([&]() { return grid.GetPeopleCount(kTable) == 1; }));
  EXPECT_EQ(grid.GetGameState(kTable), peer::TABLE_WAITING);
  EXPECT_EQ(grid.GetGameState(kTable + 1), peer::TABLE_FREE);

  // The main window built the frame for that table, with the own seat in it.
  CGameFrame* frame = lobby.frame.GetGameFrames().SearchGameFrame(room, kTable);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(lobby.frame.GetGameFrames().Count(), 1);
  EXPECT_FALSE(frame->IsLookonMode());
  EXPECT_EQ(frame->GetTableID(), kTable);
  ASSERT_TRUE(PumpUntil([&]() { return frame->GetMeChairID() == kChair; }));
  EXPECT_EQ(frame->GetTableUserItem(kChair), me);
  EXPECT_TRUE(lobby.log.boxes.empty());
}

TEST(RoomSeatingFlowTest, AClickOnTheOwnChairWhilePlayingBringsTheTablesWindowForward) {
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
  CGameFrame* frame = nullptr;
  ASSERT_TRUE(EnterPlayingAtTableThree(lobby, server, room, frame));
  ShowLobby(lobby, room);
  lobby.frame.GetRooms().ActiveServerViewItem(room);
  ASSERT_EQ(lobby.frame.GetGameFrames().Current(), nullptr);
  const HWND frameWindow = frame->GetGameFrameWnd();
  ASSERT_FALSE(::IsWindowVisible(frameWindow));
  EXPECT_EQ(::GetWindow(frameWindow, GW_OWNER), lobby.frame.GetSafeHwnd());
  ASSERT_EQ(room->GetViews().tableView.GetClientUserItem(3, 1), room->GetMeUserItem());
  const std::size_t requests = server.Count(3, 2) + server.Count(3, 4) + server.Count(3, 5);
  // The grid's hit on the own chair.
  room->GetParts().seating.OnLButtonHitTable(3, 1);
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().Current() == frame; }));
  EXPECT_TRUE(::IsWindowVisible(frameWindow));
  CWndViewItemCtrl& tabs = lobby.frame.GetViewItemCtrl();
  const tagViewItemInfo* active = tabs.GetViewItem(tabs.GetActiveItem());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->pItemData, frame);
  // Nothing went to the server: no stand-up, no seat request.
  PumpPendingMessages();
  EXPECT_EQ(server.Count(3, 2) + server.Count(3, 4) + server.Count(3, 5), requests);
  EXPECT_EQ(lobby.frame.GetGameFrames().Count(), 1);
}

// An opponent whose link broke during the game (status 5) starts the table
// window's offline countdown for his chair; his return stops it.
TEST(RoomSeatingFlowTest, AnOpponentWhoGoesOfflineStartsTheTablesOfflineCountdown) {
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
  CGameFrame* frame = nullptr;
  ASSERT_TRUE(EnterPlayingAtTableThree(lobby, server, room, frame));
  constexpr DWORD kOpponent = 4321;
  server.Queue(MDM_GR_USER, SUB_GR_USER_COME, UserEnterRecord(kOpponent, 3, 0, peer::US_PLAYING, u"对手"));
  server.Queue(MDM_GR_USER, SUB_GR_USER_STATUS, UserStatusRecord(kOpponent, 3, 0, peer::US_OFFLINE, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return frame->IsUserOffline(0); }));
  EXPECT_FALSE(frame->IsUserOffline(1));
  server.Queue(MDM_GR_USER, SUB_GR_USER_STATUS, UserStatusRecord(kOpponent, 3, 0, peer::US_PLAYING, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return !frame->IsUserOffline(0); }));
}

// The scripted server answers the seat request; the grid shows the seat at once.
class RoomSeatAnswerTest : public ::testing::Test {
protected:
  void SetUp() override {
    server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    ASSERT_FALSE(lobby.log.deleted);
    me = room->GetMeUserItem();
    ASSERT_NE(me, nullptr);
  }
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }

  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
  IClientUserItem* me = nullptr;
};

TEST_F(RoomSeatAnswerTest, ARefusalEmptiesTheChairShownEarlyAndARetryIsSent) {
  CTableViewFrame& grid = room->GetViews().tableView;
  room->GetParts().seating.OnLButtonHitTable(4, 0);
  EXPECT_EQ(grid.GetClientUserItem(4, 0), me);
  EXPECT_EQ(room->GetParts().seating.GetPendingTable(), 4);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(MDM_GR_USER, SUB_GR_USER_SITDOWN) == 1; }));
  const std::vector<tagRoomUnit> requests = server.Received(MDM_GR_USER, SUB_GR_USER_SITDOWN);
  ASSERT_EQ(requests[0].data.size(), sizeof(tagUserSitDown));
  tagUserSitDown request{};
  std::memcpy(&request, requests[0].data.data(), sizeof request);
  EXPECT_EQ(request.wTableID, 4);
  EXPECT_EQ(request.wChairID, 0);

  std::vector<BYTE> refusal(4, 0);
  for (char16_t c : std::u16string(u"座位已满")) refusal.insert(refusal.end(), {BYTE(c), BYTE(c >> 8)});
  refusal.insert(refusal.end(), {0, 0});
  server.Queue(MDM_GR_USER, SUB_GR_REQUEST_FAILURE, refusal);
  ASSERT_TRUE(PumpUntil([&]() { return !lobby.log.boxes.empty(); }));
  EXPECT_EQ(lobby.log.boxes[0], u"座位已满");
  EXPECT_EQ(lobby.log.boxSeconds[0], 30u);
  EXPECT_EQ(grid.GetClientUserItem(4, 0), nullptr);
  EXPECT_EQ(room->GetParts().seating.GetPendingTable(), 0xFFFF);
  EXPECT_EQ(lobby.frame.GetGameFrames().Count(), 0);
  // With nothing pending the same chair can be asked for again.
  room->GetParts().seating.OnLButtonHitTable(4, 0);
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(MDM_GR_USER, SUB_GR_USER_SITDOWN) == 2; }));
}

TEST(RoomSeatAnswerCases, TheServersSeatIsWhatTheGridShowsAndOpens) {
  struct Case {
    const char* name;
    WORD asked, answered;  // chairs of table 5
  } cases[] = {
      {"the chair asked for", 1, 1},
      {"another chair of the table", 0, 1},
  };
  for (const Case& c : cases) {
    RoomFixture lobby;
    ScriptedGameServer server;
    server.SetLogonReplies(LogonReplies(0xFFFF, peer::US_FREE));
    CTestRoom* room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    IClientUserItem* me = room->GetMeUserItem();
    ASSERT_NE(me, nullptr);
    CTableViewFrame& grid = room->GetViews().tableView;
    room->GetParts().seating.OnLButtonHitTable(5, c.asked);
    ASSERT_TRUE(PumpUntil([&]() { return server.Count(MDM_GR_USER, SUB_GR_USER_SITDOWN) == 1; }));
    server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 5, c.answered, peer::US_SIT, {}, {}));
    ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().SearchGameFrame(room, 5) != nullptr; }))
        << c.name;
    EXPECT_EQ(grid.GetClientUserItem(5, c.answered), me) << c.name;
    if (c.asked != c.answered) {
      EXPECT_EQ(grid.GetClientUserItem(5, c.asked), nullptr) << c.name;
    }
    EXPECT_EQ(room->GetParts().seating.GetPendingTable(), 0xFFFF) << c.name;
    EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_CONFIG, IPC_SUB_SERVER_INFO), (std::vector<WORD>{5})) << c.name;
  }
}

TEST_F(RoomSeatAnswerTest, TheRoomOpensOnTheTableListWhoseMenuAsksForTheSeat) {
  CGameListCtrl& list = room->GetViews().gameList;
  EXPECT_TRUE(list.IsWindowVisible() || (list.GetStyle() & WS_VISIBLE) != 0);
  EXPECT_EQ(room->GetViews().tableView.GetStyle() & WS_VISIBLE, 0u);
  ShowLobby(lobby, room);
  peer::tagTableState state{};
  state.wTableID = 2;
  state.cbTableMode = GAME_MODE_PRACTICE;
  state.cbGameState = peer::TABLE_WAITING;
  state.wPeopleCount = 1;
  // The row shows the seated player with the table's next state.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 2, 0, peer::US_SIT, {}, {}));
  server.Queue(MDM_GR_STATUS, SUB_GR_TABLE_INFO, Bytes(state));
  Sync(u"waiting");
  // The list sorts its rows again shortly after a table changed.
  PumpMessagesUntil([]() { return false; }, 3 * TIME_SORT_DELAY);
  int row = -1;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (reinterpret_cast<const tagGameListItem*>(list.GetItemData(i))->wTableID == 2)
      row = i;
  ASSERT_GE(row, 0);
  CRect cell;
  ASSERT_TRUE(list.GetItemRect(row, &cell, LVIR_BOUNDS));
  // The menu offers the free chair 1; choosing it asks for that seat.
  PushModalAnswer(402);
  InjectClick(list.GetSafeHwnd(), cell.CenterPoint());
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(MDM_GR_USER, SUB_GR_USER_SITDOWN) == 1; }));
  EXPECT_EQ(PendingModalAnswers(), 0u);
  const std::vector<BYTE> request = server.Received(MDM_GR_USER, SUB_GR_USER_SITDOWN)[0].data;
  ASSERT_EQ(request.size(), 71u);
  EXPECT_EQ(request[0] | (request[1] << 8), 2);
  EXPECT_EQ(request[2] | (request[3] << 8), 1);
  // The grid button shows the grid in its place.
  room->SendMessage(WM_COMMAND, IDC_TABLE_GRID_VIEW, 0);
  EXPECT_NE(room->GetViews().tableView.GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(list.GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(RoomSeatAnswerTest, ThePlayersOfATableWhoseStateCameFirstAreNamedInTheList) {
  // A newcomer hears the tables' states before their players' records.
  peer::tagTableState state{};
  state.wTableID = 2;
  state.cbTableMode = GAME_MODE_PRACTICE;
  state.cbGameState = peer::TABLE_WAITING;
  state.wPeopleCount = 1;
  server.Queue(MDM_GR_STATUS, SUB_GR_TABLE_INFO, Bytes(state));
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 2, 0, peer::US_SIT, {}, {}));
  Sync(u"seated");
  const tagGameListItem* row = room->GetViews().gameList.SearchGameItem(2);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->pIClientUserItem[0], nullptr);
  EXPECT_EQ(row->pIClientUserItem[0]->GetUserID(), OTHER_USER_ID);
  EXPECT_EQ(row->TableStatus.cbGameState, peer::TABLE_WAITING);
  // He stands up: the row forgets him.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, {}, {}));
  Sync(u"stood");
  EXPECT_EQ(room->GetViews().gameList.SearchGameItem(2)->pIClientUserItem[0], nullptr);
}

TEST_F(RoomSeatAnswerTest, ASecondConfigurationReplacesTheTableListsRows) {
  ASSERT_EQ(room->GetViews().gameList.GetItemCount(), 8);
  const peer::tagRoomConfig config{8, 2, 0, 0};
  server.Queue(2, 101, Bytes(config));
  Sync(u"configured again");
  EXPECT_EQ(room->GetViews().gameList.GetItemCount(), 8);
  EXPECT_EQ(room->GetViews().tableView.GetTableCount(), 8);
}

TEST_F(RoomSeatAnswerTest, TableRecordsOfTheRightSizeReachTheGrid) {
  CTableViewFrame& grid = room->GetViews().tableView;
  struct Case {
    WORD sub;
    std::vector<WORD> tables;  // one 16-byte state each
    std::size_t extra;         // bytes past the records
    bool applied;
  } cases[] = {
      {SUB_GR_TABLE_INFO, {6}, 0, true},
      {SUB_GR_TABLE_INFO, {7}, 1, false},
      {SUB_GR_TABLE_STATUS, {0, 1}, 0, true},
      {SUB_GR_TABLE_STATUS, {3}, 8, false},
      {106, {4}, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> record;
    for (WORD table : c.tables) {
      peer::tagTableState state{};
      state.wTableID = table;
      state.cbTableMode = GAME_MODE_PRACTICE;
      state.cbGameState = peer::TABLE_PLAYING;
      state.wPeopleCount = 2;
      const std::vector<BYTE> bytes = Bytes(state);
      record.insert(record.end(), bytes.begin(), bytes.end());
    }
    record.resize(record.size() + c.extra, 0);
    server.Queue(MDM_GR_STATUS, c.sub, record);
  }
  Sync(u"records sent");
  for (const Case& c : cases)
    for (WORD table : c.tables) {
      EXPECT_EQ(grid.GetGameState(table), c.applied ? peer::TABLE_PLAYING : peer::TABLE_FREE) << c.sub << "/" << table;
      EXPECT_EQ(grid.GetPeopleCount(table), c.applied ? 2 : 0) << c.sub << "/" << table;
    }
}

} // namespace
