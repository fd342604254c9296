// The match panel: its mission to the logon server, its replies, its
// buttons, sign-up, rewards, flowers and the manager's decisions.

#include <gtest/gtest.h>

#include "lobby/services/CDlgMatchInfo.h"

#include <cstring>

#include "lobby/base/FixedText.h"
#include "platform/sharedrift/CGlobalServer.h"
#include "protocol/GameServerRecords.h"
#include "tests/ControlsOutside.h"
#include "tests/matches/MatchTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace matches {
namespace {

// Drives a match panel inside a room and checks what it shows, stores and sends. Replies of the
// logon server reach it either directly through Reply or over a real link, when a query is
// answered by peer; what it sends to the room's game server is recorded by server. Each test calls
// Open first, and Show then loads a match with its players. Effects are also read outside the
// panel, because rows live in the room's match list and silver and points in the global user data.
// Message boxes are collected in boxes, and boxAnswer supplies the button pressed.
class MatchPanelTest : public MatchRoomTest {
protected:
  // Enters the room as the given user, ties the panel to the room's match pages and then creates
  // its window. A failed ASSERT inside EnterRoom only leaves that function, so the check is needed
  // before room is used.
  void Open(const tagOwnUser& own = {}) {
    EnterRoom(own);
    if (HasFatalFailure())
      return;
    panel.SetServerViewItem(&room->GetParts().matchPages);
    ASSERT_TRUE(panel.Create(IDD_DLG_MATCH, nullptr));
  }
  tagGlobalUserData& User() { return *lobby.userInfo.GetGlobalUserData(); }
  CMatchListCtrl& List() { return room->GetViews().matchList; }
  void Listed(const tagMatchListItem& item) { List().InsertMatchItem(&item); }
  // Details, players and their end for a match the room's list holds.
  void Show(const tagMatchInfo& info, const std::vector<tagMatchPlayerListItem>& players) {
    // The end of a player list is refused for a match without a row, so a missing row is added
    // first. A row that exists is kept, and showing the same match twice does not double it.
    if (List().SearchMatchItem(info.dwMatchID) == nullptr)
      Listed(ListItem(info.dwMatchID, info.cbMatchType, info.cbMatchStatus));
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(info)));
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_PLAYERS, PlayerListReply(players)));
    // Loading a rapid match goes on to the bracket after its players, so the end is left out for
    // that type and a test hands in the bracket itself.
    if (info.cbMatchType != MATCH_TYPE_RAPID) {
      ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_PLAYERS_END, Bytes(info.dwMatchID)));
    }
  }

  CTestMatchPanel panel;
};

// Copies the request only when its size is exact. A wrong size fails the test and yields a zeroed
// record, so nothing is read past the end of the data.
tagMatchRequest RequestOf(const tagRoomUnit& unit) {
  tagMatchRequest request{};
  EXPECT_EQ(unit.data.size(), sizeof request);
  if (unit.data.size() == sizeof request)
    std::memcpy(&request, unit.data.data(), sizeof request);
  return request;
}

TEST_F(MatchPanelTest, TheListRequestEmptiesTheRoomsListAndTheReplyFillsIt) {
  Open();
  // This row is there to be removed: if the request left it in place, the list would reach three
  // records and the wait for two would fail.
  Listed(ListItem(99, 1, 1));
  // Both matches travel in one message, one record after the other, and the finish comes as a
  // message of its own. That is why the wait below asks for the rows and for the end of the
  // mission.
  peer.Answer(SUB_GP_MATCH_LIST, {{SUB_GP_MATCH_LIST, Concat(std::vector{ListItem(1, 1, 1), ListItem(2, 2, 98)})},
                                  {SUB_GP_MATCH_FINISH, {}}});
  panel.QueryMatchList();
  ASSERT_TRUE(PumpUntil([&]() { return List().GetRecordCount() == 2 && !panel.IsMissionActive(); }));
  EXPECT_EQ(List().SearchMatchItem(99), nullptr);
  EXPECT_NE(List().SearchMatchItem(1), nullptr);
  EXPECT_NE(List().SearchMatchItem(2), nullptr);
  const std::vector<tagRoomUnit> requests = peer.Requests(SUB_GP_MATCH_LIST);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].data, Bytes(tagMatchListRequest{OWN_USER_ID, 10}));
}

TEST_F(MatchPanelTest, ADetailsRequestRunsDetailsPlayersAndBracketOnOneLink) {
  Open();
  const tagMatchInfo info = MatchInfo(7, MATCH_TYPE_RAPID, MATCH_STATUS_SIGN_UP);
  // The row starts with an old name and status 0, so the details visibly change both.
  Listed(ListItem(7, MATCH_TYPE_RAPID, 0, u"旧名称"));
  peer.Answer(SUB_GP_MATCH_INFO, {{SUB_GP_MATCH_INFO, Bytes(info)}});
  peer.Answer(SUB_GP_MATCH_PLAYERS,
              {{SUB_GP_MATCH_PLAYERS, PlayerListReply({Player(OWN_USER_ID, u"me", 11, 3), Player(55, u"对手")})},
               {SUB_GP_MATCH_PLAYERS_END, Bytes(DWORD(7))}});
  peer.Answer(SUB_GP_MATCH_TABLE, {{SUB_GP_MATCH_TABLE, Bytes(Bracket({{55, 1}, {OWN_USER_ID, 0}}))}});
  panel.QueryMatchInfo(7);
  // The bracket is the last of the three answers, so once the own user stands in place 1 the
  // details and players have been handled too.
  ASSERT_TRUE(PumpUntil([&]() { return panel.GetPlaceUserID(1) == OWN_USER_ID && !panel.IsMissionActive(); }));
  // Each step must be requested exactly once, for the same match and by the own user.
  for (WORD sub : {SUB_GP_MATCH_INFO, SUB_GP_MATCH_PLAYERS, SUB_GP_MATCH_TABLE}) {
    const std::vector<tagRoomUnit> requests = peer.Requests(sub);
    ASSERT_EQ(requests.size(), 1u) << sub;
    EXPECT_EQ(+RequestOf(requests[0]).dwMatchID, 7u) << sub;
    EXPECT_EQ(+RequestOf(requests[0]).dwUserID, OWN_USER_ID) << sub;
  }
  EXPECT_TRUE(panel.IsSignedUp());
  EXPECT_EQ(panel.GetPlayerList().m_nElementCount, 2);
  // The bracket is built here from user ids and states alone, so names and flowers in its places
  // come from the player list: place 0 holds user 55 and therefore shows 对手.
  EXPECT_EQ(panel.GetPlaceNickName(0), CString(u"对手"));
  EXPECT_EQ(panel.GetPlaceNickName(1), CString(u"me"));
  EXPECT_EQ(panel.GetPlaceFlowers(1), 3);
  EXPECT_EQ(panel.GetPlaceState(0), 1);
  // The row took the details but kept its hosting room.
  const tagMatchListItem* row = List().SearchMatchItem(7);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(+row->cbMatchStatus, MATCH_STATUS_SIGN_UP);
  EXPECT_EQ(FixedText(row->szMatchName, 24), CString(u"快棋赛"));
  EXPECT_EQ(FixedText(row->szRoomName, 16), CString(u"房间一"));
  // Signed up while sign-up is open: quit, not sign up.
  EXPECT_FALSE(panel.IsButtonEnabled(IDC_MATCH_SIGN_UP));
  EXPECT_TRUE(panel.IsButtonEnabled(IDC_MATCH_QUIT));
}

TEST_F(MatchPanelTest, APlayerListEndForAMatchTheListDoesNotHoldIsRefused) {
  Open();
  // The same bytes are refused now and accepted once the row exists, so the list alone decides.
  EXPECT_FALSE(panel.Reply(SUB_GP_MATCH_PLAYERS_END, Bytes(DWORD(12))));
  Listed(ListItem(12, MATCH_TYPE_CUSTOM, 1));
  EXPECT_TRUE(panel.Reply(SUB_GP_MATCH_PLAYERS_END, Bytes(DWORD(12))));
}

TEST_F(MatchPanelTest, RepliesOfTheWrongSizeAreRefusedAndOthersIgnored) {
  Open();
  struct Case {
    WORD sub;
    std::size_t size;
  };
  const Case refused[] = {{SUB_GP_MATCH_LIST, 164}, {SUB_GP_MATCH_INFO, 549},   {SUB_GP_MATCH_PLAYERS, 5},
                          {SUB_GP_MATCH_PLAYERS, 2}, {SUB_GP_MATCH_SIGN_UP, 11}, {SUB_GP_MATCH_TABLE, 165},
                          {SUB_GP_MATCH_PLAYERS_END, 3}, {SUB_GP_MATCH_REWARD_GRANTED, 12}};
  for (const Case& c : refused)
    EXPECT_FALSE(panel.Reply(c.sub, std::vector<BYTE>(c.size, 0))) << c.sub << " " << c.size;
  // A sub command the panel does not know counts as handled, whatever its size.
  EXPECT_TRUE(panel.Reply(399, std::vector<BYTE>(3, 0)));
  // The low word carries the main command and the high word the sub command. Under this main
  // command even a known sub command with null data is accepted without effect, and the match id
  // below is still 0.
  EXPECT_TRUE(panel.OnMissionData(DWORD(4) | (DWORD(SUB_GP_MATCH_INFO) << 16), nullptr, 0));
  EXPECT_EQ(+panel.GetMatchInfo().dwMatchID, 0u);
}

TEST_F(MatchPanelTest, TheActionButtonsLieInsideThePanel) {
  Open();
  Show(MatchInfo(100, MATCH_TYPE_CUSTOM, 1), {Player(55, u"对手")});
  RECT window{};
  panel.GetWindowRect(&window);
  EXPECT_EQ(window.right - window.left, 1086);
  EXPECT_EQ(window.bottom - window.top, 726);
  EXPECT_TRUE(panel.IsButtonEnabled(IDC_MATCH_SIGN_UP));
  // Comparing with an empty vector makes a failure print the controls concerned.
  EXPECT_EQ(ControlsOutsideTheClientArea(panel.GetSafeHwnd()), std::vector<int>());
}

TEST_F(MatchPanelTest, SignUpAndQuitFollowStatusConditionAndSignedUp) {
  Open({0, u"棋社", 0});
  struct Case {
    BYTE status;
    BYTE condition;
    std::u16string societies;
    bool signedUp;
    bool signUp;
    bool quit;
  };
  // The own society is 棋社. Status 1 allows signing up and quitting, status 3 still allows signing
  // up but no longer quitting, and 2 and 98 allow neither. Condition 1 needs the own society among
  // the comma-separated names, so "甲社,棋社" passes and "甲社" does not; condition 2 blocks the
  // sign-up.
  const Case cases[] = {
      {1, 0, u"", false, true, false},        {1, 0, u"", true, false, true},
      {3, 0, u"", false, true, false},        {3, 0, u"", true, false, false},
      {2, 0, u"", false, false, false},       {98, 0, u"", true, false, false},
      {1, 2, u"", false, false, false},       {1, 1, u"甲社,棋社", false, true, false},
      {1, 1, u"甲社", false, false, false},
  };
  DWORD id = 100;
  for (const Case& c : cases) {
    // A new id for each case, from 101 on, gives each its own row in the list.
    tagMatchInfo info = MatchInfo(++id, MATCH_TYPE_CUSTOM, c.status);
    info.cbCondition = c.condition;
    PUT_TEXT(info.szSocieties, c.societies);
    std::vector<tagMatchPlayerListItem> players = {Player(55, u"对手")};
    // Being signed up means that the own user id is in the player list; no separate flag is sent.
    if (c.signedUp)
      players.push_back(Player(OWN_USER_ID, u"me"));
    Show(info, players);
    EXPECT_EQ(panel.IsButtonEnabled(IDC_MATCH_SIGN_UP), c.signUp) << int(c.status) << "/" << int(c.condition);
    EXPECT_EQ(panel.IsButtonEnabled(IDC_MATCH_QUIT), c.quit) << int(c.status) << "/" << int(c.condition);
  }
}

// The information page: the fee in silver or "免费", and the societies of
// a society match in a read-only box that other matches hide and empty.
TEST_F(MatchPanelTest, TheInformationPageShowsTheFeeAndTheSocietiesOfASocietyMatch) {
  Open();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    LONG fee;
    BYTE condition;
    const char16_t* feeText;
    const char16_t* societies;
  };
  // Zero and negative fees both read as free. The cases without a society condition each follow
  // one with it, on the same match 9, so they also prove that the box is emptied and hidden again.
  const Case cases[] = {
      {300, MATCH_CONDITION_SOCIETIES, u"300 银两", u"星火社 弈林社"},
      {0, 0, u"免费", u""},
      {-5, MATCH_CONDITION_SOCIETIES, u"免费", u"星火社 弈林社"},
      {1, 0, u"1 银两", u""},
  };
  for (const Case& c : cases) {
    tagMatchInfo info = MatchInfo(9, MATCH_TYPE_CUSTOM, 1);
    info.lSignUpFee = c.fee;
    info.cbCondition = c.condition;
    // The names are sent in every case, so an empty box is due to the condition and not to missing
    // data.
    PUT_TEXT(info.szSocieties, u"星火社 弈林社");
    Show(info, {Player(55, u"对手")});
    CDlgMatchInfo& page = panel.GetInfoPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    CString text;
    page.GetDlgItemText(IDC_MATCH_FEE, text);
    EXPECT_EQ(text, c.feeText) << c.fee;
    CWnd* societies = page.GetDlgItem(IDC_MATCH_SOCIETIES);
    societies->GetWindowText(text);
    EXPECT_EQ(text, c.societies) << c.fee;
    // The style bit is read because IsWindowVisible also depends on the parent windows, and would
    // say no whenever the page itself is not showing.
    EXPECT_EQ((societies->GetStyle() & WS_VISIBLE) != 0, c.condition == MATCH_CONDITION_SOCIETIES) << c.fee;
    EXPECT_NE(societies->GetStyle() & ES_READONLY, 0u) << c.fee;
  }
}

TEST_F(MatchPanelTest, ASocietyMatchNeedsAnOwnSociety) {
  // Opened with the default user, who has no society, so a list of two societies cannot match.
  Open();
  tagMatchInfo info = MatchInfo(3, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP);
  info.cbCondition = MATCH_CONDITION_SOCIETIES;
  PUT_TEXT(info.szSocieties, u"甲社,棋社");
  Show(info, {});
  EXPECT_FALSE(panel.IsButtonEnabled(IDC_MATCH_SIGN_UP));
}

TEST_F(MatchPanelTest, TheRewardButtonNeedsAFinishedMatchAndAPlaceOfTheLastEight) {
  Open();
  struct Case {
    BYTE status;
    BYTE ownState;
    bool enabled;
  };
  // The own state counts from 2 upwards, and only with status 98. State 1 is too low in a finished
  // match, and state 3 is not enough while the status is 10.
  const Case cases[] = {{98, 2, true}, {98, 5, true}, {98, 1, false}, {10, 3, false}};
  for (const Case& c : cases) {
    Show(MatchInfo(9, MATCH_TYPE_RAPID, c.status), {Player(OWN_USER_ID, u"me")});
    // The own state arrives with the bracket, so the button can be judged only after this reply.
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_TABLE, Bytes(Bracket({{55, 0}, {OWN_USER_ID, c.ownState}}))));
    EXPECT_EQ(panel.IsButtonEnabled(IDC_MATCH_REWARD), c.enabled) << int(c.status) << "/" << int(c.ownState);
  }
}

TEST_F(MatchPanelTest, UnpublishedRecordsHideTheRecordsButtonFromPlayers) {
  Open();
  tagMatchInfo info = MatchInfo(4, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP);
  Show(info, {});
  EXPECT_TRUE(panel.IsButtonVisible(IDC_MATCH_VIEW_MANUALS));
  info.dwMatchFlags = MATCH_FLAG_HIDE_MANUALS;
  // Showing the same match again with only the flag changed ties the difference to the flag. The
  // button must be disabled as well as hidden.
  Show(info, {});
  EXPECT_FALSE(panel.IsButtonVisible(IDC_MATCH_VIEW_MANUALS));
  EXPECT_FALSE(panel.IsButtonEnabled(IDC_MATCH_VIEW_MANUALS));
}

TEST_F(MatchPanelTest, AMasterOfOrderTwoSeesUnpublishedRecordsUntilTheMatchEnds) {
  // The first value is the user's master order. The hide flag stays set through both steps, so the
  // status alone takes the button away at the end.
  Open({2, u"", 0});
  tagMatchInfo info = MatchInfo(4, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP);
  info.dwMatchFlags = MATCH_FLAG_HIDE_MANUALS;
  Show(info, {});
  EXPECT_TRUE(panel.IsButtonVisible(IDC_MATCH_VIEW_MANUALS));
  info.cbMatchStatus = MATCH_STATUS_FINISHED;
  Show(info, {});
  EXPECT_FALSE(panel.IsButtonVisible(IDC_MATCH_VIEW_MANUALS));
}

TEST_F(MatchPanelTest, SignUpAsksForAFeeAndRefusesWithoutTheSilver) {
  Open();
  struct Case {
    LONG fee;
    LONGLONG silver;
    int answer;
    std::u16string box;
    bool requested;
  };
  // Without a positive fee no question is asked, so the request goes out even with IDNO and no
  // silver. With a fee of 100, a purse of 50 stops the sign-up although the answer would be yes,
  // and a purse of 500 leaves it to the answer.
  const Case cases[] = {
      {0, 0, IDNO, u"", true},
      {-5, 0, IDNO, u"", true},
      {100, 50, IDYES, u"该比赛报名费为[100]银两, 您的银两不足", false},
      {100, 500, IDYES, u"该比赛报名费为[100]银两, 确定要报名吗?", true},
      {100, 500, IDNO, u"该比赛报名费为[100]银两, 确定要报名吗?", false},
  };
  for (const Case& c : cases) {
    tagMatchInfo info = MatchInfo(5, MATCH_TYPE_CUSTOM, MATCH_STATUS_SIGN_UP);
    info.lSignUpFee = c.fee;
    Show(info, {});
    // Puts another request in place first. Otherwise a sign-up left pending by an earlier case
    // would pass for one made by this click.
    panel.ActivateRequest(SUB_GP_MATCH_FINISH);
    panel.boxes.clear();
    panel.boxAnswer = c.answer;
    User().lSilver = c.silver;
    panel.Click(IDC_MATCH_SIGN_UP);
    EXPECT_EQ(panel.GetPendingRequest() == SUB_GP_MATCH_SIGN_UP, c.requested) << c.fee << "/" << c.silver;
    if (c.box.empty()) {
      EXPECT_TRUE(panel.boxes.empty());
    } else {
      ASSERT_EQ(panel.boxes.size(), 1u);
      EXPECT_EQ(panel.boxes[0].text, c.box);
      EXPECT_EQ(panel.boxes[0].seconds, 0u);
    }
  }
}

TEST_F(MatchPanelTest, AnAcceptedSignUpChargesTheFeeAndAsksForTheDetailsAgain) {
  Open();
  // The two matches differ in type, and the wording of the success box follows it: the custom one
  // adds that the sign-up takes effect within three minutes, the rapid one does not.
  Listed(ListItem(20, MATCH_TYPE_CUSTOM, 1));
  Listed(ListItem(21, MATCH_TYPE_RAPID, 1));
  Show(MatchInfo(20, MATCH_TYPE_CUSTOM, 1), {Player(55, u"对手")});
  User().lSilver = 1000;
  // The amount charged is the one in the reply: 1000 less 300 leaves 700. The players shown before
  // are dropped at the same time.
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_SIGN_UP, Bytes(tagMatchSignUpResult{20, 0, 300})));
  EXPECT_EQ(User().lSilver, 700);
  EXPECT_EQ(panel.GetPlayerList().m_nElementCount, 0);
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_SIGN_UP, Bytes(tagMatchSignUpResult{21, 0, 0})));
  ASSERT_EQ(panel.boxes.size(), 2u);
  EXPECT_EQ(panel.boxes[0].text, u"报名比赛成功！(3分钟内生效)!");
  EXPECT_EQ(panel.boxes[1].text, u"报名比赛成功!");
  EXPECT_EQ(panel.boxes[1].seconds, 30u);
}

TEST_F(MatchPanelTest, RewardsCreditSilverAndPointsWhateverThePlace) {
  Open();
  struct Case {
    BYTE place;
    std::u16string box;
  };
  // Places 5 down to 2 name champion, runner-up, last four and last eight. Place 7 has no name and
  // shows no box, yet its reward is credited like the others.
  const Case cases[] = {{5, u"成功领取到冠军奖励： 1000银两 比赛积分20"},
                        {4, u"成功领取到亚军奖励： 1000银两 比赛积分20"},
                        {3, u"成功领取到四强奖励： 1000银两 比赛积分20"},
                        {2, u"成功领取到八强奖励： 1000银两 比赛积分20"},
                        {7, u""}};
  for (const Case& c : cases) {
    panel.boxes.clear();
    // Both balances are reset for each case, so every reply must lead from 10 to 1010 silver and
    // from 5 to 25 points.
    User().lSilver = 10;
    User().lMatchScore = 5;
    ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_REWARD_GRANTED, Bytes(tagMatchReward{1000, 20, c.place})));
    EXPECT_EQ(User().lSilver, 1010) << int(c.place);
    EXPECT_EQ(User().lMatchScore, 25) << int(c.place);
    if (c.box.empty()) {
      EXPECT_TRUE(panel.boxes.empty());
    } else {
      ASSERT_EQ(panel.boxes.size(), 1u);
      EXPECT_EQ(panel.boxes[0].text, c.box);
    }
  }
}

TEST_F(MatchPanelTest, FailureTextsAreShownForTheirTimeAndEmptyOnesNot) {
  Open();
  // An empty text and a reply without any data are both accepted, and neither opens a box.
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_FAILURE, TextReply(u"")));
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_REWARD_FAILURE, {}));
  EXPECT_TRUE(panel.boxes.empty());
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_FAILURE, TextReply(u"报名已截止")));
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_REWARD_FAILURE, TextReply(u"奖励已领取")));
  ASSERT_EQ(panel.boxes.size(), 2u);
  EXPECT_EQ(panel.boxes[0].text, u"报名已截止");
  // The two kinds of failure differ in how long their box stays: 20 seconds for a match failure,
  // 60 for a refused reward.
  EXPECT_EQ(panel.boxes[0].seconds, 20u);
  EXPECT_EQ(panel.boxes[1].text, u"奖励已领取");
  EXPECT_EQ(panel.boxes[1].seconds, 60u);
}

TEST_F(MatchPanelTest, AQuitEmptiesThePlayerList) {
  Open();
  Show(MatchInfo(6, MATCH_TYPE_CUSTOM, 1), {Player(OWN_USER_ID, u"me"), Player(55, u"对手")});
  ASSERT_EQ(panel.GetPlayerList().m_nElementCount, 2);
  // The reply carries no data. The whole list is emptied, the other player included, and not just
  // the own entry.
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_QUIT, {}));
  EXPECT_TRUE(panel.HasBox(u"退出比赛成功!"));
  EXPECT_EQ(panel.GetPlayerList().m_nElementCount, 0);
}

TEST_F(MatchPanelTest, FlowersNeedSilverAndNeverGoToOneself) {
  // With 450 silver one flower can be paid for and five cannot, which the two sends to user 55
  // rely on.
  Open({0, u"", 450});
  Show(MatchInfo(8, MATCH_TYPE_RAPID, 6), {});
  panel.SendFlowers(55, 5);
  EXPECT_TRUE(panel.HasBox(u"您的银两不足!"));
  // One flower is affordable, so it is the recipient that keeps this one from being sent.
  panel.SendFlowers(OWN_USER_ID, 1);
  panel.SendFlowers(55, 1);
  ASSERT_TRUE(WaitServer(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER, 1));
  // The flowers are counted only after this line has made its way to the lobby, which gives a
  // wrongly sent second message time to show up.
  server.Queue(1000, 1, SystemLineRecord(u"flowers done"));
  ASSERT_TRUE(lobby.WaitLine(u"flowers done"));
  const std::vector<tagRoomUnit> sent = server.Received(MDM_GR_MATCH, SUB_GR_MATCH_FLOWER);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, Bytes(tagMatchFlower{8, OWN_USER_ID, 55, 1, 0}));
}

TEST_F(MatchPanelTest, AManagerGetsTheFormOnAPickedMatchAndItsDecisionGoesToTheRoom) {
  Open({4, u"", 0});
  struct Case {
    int result;
    WORD sub;
    std::size_t size;
  };
  // Setting and clearing the room use the same sub command and size; only the last byte tells them
  // apart, 1 for set and 0 for clear.
  const Case cases[] = {{MATCH_FORM_MODIFY, SUB_GR_MATCH_MODIFY, 554},
                        {MATCH_FORM_CANCEL, SUB_GR_MATCH_CANCEL, 8},
                        {MATCH_FORM_SET_ROOM, SUB_GR_MATCH_ROOM, 551},
                        {MATCH_FORM_CLEAR_ROOM, SUB_GR_MATCH_ROOM, 551}};
  tagMatchInfo info = MatchInfo(31, MATCH_TYPE_CUSTOM, 1);
  int runs = 0;
  for (const Case& c : cases) {
    // Takes the place of the form: it edits the record it is given and returns the decision of the
    // case. The new name must turn up in the modify request but not in the panel's own match.
    panel.manager = [&](tagMatchInfo& record) {
      EXPECT_EQ(+record.dwMatchID, 31u);
      PUT_TEXT(record.szMatchName, u"改名");
      return c.result;
    };
    // The two room decisions share a sub command, so the message of the second is recognised by
    // the count rising by one, and the newest one is read.
    const std::size_t before = server.Count(MDM_GR_MATCH, c.sub);
    peer.Answer(SUB_GP_MATCH_INFO, {{SUB_GP_MATCH_INFO, Bytes(info)}});
    // Picking the match through a query is what opens the form, once per pick; managerRuns must
    // therefore grow by one in each round.
    panel.QueryMatchInfo(31);
    ASSERT_TRUE(PumpUntil([&]() { return panel.managerRuns == runs + 1; })) << c.result;
    ++runs;
    ASSERT_TRUE(WaitServer(MDM_GR_MATCH, c.sub, before + 1)) << c.result;
    const tagRoomUnit sent = server.Received(MDM_GR_MATCH, c.sub).back();
    ASSERT_EQ(sent.data.size(), c.size) << c.result;
    if (c.result == MATCH_FORM_CANCEL) {
      EXPECT_EQ(sent.data, Bytes(tagMatchCancelRequest{OWN_USER_ID, 31}));
    } else if (c.result == MATCH_FORM_MODIFY) {
      const tagMatchManageRequest request = ReadMatchRecord<tagMatchManageRequest>(sent.data.data());
      EXPECT_EQ(+request.dwUserID, OWN_USER_ID);
      EXPECT_EQ(FixedText(request.MatchInfo.szMatchName, 24), CString(u"改名"));
    } else {
      EXPECT_EQ(sent.data.back(), c.result == MATCH_FORM_SET_ROOM ? 1 : 0);
    }
  }
  // The panel keeps the match as it came, not as the form edited it.
  EXPECT_EQ(FixedText(panel.GetMatchInfo().szMatchName, 24), CString(u"快棋赛"));
  // Details the panel asks for by itself (after a sign-up, on 刷新信息)
  // open no form, nor does a details reply after the pick's.
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(info)));
  // An accepted sign-up makes the panel want the details again, and the reply to that must not be
  // taken for a pick.
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_SIGN_UP, Bytes(tagMatchSignUpResult{31, 0, 0})));
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(info)));
  EXPECT_EQ(panel.managerRuns, runs);
}

TEST_F(MatchPanelTest, APlayerGetsNoManagerForm) {
  Open({3, u"", 0});
  ASSERT_TRUE(panel.Reply(SUB_GP_MATCH_INFO, Bytes(MatchInfo(31, MATCH_TYPE_CUSTOM, 1))));
  EXPECT_EQ(panel.managerRuns, 0);
}

TEST_F(MatchPanelTest, ALinkThatCannotBeMadeEndsInTheTimeOutBox) {
  Open();
  {
    // A port that was open a moment ago and is closed now.
    MatchPeer gone;
    // The peer is gone at the end of this block, but its address stays behind as the server the
    // next query connects to.
    CGlobalServer::SetLastServerName(gone.Address().c_str());
  }
  panel.QueryMatchList();
  // The failed connection is reported later, from the message loop, so the test pumps until the
  // box appears.
  ASSERT_TRUE(PumpUntil([&]() { return panel.HasBox(u"连接服务器超时，请稍后再次重试！"); }));
  EXPECT_EQ(panel.boxes.back().type, UINT(MB_ICONERROR));
  EXPECT_EQ(panel.boxes.back().seconds, 30u);
}

}  // namespace
}  // namespace matches
