/*
 * Drives the game record browser through its queries, its record list, the loading of a record,
 * stepping through the moves and saving. The helpers build reply bytes in the records' own layout;
 * these are either sent by a scripted peer, which also keeps the requests, or handed straight to
 * OnMissionData. A list reply fills the rows, selecting a row asks for its record, and that record
 * fills the game logic that the board, the navigation and the saving work on. Box answers are
 * queued before the action that needs them, and a probe posing as the main window catches the
 * silver charged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "game/CGameClientEngine.h"
#include "lobby/base/FixedText.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "platform/cordwain/CInformation.h"
#include "platform/mfc/CWinApp.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinCommDlg.h"
#include "rules/LibraryFile.h"
#include "rules/LibraryRecord.h"
#include "rules/ManualFile.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/accounts/ScriptedLogonServer.h"

namespace {

// The item is zeroed first, so fields not set here and the tails of the texts are zero. The second
// player and the time are the same in each row, as the tests tell rows apart by number, id and
// key.
tagManualListItem Row(WORD number, DWORD id, DWORD key, const std::u16string& player1) {
  tagManualListItem item{};
  item.wManualNumber = number;
  item.dwManualID = id;
  item.dwManualKey = key;
  CopyFixedText(item.szPlayer1, LEN_MANUAL_NAME, CString(player1));
  CopyFixedText(item.szPlayer2, LEN_MANUAL_NAME, CString(u"对手"));
  CopyFixedText(item.szTime, LEN_MANUAL_TIME, CString(u"2026-12-01 20:00"));
  return item;
}

// The rows' memory layout is the reply format, so they are copied as one block. An empty list
// gives empty data and skips the copy, whose pointers could be null.
std::vector<BYTE> Rows(const std::vector<tagManualListItem>& rows) {
  std::vector<BYTE> bytes(rows.size() * sizeof(tagManualListItem));
  if (!rows.empty()) std::memcpy(bytes.data(), rows.data(), bytes.size());
  return bytes;
}

// Gives a full-size record however short its texts are. The default player names return in the
// file name that saving suggests.
std::vector<BYTE> Record(const std::u16string& moves, const std::u16string& information,
                         const std::u16string& player1 = u"黑方", const std::u16string& player2 = u"白方") {
  tagManualRecord record{};
  CopyFixedText(record.szPlayer1, LEN_MANUAL_NAME, CString(player1));
  CopyFixedText(record.szPlayer2, LEN_MANUAL_NAME, CString(player2));
  CopyFixedText(record.szInformation, LEN_MANUAL_INFO, CString(information));
  CopyFixedText(record.szMoves, LEN_MANUAL_MOVES, CString(moves));
  std::vector<BYTE> bytes(sizeof record);
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// The eight bytes of a signed amount, as reply 103 carries it.
std::vector<BYTE> Amount(LONGLONG amount) {
  std::vector<BYTE> bytes(8);
  std::memcpy(bytes.data(), &amount, 8);
  return bytes;
}

// Copies the bytes because the offset need not be aligned for a DWORD. There is no range check, so
// tests assert the data's size first.
DWORD DwordAt(const std::vector<BYTE>& data, std::size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, data.data() + offset, 4);
  return value;
}

// The main command goes in the low word and the sub-command in the high word: 6 and 104 give 104 *
// 65536 + 6 = 6815750.
constexpr DWORD Command(WORD main, WORD sub) { return DWORD(main) | (DWORD(sub) << 16); }

// Writes down the silver the browser hands to the main window.
class SilverProbe : public CWnd {
public:
  bool Build() { return CreateEx(0, nullptr, u"main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE; }
  ~SilverProbe() override {
    if (m_hWnd != nullptr) DestroyWindow();
  }
  std::vector<LONGLONG> added;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message carries a pointer to the amount, which is copied at once so that the log does
    // not depend on the sender's variable. A null pointer is left out of the log.
    if (message == 0xDAC && wParam != 0) added.push_back(*reinterpret_cast<const LONGLONG*>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ManualBrowser : public ::testing::Test {
protected:
  // The user, the server name and the main window are in place before any query is made. User 777
  // is the id expected in the requests, and 1000 silver is enough for a paid query.
  void SetUp() override {
    ClearModalAnswers();
    CInformation::SetBoxObserver(
        [this](const CString& text, UINT type, UINT seconds) { boxes.push_back({text.GetString(), type, seconds}); });
    tagGlobalUserData* user = userInfo.GetGlobalUserData();
    user->dwUserID = 777;
    CopyFixedText(user->szNickName, 11, CString(u"自己"));
    user->lSilver = 1000;
    CGlobalServer::SetLastServerName(peer.Address().c_str());
    ASSERT_TRUE(silver.Build());
    // The browser passes a charge to the application's main window, so the probe takes that place.
    app.m_pMainWnd = &silver;
    ASSERT_TRUE(browser.Create(CDlgManualAnalyse::IDD_MANUAL_ANALYSE, nullptr));
  }
  // A leftover answer means that an expected box never came. The observer refers to this fixture
  // and the main window pointer to one of its members, so both are cleared before the fixture
  // goes.
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    CInformation::SetBoxObserver(nullptr);
    app.m_pMainWnd = nullptr;
  }
  void Click(int id) {
    browser.SendMessage(WM_COMMAND, MAKELONG(id, BN_CLICKED), LPARAM(browser.GetDlgItem(id)->m_hWnd));
  }
  // Loads a record as reply 104 would.
  void Load(const std::u16string& moves, const std::u16string& information = u"") {
    // Calls the reply handler directly, with no connection. A failed assertion here ends this
    // helper but not the calling test, which goes on with the game it had before.
    const std::vector<BYTE> record = Record(moves, information);
    ASSERT_TRUE(browser.OnMissionData(Command(6, 104), record.data(), WORD(record.size())));
  }
  std::u16string TextOf(int id) {
    CString text;
    browser.GetDlgItem(id)->GetWindowText(text);
    return text.GetString();
  }

  // Members are destroyed in reverse order, so the browser goes first, while the peer, the probe
  // and the user data it works with still exist.
  LobbyFolders folders;
  VirtualClockScope clock;
  CWinApp app{u"test"};
  CGlobalUserInfo userInfo;
  std::vector<tagShownBox> boxes;
  ScriptedLogonServer peer;
  SilverProbe silver;
  CDlgManualAnalyse browser;
};

}  // namespace

TEST_F(ManualBrowser, OpensAtItsSizeWithTheBoard) {
  CString title;
  browser.GetWindowText(title);
  EXPECT_EQ(title, CString(u"棋谱欣赏"));
  CRect window;
  browser.GetWindowRect(&window);
  // This is the outer size, frame included, not the client area.
  EXPECT_EQ(window.Size(), CSize(1053, 700));
  ASSERT_NE(browser.GetChessBoard().m_hWnd, nullptr);
  EXPECT_EQ(::GetDlgCtrlID(browser.GetChessBoard().m_hWnd), 10);
  EXPECT_TRUE(browser.GetChessBoard().IsShowChessID());
  EXPECT_TRUE(browser.GetChessBoard().IsShowAlterations());
  // The button names the mode that a click leads to, so it offers analysis while the browser is in
  // viewing mode.
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_ANALYSE), u"分析模式");
  EXPECT_EQ(browser.GetManualList().GetColumnCount(), 4);
}

TEST_F(ManualBrowser, OwnRecordsAreListedInNumberOrder) {
  // The rows come in two replies, 3 and 1 and then 2, so the browser has to add to its list and
  // not replace it. The reply with the amount ends the script.
  peer.SetScript([](const tagPeerUnit&) {
    return std::vector<tagScriptedReply>{
        {6, 101, Rows({Row(3, 30, 300, u"三"), Row(1, 10, 100, u"一")})},
        {6, 101, Rows({Row(2, 20, 200, u"二")})},
        {6, 103, Amount(0)},
    };
  });
  Click(CDlgManualAnalyse::IDC_MY_MANUALS);
  // Waits for the end of the mission as well as for the rows, since the third row can arrive
  // before the last reply.
  ASSERT_TRUE(PumpUntil([&] { return browser.GetManualList().GetItemCount() == 3 && !browser.IsMissionActive(); }));
  ASSERT_EQ(peer.RequestCount(), 1u);
  const tagPeerUnit request = peer.Request(0);
  EXPECT_EQ(request.head.wMainCmdID, 6);
  EXPECT_EQ(request.head.wSubCmdID, 100);
  ASSERT_EQ(request.data.size(), 4u);
  EXPECT_EQ(DwordAt(request.data, 0), 777u);
  // The rows are read after this sort, which turns the arrival order 3, 1, 2 into 1, 2, 3.
  browser.GetManualList().SortByColumn(1, true);
  std::vector<WORD> numbers;
  for (int row = 0; row < 3; ++row) {
    const WORD number = browser.GetManualList().GetRowRecord(row)->wManualNumber;
    numbers.push_back(number);
  }
  EXPECT_EQ(numbers, (std::vector<WORD>{1, 2, 3}));
  WCHAR cell[64] = {};
  // The list's text function takes a pointer that is not const, hence the cast. Column 0 gives the
  // record's number as text.
  browser.GetManualList().ConstructString(const_cast<tagManualListItem*>(browser.GetManualList().GetRowRecord(0)), 0,
                                          cell, 64);
  EXPECT_EQ(std::u16string(cell), u"1");
  EXPECT_TRUE(silver.added.empty());
}

TEST_F(ManualBrowser, MatchQueriesCarryTheMatchAndTheBracketSlot) {
  peer.SetReply(6, 103, Amount(0));
  browser.QueryMatchManuals(55);
  // The first query must be over before the second starts. The request count alone is not enough,
  // because it rises before the reply has been handled.
  ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() == 1 && !browser.IsMissionActive(); }));
  browser.QueryMatchGameManuals(56, 9);
  ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() == 2 && !browser.IsMissionActive(); }));
  const tagPeerUnit match = peer.Request(0), game = peer.Request(1);
  EXPECT_EQ(match.head.wSubCmdID, 102);
  ASSERT_EQ(match.data.size(), 4u);
  EXPECT_EQ(DwordAt(match.data, 0), 55u);
  EXPECT_EQ(game.head.wSubCmdID, 105);
  // A match alone goes as four bytes with sub-command 102. With a bracket slot it is 105 and eight
  // bytes, the match 56 first and the slot 9 at offset 4.
  ASSERT_EQ(game.data.size(), 8u);
  EXPECT_EQ(DwordAt(game.data, 0), 56u);
  EXPECT_EQ(DwordAt(game.data, 4), 9u);
}

TEST_F(ManualBrowser, ResetEmptiesTheListTheBoardAndTheEdits) {
  // The list, the moves and both edits are filled first, so that finding them empty after the
  // reset proves something.
  const std::vector<BYTE> rows = Rows({Row(1, 1, 1, u"甲")});
  ASSERT_TRUE(browser.OnMissionData(Command(6, 101), rows.data(), WORD(rows.size())));
  Load(u"HhIi", u"信息");
  browser.SetQueryNickName(u"某人");
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_NICKNAME), u"某人");
  browser.ResetManualView();
  EXPECT_EQ(browser.GetManualList().GetItemCount(), 0);
  EXPECT_EQ(browser.GetGameLogic().GetTotalStepCount(), 0);
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_NICKNAME), u"");
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_INFORMATION), u"");
  EXPECT_FALSE(browser.GetChessBoard().IsAnalyseMode());
}

TEST_F(ManualBrowser, ListRepliesFollowTheirSizeRules) {
  // A list reply must hold whole rows. No rows at all is accepted, while 95 bytes cannot be a
  // whole number of rows, because a row holds 16-bit fields and so has an even size.
  const std::vector<BYTE> none, odd(95);
  EXPECT_TRUE(browser.OnMissionData(Command(6, 101), none.data(), 0));
  EXPECT_FALSE(browser.OnMissionData(Command(6, 101), odd.data(), 95));
  EXPECT_EQ(browser.GetManualList().GetItemCount(), 0);
  // Each is one byte short: the amount takes 8 bytes, and a failure starts with 4.
  const std::vector<BYTE> seven(7), three(3);
  EXPECT_FALSE(browser.OnMissionData(Command(6, 103), seven.data(), 7));
  EXPECT_FALSE(browser.OnMissionData(Command(6, 106), three.data(), 3));
  const std::vector<BYTE> shortRecord(1346);
  EXPECT_FALSE(browser.OnMissionData(Command(6, 104), shortRecord.data(), 1346));
  // 102 and 105 are sub-commands the browser sends, not replies it reads, so their size does not
  // matter. The same goes for another main command.
  EXPECT_TRUE(browser.OnMissionData(Command(6, 102), three.data(), 3));
  EXPECT_TRUE(browser.OnMissionData(Command(6, 105), three.data(), 3));
  EXPECT_TRUE(browser.OnMissionData(Command(7, 101), odd.data(), 95));
  // Refused sizes are reported by the return value alone, with no box for the user.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ManualBrowser, AnotherPlayersRecordsCostSilverUnlessAMember) {
  struct Case {
    const char* name;
    std::u16string typed;
    SCORE silver;
    BYTE member;
    std::vector<int> answers;
    std::u16string box;
    WORD request;  // 0: nothing sent
  };
  // The fee is 200, so 199 silver is refused without a question. The player's own nickname turns
  // the search into the free query for own records, sub-command 100, even with no silver. A member
  // with no silver still gets the question about the fee, and the query goes out once it is
  // accepted.
  const Case cases[] = {
      {"too short", u"甲", 1000, 0, {IDOK}, u"请输入正确的用户昵称！", 0},
      {"own nickname", u"自己", 0, 0, {}, u"", 100},
      {"poor and no member", u"别人", 199, 0, {IDOK}, u"查询别人最近50局棋谱需要花费200银两(会员免费), 您的银两不足", 0},
      {"declined", u"别人", 1000, 0, {IDNO}, u"查询其他玩家最近50局棋谱需要花费200银两(会员免费).\n\n如果没查到记录,则不会收取费用.您确定要查询吗？", 0},
      {"poor member is asked too", u"别人", 0, 1, {IDYES}, u"查询其他玩家最近50局棋谱需要花费200银两(会员免费).\n\n如果没查到记录,则不会收取费用.您确定要查询吗？", 101},
  };
  peer.SetReply(6, 103, Amount(0));
  for (const Case& c : cases) {
    boxes.clear();
    // The peer counts requests across the cases, so the old count is also the index of the request
    // this case adds.
    const std::size_t before = peer.RequestCount();
    userInfo.GetGlobalUserData()->lSilver = c.silver;
    userInfo.GetGlobalUserData()->cbMemberOrder = c.member;
    for (int answer : c.answers) PushModalAnswer(answer);
    browser.SetDlgItemText(CDlgManualAnalyse::IDC_NICKNAME, c.typed.c_str());
    Click(CDlgManualAnalyse::IDC_FIND_MANUALS);
    EXPECT_EQ(PendingModalAnswers(), 0u) << c.name;
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.name;
    } else {
      ASSERT_FALSE(boxes.empty()) << c.name;
      EXPECT_EQ(boxes.back().text, c.box) << c.name;
    }
    if (c.request == 0) {
      // Pumping gives a request sent by mistake the chance to arrive before the count is compared.
      PumpPendingMessages();
      EXPECT_EQ(peer.RequestCount(), before) << c.name;
      continue;
    }
    ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() > before && !browser.IsMissionActive(); })) << c.name;
    const tagPeerUnit request = peer.Request(before);
    EXPECT_EQ(request.head.wSubCmdID, c.request) << c.name;
    // The nickname edit is emptied once a query has gone out, also for the player's own name.
    EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_NICKNAME), u"") << c.name;
    if (c.request == 101) {
      // The 27 bytes are the own user id (4), the member order (1) and 11 characters of nickname
      // (22), with the name starting at offset 5.
      ASSERT_EQ(request.data.size(), 27u);
      EXPECT_EQ(DwordAt(request.data, 0), 777u);
      EXPECT_EQ(request.data[4], c.member);
      EXPECT_EQ(FixedTextAt(request.data, 5, 11), c.typed);
    }
  }
}

TEST_F(ManualBrowser, ChargeGoesToTheMainWindowOnlyForAnotherPlayersRecords) {
  // Both queries get the same reply of 200, so what differs below comes from the kind of query and
  // not from the server.
  peer.SetReply(6, 103, Amount(200));
  Click(CDlgManualAnalyse::IDC_MY_MANUALS);
  ASSERT_TRUE(PumpUntil([&] { return peer.RequestCount() == 1 && !browser.IsMissionActive(); }));
  // Any message still in the queue is delivered before the log is found empty.
  PumpPendingMessages();
  EXPECT_TRUE(silver.added.empty());

  PushModalAnswer(IDYES);
  browser.SetDlgItemText(CDlgManualAnalyse::IDC_NICKNAME, u"别人");
  Click(CDlgManualAnalyse::IDC_FIND_MANUALS);
  ASSERT_TRUE(PumpUntil([&] { return !silver.added.empty(); }));
  // A charge reaches the main window as a change of silver, so 200 arrives as -200.
  EXPECT_EQ(silver.added, std::vector<LONGLONG>{-200});
}

TEST_F(ManualBrowser, SelectedRowLoadsItsRecord) {
  // The script answers by sub-command: 100 gets the list and its closing amount, anything else
  // gets the record.
  peer.SetScript([](const tagPeerUnit& request) {
    if (request.head.wSubCmdID == 100)
      return std::vector<tagScriptedReply>{{6, 101, Rows({Row(1, 41, 4100, u"甲"), Row(2, 42, 4200, u"乙")})},
                                           {6, 103, Amount(0)}};
    return std::vector<tagScriptedReply>{{6, 104, Record(u"HhIiJj", u"开局 5A=H8,J9;", u"甲", u"丙")}};
  });
  Click(CDlgManualAnalyse::IDC_MY_MANUALS);
  ASSERT_TRUE(PumpUntil([&] { return browser.GetManualList().GetItemCount() == 2 && !browser.IsMissionActive(); }));
  // Selecting the row is enough to ask for its record; no button is pressed.
  browser.GetManualList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  PumpPendingMessages();
  ASSERT_TRUE(PumpUntil([&] { return browser.GetGameLogic().GetTotalStepCount() == 3 && !browser.IsMissionActive(); }));
  // Request 0 was the list query, so the record's request is number 1.
  const tagPeerUnit request = peer.Request(1);
  EXPECT_EQ(request.head.wSubCmdID, 104);
  ASSERT_EQ(request.data.size(), 8u);
  // The request is compared with what row 1 holds now and not with fixed numbers, so the test does
  // not depend on how the list orders its rows.
  tagManualListItem chosen;
  std::memcpy(&chosen, browser.GetManualList().GetRowRecord(1), sizeof chosen);
  const DWORD id = chosen.dwManualID, key = chosen.dwManualKey;
  EXPECT_EQ(DwordAt(request.data, 0), id);
  EXPECT_EQ(DwordAt(request.data, 4), key);
  // A loaded game opens at its last move, here step 3 of 3.
  EXPECT_EQ(browser.GetViewStep(), 3);
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_INFORMATION), u"开局 5A=H8,J9;");
  // The name comes from the loaded record: the list row has another second player.
  EXPECT_EQ(browser.GetDefaultFileName(), CString(u"甲 VS 丙"));
  const CDArray<tagAlterationInfo>* alterations = browser.GetGameLogic().GetAlterations();
  ASSERT_NE(alterations, nullptr);
  // The information text lists two points after "5A=", and both reach the game logic.
  EXPECT_EQ(alterations->m_nElementCount, 2);
}

TEST_F(ManualBrowser, MoveTextPairsAreStonesAndPasses) {
  // Two letters make a move, a capital for x and a small one for y, counted from 0: "Hh" is 7, 7.
  // "Pz" is a pass, and as the second move it belongs to white.
  Load(u"HhPz");
  const CGameLogic& logic = browser.GetGameLogic();
  ASSERT_EQ(logic.GetTotalStepCount(), 2);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(0).x, 7);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(0).y, 7);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(0).kind, STONE_BLACK);
  EXPECT_EQ(logic.m_ChessManualArray.GetAt(1).kind, PASS_WHITE);
  EXPECT_EQ(browser.GetViewStep(), 2);

  // An odd move text is refused after the names; the game shown stays.
  const std::vector<BYTE> odd = Record(u"HhI", u"", u"新甲", u"新乙");
  EXPECT_FALSE(browser.OnMissionData(Command(6, 104), odd.data(), WORD(odd.size())));
  EXPECT_EQ(logic.GetTotalStepCount(), 2);
  EXPECT_EQ(browser.GetDefaultFileName(), CString(u"新甲 VS 新乙"));

  // A pair off the board is not placed; the view stays at the last move.
  Load(u"HhZz");
  EXPECT_EQ(logic.GetTotalStepCount(), 1);
  EXPECT_EQ(browser.GetViewStep(), 1);
}

TEST_F(ManualBrowser, FifthMoveAlternativesComeFromTheInformation) {
  struct Case {
    const char* name;
    std::u16string information;
    std::vector<std::pair<BYTE, BYTE>> points;
  };
  // Letters count from A = 0 without leaving out I, and rows count from the bottom of 15: H8 gives
  // x 7 and y 15 - 8 = 7, J10 gives 9 and 5, and A1 gives 0 and 14. The closing mark may be
  // missing. A list that begins with the very first character of the text is not found.
  const Case cases[] = {
      {"two", u"信息 5A=H8,J9;", {{7, 7}, {9, 6}}},
      {"one without a comma", u"信息5A=H8", {{7, 7}}},
      {"a two-digit row", u"x5A=J10", {{9, 5}}},
      {"at the very start", u"5A=H8,J9;", {}},
      {"none", u"没有", {}},
      {"three", u"x5A=A1,B2,C15;", {{0, 14}, {1, 13}, {2, 0}}},
  };
  for (const Case& c : cases) {
    CDArray<tagAlterationInfo> alterations;
    CDlgManualAnalyse::ReadAlterations(c.information, alterations);
    std::vector<std::pair<BYTE, BYTE>> points;
    for (int i = 0; i < alterations.m_nElementCount; ++i) points.emplace_back(alterations.GetAt(i).x, alterations.GetAt(i).y);
    EXPECT_EQ(points, c.points) << c.name;
  }
}

TEST_F(ManualBrowser, NavigationStepsWithinTheGame) {
  Load(u"HhIiJjKkLlMmNn");  // 7 moves
  ASSERT_EQ(browser.GetGameLogic().GetTotalStepCount(), 7);
  struct Case {
    const char* name;
    BYTE from;
    int button;
    std::u16string typed;
    BYTE to;
  };
  // Steps stop at both ends of the 7 moves: five back from 3 gives 0 and five on from 3 gives 7,
  // while 6 - 5 = 1 and 1 + 5 = 6 stay inside.
  const Case cases[] = {
      {"to the start", 5, CDlgManualAnalyse::IDC_FIRST, u"", 0},
      {"to the end", 2, CDlgManualAnalyse::IDC_LAST, u"", 7},
      {"five back from 3", 3, CDlgManualAnalyse::IDC_PREVIOUS_FAST, u"", 0},
      {"five back from 6", 6, CDlgManualAnalyse::IDC_PREVIOUS_FAST, u"", 1},
      {"one back from 0", 0, CDlgManualAnalyse::IDC_PREVIOUS, u"", 0},
      {"one on at the end", 7, CDlgManualAnalyse::IDC_NEXT, u"", 7},
      {"five on from 3", 3, CDlgManualAnalyse::IDC_NEXT_FAST, u"", 7},
      {"five on from 1", 1, CDlgManualAnalyse::IDC_NEXT_FAST, u"", 6},
      {"go to 4", 0, CDlgManualAnalyse::IDC_GOTO, u"4", 4},
      {"go to 999 past the end", 0, CDlgManualAnalyse::IDC_GOTO, u"999", 7},
  };
  for (const Case& c : cases) {
    // Each case starts from the beginning and walks to its step with single moves, so it does not
    // depend on where the case before ended.
    browser.SetDlgItemText(CDlgManualAnalyse::IDC_STEP, u"");
    browser.SendMessage(WM_COMMAND, MAKELONG(CDlgManualAnalyse::IDC_FIRST, BN_CLICKED), 0);
    for (BYTE i = 0; i < c.from; ++i) browser.SendMessage(WM_COMMAND, MAKELONG(CDlgManualAnalyse::IDC_NEXT, BN_CLICKED), 0);
    ASSERT_EQ(browser.GetViewStep(), c.from) << c.name;
    browser.SetDlgItemText(CDlgManualAnalyse::IDC_STEP, c.typed.c_str());
    browser.SendMessage(WM_COMMAND, MAKELONG(c.button, BN_CLICKED), 0);
    EXPECT_EQ(browser.GetViewStep(), c.to) << c.name;
  }
  // Board clicks step outside analysis mode only.
  browser.SendMessage(WM_COMMAND, MAKELONG(CDlgManualAnalyse::IDC_FIRST, BN_CLICKED), 0);
  // From 0, two left clicks go to 2 and the right click goes back to 1.
  browser.SendMessage(WM_LHIT_CHESSBOARD);
  browser.SendMessage(WM_LHIT_CHESSBOARD);
  browser.SendMessage(WM_RHIT_CHESSBOARD);
  EXPECT_EQ(browser.GetViewStep(), 1);
  Click(CDlgManualAnalyse::IDC_ANALYSE);
  EXPECT_TRUE(browser.GetChessBoard().IsAnalyseMode());
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_ANALYSE), u"观看模式");
  browser.SendMessage(WM_LHIT_CHESSBOARD);
  EXPECT_EQ(browser.GetViewStep(), 1);
  Click(CDlgManualAnalyse::IDC_ANALYSE);
  EXPECT_FALSE(browser.GetChessBoard().IsAnalyseMode());
  EXPECT_EQ(TextOf(CDlgManualAnalyse::IDC_ANALYSE), u"分析模式");
  // Leaving analysis goes to the last move, 7, and not back to step 1, where analysis began.
  EXPECT_EQ(browser.GetViewStep(), 7);
}

TEST_F(ManualBrowser, GoToTakesTheNumberAsAByte) {
  std::u16string moves;
  // Fills the 15 by 15 board with one pair for each point: 0 gives "Aa", 16 gives "Bb" and 224
  // gives "Oo". The game has to be this long for a wrapped number to fall inside it.
  for (int i = 0; i < 225; ++i) moves += {char16_t(u'A' + i / 15), char16_t(u'a' + i % 15)};
  Load(moves);
  ASSERT_EQ(browser.GetGameLogic().GetTotalStepCount(), 225);
  // As a byte 999 is 999 - 3 * 256 = 231, which is past the end and is cut to 225.
  browser.SetDlgItemText(CDlgManualAnalyse::IDC_STEP, u"999");
  browser.SendMessage(WM_COMMAND, MAKELONG(CDlgManualAnalyse::IDC_GOTO, BN_CLICKED), 0);
  EXPECT_EQ(browser.GetViewStep(), 225);
  // 300 - 256 = 44 lies inside the game, so it is taken as it is and the view does not go to the
  // end.
  browser.SetDlgItemText(CDlgManualAnalyse::IDC_STEP, u"300");
  browser.SendMessage(WM_COMMAND, MAKELONG(CDlgManualAnalyse::IDC_GOTO, BN_CLICKED), 0);
  EXPECT_EQ(browser.GetViewStep(), 44);
}

TEST_F(ManualBrowser, FailureReplyShowsTheServersTextOrAPlainOne) {
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    std::u16string text;
    UINT type;
  };
  // The text starts after four leading bytes. A server's own text comes with the error icon; an
  // empty one is replaced by a plain sentence with the information icon.
  const Case cases[] = {
      {"with text", ScriptedLogonServer::TextAfter(4, u"没有找到棋谱"), u"没有找到棋谱", MB_ICONERROR},
      {"empty", ScriptedLogonServer::TextAfter(4, u""), u"操作失败!", MB_ICONINFORMATION},
  };
  for (const Case& c : cases) {
    boxes.clear();
    PushModalAnswer(IDOK);
    EXPECT_TRUE(browser.OnMissionData(Command(6, 106), c.data.data(), WORD(c.data.size()))) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, c.text) << c.name;
    EXPECT_EQ(boxes[0].type, c.type) << c.name;
    EXPECT_EQ(boxes[0].seconds, 30u) << c.name;
  }
}

TEST_F(ManualBrowser, NoServerShowsTheQueryFailure) {
  // The browser was created with the peer's address, so this works because the server name is read
  // when the query is made.
  CGlobalServer::SetLastServerName(ScriptedLogonServer::ClosedAddress().c_str());
  PushModalAnswer(IDOK);
  Click(CDlgManualAnalyse::IDC_MY_MANUALS);
  ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && PendingModalAnswers() == 0; }));
  EXPECT_EQ(boxes[0].text, u"连接服务器超时，棋谱查询失败，请稍后再次重试！");
  EXPECT_EQ(boxes[0].type, UINT(MB_ICONERROR));
  EXPECT_EQ(boxes[0].seconds, 30u);
}

TEST_F(ManualBrowser, SavesTheShownGameAsALibraryOrRecordFile) {
  Load(u"HhIiPz");
  const std::string folder = folders.Root();
  struct Case {
    const char* name;
    std::u16string file;
    bool written;
  };
  // The capital letters in ".LIB" show that case does not matter in the extension. Another
  // extension leaves no file behind, even though the dialog was confirmed.
  const Case cases[] = {
      {"library", u"/game.LIB", true},
      {"other extension", u"/game.txt", false},
  };
  for (const Case& c : cases) {
    const CString path = CString(folder.c_str()) + CString(c.file);
    // The answer also carries the path, which goes into the file dialog's name edit before the
    // dialog is confirmed.
    PushModalAnswer(ModalAnswer{IDOK, 0, FILE_DIALOG_NAME_EDIT, path.GetString()});
    Click(CDlgManualAnalyse::IDC_SAVE);
    const bool exists = std::filesystem::exists(std::filesystem::path(std::u16string(path.GetString())));
    EXPECT_EQ(exists, c.written) << c.name;
  }
  // The dialog suggests the game's name in the folder chosen last time.
  PushModalAnswer(IDOK);
  Click(CDlgManualAnalyse::IDC_SAVE);
  // This answer gave no path, so the suggested name was kept, built from the record's two player
  // names with ".lib" added.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "黑方 VS 白方.lib"));
  CDArray<tagStoneInfo> moves;
  ASSERT_EQ(LibraryRecord::Load(CString(folder.c_str()) + u"/game.LIB", moves), LibraryRecord::LOADED);
  ASSERT_EQ(moves.m_nElementCount, 3);
  EXPECT_EQ(moves.GetAt(0).x, 7);
  EXPECT_EQ(moves.GetAt(1).x, 8);
  EXPECT_EQ(moves.GetAt(2).kind, PASS_BLACK);

  // A ".cm" file whose title dialog was closed keeps the moves without a title.
  const CString cm = CString(folder.c_str()) + u"/game.cm";
  PushModalAnswer(IDCANCEL);
  // Called with the path directly, so no file dialog opens and the one queued answer goes to the
  // title dialog.
  EXPECT_TRUE(browser.SaveManual(cm));
  CDArray<tagStoneInfo> back;
  CString title;
  ASSERT_EQ(ManualFile::Load(cm, back, &title), ManualFile::LOADED);
  EXPECT_EQ(back.m_nElementCount, 3);
  EXPECT_TRUE(title.IsEmpty());
}
