/*
 * Checks the game-list store and the mission that fills it. The first tests put records straight
 * into the store and compare the reports that reach a recording sink, so both the content and the
 * order of the reports are pinned. A middle test hands raw replies to a mission that has no link.
 * The last ones run the mission through its manager against a loopback peer, pumping messages
 * until a condition holds, and with a virtual clock where a retry or its absence matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "lobby/base/CServerListData.h"
#include "lobby/shell/CMissionList.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "tests/lobby/GameListRecordsFor.h"
#include "tests/lobby/ListPeer.h"
#include "tests/peers/CHeldPort.h"
#include "tests/net/NetTestSupport.h"

using namespace gamelist;

namespace {

// Gives the word that stands in a recorded event, so a failed comparison prints readable text such
// as "insert kind 10".
const char* GenreName(enItemGenre genre) {
  switch (genre) {
    case ItemGenre_Type: return "type";
    case ItemGenre_Kind: return "kind";
    case ItemGenre_Page: return "page";
    case ItemGenre_Server: return "server";
    default: return "other";
  }
}

// The genre decides which item class the pointer is cast to, so it has to match the real class of
// the item. An item of another genre gives 0.
WORD KeyOf(const CGameListItem* item) {
  switch (item->GetItemGenre()) {
    case ItemGenre_Type: return static_cast<const CGameTypeItem*>(item)->m_GameType.wTypeID;
    case ItemGenre_Kind: return static_cast<const CGameKindItem*>(item)->m_GameKind.wKindID;
    case ItemGenre_Page: return static_cast<const CGamePageItem*>(item)->m_GamePage.wPageID;
    case ItemGenre_Server: return static_cast<const CGameServerItem*>(item)->m_GameServer.wServerID;
    default: return 0;
  }
}

// Writes down every report of the store as "slot genre id".
class RecordingSink final : public IServerListDataSink {
public:
  void OnGameItemFinish() override { events.push_back("finish"); }
  void OnGameKindFinish(WORD kind) override { events.push_back("kind-finish " + std::to_string(kind)); }
  void OnGameItemInsert(CGameListItem* item) override { Note("insert", item); }
  void OnGameItemUpdate(CGameListItem* item) override { Note("update", item); }
  void OnGameItemDelete(CGameListItem* item) override { Note("delete", item); }

  // Hands out the events and leaves the log empty, so each check sees just what happened since the
  // one before. Tests also call it for that effect alone, to drop the reports of their
  // preparation.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  std::vector<std::string> events;

private:
  void Note(const char* slot, const CGameListItem* item) {
    events.push_back(std::string(slot) + " " + GenreName(item->GetItemGenre()) + " " + std::to_string(KeyOf(item)));
  }
};

using Events = std::vector<std::string>;

// A fresh store for each test, with the sink attached before any record goes in, so no report is
// missed.
struct StoreFixture : ::testing::Test {
  StoreFixture() { store.SetServerListDataSink(&sink); }
  CServerListData store;
  RecordingSink sink;
};

}  // namespace

TEST_F(StoreFixture, LinksParentsAndParksOrphans) {
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  const tagGameServer server = Server(100, 10, 4);

  // A server before its kind is parked: no report, not stored.
  ASSERT_TRUE(store.InsertGameServer(&server));
  EXPECT_EQ(sink.Take(), Events{});
  EXPECT_EQ(store.SearchGameServer(100), nullptr);
  EXPECT_EQ(store.GetPendingCount(), 1);

  ASSERT_TRUE(store.InsertGameType(&type));
  ASSERT_TRUE(store.InsertGameKind(&kind));
  // The kind's arrival does not bring the parked server in: two reports, and none for server 100.
  // The server shows up once its record is sent again below.
  EXPECT_EQ(sink.Take(), (Events{"insert type 1", "insert kind 10"}));
  EXPECT_EQ(store.SearchGameKind(10)->m_pParentListItem, store.SearchGameType(1));
  EXPECT_EQ(store.SearchGameType(1)->m_pParentListItem, nullptr);

  // Sent again after its kind: stored; the kind is reported first.
  ASSERT_TRUE(store.InsertGameServer(&server));
  EXPECT_EQ(sink.Take(), (Events{"update kind 10", "insert server 100"}));
  // Kept to compare with the item found after the next insert. The same address means that links
  // held elsewhere to this item stay valid when its record changes.
  CGameServerItem* stored = store.SearchGameServer(100);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->m_pGameKindItem, store.SearchGameKind(10));
  EXPECT_EQ(stored->m_pParentListItem, store.SearchGameKind(10));

  // Re-sent: the record is replaced in place, no insert.
  const tagGameServer renamed = Server(100, 10, 9, u"改名");
  ASSERT_TRUE(store.InsertGameServer(&renamed));
  EXPECT_EQ(sink.Take(), (Events{"update kind 10", "update server 100"}));
  EXPECT_EQ(store.SearchGameServer(100), stored);
  EXPECT_EQ(DWORD(stored->m_GameServer.dwOnLineCount), 9u);
  EXPECT_EQ(WCHAR(stored->m_GameServer.szServerName[0]), u'改');
}

TEST_F(StoreFixture, ParentRulesOfEachRecord) {
  const tagGameType type = Type(1);
  ASSERT_TRUE(store.InsertGameType(&type));
  sink.Take();
  // The rows run in order on one store. A row may need what an earlier one stored, and
  // pendingAfter counts all records parked so far, not those of its own row.
  struct Case {
    const char* name;
    std::function<bool()> insert;
    Events reports;
    int pendingAfter;
  };
  const tagGameType orphanType = Type(2, 9);
  const tagGameType childType = Type(3, 1);
  // Type 1 is stored, but the join id 77 names a kind that is not. A non-zero join id has to be
  // met as well, so the record is parked.
  const tagGameKind kindUnderMissingKind = Kind(11, 1, 77);
  const tagGameKind kindUnderMissingType = Kind(12, 5);
  const tagGameKind kind = Kind(13, 1);
  // Kind 13 is stored by the time this is inserted, yet the page is parked because its node id 4
  // is not 0. The next page differs in the node id and goes in under the kind.
  const tagGamePage pageUnderNode = Page(20, 13, 4);
  const tagGamePage pageUnderKind = Page(21, 13, 0);
  // With neither a kind nor a node the page belongs to no parent, so it is stored at once instead
  // of being parked.
  const tagGamePage topPage = Page(22, 0, 0);
  const tagGamePage pageUnderMissingKind = Page(23, 99, 0);
  const Case cases[] = {
      {"type under a missing type", [&] { return store.InsertGameType(&orphanType); }, {}, 1},
      {"type under a stored type", [&] { return store.InsertGameType(&childType); }, {"insert type 3"}, 1},
      {"kind under a missing kind, its type stored", [&] { return store.InsertGameKind(&kindUnderMissingKind); }, {}, 2},
      {"kind of a missing type", [&] { return store.InsertGameKind(&kindUnderMissingType); }, {}, 3},
      {"kind of a stored type", [&] { return store.InsertGameKind(&kind); }, {"insert kind 13"}, 3},
      {"page under a node", [&] { return store.InsertGamePage(&pageUnderNode); }, {}, 4},
      {"page under a kind", [&] { return store.InsertGamePage(&pageUnderKind); }, {"insert page 21"}, 4},
      {"top-level page", [&] { return store.InsertGamePage(&topPage); }, {"insert page 22"}, 4},
      {"page under a missing kind", [&] { return store.InsertGamePage(&pageUnderMissingKind); }, {}, 5},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.insert()) << c.name;
    EXPECT_EQ(sink.Take(), c.reports) << c.name;
    EXPECT_EQ(store.GetPendingCount(), c.pendingAfter) << c.name;
  }
  EXPECT_EQ(store.SearchGameType(3)->m_pParentListItem, store.SearchGameType(1));
  EXPECT_EQ(store.SearchGamePage(21)->m_pParentListItem, store.SearchGameKind(13));
  EXPECT_EQ(store.SearchGamePage(22)->m_pParentListItem, nullptr);
  // A parked record cannot be found by a search, so callers never meet an item without the parent
  // its record names.
  EXPECT_EQ(store.SearchGamePage(20), nullptr);
  EXPECT_EQ(store.SearchGameKind(11), nullptr);
  // A null record is refused with false, while a parked one counts as accepted and gives true.
  EXPECT_FALSE(store.InsertGameType(nullptr));
  EXPECT_FALSE(store.InsertGameKind(nullptr));
  EXPECT_FALSE(store.InsertGamePage(nullptr));
  EXPECT_FALSE(store.InsertGameServer(nullptr));
}

TEST_F(StoreFixture, OnlineCountsAndSums) {
  const tagGameType type = Type(1);
  const tagGameKind kindA = Kind(10, 1, 0, 50);
  const tagGameKind kindB = Kind(11, 1, 0, 7);
  const tagGameServer servers[] = {Server(100, 10, 3), Server(101, 10, 4), Server(102, 11, 6)};
  store.InsertGameType(&type);
  store.InsertGameKind(&kindA);
  store.InsertGameKind(&kindB);
  for (const auto& server : servers) store.InsertGameServer(&server);
  // 50 + 7 from the two kind records. The servers' own 3, 4 and 6 are not added: inserting a
  // server leaves its kind's count alone.
  EXPECT_EQ(store.GetOnLineCount(), 57u);
  sink.Take();

  // A server's count makes its kind's count the sum over its servers.
  store.SetServerOnLineCount(101, 20);
  // The server is reported before its kind, since the kind's new count is worked out from the
  // server's.
  EXPECT_EQ(sink.Take(), (Events{"update server 101", "update kind 10"}));
  // 3 from server 100 and 20 from server 101; the 50 that the kind record brought is gone.
  EXPECT_EQ(DWORD(store.SearchGameKind(10)->m_GameKind.dwOnLineCount), 23u);
  // 23 for kind 10 and still 7 for kind 11, whose servers had no new count.
  EXPECT_EQ(store.GetOnLineCount(), 30u);

  // A count set on the kind itself stands as given, although its one server has 6. The total
  // becomes 23 + 40 = 63.
  store.SetKindOnLineCount(11, 40);
  EXPECT_EQ(sink.Take(), (Events{"update kind 11"}));
  EXPECT_EQ(store.GetOnLineCount(), 63u);

  // Unknown ids change nothing.
  store.SetKindOnLineCount(99, 1);
  store.SetServerOnLineCount(999, 1);
  EXPECT_EQ(sink.Take(), Events{});
  EXPECT_EQ(store.GetOnLineCount(), 63u);
}

TEST_F(StoreFixture, ResetDeletesServersFirstAndNeedsASink) {
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  const tagGameServer server = Server(100, 10);
  const tagGamePage page = Page(21, 10, 0);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  store.InsertGameServer(&server);
  store.InsertGamePage(&page);
  sink.Take();

  // Made while the fixture's store exists, so the process-wide instance stays the first one. It
  // has no sink, and that is why its reset is refused below.
  CServerListData second;  // not the process-wide one
  EXPECT_EQ(CServerListData::GetInstance(), &store);
  EXPECT_FALSE(second.ResetServerListData());

  ASSERT_TRUE(store.ResetServerListData());
  // Children go before their parents, so a sink that handles a delete can still follow the item's
  // parent link.
  EXPECT_EQ(sink.Take(), (Events{"delete server 100", "delete page 21", "delete kind 10", "delete type 1"}));
  EXPECT_TRUE(store.GetKindItems().empty());
  EXPECT_TRUE(store.GetServerItems().empty());

  // A lone kind delete leaves no dangling link in its servers.
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  store.InsertGameServer(&server);
  // The server itself stays in the store; both of its links to the deleted kind have to become
  // null.
  store.DeleteGameKind(10);
  EXPECT_EQ(store.SearchGameServer(100)->m_pGameKindItem, nullptr);
  EXPECT_EQ(store.SearchGameServer(100)->m_pParentListItem, nullptr);
}

namespace {

// Joins copies of one record as a reply does, then adds extra zero bytes to spoil the size. A type
// record of 70 bytes with one extra gives the 71 bytes that are refused below.
std::vector<BYTE> Repeat(const std::vector<BYTE>& record, std::size_t times, std::size_t extra = 0) {
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), record.begin(), record.end());
  bytes.insert(bytes.end(), extra, 0);
  return bytes;
}

}  // namespace

TEST_F(StoreFixture, ListRepliesFollowTheirSizeRules) {
  // Not put into a manager: the replies are handed to it directly, so no link or message loop
  // takes part.
  CMissionList mission;
  const auto type = Bytes(Type(1));
  const auto kind = Bytes(Kind(10, 1));
  const auto server = Bytes(Server(100, 10));
  const auto page = Bytes(Page(30, 10, 0));
  struct Case {
    const char* name;
    WORD main, sub;
    std::vector<BYTE> data;
    bool result;
    Events reports;
  };
  // The rows share one store, so their order matters: the server rows need kind 10 from the kind
  // row, and the count rows need server 100. A refused row has to leave no report behind, which
  // shows that the size is checked before any record is used. Count replies start with a two-byte
  // count followed by six bytes an entry; one that declares 2 entries but has 8 bytes falls short
  // of the 14 it needs.
  const Case cases[] = {
      {"empty type reply", 2, 100, {}, true, {}},
      {"type reply of 71 bytes", 2, 100, Repeat(type, 1, 1), false, {}},
      {"type reply", 2, 100, type, true, {"insert type 1"}},
      {"kind reply of 145 bytes", 2, 101, std::vector<BYTE>(kind.begin(), kind.end() - 1), false, {}},
      {"kind reply", 2, 101, kind, true, {"insert kind 10"}},
      {"node reply", 2, 102, std::vector<BYTE>(144, 0), true, {}},
      {"node reply of 73 bytes", 2, 102, std::vector<BYTE>(73, 0), false, {}},
      {"page reply", 2, 103, page, true, {"insert page 30"}},
      {"page reply of 75 bytes", 2, 103, Repeat(page, 1, 1), false, {}},
      {"two servers, one known", 2, 104, Repeat(server, 2), true, {"update kind 10", "insert server 100",
                                                                    "update kind 10", "update server 100"}},
      {"server reply of 149 bytes", 2, 104, Repeat(server, 1, 1), false, {}},
      {"entry values", 2, 105, {1, 0, 2, 0, 0, 0}, true, {}},
      {"entry values of 5 bytes", 2, 105, {1, 0, 2, 0, 0}, false, {}},
      {"list finished", 2, 200, {9}, true, {"finish"}},
      {"kinds finished, odd size", 2, 201, {10, 0, 0}, false, {}},
      {"kinds finished, none", 2, 201, {}, true, {}},
      {"kinds finished", 2, 201, {10, 0, 11, 0}, true, {"kind-finish 10", "kind-finish 11"}},
      {"kind counts of 1 byte", 2, 300, {0}, false, {}},
      {"kind counts, none", 2, 300, CountReply({}), true, {}},
      {"kind counts, 8 bytes for 2", 2, 300, CountReply({{10, 5}}, 2), false, {}},
      {"kind counts", 2, 300, CountReply({{10, 5}, {77, 1}}), true, {"update kind 10"}},
      {"server counts, short", 2, 301, CountReply({{100, 5}}, 3), false, {}},
      {"server counts", 2, 301, CountReply({{100, 6}}), true, {"update server 100", "update kind 10"}},
      {"another main command", 1, 100, {1, 2, 3}, false, {}},
      {"an unlisted sub-command", 2, 999, {1}, true, {}},
  };
  for (const Case& c : cases) {
    // The main command goes into the low word and the sub-command into the high word.
    EXPECT_EQ(mission.OnMissionData(MAKELONG(c.main, c.sub), c.data.data(), WORD(c.data.size())), c.result) << c.name;
    EXPECT_EQ(sink.Take(), c.reports) << c.name;
  }
  EXPECT_EQ(DWORD(store.SearchGameServer(100)->m_GameServer.dwOnLineCount), 6u);
  // The kind had 5 from the kind counts; the later server count of 6 replaced it with the sum over
  // its one server.
  EXPECT_EQ(DWORD(store.SearchGameKind(10)->m_GameKind.dwOnLineCount), 6u);
}

namespace {

// Joins the mission to a manager for the length of a test. The destructor takes it out again while
// both still exist, so the manager is not left with a pointer to a mission that is gone.
struct MissionFixture : StoreFixture {
  MissionFixture() { manager.InsertMissionItem(&mission); }
  ~MissionFixture() override { manager.RemoveMissionItem(&mission); }
  CLogonMissionManager manager;
  CMissionList mission;
};

}  // namespace

TEST_F(MissionFixture, WholeListThenCountsThenConcludes) {
  ListPeer peer;
  // The address has to be set before the request, which is what opens the link.
  manager.SetCustomServer(peer.Address().c_str());
  mission.RequestServerList();
  ASSERT_TRUE(PumpUntil([&] { return !sink.events.empty() && sink.events.back() == "finish"; }));
  // The server's arrival reports its kind a second time, just as an insert straight into the store
  // does.
  EXPECT_EQ(sink.Take(), (Events{"insert type 1", "insert kind 1", "update kind 1", "insert server 7", "finish"}));
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(peer.Requests()[0].head.wSubCmdID, 1);
  EXPECT_TRUE(peer.Requests()[0].data.empty());

  // The counts come on the same link; the 301 reply concludes the mission.
  peer.m_Online = 40;
  mission.RequestOnLineCount();
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
  ASSERT_EQ(peer.Requests().size(), 2u);
  const tagPeerUnit request = peer.Requests()[1];
  EXPECT_EQ(request.head.wSubCmdID, 3);
  // A count of 1 and then server id 7, each as a two-byte word with the low byte first.
  EXPECT_EQ(request.data, (std::vector<BYTE>{1, 0, 7, 0}));
  EXPECT_EQ(DWORD(store.SearchGameServer(7)->m_GameServer.dwOnLineCount), 40u);
  // The kind reply sets 40, and the server reply then makes it the sum over one server, which is
  // 40 again. The total counts kinds, so it is not 80.
  EXPECT_EQ(store.GetOnLineCount(), 40u);
  EXPECT_FALSE(mission.IsOnLineCountDue());
  ASSERT_TRUE(PumpUntil([&] { return !manager.IsLinkConnected(); }));
}

TEST_F(MissionFixture, OnlineRequestNamesAtMost1024Servers) {
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(1, 1);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  // More servers than one request may name, so the limit has to cut the list.
  for (WORD id = 1; id <= 1500; ++id) {
    const tagGameServer server = Server(id, 1);
    store.InsertGameServer(&server);
  }
  ListPeer peer;
  manager.SetCustomServer(peer.Address().c_str());
  mission.RequestOnLineCount();
  ASSERT_TRUE(PumpUntil([&] { return !peer.Requests().empty(); }));
  const tagPeerUnit request = peer.Requests()[0];
  EXPECT_EQ(request.head.wSubCmdID, 3);
  // Two bytes for the count and two for each id, 2050 in all.
  ASSERT_EQ(request.data.size(), 2u + 2 * 1024);
  EXPECT_EQ(request.data[0] | (request.data[1] << 8), 1024);
  // A set drops duplicates, so 1024 members prove that no id was named twice. Which of the 1500
  // servers are chosen is left open; the ids just have to be stored ones.
  std::set<WORD> ids;
  for (std::size_t i = 2; i < request.data.size(); i += 2) ids.insert(WORD(request.data[i] | (request.data[i + 1] << 8)));
  EXPECT_EQ(ids.size(), 1024u);
  EXPECT_GE(*ids.begin(), 1);
  EXPECT_LE(*ids.rbegin(), 1500);
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
}

TEST_F(MissionFixture, OneRequestNamesAtMost128Kinds) {
  // Queued before any link: all 130 are pending at the one link event.
  for (WORD id = 1; id <= 130; ++id) mission.RequestKindServers(id);
  ListPeer peer;
  manager.SetCustomServer(peer.Address().c_str());
  // The 131st id is the one asked for with a reachable address. It opens the link on which the
  // waiting ones go out too.
  mission.RequestKindServers(131);
  ASSERT_TRUE(PumpUntil([&] { return !peer.Requests().empty(); }));
  const tagPeerUnit request = peer.Requests()[0];
  EXPECT_EQ(request.head.wSubCmdID, 2);
  // 256 bytes are 128 ids of two bytes. Of the 131 asked for, none is left waiting afterwards.
  EXPECT_EQ(request.data.size(), 2u * 128);
  EXPECT_EQ(mission.GetPendingKindCount(), 0u);
  // The reply 201 echoes the ids: nothing in flight, the mission concludes.
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
  EXPECT_EQ(mission.GetKindInFlightCount(), 0u);
}

TEST_F(MissionFixture, FailedLinkRetriesAfterTenMinutes) {
  // Holds a port at which the first link attempt fails, and whose number the peer below can take
  // over.
  const CHeldPort held;
  const WORD port = held.GetPort();
  ASSERT_NE(port, 0);
  VirtualClockScope clock;
  manager.SetCustomServer(LoopbackAddress(port).c_str());
  mission.RequestOnLineCount();
  ASSERT_TRUE(PumpUntil([&] { return mission.IsRetryWaiting(); }));
  // The request is still owed after the failure; that is what the retry has to send.
  EXPECT_TRUE(mission.IsOnLineCountDue());

  ListPeer peer(port);
  // The mission tries the same address again, so the test means nothing if the peer got another
  // port.
  ASSERT_EQ(peer.Port(), port);
  // One millisecond short of the delay: still waiting, and the peer has seen no link. The next
  // millisecond starts the retry.
  clock.Advance(CMissionList::RETRY_ELAPSE_MS - 1);
  EXPECT_TRUE(mission.IsRetryWaiting());
  EXPECT_EQ(peer.Links(), 0);
  clock.Advance(1);
  EXPECT_FALSE(mission.IsRetryWaiting());
  ASSERT_TRUE(PumpUntil([&] { return !peer.Requests().empty(); }));
  EXPECT_EQ(peer.Requests()[0].head.wSubCmdID, 3);
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
}

TEST_F(MissionFixture, FailedLinkWithOnlyTheListDueWaitsForTheNextLink) {
  const CHeldPort held;
  const WORD port = held.GetPort();
  ASSERT_NE(port, 0);
  VirtualClockScope clock;
  manager.SetCustomServer(LoopbackAddress(port).c_str());
  mission.RequestServerList();
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
  // Unlike a request for counts, a list request alone starts no timer. It stays due and goes out
  // when something else opens a link.
  EXPECT_FALSE(mission.IsRetryWaiting());
  EXPECT_TRUE(mission.IsServerListDue());
  EXPECT_FALSE(mission.OnMissionConnected(111));

  // The next link sends the list request before anything else, alone.
  ListPeer peer(port);
  mission.RequestKindServers(1);
  ASSERT_TRUE(PumpUntil([&] { return !sink.events.empty() && sink.events.back() == "finish"; }));
  // A copy taken once the list has ended. The kind asked for above is still waiting then, so it
  // was not mixed into the list request.
  const auto requests = peer.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].head.wSubCmdID, 1);
  EXPECT_EQ(mission.GetPendingKindCount(), 1u);
}
