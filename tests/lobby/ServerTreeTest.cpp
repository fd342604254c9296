/*
 * Checks the lobby's tree of game types, kinds and rooms against the store that feeds it. A test
 * puts records into the store, the store notifies the tree as its sink, and the tree makes or
 * changes rows and leaves each row's handle in the store's item, where the test finds it by id.
 * The tree must be built and connected before records go in, and is disconnected before it is
 * destroyed. Later tests add a mission list, with a local peer to answer it or with update times
 * set by hand, and injected mouse clicks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lobby/base/CServerListData.h"
#include "lobby/shell/CMissionList.h"
#include "lobby/shell/CServerListView.h"
#include "platform/cordwain/CLogonMissionManager.h"
#include "platform/quilstone/CCommonService.h"
#include "platform/sharedrift/CParameterGlobal.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/WinProfile.h"
#include "tests/lobby/GameListRecordsFor.h"
#include "tests/lobby/ListPeer.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/lobby/TreeHost.h"

using namespace gamelist;

namespace {

// Turns each byte into one code unit, which is right for ASCII text; the folder path passed here
// has to be that.
std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The rows under a row, as "text|image".
std::vector<std::string> Rows(const CServerListView& tree, HTREEITEM parent) {
  // Walks direct children from first to last, so the result also shows their order. Grandchildren
  // aren't visited.
  std::vector<std::string> rows;
  for (HTREEITEM row = tree.GetChildItem(parent); row != nullptr; row = tree.GetNextSiblingItem(row)) {
    int image = 0, selected = 0;
    tree.GetItemImage(row, image, selected);
    const CString text = tree.GetItemText(row);
    std::string utf8;
    for (int i = 0; i < text.GetLength(); ++i) {
      // Encodes each UTF-16 unit by itself as one, two or three UTF-8 bytes. For example 棋,
      // U+68CB, becomes E6 A3 8B. Surrogate pairs aren't joined, so expected texts must stay
      // within the basic plane.
      const char32_t c = text.GetString()[i];
      if (c < 0x80) utf8 += char(c);
      else if (c < 0x800) utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
      else utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    rows.push_back(utf8 + "|" + std::to_string(image));
  }
  return rows;
}

using RowList = std::vector<std::string>;

class ServerTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The work directory is read from the profile, so it is set before a tree is built and looks
    // there for its settings file.
    WriteProfileString(u"Quilstone", u"WorkDirectory", Utf16(folders.Work()).c_str());
    std::filesystem::create_directories(folders.Work() + "/Collocate");
  }
  // Called by the test rather than by SetUp, so a test can start the virtual clock first. The sink
  // is set after the window exists, because the store's notifications insert rows at once.
  void Build() {
    ASSERT_TRUE(host.Build());
    store.SetServerListDataSink(&host.tree);
  }
  void TearDown() override {
    // The host is declared after the store and so is destroyed before it. Clearing the sink keeps
    // the store from holding a pointer to a dead tree.
    store.SetServerListDataSink(nullptr);
    PumpPendingMessages();
  }
  void WriteCollocate(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tree reads it. Earlier content is replaced.
    std::ofstream(folders.Work() + "/Collocate/Collocate.INI") << text;
  }
  CServerListView& Tree() { return host.tree; }
  HTREEITEM Root() { return host.tree.GetGameListRoot(); }

  LobbyFolders folders;
  CParameterGlobal parameters;
  CServerListData store;
  TreeHost host;
};

}  // namespace

TEST_F(ServerTreeTest, RowsFollowTheStore) {
  Build();
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(Tree().GetItemText(Root()), CString(u""));
  const tagGameType type = Type(1, 0, 0, u"棋类");
  const tagGameKind kind = Kind(10, 1, 0, 3, u"五子棋", u"NoSuchGame");
  const tagGameKind empty = Kind(11, 1, 0, 0, u"连珠", u"NoSuchGame", 2);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  store.InsertGameKind(&empty);

  // The tree stored this handle while handling the insertion; null would mean that no row was
  // made.
  const HTREEITEM typeRow = store.SearchGameType(1)->m_hTreeItem;
  ASSERT_NE(typeRow, nullptr);
  EXPECT_EQ(Rows(Tree(), Root()), (RowList{"棋类|1"}));
  EXPECT_NE(Tree().GetItemState(typeRow, TVIS_BOLD) & TVIS_BOLD, 0u);
  // The kind shows its own count, 3 or 0, and the download hint, as no module of that name is
  // installed.
  EXPECT_EQ(Rows(Tree(), typeRow), (RowList{"五子棋 [ 3 ] （双击下载）|3", "连珠 [ 0 ] （双击下载）|3"}));
  const HTREEITEM kindRow = store.SearchGameKind(10)->m_hTreeItem;
  // A kind without servers yet holds one placeholder row, which also gives it something to expand.
  EXPECT_EQ(Rows(Tree(), kindRow), (RowList{"正在下载房间列表...|5"}));

  // The first server takes the placeholder's place; a later 201 changes nothing.
  const tagGameServer server = Server(100, 10, 4, u"一号房间");
  store.InsertGameServer(&server);
  EXPECT_EQ(Rows(Tree(), kindRow), (RowList{"一号房间 [ 4 ]|7"}));
  // The handle of the placeholder is cleared with the row, so a later finish can't touch a deleted
  // row.
  EXPECT_EQ(store.SearchGameKind(10)->m_hItemAttachUpdate, nullptr);
  Tree().OnGameKindFinish(10);
  EXPECT_EQ(Rows(Tree(), kindRow), (RowList{"一号房间 [ 4 ]|7"}));
  // A kind without servers says so after its 201.
  Tree().OnGameKindFinish(11);
  EXPECT_EQ(Rows(Tree(), store.SearchGameKind(11)->m_hTreeItem), (RowList{"暂无!|5"}));

  // Counts refresh the rows of the server and its kind.
  store.SetServerOnLineCount(100, 9);
  EXPECT_EQ(Rows(Tree(), kindRow), (RowList{"一号房间 [ 9 ]|7"}));
  // The kind arrived with a count of 3 and now shows 9, the count of its one server.
  EXPECT_EQ(Tree().GetItemText(kindRow), CString(u"五子棋 [ 9 ] （双击下载）"));

  // An installed module drops the download hint.
  const tagGameKind hosted = Kind(12, 1, 0, 1, u"五子棋二", u"Stonewick", 3);
  store.InsertGameKind(&hosted);
  const CString title = Tree().GetItemText(store.SearchGameKind(12)->m_hTreeItem);
  // Whether the module is installed depends on the machine, so the expected title follows the same
  // version query.
  if (CCommonService::GetModuleVersion(u"Stonewick") != 0) EXPECT_EQ(title, CString(u"五子棋二 [ 1 ]"));
  else EXPECT_EQ(title, CString(u"五子棋二 [ 1 ] （双击下载）"));

  ASSERT_TRUE(store.ResetServerListData());
  EXPECT_EQ(Rows(Tree(), Root()), RowList{});
  // A reset removes the rows below the root but keeps the root itself, ready for the next list.
  EXPECT_EQ(Tree().GetRootItem(), Root());
}

TEST_F(ServerTreeTest, RowsGoBySortIdAndKeepArrivalOrderOnTies) {
  Build();
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  const tagGameServer servers[] = {Server(1, 10, 0, u"甲", 5), Server(2, 10, 0, u"乙", 1), Server(3, 10, 0, u"丙", 5),
                                   Server(4, 10, 0, u"丁", 3), Server(5, 10, 0, u"戊", 9)};
  // The sort ids arrive as 5, 1, 5, 3, 9. 丁 with 3 comes fourth yet goes before both fives, while
  // 甲 stays ahead of 丙 because it arrived first.
  for (const auto& server : servers) store.InsertGameServer(&server);
  EXPECT_EQ(Rows(Tree(), store.SearchGameKind(10)->m_hTreeItem),
            (RowList{"乙 [ 0 ]|7", "丁 [ 0 ]|7", "甲 [ 0 ]|7", "丙 [ 0 ]|7", "戊 [ 0 ]|7"}));
}

TEST_F(ServerTreeTest, CountsShowAsLoadLabelsWhenAsked) {
  struct Case {
    DWORD online, full;
    const char16_t* label;
  };
  // The pairs sit on both sides of each limit: up to 40 of 100 is 良好, up to 60 繁忙, up to 80 拥挤,
  // above that 满员. A capacity of 0 must not be divided by: it gives 满员 with users and 良好 without.
  // The largest count against a capacity of 1 must still give 满员.
  const Case cases[] = {
      {3, 0, u"满员"}, {40, 100, u"良好"}, {41, 100, u"繁忙"}, {60, 100, u"繁忙"}, {61, 100, u"拥挤"},
      {80, 100, u"拥挤"}, {81, 100, u"满员"}, {0, 0, u"良好"}, {0xFFFFFFFF, 1, u"满员"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CServerListView::GetLoadInfoOfServer(c.online, c.full), CString(c.label)) << c.online << "/" << c.full;

  Build();
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  const tagGameServer server = Server(100, 10, 41, u"一号房间", 0, 100);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  // Set before the insertion, because the row's text is composed then. With 41 of 100 the label is
  // 繁忙.
  parameters.m_bShowLoadLabel = 1;
  store.InsertGameServer(&server);
  EXPECT_EQ(Tree().GetItemText(store.SearchGameServer(100)->m_hTreeItem), CString(u"一号房间 [ 繁忙 ]"));
  parameters.m_bShowLoadLabel = 0;
  // The count is the same 41 as before, but the notification composes the text again and so picks
  // up the changed setting.
  store.SetServerOnLineCount(100, 41);
  EXPECT_EQ(Tree().GetItemText(store.SearchGameServer(100)->m_hTreeItem), CString(u"一号房间 [ 41 ]"));
}

TEST_F(ServerTreeTest, AssistantSectionFromTheWorkDirectory) {
  struct Case {
    const char* name;
    std::string file;
    const char16_t* root;  // null: no assistant root
    RowList entries;
  };
  // In the first case Assistant2 is missing, so reading stops there and Assistant3 never becomes a
  // row.
  const Case cases[] = {
      {"entries stop at the first gap",
       "[Assistant]\nAssistantName=助手\n[Assistant1]\nAssistantName=规则\nAssistantLink=http://a/1\n"
       "[Assistant3]\nAssistantName=三\n",
       u"助手", {"规则|10"}},
      {"an empty root name hides everything", "[Assistant]\nAssistantName=\n[Assistant1]\nAssistantName=规则\n", nullptr,
       {}},
      {"no file", "", nullptr, {}},
  };
  for (const Case& c : cases) {
    // The previous case left its file behind, so it has to be removed for the case without one.
    if (c.file.empty()) std::filesystem::remove(folders.Work() + "/Collocate/Collocate.INI");
    else WriteCollocate(c.file);
    // The section is read while the tree is built, so each case needs a tree of its own.
    TreeHost local;
    ASSERT_TRUE(local.Build()) << c.name;
    const HTREEITEM assistant = local.tree.GetAssistantRoot();
    if (c.root == nullptr) {
      EXPECT_EQ(assistant, nullptr) << c.name;
      EXPECT_EQ(local.tree.GetNextSiblingItem(local.tree.GetGameListRoot()), nullptr) << c.name;
      continue;
    }
    ASSERT_NE(assistant, nullptr) << c.name;
    EXPECT_EQ(local.tree.GetItemText(assistant), CString(c.root)) << c.name;
    EXPECT_NE(local.tree.GetItemState(assistant, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << c.name;
    EXPECT_EQ(Rows(local.tree, assistant), c.entries) << c.name;
  }
}

TEST_F(ServerTreeTest, ExpandingAKindAsksForItsServersOncePerHalfMinute) {
  Build();
  // Nothing passes this list to the tree, yet expanding a kind queues its request here, so it must
  // exist before the first expansion.
  CMissionList mission;
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  CGameKindItem* item = store.SearchGameKind(10);
  EXPECT_EQ(item->m_bUpdateItem, 0);

  Tree().Expand(item->m_hTreeItem, TVE_EXPAND);
  EXPECT_EQ(item->m_bUpdateItem, 1);
  EXPECT_EQ(mission.GetPendingKindCount(), 1u);
  // Kept as the base for the cases below; the time is in seconds.
  const DWORD asked = item->m_dwUpdateTime;
  EXPECT_NE(asked, 0u);

  struct Case {
    const char* name;
    DWORD agoSeconds;
    bool asksAgain;
  };
  const Case cases[] = {{"10 s later", 10, false}, {"29 s later", 29, false}, {"31 s later", 31, true}};
  for (const Case& c : cases) {
    // Expanding a row that is already open would be no change, so it is closed first.
    Tree().Expand(item->m_hTreeItem, TVE_COLLAPSE);
    // The last request is dated back instead of waiting. If the tree asks again, it overwrites
    // this value, which the check below uses as the sign: at 29 s it stays, at 31 s it changes.
    item->m_dwUpdateTime = asked - c.agoSeconds;
    Tree().Expand(item->m_hTreeItem, TVE_EXPAND);
    EXPECT_EQ(item->m_dwUpdateTime != asked - c.agoSeconds, c.asksAgain) << c.name;
    EXPECT_NE(Tree().GetItemState(item->m_hTreeItem, TVIS_EXPANDED) & TVIS_EXPANDED, 0u) << c.name;
  }
}

TEST_F(ServerTreeTest, CompleteListRefreshesCountsEveryTenMinutes) {
  Build();
  ListPeer peer;
  CLogonMissionManager manager;
  CMissionList mission;
  // Registered before its first request, since the manager runs it, and removed at the end because
  // the mission is destroyed before the manager.
  manager.InsertMissionItem(&mission);
  manager.SetCustomServer(peer.Address().c_str());
  VirtualClockScope clock;

  mission.RequestServerList();
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
  // The list's end asked for the counts at once.
  const auto countRequests = [&] {
    // Counts, among everything the peer has received so far, the requests with the sub-command for
    // online counts.
    int n = 0;
    for (const auto& unit : peer.Requests()) n += unit.head.wSubCmdID == 3 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(countRequests(), 1);
  const HTREEITEM typeRow = store.SearchGameType(1)->m_hTreeItem;
  EXPECT_NE(Tree().GetItemState(typeRow, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  EXPECT_EQ(Tree().GetItemText(store.SearchGameServer(7)->m_hTreeItem), CString(u"一号房间 [ 12 ]"));

  peer.m_Online = 30;
  // Stops one millisecond before the interval ends, where no request may be due yet; the next
  // millisecond makes it due.
  clock.Advance(CServerListView::UPDATE_ONLINE_ELAPSE_MS - 1);
  EXPECT_FALSE(mission.IsOnLineCountDue());
  clock.Advance(1);
  // Waits for both conditions: the peer sees the request before the answer is handled, so the
  // count alone would be too early to read the rows.
  ASSERT_TRUE(PumpUntil([&] { return countRequests() == 2 && !mission.IsMissionActive(); }));
  EXPECT_EQ(Tree().GetItemText(store.SearchGameServer(7)->m_hTreeItem), CString(u"一号房间 [ 30 ]"));
  EXPECT_EQ(store.GetOnLineCount(), 30u);
  clock.Advance(CServerListView::UPDATE_ONLINE_ELAPSE_MS);
  ASSERT_TRUE(PumpUntil([&] { return countRequests() == 3; }));
  ASSERT_TRUE(PumpUntil([&] { return !mission.IsMissionActive(); }));
  manager.RemoveMissionItem(&mission);
}

TEST_F(ServerTreeTest, ClicksOnParentRowsExpandAndDoubleClicksCollapse) {
  // Started before the tree is built, so the time between clicks is exactly what the test sets.
  VirtualClockScope clock;
  Build();
  const tagGameType type = Type(1);
  const tagGameKind kind = Kind(10, 1);
  const tagGameServer server = Server(100, 10);
  store.InsertGameType(&type);
  store.InsertGameKind(&kind);
  store.InsertGameServer(&server);
  Tree().ExpandAllItems(Root());
  const HTREEITEM kindRow = store.SearchGameKind(10)->m_hTreeItem;
  Tree().Expand(kindRow, TVE_COLLAPSE);
  const auto expanded = [&] { return (Tree().GetItemState(kindRow, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
  const auto textPoint = [&](HTREEITEM row) {
    CRect text;
    // TRUE limits the rectangle to the text, so a point 4 pixels inside its left edge can't fall
    // on the expand button.
    Tree().GetItemRect(row, &text, TRUE);
    return CPoint(text.left + 4, (text.top + text.bottom) / 2);
  };
  const auto click = [&](HTREEITEM row) {
    InjectClick(Tree().m_hWnd, textPoint(row));
    PumpPendingMessages();
  };

  // A single click on the text of a collapsed parent expands it, silently.
  click(kindRow);
  EXPECT_TRUE(expanded());
  EXPECT_EQ(host.tree.clicks, 0);
  // The second click of that double click leaves it expanded.
  click(kindRow);
  EXPECT_TRUE(expanded());

  // Later, a double click on the expanded row collapses it.
  clock.Advance(2000);
  click(kindRow);
  // The first click leaves an open row open; the collapse comes with the second, which follows
  // with no time passing.
  EXPECT_TRUE(expanded());
  click(kindRow);
  EXPECT_FALSE(expanded());
  EXPECT_EQ(host.tree.clicks, 0);

  // A row without children is an ordinary click.
  Tree().Expand(kindRow, TVE_EXPAND);
  clock.Advance(2000);
  click(store.SearchGameServer(100)->m_hTreeItem);
  // Clicks on parent rows were handled inside the tree and left the counter at 0. This row has no
  // children, so its click is passed on and selects it.
  EXPECT_EQ(host.tree.clicks, 1);
  EXPECT_EQ(Tree().GetSelectedItem(), store.SearchGameServer(100)->m_hTreeItem);
}
