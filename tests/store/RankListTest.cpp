// The rank list window: its requests by tab, the reply's row rules, and
// the player list's texts, order and colours.

#include "tests/store/ServicePeer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "lobby/services/CDlgRankList.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "tests/lobby/LobbyFolders.h"
#include "tests/net/MissionTimeOuts.h"

namespace store {
namespace {

// Feeds replies and tab changes to the window by hand and records its boxes instead of showing
// them.
class CTestRankList : public CDlgRankList {
public:
  std::vector<std::u16string> boxes;
  // The main command goes into the low word and the sub command into the high word. Both can be
  // replaced, to check that foreign commands are passed over.
  bool Reply(const std::vector<BYTE>& data, WORD main = MDM_GP_RANK, WORD sub = SUB_GP_RANK_LIST) {
    return OnMissionData(DWORD(main) | (DWORD(sub) << 16), data.empty() ? nullptr : data.data(), WORD(data.size()));
  }
  void SelectTab(int tab) {
    CWnd* control = GetDlgItem(IDC_RANK_TAB);
    // Selecting a tab by message does not raise the change notification, so it is sent separately
    // below. Without it the window would not notice the new tab.
    control->SendMessage(TCM_SETCURSEL, WPARAM(tab));
    NMHDR header{control->GetSafeHwnd(), IDC_RANK_TAB, UINT(TCN_SELCHANGE)};
    SendMessage(WM_NOTIFY, IDC_RANK_TAB, reinterpret_cast<LPARAM>(&header));
  }
  CString InfoText() const {
    CString text;
    GetDlgItem(IDC_RANK_INFO)->GetWindowText(text);
    return text;
  }

protected:
  // Keeps the text and returns at once, where a modal box would stop the test.
  int ShowRankMessage(LPCTSTR text, UINT, UINT) override {
    boxes.emplace_back(text);
    return IDOK;
  }
};

// The fields follow the rank: rank 7 gets user ID 1007 and silver 700. Names are cut to 10
// characters, and the zero-filled record ends them.
tagUserRankItem RankRow(WORD rank, const std::u16string& nick = u"棋手") {
  tagUserRankItem item{};
  item.wRank = rank;
  item.dwUserID = 1000u + rank;
  std::memcpy(item.szNickName, nick.data(), std::min<std::size_t>(nick.size(), 10) * 2);
  item.cbGrade = 11;
  item.lSilver = 100 * rank;
  return item;
}

// The head's first and last rank are given apart from the rows, so a test can build replies whose
// head and rows disagree.
std::vector<BYTE> RankReply(BYTE type, DWORD first, DWORD last, const std::vector<tagUserRankItem>& rows,
                            std::size_t extra = 0) {
  std::vector<BYTE> bytes = RecordBytes(tagRankListRequest{type, first, last});
  for (const tagUserRankItem& row : rows) {
    const std::vector<BYTE> record = RecordBytes(row);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  // Trailing bytes are filled with a nonzero value, so they would show if they were read as part
  // of a row.
  bytes.resize(bytes.size() + extra, 0xEE);
  return bytes;
}

// Both ends are included. The last rank must stay below 65535, or the counter wraps to 0 and the
// loop does not end.
std::vector<tagUserRankItem> Ranks(WORD first, WORD last) {
  std::vector<tagUserRankItem> rows;
  for (WORD rank = first; rank <= last; ++rank)
    rows.push_back(RankRow(rank));
  return rows;
}

class RankListTest : public ::testing::Test {
protected:
  RankListTest() { CGlobalServer::SetLastServerName(peer.Address().c_str()); }
  // The window is closed while the peer still exists, and its last messages are drained.
  ~RankListTest() override {
    if (dialog.m_hWnd != nullptr)
      dialog.DestroyWindow();
    PumpPendingMessages();
  }
  void Open() { ASSERT_TRUE(dialog.Create(IDD_DLG_RANK_LIST, nullptr)); }
  // A function with a result cannot use the fatal assertions, so a missing request is reported and
  // an empty record returned. The 9 bytes are the type byte and two 4-byte ranks.
  tagRankListRequest Request(std::size_t index) {
    const auto sent = peer.Requests(SUB_GP_RANK_LIST);
    EXPECT_GT(sent.size(), index);
    if (sent.size() <= index)
      return {};
    EXPECT_EQ(sent[index].data.size(), 9u);
    return RecordOf<tagRankListRequest>(sent[index].data);
  }
  CString Cell(int row, WORD column) {
    WCHAR text[64] = {};
    auto& list = dialog.GetRankListCtrl();
    list.ConstructString(const_cast<tagUserRankItem*>(list.GetRowRecord(row)), column, text, 64);
    return CString(text);
  }
  // Reads the ranks in display order, so it shows the effect of sorting.
  std::vector<WORD> RowRanks() {
    std::vector<WORD> ranks;
    auto& list = dialog.GetRankListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
      ranks.push_back(WORD(list.GetRowRecord(row)->wRank));
    return ranks;
  }

  LobbyFolders folders;
  ServicePeer peer{MDM_GP_RANK};
  // Declared last and so destroyed first, before the peer and the folders.
  CTestRankList dialog;
};

TEST_F(RankListTest, OpeningAsksTheOverallGradeTop50) {
  peer.Answer(SUB_GP_RANK_LIST, {{SUB_GP_RANK_LIST, RankReply(0, 1, 50, Ranks(1, 50))}});
  Open();
  // Creating the window is enough to start the request.
  EXPECT_EQ(dialog.GetPendingRequest(), SUB_GP_RANK_LIST);
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetRankListCtrl().GetItemCount() == 50; }));
  const tagRankListRequest request = Request(0);
  EXPECT_EQ(BYTE(request.cbRankType), 0);
  EXPECT_EQ(DWORD(request.dwFirstRank), 1u);
  EXPECT_EQ(DWORD(request.dwLastRank), 50u);
  const std::vector<WORD> ranks = RowRanks();
  for (WORD i = 0; i < 50; ++i)
    EXPECT_EQ(ranks[i], i + 1);
  // Position 0 means that the text begins with these words, not merely that it contains them.
  EXPECT_EQ(dialog.InfoText().Find(u"段位获得途径"), 0);
  EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(RankListTest, AnEmptyRankingEmptiesTheListAndEndsItsLinkQuietly) {
  // Stands before the window is opened, so the timers of the requests run on the virtual clock.
  VirtualClockScope clock;
  peer.Answer(SUB_GP_RANK_LIST, {{SUB_GP_RANK_LIST, RankReply(0, 1, 2, Ranks(1, 2))}});
  Open();
  ASSERT_TRUE(PumpUntil([&] { return dialog.GetRankListCtrl().GetItemCount() == 2; }));
  // The reply without rows leaves no row of the last tab's ranking.
  peer.Answer(SUB_GP_RANK_LIST, {{SUB_GP_RANK_LIST, RankReply(3, 1, 0, {})}});
  dialog.SelectTab(3);
  // Both conditions are needed: the count rises when the request arrives, while the mission ends
  // only after the reply.
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_RANK_LIST) == 2 && !dialog.IsMissionActive(); }));
  // With every time-out run off, a late retry would raise the request count and a late failure
  // would leave a box.
  RunOutMissionTimeOuts(clock);
  EXPECT_EQ(peer.Count(SUB_GP_RANK_LIST), 2u);
  // One link for each of the two requests.
  EXPECT_EQ(peer.Links(), 2);
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 0);
  EXPECT_TRUE(dialog.boxes.empty());
  EXPECT_FALSE(dialog.IsMissionActive());
}

TEST_F(RankListTest, TabsAskTheirRankTypes) {
  Open();
  ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_RANK_LIST) == 1; }));
  // Tab and type agree up to 3 and then part: tabs 4, 5 and 6 ask types 5, 6 and 7, and tab 7 asks
  // type 4.
  const struct {
    int tab;
    BYTE type;
    const char16_t* info;
  } cases[] = {{3, 3, u"银两获得途径"}, {4, 5, u"等级提升途径"}, {5, 6, u"魅力值获得途径"},
               {6, 7, u"财力值获得途径"}, {7, 4, u"比赛积分获得途径"}, {2, 2, u"段位获得途径"},
               {1, 1, u"段位获得途径"}};
  // Starts at 1 because opening the window has already asked for tab 0.
  std::size_t sent = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    dialog.SelectTab(c.tab);
    EXPECT_EQ(CDlgRankList::RankTypeOfTab(c.tab), c.type);
    EXPECT_EQ(dialog.InfoText().Find(c.info), 0);
    ++sent;
    ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_RANK_LIST) == sent; }));
    EXPECT_EQ(BYTE(Request(sent - 1).cbRankType), c.type);
  }
}

// The head announces last minus first plus one rows, and the reply must hold at least that many. A
// reply that falls short empties the list but is still accepted; only one shorter than the 9-byte
// head is refused.
TEST_F(RankListTest, RepliesFollowTheirRowRules) {
  Open();
  ASSERT_TRUE(dialog.Reply(RankReply(0, 1, 50, Ranks(1, 50))));
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 50);
  // A head of its own without rows, even with bytes short of a row, is a
  // ranking without players.
  EXPECT_TRUE(dialog.Reply(RankReply(0, 1, 50, {})));
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 0);
  ASSERT_TRUE(dialog.Reply(RankReply(0, 1, 50, Ranks(1, 50))));
  EXPECT_TRUE(dialog.Reply(RankReply(0, 1, 50, {}, 90)));
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 0);
  ASSERT_TRUE(dialog.Reply(RankReply(0, 1, 50, Ranks(1, 50))));
  // Rows that do not match the head empty the list.
  EXPECT_TRUE(dialog.Reply(RankReply(0, 1, 50, Ranks(1, 49))));
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 0);
  // Extra bytes after the rows are ignored.
  EXPECT_TRUE(dialog.Reply(RankReply(0, 3, 3, {RankRow(3)}, 5)));
  EXPECT_EQ(RowRanks(), std::vector<WORD>{3});
  // First 5 and last 4 announce no rows, so the row that follows is not shown.
  EXPECT_TRUE(dialog.Reply(RankReply(0, 5, 4, {RankRow(4)})));
  EXPECT_EQ(dialog.GetRankListCtrl().GetItemCount(), 0);
  // Short replies are refused; other commands are not looked at.
  EXPECT_FALSE(dialog.Reply(std::vector<BYTE>(8)));
  // Three bytes would be refused as a rank list, so the acceptance shows that the command is
  // checked before the size.
  EXPECT_TRUE(dialog.Reply(std::vector<BYTE>(3), MDM_GP_RANK, 201));
  EXPECT_TRUE(dialog.Reply(std::vector<BYTE>(3), 4, SUB_GP_RANK_LIST));
}

// The numbers are chosen at the edges of their types: silver beyond 32 bits, wealth beyond the
// signed 32-bit range, and negative rating and charm.
TEST_F(RankListTest, CellTexts) {
  Open();
  tagUserRankItem row = RankRow(7, u"黑白");
  std::memcpy(row.szSocietyName, u"棋社", 4);
  row.cbGrade = 20;
  row.dwMatchScore = 42;
  row.lRatingScore = -15;
  row.dwWinCount = 9;
  row.dwLostCount = 8;
  row.dwDrawCount = 3;
  row.lSilver = 6000000000LL;
  // Shown as 2, a figure derived from the experience, not the experience itself.
  row.dwExperience = 300;
  row.lCharm = -2;
  row.dwWealth = 4000000000u;
  tagUserRankItem plain = RankRow(8);
  plain.cbGrade = 1;
  tagUserRankItem top = RankRow(9);
  top.cbGrade = 21;
  ASSERT_TRUE(dialog.Reply(RankReply(0, 7, 9, {row, plain, top})));
  const char16_t* expected[] = {u"7", u"黑白", u"棋社", u"棋圣", u"42", u"-15", u"9",
                                u"8", u"3",    u"6000000000", u"2", u"-2", u"4000000000"};
  for (WORD column = 0; column < 13; ++column)
    EXPECT_EQ(Cell(0, column), CString(expected[column])) << column;
  // Grades 1 and 21 have no name and leave the cell empty, while 20 has one.
  EXPECT_EQ(Cell(1, 3), CString(u""));
  EXPECT_EQ(Cell(2, 3), CString(u""));
  EXPECT_EQ(dialog.GetRankListCtrl().GetColumnCount(), 13);
}

TEST_F(RankListTest, SortingAndColours) {
  Open();
  std::vector<tagUserRankItem> rows = Ranks(1, 12);
  // These values need a signed 64-bit comparison. Cut to 32 bits, 4294967296 would become 0 and
  // fall behind the ordinary rows; taken as unsigned, -1 would be the largest.
  rows[0].lSilver = 5000000000LL;
  rows[1].lSilver = -1;
  rows[2].lSilver = 4294967296LL;
  ASSERT_TRUE(dialog.Reply(RankReply(0, 1, 12, rows)));
  auto& list = dialog.GetRankListCtrl();
  list.SortByColumn(0, true);
  EXPECT_EQ(RowRanks().front(), 12);
  EXPECT_EQ(RowRanks().back(), 1);
  list.SortByColumn(0, false);
  EXPECT_EQ(RowRanks().front(), 1);
  // The flag works the other way round here than for the rank column: true puts the smallest
  // silver, -1 of rank 2, first and the 5000000000 of rank 1 last.
  list.SortByColumn(9, true);
  EXPECT_EQ(RowRanks().front(), 2);
  EXPECT_EQ(RowRanks().back(), 1);
  list.SortByColumn(9, false);
  EXPECT_EQ(RowRanks()[0], 1);
  EXPECT_EQ(RowRanks()[1], 3);

  // The rows stand at the borders of the colour groups: 3 ends the first, 4 and 10 bound the
  // second, and 11 begins the rest. Selection changes only the background.
  const struct {
    WORD rank;
    bool selected;
    COLORREF text, back;
  } colours[] = {{3, false, RGB(213, 94, 7), RGB(223, 222, 203)},
                 {4, true, RGB(144, 29, 197), RGB(246, 225, 177)},
                 {10, false, RGB(144, 29, 197), RGB(223, 222, 203)},
                 {11, false, RGB(6, 125, 175), RGB(223, 222, 203)}};
  for (const auto& c : colours) {
    const tagUserRankItem item = RankRow(c.rank);
    DRAWITEMSTRUCT draw{};
    draw.itemData = reinterpret_cast<ULONG_PTR>(&item);
    draw.itemState = c.selected ? ODS_SELECTED : 0;
    COLORREF text = 0, back = 0;
    list.GetItemColor(&draw, text, back);
    EXPECT_EQ(text, c.text) << c.rank;
    EXPECT_EQ(back, c.back) << c.rank;
  }
}

TEST_F(RankListTest, CloseHidesAndKeysAreSwallowed) {
  Open();
  dialog.ShowWindow(SW_SHOW);
  MSG escape{dialog.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  // A true result ends the key's handling here. Passed on, Escape would reach the dialog as a
  // cancel.
  EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
  EXPECT_TRUE(dialog.IsWindowVisible());
  dialog.SendMessage(WM_COMMAND, IDC_RANK_CLOSE, 0);
  EXPECT_FALSE(dialog.IsWindowVisible());
  // Closing only hides the window; its handle stays valid for the next showing.
  EXPECT_NE(dialog.m_hWnd, nullptr);
}

TEST_F(RankListTest, AnUnreachableServerEndsInTheBox) {
  // Set before opening, because opening already sends the first request.
  CGlobalServer::SetLastServerName(u"127.0.0.1:1");
  Open();
  ASSERT_TRUE(PumpUntil([&] { return !dialog.boxes.empty(); }));
  EXPECT_EQ(dialog.boxes[0], u"连接服务器超时，社团查询失败，请稍后再次重试！");
}

}  // namespace
}  // namespace store
