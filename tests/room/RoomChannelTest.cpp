// The channel between a room and the game frames of its tables: the push
// when a frame opens, game data to the own and watched tables, and what a
// frame asks of the room.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/rosterly/IClientUserItem.h"
#include "platform/tablecraft/CGameFrame.h"
#include "protocol/GameServerRecords.h"
#include "tests/net/NetTestSupport.h"
#include "tests/room/RoomTestSupport.h"

namespace {

class RoomChannelTest : public ::testing::Test {
protected:
  // In service, seated at table 3 and watching tables 5 and 6.
  void SetUp() override {
    // The replies have to be in place before Enter connects and the logon asks for them.
    server.SetLogonReplies(LogonReplies(3, peer::US_SIT));
    room = lobby.Enter(server.GetPort());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(lobby.WaitStatus(ServiceStatus_ServiceIng));
    // Watching begins one table at a time.
    server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5}, {0}, LOOKON_EVENT_BEGIN));
    // Each status carries the full list of watched tables with the chair watched at each, so table
    // 5 is named again when table 6 joins it.
    server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5, 6}, {0, 1}, LOOKON_EVENT_BEGIN));
    // Three frames are the own table's and the two watched ones. Without this wait a test could
    // start before the last frame is open.
    ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().Count() == 3; }));
  }
  // Waits until the room has handled what the server queued so far. Records arrive in the order
  // they were queued, so once the marker's line shows, the ones before it are done. Give each call
  // its own marker, or an earlier line could end the wait at once.
  void Sync(const std::u16string& marker) {
    server.Queue(1000, 1, SystemLineRecord(marker));
    ASSERT_TRUE(lobby.WaitLine(marker));
  }
  // A frame's record (1,1) for the server.
  bool FrameSends(WORD main, WORD sub, const std::vector<BYTE>& payload) {
    std::vector<BYTE> record = {BYTE(main), BYTE(main >> 8), BYTE(sub), BYTE(sub >> 8)};
    record.insert(record.end(), payload.begin(), payload.end());
    return room->GetParts().frameChannel.SendData(1, 1, record.data(), WORD(record.size()));
  }

  // Members are destroyed in reverse order, so the scripted server goes before the lobby. The room
  // is created by Enter and is not deleted here.
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = nullptr;
};

TEST_F(RoomChannelTest, AnOpenedFrameGetsTheConfigurationItsUsersAndTheEndMarker) {
  // Table 3 opened at the logon's end, then 5 and 6 when watching began.
  std::vector<WORD> configured = lobby.log.DeliveredTables(IPC_MAIN_CONFIG, IPC_SUB_SERVER_INFO);
  EXPECT_EQ(configured, (std::vector<WORD>{3, 5, 6}));
  EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_CONFIG, IPC_SUB_CONFIG_FINISH), (std::vector<WORD>{3, 5, 6}));
  // The first push, in order: configuration, the own user at table 3, end.
  ASSERT_GE(lobby.log.deliveries.size(), 3u);
  const tagFrameDelivery& config = lobby.log.deliveries[0];
  EXPECT_EQ(config.table, 3);
  // The size is checked before the copy, which would otherwise read past the end of a short
  // record.
  ASSERT_EQ(config.data.size(), sizeof(tagFrameServerConfig));
  tagFrameServerConfig record{};
  std::memcpy(&record, config.data.data(), sizeof record);
  // The casts hand EXPECT_EQ a temporary value, not a reference to a field inside the record.
  EXPECT_EQ(DWORD(record.wTableID), 3);
  EXPECT_EQ(DWORD(record.wChairID), 1);
  EXPECT_EQ(DWORD(record.dwUserID), OWN_USER_ID);
  EXPECT_EQ(DWORD(record.dwUserRight), 0x10u);
  EXPECT_EQ(DWORD(record.dwMasterRight), 0x20u);
  EXPECT_EQ(DWORD(record.wServerID), 7);
  EXPECT_EQ(DWORD(record.wEnterParam), 0x1234);
  EXPECT_EQ(DWORD(record.dwEnterParam), 0x56789ABCu);
  WCHAR name[32];
  // The name is copied from its offset into a local array, and must end in a NUL within the 32
  // characters for the string below to stop.
  std::memcpy(name, config.data.data() + offsetof(tagFrameServerConfig, szServerName), sizeof name);
  EXPECT_EQ(std::u16string(name), u"测试房间");
  const tagFrameDelivery& user = lobby.log.deliveries[1];
  EXPECT_EQ(user.main, IPC_MAIN_USER);
  EXPECT_EQ(user.sub, IPC_SUB_USER_COME);
  ASSERT_GE(user.data.size(), sizeof(tagFrameUserEnter) + 4);
  DWORD userId = 0;
  // The user ID starts at the second byte of the record, so it is copied out instead of being read
  // through a pointer that may be misaligned.
  std::memcpy(&userId, user.data.data() + 1, 4);
  EXPECT_EQ(userId, OWN_USER_ID);
  // The nickname item with its NUL, and no face item without a face.
  EXPECT_EQ(user.data.size(), sizeof(tagFrameUserEnter) + 4 + 3 * sizeof(WCHAR));
  EXPECT_EQ(lobby.log.deliveries[2].sub, IPC_SUB_CONFIG_FINISH);
}

TEST_F(RoomChannelTest, GameDataReachesTheOwnTableFirstThenEveryWatchedTable) {
  for (WORD main : {WORD(100), WORD(200)}) {
    SCOPED_TRACE(main);
    // Setting up the fixture, and the pass before, left deliveries in the log. The check on every
    // delivery below needs a log that holds this pass alone.
    lobby.log.deliveries.clear();
    server.Queue(main, 7, {0xA1, 0xB2, 0xC3});
    Sync(main == 100 ? u"game" : u"frame");
    EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_SOCKET, IPC_SUB_SOCKET_RECV), (std::vector<WORD>{3, 5, 6}));
    // A frame gets the command as two words, low byte first, and then the data untouched. For main
    // 100 that is 64 00 07 00 A1 B2 C3 in hex. Checking the whole log also shows that no other
    // kind of record was pushed.
    for (const tagFrameDelivery& delivery : lobby.log.deliveries)
      EXPECT_EQ(delivery.data, (std::vector<BYTE>{BYTE(main), BYTE(main >> 8), 7, 0, 0xA1, 0xB2, 0xC3}));
  }
}

TEST_F(RoomChannelTest, GameDataOverTheFramesLimitIsDropped) {
  struct Case {
    WORD size;
    std::size_t frames;
  };
  // The limit itself still passes and one byte more does not. Empty data is delivered too, as the
  // bare 4-byte command head.
  for (const Case& c : {Case{MAX_GAME_DATA, 3}, Case{WORD(MAX_GAME_DATA + 1), 0}, Case{0, 3}}) {
    SCOPED_TRACE(c.size);
    lobby.log.deliveries.clear();
    // The record is given to the room directly, so the deliveries can be counted at once. Receive
    // returns true for the oversized record as well: it counts as handled although no frame gets
    // it.
    EXPECT_TRUE(room->Receive(100, 9, std::vector<BYTE>(c.size, 0x5A)));
    ASSERT_EQ(lobby.log.deliveries.size(), c.frames);
    for (const tagFrameDelivery& delivery : lobby.log.deliveries)
      EXPECT_EQ(delivery.data.size(), 4u + c.size);
  }
}

TEST_F(RoomChannelTest, AFramesGameCommandGoesToTheServerUnchanged) {
  EXPECT_TRUE(FrameSends(100, 5, {1, 2, 3}));
  EXPECT_TRUE(FrameSends(200, 2, {}));
  // The wait is for the command sent last; the one sent before it has then arrived as well and can
  // be counted without waiting.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(200, 2) == 1; }));
  ASSERT_EQ(server.Count(100, 5), 1u);
  EXPECT_EQ(server.Received(100, 5)[0].data, (std::vector<BYTE>{1, 2, 3}));
  EXPECT_TRUE(server.Received(200, 2)[0].data.empty());
}

TEST_F(RoomChannelTest, FrameRequestsFollowTheirSizeRules) {
  struct Case {
    const char* name;
    WORD main;
    WORD sub;
    std::vector<BYTE> data;
    bool accepted;
  };
  // The relay is refused because its command head takes 4 bytes and only 3 are given. The trumpet
  // must be exactly 12 bytes, so 11 and 13 both fail. A friend request is judged by its size
  // alone: 4 bytes are accepted even when the ID belongs to nobody.
  const std::vector<Case> cases = {
      {"relay needs its head", 1, 1, {100, 0, 5}, false},
      {"only relays from main 1", 1, 2, {100, 0, 5, 0}, false},
      {"trumpet", 5, 100, std::vector<BYTE>(12, 0), true},
      {"trumpet one short", 5, 100, std::vector<BYTE>(11, 0), false},
      {"trumpet one more", 5, 100, std::vector<BYTE>(13, 0), false},
      {"rated game", 4, 109, {}, true},
      {"unknown user request", 4, 111, std::vector<BYTE>(4, 0), false},
      {"friend of unknown size", 4, 107, std::vector<BYTE>(5, 0), false},
      {"friend of a user nobody knows", 4, 107, {9, 9, 9, 9}, true},
      {"property other than the trumpet", 5, 101, std::vector<BYTE>(12, 0), false},
      {"unknown main", 7, 1, {}, false},
      {"configuration main", 3, 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The call skips the frame and speaks for table 3. Its result says whether the request was
    // well formed, not whether it had an effect.
    EXPECT_EQ(room->GetParts().frameChannel.OnGameFrameData(3, c.main, c.sub, c.data.data(), WORD(c.data.size())), c.accepted);
  }
}

TEST_F(RoomChannelTest, FriendAndDetestedMarksToggle) {
  IClientUserItem* other = room->GetParts().context.GetPlazaRosterly()->SearchUserByUserID(OTHER_USER_ID);
  ASSERT_NE(other, nullptr);
  // The request is the bare user ID in memory order, 4 bytes, the same form the friend case above
  // uses.
  const BYTE* id = reinterpret_cast<const BYTE*>(&OTHER_USER_ID);
  const std::vector<BYTE> request(id, id + 4);
  struct Step {
    WORD sub;
    BYTE companion;
  };
  // Friend, no friend; detested; friend again replaces detested.
  for (const Step& step : {Step{IPC_SUB_USER_FRIEND, 1}, Step{IPC_SUB_USER_FRIEND, 0}, Step{IPC_SUB_USER_DETEST, 2},
                           Step{IPC_SUB_USER_FRIEND, 1}, Step{IPC_SUB_USER_DETEST, 2}, Step{IPC_SUB_USER_DETEST, 0}}) {
    EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, step.sub, request.data(), 4));
    EXPECT_EQ(other->GetCompanion(), step.companion);
  }
}

TEST_F(RoomChannelTest, RefusalAndInformationRequestsGoToTheServer) {
  // The second value, 0x0203, has two different bytes, so a swap or a cut to one byte would show
  // in the server's copy below.
  tagFrameUserRequest refuse{OTHER_USER_ID, 0x0203, 0};
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_REFUSE, &refuse, sizeof refuse));
  tagFrameUserRequest info{OTHER_USER_ID, 0, 0};
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_INFO, &info, sizeof info));
  // The information request was sent after the refusal, so its arrival means the refusal is there
  // too.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 14) == 1; }));
  ASSERT_EQ(server.Count(3, 10), 1u);
  EXPECT_EQ(server.Received(3, 10)[0].data, Bytes(tagUserRefuse{OTHER_USER_ID, 0x0203}));
  EXPECT_EQ(server.Received(3, 14)[0].data, Bytes(OTHER_USER_ID));
  // The room also keeps the refused user in its own list, next to telling the server.
  EXPECT_EQ(room->GetParts().users.GetRefuseUsers(), std::vector<DWORD>{OTHER_USER_ID});
  // The user asked about is the menu user, for the reply's menu.
  ASSERT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_nElementCount, 1);
  EXPECT_EQ(room->GetParts().userMenus.GetMenuUserItems().m_pData[0]->GetUserID(), OTHER_USER_ID);
  // A user the room does not know is neither refused nor asked about.
  tagFrameUserRequest stranger{9999, 0, 0};
  // The request has the right size and is accepted, yet the list keeps its one entry.
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_REFUSE, &stranger, sizeof stranger));
  EXPECT_EQ(room->GetParts().users.GetRefuseUsers().size(), 1u);
}

TEST_F(RoomChannelTest, AFrameOpensAWhisperWithAnotherUserOnly) {
  const DWORD me = OWN_USER_ID, other = OTHER_USER_ID;
  // A whisper to oneself is accepted as a request but opens no window.
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_WHISPER, &me, sizeof me));
  EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_nElementCount, 0);
  EXPECT_TRUE(room->GetParts().frameChannel.OnGameFrameData(3, IPC_MAIN_USER, IPC_SUB_USER_WHISPER, &other, sizeof other));
  ASSERT_EQ(room->GetParts().whispers.GetWhisperWindows().m_nElementCount, 1);
  // The two members are the own user and the one the whisper was opened with.
  EXPECT_EQ(room->GetParts().whispers.GetWhisperWindows().m_pData[0]->GetMemberCount(), 2);
}

TEST_F(RoomChannelTest, ClosingAFrameAsksToStandUpOrToStopWatching) {
  // For a watched table the request is (3,3) and names the watched chair. Table 6 was second in
  // the list, with chair 1, which gives {6, 1}. For the own table it is (3,5) with table 3, chair
  // 1 and a last value of 1.
  room->GetParts().frameChannel.OnGameFrameClosed(6);
  room->GetParts().frameChannel.OnGameFrameClosed(3);
  room->GetParts().frameChannel.OnGameFrameClosed(9);  // neither seated nor watching: nothing
  // The stand-up was requested last, so the request for table 6 has arrived by then.
  ASSERT_TRUE(PumpUntil([&]() { return server.Count(3, 5) == 1; }));
  ASSERT_EQ(server.Count(3, 3), 1u);
  EXPECT_EQ(server.Received(3, 3)[0].data, Bytes(tagLookonStandUp{6, 1}));
  EXPECT_EQ(server.Received(3, 5)[0].data, Bytes(tagUserStandUp{3, 1, 1}));
  // The frame stays until the server's status shows the user gone.
  EXPECT_EQ(lobby.frame.GetGameFrames().Count(), 3);
  // The list without table 6 ends that watching, and the next record frees the own seat. Each
  // takes one frame away, so of the three only table 5's remains.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5}, {0}, LOOKON_EVENT_END));
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, {5}, {0}));
  EXPECT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().Count() == 1; }));
  EXPECT_NE(lobby.frame.GetGameFrames().SearchGameFrame(room, 5), nullptr);
}

TEST_F(RoomChannelTest, AMoveStraightToAnotherTableClosesTheOldTablesWindow) {
  // The old table's window goes and the new one's comes, so the number of tabs must be the same
  // afterwards.
  const WORD tabs = lobby.frame.GetViewItemCtrl().GetViewItemCount();
  lobby.log.deliveries.clear();
  // One record moves the user from table 3 to table 7 with no free status in between, so the room
  // has to notice the change of table by itself.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 7, 0, peer::US_SIT, {5, 6}, {0, 1}));
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().SearchGameFrame(room, 7) != nullptr; }));
  EXPECT_EQ(lobby.frame.GetGameFrames().SearchGameFrame(room, 3), nullptr);
  EXPECT_EQ(lobby.frame.GetGameFrames().Count(), 3);
  EXPECT_EQ(lobby.frame.GetViewItemCtrl().GetViewItemCount(), tabs);
  EXPECT_NE(lobby.frame.GetGameFrames().SearchGameFrame(room, 5), nullptr);
  EXPECT_NE(lobby.frame.GetGameFrames().SearchGameFrame(room, 6), nullptr);
  // The watched tables heard the own user's new seat; nothing stood up on the server.
  EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_USER, IPC_SUB_USER_STATUS), (std::vector<WORD>{3}));
  EXPECT_EQ(server.Count(3, 5), 0u);
}

TEST_F(RoomChannelTest, TheCloseOfAWindowWhoseTableTheUserLeftRemovesIt) {
  // The user neither sits at nor watches table 4, so no later status would take this frame away.
  // Closing it must remove it without asking the server.
  CGameFrame* stale = lobby.frame.GetGameFrames().CreateGameFrame(room, 4);
  ASSERT_NE(stale, nullptr);
  ASSERT_EQ(lobby.frame.GetGameFrames().Count(), 4);
  // The message carries the frame's address. The frame is gone once the close is handled, so the
  // checks below look it up by table and do not use the pointer again.
  lobby.frame.SendMessage(WM_CLOSE_GAME_FRAME, reinterpret_cast<WPARAM>(stale), 0);
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().Count() == 3; }));
  EXPECT_EQ(lobby.frame.GetGameFrames().SearchGameFrame(room, 4), nullptr);
  EXPECT_NE(lobby.frame.GetGameFrames().SearchGameFrame(room, 3), nullptr);
  PumpPendingMessages();
  // Both counts are unsigned, so a sum of 0 means that neither request was sent.
  EXPECT_EQ(server.Count(3, 3) + server.Count(3, 5), 0u);
}

TEST_F(RoomChannelTest, RightsUpdateReachesTheWatchedFrames) {
  lobby.log.deliveries.clear();
  // The rights travel as four bytes, low byte first, so these read as 0x44.
  server.Queue(2, 105, {0x44, 0, 0, 0});
  ASSERT_TRUE(PumpUntil([&]() { return room->GetParts().context.GetUserRight() == 0x44; }));
  // The own table 3 is missing from the list: the update is pushed to watched tables only.
  EXPECT_EQ(lobby.log.DeliveredTables(IPC_MAIN_CONFIG, IPC_SUB_USER_RIGHT), (std::vector<WORD>{5, 6}));
}

TEST(RoomFrameUsersTest, FramesKnowTheOwnSeatAndThePlayersOfTheirTable) {
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = lobby.EnterWithFrames(server, 3, peer::US_SIT);
  ASSERT_NE(room, nullptr);
  CGameFrame* frame = lobby.frame.GetGameFrames().SearchGameFrame(room, 3);
  ASSERT_NE(frame, nullptr);
  IClientUserItem* me = room->GetMeUserItem();
  // The frame returns the very object the room holds, not a copy, so both see the same changes.
  EXPECT_EQ(frame->GetMeUserItem(), me);
  EXPECT_NE(frame->GetGameLevelParser(), nullptr);
  EXPECT_EQ(frame->GetGameLevelParser(), room->GetParts().context.GetGameLevelParser());
  EXPECT_EQ(frame->GetMeChairID(), 1);
  EXPECT_FALSE(frame->IsLookonMode());
  EXPECT_EQ(frame->GetTableUserItem(1), me);
  EXPECT_EQ(frame->GetTableUserItem(0), nullptr);
  // Another user watches table 3: the frame finds him among its lookers-on.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 0xFFFF, 0xFFFF, peer::US_FREE, {3}, {0}, LOOKON_EVENT_BEGIN));
  // The user has no seat of his own and is found through the watched list alone, which is why
  // chair 0 must still be empty below.
  ASSERT_TRUE(PumpUntil([&]() { return frame->SearchUserByID(OTHER_USER_ID) != nullptr; }));
  EXPECT_EQ(frame->GetTableUserItem(0), nullptr);
  EXPECT_EQ(frame->GetLookonUserItems().size(), 1u);
  // Another player sits down, then leaves the room.
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 3, 0, peer::US_SIT, {}, {}));
  ASSERT_TRUE(PumpUntil([&]() { return frame->GetTableUserItem(0) != nullptr; }));
  EXPECT_EQ(frame->GetTableUserItem(0)->GetUserID(), OTHER_USER_ID);
  EXPECT_TRUE(frame->GetLookonUserItems().empty());
  server.Queue(3, 104, UserStatusRecord(OTHER_USER_ID, 0xFFFF, 0xFFFF, peer::US_GONE, {}, {}));
  // Once the room has dropped the user, the frame must not return him any more, while the own seat
  // is unaffected.
  ASSERT_TRUE(PumpUntil([&]() { return room->SearchUserItem(OTHER_USER_ID) == nullptr; }));
  EXPECT_EQ(frame->GetTableUserItem(0), nullptr);
  EXPECT_EQ(frame->GetTableUserItem(1), me);
  // A watched table's frame looks on.
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {6}, {0}, LOOKON_EVENT_BEGIN));
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().SearchGameFrame(room, 6) != nullptr; }));
  EXPECT_TRUE(lobby.frame.GetGameFrames().SearchGameFrame(room, 6)->IsLookonMode());
}

TEST(RoomFrameUsersTest, FramesTakeTheRoomsRightsFromItsConfigurationAndItsUpdates) {
  RoomFixture lobby;
  ScriptedGameServer server;
  CTestRoom* room = lobby.EnterWithFrames(server, 3, peer::US_SIT);
  ASSERT_NE(room, nullptr);
  server.Queue(3, 104, UserStatusRecord(OWN_USER_ID, 3, 1, peer::US_SIT, {5}, {0}, LOOKON_EVENT_BEGIN));
  ASSERT_TRUE(PumpUntil([&]() { return lobby.frame.GetGameFrames().Count() == 2; }));
  CGameFrame* seated = lobby.frame.GetGameFrames().SearchGameFrame(room, 3);
  CGameFrame* watched = lobby.frame.GetGameFrames().SearchGameFrame(room, 5);
  ASSERT_NE(seated, nullptr);
  ASSERT_NE(watched, nullptr);
  // The logon's rights came with each frame's configuration.
  EXPECT_EQ(seated->GetUserRight(), 0x10u);
  EXPECT_EQ(watched->GetUserRight(), 0x10u);
  // An update reaches the watched tables' frames.
  server.Queue(2, 105, {0x44, 0, 0, 0});
  // The wait is on the frame, the last to learn of the change, so the room's own value is already
  // new when it is read.
  ASSERT_TRUE(PumpUntil([&]() { return watched->GetUserRight() == 0x44; }));
  EXPECT_EQ(room->GetParts().context.GetUserRight(), 0x44u);
  // The seated frame keeps the 0x10 from its configuration although the room now holds 0x44, so a
  // frame's rights can differ from the room's.
  EXPECT_EQ(seated->GetUserRight(), 0x10u);
}

} // namespace
