// The bracket page: its lines, marks, games and round times, the places and
// games under the mouse, and flowers given from a click.

#include <gtest/gtest.h>

#include "platform/win32/InputInjection.h"

#include "platform/win32/ModalScript.h"
#include "protocol/GameServerRecords.h"
#include "tests/matches/MatchTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace matches {
namespace {

class MatchTableTest : public MatchRoomTest {
protected:
  void SetUp() override { ClearModalAnswers(); }
  void TearDown() override {
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
  }
  // A panel of the room on a system rapid match with this bracket, its
  // bracket page shown.
  void Open(const tagMatchInfo& info, std::vector<std::pair<DWORD, BYTE>> places,
            std::vector<tagMatchPlayerListItem> players = {}) {
    EnterRoom({0, u"", 5000});
    if (HasFatalFailure())
      return;
    panel.SetServerViewItem(&room->GetParts().matchPages);
    ASSERT_TRUE(panel.Create(IDD_DLG_MATCH, nullptr));
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(info)));
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_PLAYERS, PlayerListReply(players)));
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_TABLE, Bytes(Bracket(std::move(places)))));
    ASSERT_TRUE(panel.GetMatchBar().SelectItem(&Page()));
  }
  CDlgMatchTable& Page() { return panel.GetTablePage(); }
  void ClickPage(int x, int y) { Page().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

  CTestMatchPanel panel;
};

// Place 0 champion, 2 lost in round two, 16 runner-up; 1, 3 and 17 lost in
// round one; the rest empty.
const std::vector<std::pair<DWORD, BYTE>> kFinishedBracket = {
    {100, 5}, {101, 0}, {102, 1}, {103, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0}, {116, 4}, {117, 0}};

TEST_F(MatchTableTest, LinesRunAcrossThenUpOrDownToTheirPairsMeeting) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  struct Case {
    int line;
    CDlgMatchTable::tagBracketLine points;
  };
  const Case cases[] = {
      {0, {209, 41, 253, 41, 253, 60}},    {1, {209, 79, 253, 79, 253, 60}},   {16, {720, 41, 676, 41, 676, 60}},
      {31, {720, 611, 676, 611, 676, 592}}, {32, {253, 60, 297, 60, 297, 98}}, {47, {676, 592, 632, 592, 632, 554}},
      {48, {297, 98, 341, 98, 341, 174}},  {56, {341, 174, 385, 174, 385, 326}}, {59, {588, 478, 544, 478, 544, 326}},
      {60, {385, 326, 464, 326, 464, 326}}, {61, {544, 326, 464, 326, 464, 326}}, {63, {464, 326, 464, 326, 464, 193}},
  };
  for (const Case& c : cases) {
    const CDlgMatchTable::tagBracketLine& line = Page().GetLine(c.line);
    EXPECT_EQ(std::vector<DWORD>({line.x1, line.y1, line.x2, line.y2, line.x3, line.y3}),
              std::vector<DWORD>({c.points.x1, c.points.y1, c.points.x2, c.points.y2, c.points.x3, c.points.y3}))
        << "line " << c.line;
  }
}

TEST_F(MatchTableTest, PlaceStatesMarkTheRoundsWonAndFlagTheGamesPlayed) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, MATCH_STATUS_FINISHED), kFinishedBracket);
  const std::pair<int, BYTE> marks[] = {
      {0, 2},  {1, 1},  {2, 2},  {3, 1},  {4, 0},  {16, 2}, {17, 1}, {18, 0}, {32, 2}, {33, 1}, {34, 0},
      {40, 2}, {41, 0}, {48, 2}, {49, 0}, {52, 2}, {56, 2}, {57, 0}, {58, 2}, {60, 2}, {61, 2}, {62, 2}, {63, 0}};
  for (const auto& [line, mark] : marks)
    EXPECT_EQ(Page().GetLineMark(line), mark) << "line " << line;
  const std::pair<int, bool> games[] = {{0, true},   {1, true},   {2, false},  {8, true},  {9, false}, {16, true},
                                        {20, false}, {24, false}, {28, false}, {30, true}};
  for (const auto& [game, flagged] : games)
    EXPECT_EQ(Page().IsGameFlagged(game), flagged) << "game " << game;
}

TEST_F(MatchTableTest, RoundsStartEveryTwoBaseTimesAndNineMinutes) {
  tagMatchInfo info = MatchInfo(1, MATCH_TYPE_RAPID, 6);
  PUT_TEXT(info.szStartTime, u"2026-12-19 23:30");
  Open(info, kFinishedBracket);
  const std::u16string expected[] = {u"23:30", u"00:39", u"01:48", u"02:57", u"04:06"};
  for (int round = 0; round < CDlgMatchTable::ROUND_COUNT; ++round)
    EXPECT_EQ(std::u16string(Page().GetRoundTime(round).GetString()), expected[round]) << round;

  PUT_TEXT(info.szStartTime, u"soon");
  info.wBaseTime = 10;
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(info)));
  Page().UpdateMatchTable();
  EXPECT_EQ(std::u16string(Page().GetRoundTime(0).GetString()), u"00:00");
  EXPECT_EQ(std::u16string(Page().GetRoundTime(4).GetString()), u"01:56");
}

TEST_F(MatchTableTest, OnlySystemRapidMatchesHaveRoundTimesAndTheBracketPage) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  ASSERT_TRUE(panel.GetMatchBar().SelectItem(&panel.GetInfoPage()));
  for (BYTE type : {BYTE(2), BYTE(3), BYTE(4), BYTE(5)}) {
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(MatchInfo(1, type, 6))));
    Page().UpdateMatchTable();
    EXPECT_TRUE(Page().GetRoundTime(0).IsEmpty()) << int(type);
    EXPECT_FALSE(panel.GetMatchBar().SelectItem(&Page())) << int(type);
    EXPECT_EQ(panel.GetMatchBar().GetActiveItem(), &panel.GetInfoPage());
    EXPECT_FALSE(Page().IsWindowVisible());
  }
}

// Every eighth pixel of a window's client area, row by row.
std::vector<COLORREF> SampledPixels(CWnd& window) {
  CRect client;
  window.GetClientRect(&client);
  HDC dc = ::GetDC(window.m_hWnd);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.Height(); y += 8)
    for (int x = 0; x < client.Width(); x += 8) pixels.push_back(::GetPixel(dc, x, y));
  ::ReleaseDC(window.m_hWnd, dc);
  return pixels;
}

// The page draws itself with its background, so a refresh of the panel
// (a new bracket, a flower notice) draws the whole bracket again.
TEST_F(MatchTableTest, AnUpdateOfThePanelDrawsTheBracketAgain) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  panel.ShowWindow(SW_SHOW);
  PumpPending();
  const std::vector<COLORREF> shown = SampledPixels(Page());
  panel.UpdateMatchPanel();
  PumpPending();
  EXPECT_EQ(SampledPixels(Page()), shown);
}

// The name boxes of both halves sit on the board, the sixteenth row as
// clear of its bottom edge as the first is of its top: the board shows just
// above the first box and just below the last one.
TEST_F(MatchTableTest, TheLastRowOfNamesSitsWhollyOnTheBoard) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  panel.ShowWindow(SW_SHOW);
  PumpPending();
  constexpr int FIRST_BOX_TOP = 34, LAST_BOX_BOTTOM = 34 + 38 * 15 + 30, MARGIN = 4;
  HDC dc = ::GetDC(Page().m_hWnd);
  for (int x : {140, 790}) {
    const COLORREF board = ::GetPixel(dc, x, FIRST_BOX_TOP - MARGIN);
    EXPECT_EQ(::GetPixel(dc, x, LAST_BOX_BOTTOM + MARGIN), board) << "x " << x;
  }
  ::ReleaseDC(Page().m_hWnd, dc);
}

TEST_F(MatchTableTest, PlacesAndGamesUnderTheMouse) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  struct Case {
    int x, y;
    int place;
  };
  const Case places[] = {{100, 10, 0},  {70, 57, 0},    {205, 58, 1},  {100, 134, 3}, {100, 172, -1},
                         {725, 30, 16}, {860, 58, 17},  {206, 30, -1}, {724, 30, -1}, {100, 628, -1},
                         {300, 30, -1}};
  for (const Case& c : places)
    EXPECT_EQ(Page().HitTestPlace(CPoint(c.x, c.y)), c.place) << c.x << "," << c.y;
  const Case games[] = {{241, 48, 0},  {271, 78, 0},  {272, 78, -1}, {241, 124, 1}, {241, 200, -1},
                        {664, 48, 8},  {285, 86, 16}, {453, 314, 30}, {483, 344, 30}, {373, 314, -1}};
  for (const Case& c : games)
    EXPECT_EQ(Page().HitTestGame(CPoint(c.x, c.y)), c.place) << c.x << "," << c.y;
}

// The page asks to hear when the mouse leaves it: what was under the mouse
// is then forgotten.
TEST_F(MatchTableTest, LeavingThePageClearsWhatWasUnderTheMouse) {
  Open(MatchInfo(1, MATCH_TYPE_RAPID, 6), kFinishedBracket);
  panel.ShowWindow(SW_SHOW);
  PumpPending();
  InjectMouseMoveTo(Page().GetSafeHwnd(), POINT{241, 48});
  PumpPending();
  EXPECT_EQ(Page().GetHoverGame(), 0);
  InjectMouseMoveTo(Page().GetSafeHwnd(), POINT{100, 10});
  PumpPending();
  EXPECT_EQ(Page().GetHoverPlace(), 0);
  CRect page;
  Page().GetWindowRect(&page);
  InjectMouseMove(POINT{page.right + 40, page.bottom + 40});
  PumpPending();
  EXPECT_EQ(Page().GetHoverPlace(), -1);
  EXPECT_EQ(Page().GetHoverGame(), -1);
}

TEST_F(MatchTableTest, AClickOnAnotherPlayerOffersFlowersAndSendsTheChosenNumber) {
  Open(MatchInfo(3, MATCH_TYPE_RAPID, 7), {{OWN_USER_ID, 1}, {55, 0}, {56, 1}},
       {Player(OWN_USER_ID, u"me"), Player(55, u"对手", 11, 46), Player(56, u"强手", 11, 50)});
  // 46 flowers: the five-flower entry is not offered, so nothing is chosen.
  PushModalAnswer(IDM_MATCH_FLOWER_5);
  ClickPage(100, 60);
  EXPECT_EQ(PendingModalAnswers(), 0u);
  // The single flower is, and the question is answered with Yes.
  PushModalAnswer(IDM_MATCH_FLOWER_1);
  PushModalAnswer(IDYES);
  ClickPage(100, 60);
  ASSERT_TRUE(WaitServer(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER, 1));
  EXPECT_EQ(server.Received(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER)[0].data, Bytes(tagMatchFlower{3, OWN_USER_ID, 55, 1, 0}));
  // 50 flowers, or one's own place: no menu at all.
  PushModalAnswer(IDM_MATCH_FLOWER_1);
  ClickPage(100, 98);
  ClickPage(100, 22);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
}

TEST_F(MatchTableTest, AFinishedMatchOffersNoFlowersButOpensItsGames) {
  Open(MatchInfo(3, MATCH_TYPE_RAPID, MATCH_STATUS_FINISHED), kFinishedBracket);
  PushModalAnswer(IDM_MATCH_FLOWER_1);
  ClickPage(100, 60);
  EXPECT_EQ(PendingModalAnswers(), 1u);
  ClearModalAnswers();
  EXPECT_EQ(Page().GetManualGame(), -1);
  ClickPage(290, 90);
  EXPECT_EQ(Page().GetManualGame(), 16);
  ClickPage(241, 200);
  EXPECT_EQ(Page().GetManualGame(), 16);
}

}  // namespace
}  // namespace matches
