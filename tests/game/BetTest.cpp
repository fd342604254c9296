// Spectators' betting: the server's stage and bet records as the engine and
// the game view follow them, the bet submission, and the bet window's stake
// rules.
#include <gtest/gtest.h>

#include <set>

#include <cstdio>
#include <cstring>

#include "game/CDlgGameBet.h"
#include "game/CGameUserView.h"
#include "tests/game/GameTable.h"
#include "game/CGameBetDesk.h"
#include "platform/facelore/CFaceItemControl.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"
#include "tests/ReferencePicture.h"
#include "tests/platform/Canvas.h"

namespace {

#pragma pack(push, 1)
// One row of the full bet list as it lies in the record: 22 bytes of name, stage, side and amount
// come to 32 bytes. The packing matters, because BetList copies the rows as raw memory with a
// stride of 32.
struct BetEntry {
  WCHAR name[11];
  BYTE stage;
  BYTE side;
  INT64 amount;
};
// The server's notice of one bet. Besides the stake it carries the pools of the three sides, so a
// test can give pools that are larger than the bets it has sent. Packed, it takes 2 + 4 + 1 + 1 +
// 8 + 24 = 40 bytes.
struct UserBet {
  WORD table;
  DWORD user;
  BYTE stage;
  BYTE side;
  INT64 amount;
  INT64 pools[3];
};
#pragma pack(pop)

// Builds the list record: a two-byte table number, then the rows without a count, so the number of
// rows follows from the record's length. Three rows give 2 + 96 = 98 bytes; no rows give the bare
// two bytes. Just the low byte of the table number is written.
std::vector<BYTE> BetList(const std::vector<BetEntry>& entries) {
  std::vector<BYTE> data(2 + 32 * entries.size());
  data[0] = kTable;
  if (!entries.empty()) std::memcpy(data.data() + 2, entries.data(), 32 * entries.size());
  return data;
}

// The name must have at most ten characters: the field holds eleven and the zeroed rest is what
// ends the string. The copy itself checks no length.
BetEntry Entry(const char16_t* name, BYTE stage, BYTE side, INT64 amount) {
  BetEntry e{};
  std::memcpy(e.name, name, std::char_traits<char16_t>::length(name) * 2);
  e.stage = stage;
  e.side = side;
  e.amount = amount;
  return e;
}

// A COLORREF keeps red in the lowest byte, so this is red DD, green D8, blue B9. The face test
// uses it as the background behind a face and as the whole picture of an empty chair.
constexpr COLORREF kPanel = 0xB9D8DD;

// A spectator of table 5 with silver, its bet window open.
class Betting : public ::testing::Test {
protected:
  // The silver and the own user are in place before the scene arrives and the button opens the bet
  // window. The tests count on these 1050 when they check which chips can be laid.
  void SetUp() override {
    info.GetGlobalUserData()->lSilver = 1050;
    table = std::make_unique<GameTable>(TableOptions{0, true});
    watcher.table = INVALID_TABLE;
    table->Frame().SetMeUserItem(&watcher);
    table->FreeScene(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10));
    table->View().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GAME_BET, BN_CLICKED), 0);
  }
  // The frame was given the address of watcher, so the table has to go while that user still
  // exists.
  void TearDown() override { table.reset(); }
  CDlgGameBet& Bet() { return table->View().m_DlgGameBet; }
  bool Enabled(CDlgGameBet::ButtonIndex b) { return Bet().Button(b).IsWindowEnabled() != FALSE; }
  // Sends a stage record, whose whole payload is the two-byte table number, and returns whether
  // the game took it.
  bool Stage(WORD sub) {
    const WORD id = kTable;
    return table->Game(sub, id);
  }

  CGlobalUserInfo info;
  TestUser watcher{2001, u"观众", 0xFFFF};
  std::unique_ptr<GameTable> table;
};

TEST_F(Betting, StageRecordsSetStatusTitleNoticeAndViewSums) {
  struct Case {
    WORD sub;
    BYTE status;
    const char16_t* title;
    const char16_t* notice;
  };
  // The rows run in this order on one table, each starting from the state the one before left. The
  // last status, 4, is what other tests call BET_STATUS_NONE: a dismissal leads back to no
  // betting. A null notice means that the chat must not grow.
  const Case cases[] = {
      {SUB_S_BET_START_1, 0, u"游戏竞猜第一阶段进行中", u"本局胜负竞猜第一阶段(0-15手)开始了,欢迎大家参与."},
      {SUB_S_BET_START_2, 1, u"游戏竞猜第二阶段进行中", u"本局胜负竞猜第二阶段(16-30手)开始了,欢迎大家参与."},
      {SUB_S_BET_PAUSE, 2, u"游戏竞猜第二阶段结束", u"本局胜负竞猜第二阶段结束了."},
      {SUB_S_BET_END, 3, u"游戏竞猜结束", nullptr},
      {SUB_S_BET_DISMISS, 4, u"游戏竞猜", u"本局胜负竞猜取消了.所有竞猜金额已经退还."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub);
    const std::size_t before = table->ChatTexts().size();
    ASSERT_TRUE(Stage(c.sub));
    EXPECT_EQ(table->Engine().GetBets().GetBetStatus(), c.status);
    EXPECT_EQ(table->View().GetBetStatus(), c.status);
    EXPECT_EQ(Bet().GetBetStatus(), c.status);
    CString title;
    Bet().GetWindowText(title);
    EXPECT_EQ(title, CString(c.title));
    const auto texts = table->ChatTexts();
    if (c.notice) {
      ASSERT_EQ(texts.size(), before + 1);
      EXPECT_EQ(texts.back(), CString(c.notice));
    } else {
      EXPECT_EQ(texts.size(), before);
    }
  }
  // Wrong sizes are refused.
  const BYTE three[3] = {kTable, 0, 0};
  // One byte more than the table number is enough for a refusal; the size has to match exactly.
  EXPECT_FALSE(table->Game(SUB_S_BET_START_1, three, 3));
}

// Bets that arrive before the spectator opens the bet window are its rows
// when it opens; a looker-on's bet carries his name.
TEST(BetWindow, BetsBeforeTheWindowOpensAreItsRowsWithTheBettorsNames) {
  CGlobalUserInfo info;
  GameTable table(TableOptions{0, true});
  TestUser watcher{2001, u"观众", INVALID_CHAIR};
  watcher.table = INVALID_TABLE;
  watcher.lookonTable = kTable;
  table.Frame().SetMeUserItem(&watcher);
  TestUser other{2002, u"看客", INVALID_CHAIR};
  other.table = INVALID_TABLE;
  other.lookonTable = kTable;
  // The looker-on must be known to the frame before his bet arrives, since the record carries just
  // his id. A bet by an id that nobody has is listed under the name "-", as the two-stage test
  // shows.
  table.Frame().UpdateTableUser(other.GetUserID(), &other);
  ASSERT_TRUE(table.FreeScene(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10)));
  const WORD id = kTable;
  ASSERT_TRUE(table.Game(SUB_S_BET_START_1, id));
  ASSERT_TRUE(table.Game(SUB_S_USER_BET, UserBet{kTable, 2002, 0, 1, 400, {0, 400, 0}}));
  // The pools are running totals: 400 from the first bet and 200 from this one make 600.
  ASSERT_TRUE(table.Game(SUB_S_USER_BET, UserBet{kTable, 1001, 0, 1, 200, {0, 600, 0}}));
  CDlgGameBet& bet = table.View().m_DlgGameBet;
  // The window object takes in bets while it is still hidden; the button merely shows it.
  EXPECT_EQ(bet.GetStyle() & WS_VISIBLE, 0u);
  table.View().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GAME_BET, BN_CLICKED), 0);
  EXPECT_NE(bet.GetStyle() & WS_VISIBLE, 0u);
  CUserBetsListCtrl& list = bet.StagePage(0).List(1);
  ASSERT_EQ(list.GetBetCount(), 2);
  EXPECT_EQ(list.GetBet(0).szName, CString(u"看客"));
  EXPECT_EQ(list.GetBet(1).szName, CString(u"甲"));
  EXPECT_EQ(list.GetItemCount(), 2);
}

// The playing scene and each game start hand the bet window the own user, the
// silver of the moment and the table's users, before it was ever opened.
TEST(BetWindow, ThePlayingSceneAndTheGameStartGiveItTheOwnUserSilverAndPlayers) {
  CGlobalUserInfo info;
  info.GetGlobalUserData()->lSilver = 700;
  GameTable table(TableOptions{0, true});
  TestUser watcher{2001, u"观众", INVALID_CHAIR};
  watcher.table = INVALID_TABLE;
  watcher.lookonTable = kTable;
  table.Frame().SetMeUserItem(&watcher);
  const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10);
  // The scene is laid out by byte offset: table number at 0, rule from 2, game status at 144 and
  // betting status at 161. What is not set stays zero.
  std::vector<BYTE> scene(335, 0);
  scene[0] = kTable;
  std::memcpy(scene.data() + 2, &rule, sizeof(rule));
  scene[144] = GS_PLAYING;
  scene[161] = 4;  // no betting
  ASSERT_TRUE(table.PlayScene(scene));
  CDlgGameBet& bet = table.View().m_DlgGameBet;
  EXPECT_EQ(bet.GetMyClientUserItem(), &watcher);
  EXPECT_EQ(bet.GetSilver(), 700);
  EXPECT_EQ(bet.GetGameUserItem(0), &table.players[0]);
  EXPECT_EQ(bet.GetGameUserItem(1), &table.players[1]);
  // The silver changes between the scene and the start, so reading 900 afterwards proves that the
  // game start fetches it anew and does not keep the 700 of the scene.
  info.GetGlobalUserData()->lSilver = 900;
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
  EXPECT_EQ(bet.GetSilver(), 900);
  EXPECT_EQ(bet.GetBetStatus(), BET_STATUS_NONE);
}

// A null item for a user's id takes him off the table. The bet window holds plain pointers to the
// seated users, so it has to drop this one at once, leave the other chair alone, and take him back
// into the same chair when his item returns.
TEST_F(Betting, APlayerWhoLeavesTheTableLeavesTheBetWindowBeforeHisItemGoes) {
  ASSERT_EQ(Bet().GetGameUserItem(1), &table->players[1]);
  table->Frame().UpdateTableUser(table->players[1].GetUserID(), nullptr);
  EXPECT_EQ(Bet().GetGameUserItem(1), nullptr);
  EXPECT_EQ(Bet().GetGameUserItem(0), &table->players[0]);
  table->Frame().UpdateTableUser(table->players[1].GetUserID(), &table->players[1]);
  EXPECT_EQ(Bet().GetGameUserItem(1), &table->players[1]);
}

TEST_F(Betting, TwoStagesShowTheirPoolsInTheViewAndTheLists) {
  ASSERT_TRUE(Stage(SUB_S_BET_START_1));
  // Side 1 has 100 in its pool although no bet on it was sent. The view can show that 100 only by
  // taking the pools from the record; adding up the bets it has seen would give 0.
  UserBet bet{kTable, 1001, 0, 0, 300, {300, 100, 0}};
  ASSERT_TRUE(table->Game(SUB_S_USER_BET, bet));
  EXPECT_EQ(table->View().GetSumBet(0), 300);
  EXPECT_EQ(table->View().GetSumBet(1), 100);
  EXPECT_EQ(Bet().StagePage(0).List(0).GetBet(0).szName, CString(u"甲"));
  EXPECT_TRUE(Bet().StagePage(0).List(0).AreAmountsHidden());
  // Pools 300, 100, 0 give the rates 1.31, 3.85 and 4.8.
  EXPECT_FLOAT_EQ(Bet().GetReturnRate(0, 0), 1.31f);
  // The expected rates fit 1 + 0.95 * (the other pools) / (own pool), cut to two decimals: 1 + 95
  // / 300 = 1.31 and 1 + 285 / 100 = 3.85. The empty pool fits with 100 in its place: 1 + 380 /
  // 100 = 4.8.
  EXPECT_FLOAT_EQ(Bet().GetReturnRate(0, 1), 3.85f);
  EXPECT_FLOAT_EQ(Bet().GetReturnRate(0, 2), 4.8f);

  // Stage 2 opens: the view's sums start again, stage 1's amounts show.
  ASSERT_TRUE(Stage(SUB_S_BET_START_2));
  EXPECT_EQ(table->View().GetSumBet(0), 0);
  EXPECT_EQ(Bet().GetShownStage(), 1);
  EXPECT_FALSE(Bet().StagePage(0).List(0).AreAmountsHidden());
  EXPECT_TRUE(Bet().StagePage(1).List(0).AreAmountsHidden());
  // No user has the id 9999. The bet still counts in the pools and gets a row, with "-" for the
  // name.
  UserBet late{kTable, 9999, 1, 2, 500, {0, 0, 500}};
  ASSERT_TRUE(table->Game(SUB_S_USER_BET, late));
  EXPECT_EQ(Bet().StagePage(1).List(2).GetBet(0).szName, CString(u"-"));
  EXPECT_EQ(table->View().GetSumBet(2), 500);
  EXPECT_EQ(table->Engine().GetBets().GetBetSum(0, 0), 300);

  // The full list replaces everything; the stage of the status is shown.
  const auto list = BetList({Entry(u"甲", 0, 0, 200), Entry(u"乙", 1, 1, 700), Entry(u"丙", 1, 1, 100)});
  // The list has no pools of its own, so here the sums do come from the rows: 700 + 100 = 800 for
  // side 1 of the second stage. The earlier 500 on side 2 is gone, as the list is not added to
  // what was there.
  ASSERT_TRUE(table->Game(SUB_S_BET_USER_LIST, list.data(), list.size()));
  EXPECT_EQ(table->Engine().GetBets().GetBetSum(0, 0), 200);
  EXPECT_EQ(table->Engine().GetBets().GetBetSum(1, 1), 800);
  EXPECT_EQ(table->View().GetSumBet(1), 800);
  EXPECT_EQ(Bet().StagePage(1).List(1).GetBetCount(), 2);
  EXPECT_EQ(Bet().StagePage(1).List(2).GetBetCount(), 0);

  // A bad side ends the list; the entries before it stay.
  const auto bad = BetList({Entry(u"甲", 0, 2, 50), Entry(u"乙", 0, 3, 10), Entry(u"丙", 0, 0, 10)});
  EXPECT_FALSE(table->Game(SUB_S_BET_USER_LIST, bad.data(), bad.size()));
  EXPECT_EQ(table->Engine().GetBets().GetBetSum(0, 2), 50);
  // Zero shows two things: the 200 of the previous list was cleared before the bad one was read,
  // and the 10 that follows the bad row was not taken in.
  EXPECT_EQ(table->Engine().GetBets().GetBetSum(0, 0), 0);
  // Stages are 0 and 1, so stage 2 is refused although the size, table and side are right.
  UserBet wrong{kTable, 1001, 2, 0, 100, {}};
  EXPECT_FALSE(table->Game(SUB_S_USER_BET, wrong));

  // A record without rows is valid and empties all six lists, including the 50 that the broken
  // list left behind.
  const auto empty = BetList({});
  ASSERT_TRUE(table->Game(SUB_S_BET_USER_LIST, empty.data(), empty.size()));
  for (BYTE stage = 0; stage < 2; ++stage) {
    for (BYTE side = 0; side < 3; ++side) EXPECT_EQ(Bet().StagePage(stage).List(side).GetBetCount(), 0);
  }
}

// The pools of a stage stay secret while it is open and show their figures
// once it is over: after the next stage, the settlement or a dismissal.
TEST_F(Betting, PoolsShowTheirFiguresOnceTheStageIsOver) {
  ASSERT_TRUE(Stage(SUB_S_BET_START_1));
  ASSERT_TRUE(table->Game(SUB_S_USER_BET, UserBet{kTable, 1001, 0, 0, 300, {300, 100, 0}}));
  const auto texts = [&](int column) {
    CString pool, rate;
    Bet().GetPoolTexts(column, pool, rate);
    return std::make_pair(pool, rate);
  };
  EXPECT_EQ(texts(0), std::make_pair(CString(u"竞猜总额:  ***"), CString(u"  收益率:  ***")));
  // The middle column belongs to side 2 and the right one to side 1. An empty pool shows its 0
  // even while the stage is open, with a blank in place of the rate.
  EXPECT_EQ(texts(1), std::make_pair(CString(u"0"), CString(u" ")));
  EXPECT_EQ(texts(2), std::make_pair(CString(u"***"), CString(u"***")));
  // The dismissal ends the betting but leaves the first stage on show with its pools, so the same
  // columns now give their figures.
  ASSERT_TRUE(Stage(SUB_S_BET_DISMISS));
  ASSERT_EQ(Bet().GetBetStatus(), BET_STATUS_NONE);
  ASSERT_EQ(Bet().GetShownStage(), 0);
  EXPECT_EQ(texts(0), std::make_pair(CString(u"竞猜总额: 300"), CString(u"  收益率: 1.31")));
  EXPECT_EQ(texts(1), std::make_pair(CString(u"0"), CString(u"4.80")));
  EXPECT_EQ(texts(2), std::make_pair(CString(u"100"), CString(u"3.85")));
}

// Walks through the stake rules with 1050 silver: a chip can be laid while the chips already down
// plus its value stay within the silver, and submitting needs both chips and a side.
TEST_F(Betting, ChipsFollowTheAvailableSilver) {
  ASSERT_TRUE(Stage(SUB_S_BET_START_1));
  EXPECT_EQ(Bet().GetAvailable(), 1050);
  EXPECT_TRUE(Enabled(CDlgGameBet::kChip1000));
  EXPECT_FALSE(Enabled(CDlgGameBet::kChip10000));
  EXPECT_FALSE(Enabled(CDlgGameBet::kSubmit));
  Bet().SendMessage(WM_COMMAND, MAKEWPARAM(1115, BN_CLICKED), 0);
  EXPECT_EQ(Bet().GetAvailable(), 950);
  EXPECT_EQ(Bet().GetChips(0), 100);
  EXPECT_FALSE(Enabled(CDlgGameBet::kChip1000));  // 100 + 1000 is more than 1050
  // Calling the handler directly gets past the disabled button. The handler has to check the limit
  // itself, so the stake stays at 100.
  Bet().OnBets(1000);
  EXPECT_EQ(Bet().GetChips(0), 100);
  EXPECT_FALSE(Enabled(CDlgGameBet::kSubmit));  // no side yet
  Bet().SendMessage(WM_COMMAND, MAKEWPARAM(1112, BN_CLICKED), 0);
  EXPECT_EQ(Bet().GetChosenSide(0), 1);
  EXPECT_TRUE(Enabled(CDlgGameBet::kSubmit));
  EXPECT_TRUE((Bet().Button(CDlgGameBet::kLose).GetState() & BST_PUSHED) != 0);
  Bet().OnBetsClear();
  EXPECT_EQ(Bet().GetAvailable(), 1050);
  EXPECT_FALSE(Enabled(CDlgGameBet::kSubmit));

  // A change of the silver drops the chips at the next five-second check.
  Bet().OnBets(1000);
  // Nothing tells the window about this change; its own timer has to notice it. Chips laid against
  // the old silver are dropped, not carried over.
  info.GetGlobalUserData()->lSilver = 2000;
  table->Advance(5000);
  EXPECT_EQ(Bet().GetChips(0), 0);
  EXPECT_EQ(Bet().GetAvailable(), 2000);

  // While stage 2 is open, stage 1's tab has its buttons off.
  ASSERT_TRUE(Stage(SUB_S_BET_START_2));
  EXPECT_TRUE(Enabled(CDlgGameBet::kWin));
  Bet().OnSelectStage(0);
  EXPECT_FALSE(Enabled(CDlgGameBet::kWin));
  EXPECT_FALSE(Enabled(CDlgGameBet::kChip100));
  EXPECT_TRUE(Enabled(CDlgGameBet::kClose));
}

// Two locks keep a user from betting twice in a stage: the submit button goes off as soon as the
// bet is sent, before any reply, and the server's record of the own bet then keeps it off.
TEST_F(Betting, SubmissionSendsTheBetOnceAndTheOwnBetClosesTheStage) {
  ASSERT_TRUE(Stage(SUB_S_BET_START_1));
  Bet().OnBetOnSide(2);
  Bet().OnBets(1000);
  Bet().SendMessage(WM_COMMAND, MAKEWPARAM(1110, BN_CLICKED), 0);
  const std::vector<BYTE> sent = table->SentPayload(SUB_C_USER_BET);
  ASSERT_EQ(sent.size(), 14u);
  DWORD user;
  INT64 amount;
  // The payload is user at 0, stage at 4, side at 5 and amount at 6, 14 bytes in all. The amount
  // is not aligned there, hence the copies.
  std::memcpy(&user, sent.data(), 4);
  std::memcpy(&amount, sent.data() + 6, 8);
  EXPECT_EQ(user, 2001u);
  EXPECT_EQ(sent[4], 0);
  EXPECT_EQ(sent[5], 2);
  EXPECT_EQ(amount, 1000);
  EXPECT_FALSE(Enabled(CDlgGameBet::kSubmit));

  UserBet mine{kTable, 2001, 0, 2, 1000, {0, 0, 1000}};
  ASSERT_TRUE(table->Game(SUB_S_USER_BET, mine));
  EXPECT_EQ(Bet().GetOwnBet(0, 2), 1000);
  EXPECT_EQ(Bet().GetChips(0), 0);
  Bet().OnBets(100);
  Bet().OnBetOnSide(0);
  EXPECT_FALSE(Enabled(CDlgGameBet::kSubmit));
  const std::size_t count = table->SentGameSubs().size();
  // Called past the disabled button, the handler still must not send; the count of sent commands
  // shows whether it did.
  Bet().OnBetSubmit();
  EXPECT_EQ(table->SentGameSubs().size(), count);
}

TEST_F(Betting, EngineRefusesBetsItMustNotSend) {
  struct Case {
    BYTE mode;
    bool player;
    // A looker-on's window whose own user has since sat down at its table.
    bool seatedHere;
    BYTE status;
    INT64 amount;
    const char16_t* text;
    bool sent;
  };
  // The stakes 100 and 99 mark the limit from both sides. A lecture and a paused stage refuse
  // without a word, while a player and a stake that is too small get a line in the chat.
  const Case cases[] = {
      {GAME_MODE_PRACTICE, false, false, 0, 100, nullptr, true},
      {GAME_MODE_PRACTICE, false, false, 1, 500, nullptr, true},
      {GAME_MODE_LECTURE, false, false, 0, 500, nullptr, false},
      {GAME_MODE_PRACTICE, true, false, 0, 500, u"您是对局者,还是专心下棋吧 ^_^", false},
      {GAME_MODE_PRACTICE, false, true, 0, 500, u"您是对局者,还是专心下棋吧 ^_^", false},
      {GAME_MODE_PRACTICE, false, false, 2, 500, nullptr, false},
      {GAME_MODE_PRACTICE, false, false, 0, 99, u"最少需要押100银两才能参与竞猜", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.player << c.seatedHere << int(c.status) << c.amount);
    // A fresh table for each row, so that a bet sent in an earlier row cannot be found among this
    // one's commands.
    GameTable t(TableOptions{0, !c.player});
    TestUser me{2001, u"观众", 0xFFFF};
    me.table = c.seatedHere ? kTable : INVALID_TABLE;
    me.lookonTable = kTable;
    if (!c.player) t.Frame().SetMeUserItem(&me);
    t.FreeScene(MakeRule(c.mode, 7, TIME_MODE_BYOYOMI, 10));
    const WORD id = kTable;
    t.Game(c.status == 0 ? SUB_S_BET_START_1 : SUB_S_BET_START_2, id);
    // Status 2 is reached by way of the second stage: the line above has sent its start, and the
    // pause follows.
    if (c.status == 2) t.Game(SUB_S_BET_PAUSE, id);
    // Counted after the stage records, because these add chat lines of their own that must not
    // pass for the refusal's text.
    const std::size_t before = t.ChatTexts().size();
    EXPECT_EQ(t.Engine().OnEventUserBetSubmit(7, 0, 1, c.amount), c.sent);
    EXPECT_EQ(t.SentPayload(SUB_C_USER_BET).empty(), !c.sent);
    const auto texts = t.ChatTexts();
    if (c.text) {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), CString(c.text));
    } else {
      EXPECT_EQ(texts.size(), before);
    }
  }
}

TEST_F(Betting, WindowPictureHeadless) {
  ASSERT_TRUE(Stage(SUB_S_BET_START_1));
  UserBet bet{kTable, 1001, 0, 0, 300, {300, 100, 200}};
  ASSERT_TRUE(table->Game(SUB_S_USER_BET, bet));
  Bet().OnBetOnSide(0);
  Bet().OnBets(100);
  // The frame window does not place its children: the panel goes on top and
  // the game window below it, as in the game window's own picture.
  const HWND frame = table->Frame().GetGameFrameWnd();
  ::SetWindowPos(frame, nullptr, 0, 0, 1000, 900, SWP_NOZORDER | SWP_SHOWWINDOW);
  table->Engine().GetGameUserView()->MoveWindow(0, 0, 1000, 180);
  // The 720 rows leave room for the bet window, which is put 3 down and has a client area 714
  // high. In a lower window its bottom would be clipped.
  table->View().MoveWindow(0, 180, 1000, 720);
  Bet().SetWindowPos(nullptr, 20, 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  table->Advance(1000);
  ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpPendingMessages();
  ASSERT_TRUE(Bet().IsWindowVisible());
  // The bet window is a child of the game window and is drawn into the
  // frame's picture; none of it is clipped away.
  const HWND window = Bet().GetSafeHwnd();
  RECT client{};
  ::GetClientRect(window, &client);
  ASSERT_EQ(client.right, 593);
  ASSERT_EQ(client.bottom, 714);
  HDC dc = ::GetDC(window);
  std::set<COLORREF> colours;
  for (LONG y = 0; y < client.bottom; y += 7) {
    // GetPixel gives CLR_INVALID for a point outside the clipping region, so one such entry in the
    // set reveals a clipped part. Sampling every seventh pixel both ways keeps this quick.
    for (LONG x = 0; x < client.right; x += 7) colours.insert(::GetPixel(dc, x, y));
  }
  // The skin's caption at the top, the panel colour inside the upper panel,
  // the border at the bottom right corner.
  const COLORREF caption = ::GetPixel(dc, 5, 5);
  const COLORREF panel = ::GetPixel(dc, 20, 330);
  const COLORREF corner = ::GetPixel(dc, client.right - 1, client.bottom - 1);
  // Button 1109 closes the window; the skin draws no second cross beside it.
  EXPECT_FALSE(Bet().IsCloseButtonShown());
  CRect own;
  Bet().Button(CDlgGameBet::kClose).GetWindowRect(&own);
  Bet().ScreenToClient(&own);
  const CRect skinClose = Bet().GetCloseButtonRect();
  int crossPixels = 0;
  for (int y = skinClose.top; y < skinClose.bottom; ++y) {
    for (int x = skinClose.left; x < skinClose.right; ++x) {
      // White counts as part of a cross. Pixels under the window's own close button are left out,
      // since its white would otherwise be taken for the skin's.
      if (!own.PtInRect(CPoint(x, y)) && ::GetPixel(dc, x, y) == RGB(255, 255, 255)) ++crossPixels;
    }
  }
  EXPECT_EQ(crossPixels, 0);
  ::ReleaseDC(window, dc);
  EXPECT_EQ(colours.count(CLR_INVALID), 0u) << "part of the bet window is clipped away";
  EXPECT_GT(colours.size(), 8u) << "the bet window painted nearly nothing " << client.right << "x" << client.bottom;
  EXPECT_NE(caption, CSkinDialog::GetBackColor());
  EXPECT_EQ(panel, static_cast<COLORREF>(0xB9D8DD));
  EXPECT_NE(corner, CSkinDialog::GetBackColor());
  EXPECT_TRUE(MatchesReference(window, "bet_window"));
  ASSERT_TRUE(WriteWindowPng(window, "stonewick_bet_window.png"));
  ASSERT_TRUE(WriteWindowPng(frame, "stonewick_bet_frame.png"));
  std::printf("screenshot: stonewick_bet_window.png, stonewick_bet_frame.png\n");
}

// The table users' faces from the program's face component: each user's
// system face from the sheet at his place, the grey variant while offline,
// face 0 for an id past the sheet, nothing on an empty chair.
TEST(BetWindowFaces, SeatedUsersFacesFromTheSheet) {
  CGlobalUserInfo info;
  CFaceItemControl faces;
  CPngImage sheet;
  ASSERT_TRUE(sheet.LoadImageW((std::u16string(u"" KESTRIMO_SOURCE_DIR) + u"/resources/Facelore/png/USER_FACE_IMAGE.png").c_str()));
  const int columns = sheet.GetWidth() / 48;
  // A face takes 48 by 96 pixels on the sheet, the coloured picture above the grey one, so this is
  // rows times columns.
  const WORD faceCount = static_cast<WORD>(sheet.GetHeight() * columns / 96);
  ASSERT_GT(faceCount, 8);
  TableOptions options{0, true};
  options.faces = &faces;
  GameTable table(options);
  TestUser watcher{2001, u"观众", 0xFFFF};
  table.Frame().SetMeUserItem(&watcher);
  struct Seat {
    WORD faceID;
    BYTE status;
    WORD sheetFace;  // the face expected from the sheet
    bool offline;
  };
  // Ids start at 0, so faceCount is the first one past the sheet and must fall back to face 0. The
  // check above makes sure that 7 and 4 are on it.
  const Seat seats[3] = {{7, US_PLAYING, 7, false}, {4, US_OFFLINE, 4, true}, {faceCount, US_READY, 0, false}};
  CClientUserItem users[3];
  for (WORD chair = 0; chair < 3; ++chair) {
    tagUserInfo user{};
    user.dwUserID = 3001 + chair;
    user.wFaceID = seats[chair].faceID;
    user.cbUserStatus = seats[chair].status;
    users[chair].SetUserInfo(user, nullptr);
    table.Frame().SetTableUserItem(chair, &users[chair]);
  }
  table.Frame().SetTableUserItem(3, nullptr);
  table.FreeScene(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 10));
  table.View().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GAME_BET, BN_CLICKED), 0);
  CDlgGameBet& bet = table.View().m_DlgGameBet;
  // The panel on top and the game window below it, as in the picture above.
  const HWND frame = table.Frame().GetGameFrameWnd();
  ::SetWindowPos(frame, nullptr, 0, 0, 1000, 900, SWP_NOZORDER | SWP_SHOWWINDOW);
  table.Engine().GetGameUserView()->MoveWindow(0, 0, 1000, 180);
  table.View().MoveWindow(0, 180, 1000, 720);
  bet.SetWindowPos(nullptr, 20, 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpPendingMessages();
  ASSERT_TRUE(bet.IsWindowVisible());
  RECT client{};
  ::GetClientRect(bet.GetSafeHwnd(), &client);
  const int cx = client.right;
  // Chairs 0 and 2 are placed from the left edge and chairs 1 and 3 mirror them from the right: 78
  // = 30 + 48 and 258 = 210 + 48. A client width of 593 puts the mirrored ones at 515 and 335.
  const POINT places[4] = {{30, 50}, {cx - 78, 50}, {210, 50}, {cx - 258, 50}};
  HDC dc = ::GetDC(bet.GetSafeHwnd());
  for (int chair = 0; chair < 4; ++chair) {
    SCOPED_TRACE(chair);
    Canvas expected(48, 48, kPanel);
    if (chair < 3) {
      const Seat& seat = seats[chair];
      // The column gives x and the row gives y, with 48 more for the grey picture. On a sheet of
      // at least eight columns, face 7 lies at (336, 0) and the offline face 4 at (192, 48).
      ASSERT_TRUE(sheet.DrawImage(CDC::FromHandle(expected.dc()), 0, 0, 48, 48, (seat.sheetFace % columns) * 48,
                                  (seat.sheetFace / columns) * 96 + (seat.offline ? 48 : 0), 48, 48));
    }
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
      // Adds 1 for each of the 2304 pixels that differs; the check below allows none.
      for (int x = 0; x < 48; ++x) differing += ::GetPixel(dc, places[chair].x + x, places[chair].y + y) != expected.Color(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
  ::ReleaseDC(bet.GetSafeHwnd(), dc);
  ASSERT_TRUE(WriteWindowPng(bet.GetSafeHwnd(), "stonewick_bet_faces.png"));
  std::printf("screenshot: stonewick_bet_faces.png\n");
  // The users were declared after the table and are destroyed before it, so the chairs must be
  // emptied first or the frame would be left with pointers to users that are gone.
  for (WORD chair = 0; chair < 3; ++chair) table.Frame().SetTableUserItem(chair, nullptr);
}

}  // namespace
