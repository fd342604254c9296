// Match panel exchanges over a loopback link, from the click to the last
// reply and past every time-out: an accepted sign-up or quit is never sent
// again, also when the details request after it goes unanswered.

#include <gtest/gtest.h>

#include <functional>

#include "lobby/services/CDlgMatchInfo.h"
#include "protocol/StoreRecords.h"
#include "tests/matches/MatchTestSupport.h"
#include "tests/net/MissionTimeOuts.h"

namespace matches {
namespace {

constexpr DWORD MATCH_ID = 20;

struct tagWireCase {
  const char* name;
  // The answers of the server; an empty answer leaves a request unanswered.
  std::function<void(MatchPeer&)> arrange;
  UINT button;
  std::vector<WORD> wire;
  std::vector<std::u16string> boxes;
  int links;
};

class MatchWireTest : public MatchRoomTest {
protected:
  void SetUp() override {
    // The room's store asks for its props and the own package on entry.
    peer.Answer(MDM_GP_PROPERTY, SUB_GP_PROPERTY_LIST, {{SUB_GP_PROPERTY_LIST, {0}}});
    peer.Answer(MDM_GP_PROPERTY, SUB_GP_PROPERTY_PACKAGE, {{SUB_GP_PROPERTY_PACKAGE, {}}});
    EnterRoom({});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() == 2 && !room->GetViews().store.IsMissionActive(); }));
    panel.SetServerViewItem(&room->GetParts().matchPages);
    ASSERT_TRUE(panel.Create(IDD_DLG_MATCH, nullptr));
    const tagMatchListItem item = ListItem(MATCH_ID, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP);
    room->GetViews().matchList.InsertMatchItem(&item);
  }
  // Details and players of the match, as one details exchange gives them.
  void AnswerDetails(const std::vector<tagMatchPlayerListItem>& players) {
    peer.Answer(SUB_GP_MATCH_INFO, {{SUB_GP_MATCH_INFO, Bytes(MatchInfo(MATCH_ID, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP))}});
    peer.Answer(SUB_GP_MATCH_PLAYERS,
                {{SUB_GP_MATCH_PLAYERS, PlayerListReply(players)}, {SUB_GP_MATCH_PLAYERS_END, Bytes(MATCH_ID)}});
  }
  // Shows the match as the list's double click does.
  void ShowMatch(const std::vector<tagMatchPlayerListItem>& players) {
    AnswerDetails(players);
    panel.QueryMatchInfo(MATCH_ID);
    ASSERT_TRUE(PumpUntil([&] { return peer.Count(SUB_GP_MATCH_PLAYERS) > 0 && !panel.IsMissionActive(); }));
  }
  std::vector<WORD> SubsSince(std::size_t before) {
    std::vector<WORD> subs;
    const std::vector<tagRoomUnit> all = peer.Requests();
    for (std::size_t i = before; i < all.size(); ++i) subs.push_back(all[i].sub);
    return subs;
  }

  CTestMatchPanel panel;
};

TEST_F(MatchWireTest, ADoneActionIsNotRepeatedWhenTheDetailsAfterItAreRetried) {
  const tagWireCase cases[] = {
      {"sign-up (314)",
       [](MatchPeer& peer) {
         peer.Answer(SUB_GP_MATCH_SIGN_UP, {{SUB_GP_MATCH_SIGN_UP, Bytes(tagMatchSignUpResult{MATCH_ID, 0, 0})}});
       },
       IDC_MATCH_SIGN_UP,
       {SUB_GP_MATCH_SIGN_UP, SUB_GP_MATCH_INFO, SUB_GP_MATCH_INFO, SUB_GP_MATCH_PLAYERS},
       {u"报名比赛成功！(3分钟内生效)!"},
       2},
      {"quit (316)",
       [](MatchPeer& peer) { peer.Answer(SUB_GP_MATCH_QUIT, {{SUB_GP_MATCH_QUIT, {}}}); },
       IDC_MATCH_QUIT,
       {SUB_GP_MATCH_QUIT, SUB_GP_MATCH_INFO, SUB_GP_MATCH_INFO, SUB_GP_MATCH_PLAYERS},
       {u"您确定要退出该比赛?", u"退出比赛成功!"},
       2},
  };
  VirtualClockScope clock;
  for (const tagWireCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Signed up for the quit, not yet for the sign-up.
    ShowMatch(c.button == IDC_MATCH_QUIT ? std::vector{Player(OWN_USER_ID, u"me")} : std::vector{Player(55, u"对手")});
    ASSERT_TRUE(panel.IsButtonEnabled(c.button));
    c.arrange(peer);
    // The first details request goes unanswered; the retry's is answered.
    peer.Answer(SUB_GP_MATCH_INFO, {});
    AnswerDetails({Player(OWN_USER_ID, u"me")});
    const std::size_t before = peer.Requests().size();
    const int links = peer.Links();
    panel.boxes.clear();
    panel.Click(c.button);
    ASSERT_TRUE(PumpUntil([&] { return peer.Requests().size() >= before + 2; }));
    RunOutMissionTimeOuts(clock);
    EXPECT_EQ(SubsSince(before), c.wire);
    EXPECT_EQ(peer.Links() - links, c.links);
    std::vector<std::u16string> shown;
    for (const tagShownBox& box : panel.boxes) shown.push_back(box.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(panel.GetPlayerList().m_nElementCount, 1);
    EXPECT_TRUE(panel.IsSignedUp());
    EXPECT_FALSE(panel.IsMissionActive());
  }
}

TEST_F(MatchWireTest, TheInformationPageShowsTheDetailsOfOneExchange) {
  VirtualClockScope clock;
  const std::size_t before = peer.Requests().size();
  const int links = peer.Links();
  ShowMatch({Player(OWN_USER_ID, u"me"), Player(55, u"对手")});
  RunOutMissionTimeOuts(clock);
  EXPECT_EQ(SubsSince(before), (std::vector<WORD>{SUB_GP_MATCH_INFO, SUB_GP_MATCH_PLAYERS}));
  EXPECT_EQ(peer.Links() - links, 1);
  EXPECT_TRUE(panel.boxes.empty());
  CDlgMatchInfo& page = panel.GetInfoPage();
  ASSERT_NE(page.m_hWnd, nullptr);
  CString text;
  page.GetDlgItemText(IDC_MATCH_NAME, text);
  EXPECT_EQ(text, u"快棋赛");
  page.GetDlgItemText(IDC_MATCH_PLAYER_COUNT, text);
  EXPECT_EQ(text, u"参赛人员：   2/32");
  page.GetDlgItemText(IDC_MATCH_ROOM, text);
  EXPECT_EQ(text, u"比赛房间");
}

}  // namespace
}  // namespace matches
