// The one-second clock: byo-yomi, time-outs, countdown sounds, offline and
// lecture idle counts, and the framework's idle clock.

#include <gtest/gtest.h>

#include <map>

#include "GameTable.h"
#include "game/CGameBetDesk.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageLoop.h"

namespace {

// A running game in which I (chair 0) am to move.
std::unique_ptr<GameTable> MyTurn(BYTE timeMode, const TableOptions& options = {}) {
  // The last argument of MakeRule is the base time in minutes, so each clock starts at 60000 ms.
  // The result of the start is not checked here.
  auto table = std::make_unique<GameTable>(options);
  table->Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_PRACTICE, 7, timeMode, 1)));
  return table;
}

// From 10 s down to 1 s the expected sound is 23 plus the seconds rounded to the nearest: 10400
// gives 33, 5000 gives 28 and 1400 gives 24. Around 20 s it is 34, for 20400 as for 19600, while
// 10600, 21000 and 900 are silent.
TEST(GameClock, CountdownSoundsOfTheMoverInByoyomi) {
  struct Row {
    DWORD leftAfterTick;
    std::vector<int> sounds;
  };
  const Row rows[] = {{20400, {34}}, {19600, {34}}, {10600, {}}, {10400, {33}}, {5000, {28}},
                      {1400, {24}},  {21000, {}},   {900, {}}};
  for (const Row& r : rows) {
    auto table = MyTurn(TIME_MODE_BYOYOMI);
    table->Advance(500);  // half way to the next tick
    // The check arrives 500 ms before the next tick with 500 ms added to the wanted value. For the
    // first row 20900 is set, and the tick must take off just the 500 ms since the check, leaving
    // 20400.
    CMD_S_ByoYomiCheck check{kTable, {r.leftAfterTick + 500, 60000}, {3, 3}, {2, 1}};
    ASSERT_TRUE(table->Game(SUB_S_BYOYOMI_CHECK, check));
    table->sounds.clear();
    // One millisecond short of the tick the clock must still show the value from the check and no
    // sound may have played.
    table->Advance(499);
    EXPECT_EQ(table->Engine().GetClocks().GetUserClock(0), r.leftAfterTick + 500);
    EXPECT_TRUE(table->sounds.empty());
    table->Advance(1);
    EXPECT_EQ(table->Engine().GetClocks().GetUserClock(0), r.leftAfterTick);
    EXPECT_EQ(table->sounds, r.sounds) << r.leftAfterTick;
  }
}

TEST(GameClock, NoCountdownForTheOpponentAWatcherOrWithByoyomiSoundsOff) {
  {
    auto table = MyTurn(TIME_MODE_INCREMENT);
    // My stone passes the move to chair 1, whose clock runs from 11000 to 8000. Those seconds
    // would sound 33, 32 and 31 if they were mine.
    ASSERT_TRUE(table->Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 7, 7, STONE_BLACK, 1, 60000, 11000)));
    table->sounds.clear();
    table->Advance(3000);
    EXPECT_EQ(table->Engine().GetClocks().GetUserClock(1), 8000u);
    EXPECT_TRUE(table->sounds.empty());
  }
  {
    TableOptions options;
    options.lookon = true;
    auto table = MyTurn(TIME_MODE_INCREMENT, options);
    // The watcher sees chair 0 run through the same three seconds, yet hears nothing and sends
    // nothing to the table.
    ASSERT_TRUE(table->Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {11000, 60000}}));
    table->sounds.clear();
    table->Advance(3000);
    EXPECT_EQ(table->Engine().GetClocks().GetUserClock(0), 8000u);
    EXPECT_TRUE(table->sounds.empty());
    EXPECT_TRUE(table->SentGameSubs().empty());
  }
}

TEST(GameClock, IncrementAndAbsoluteTimeSoundTheCountdown) {
  for (BYTE mode : {TIME_MODE_ABSOLUTE, TIME_MODE_INCREMENT}) {
    auto table = MyTurn(mode);
    ASSERT_TRUE(table->Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {11000, 60000}}));
    table->sounds.clear();
    table->Advance(3000);
    // The ticks fall at 10, 9 and 8 s left, each with its own sound.
    EXPECT_EQ(table->sounds, (std::vector<int>{33, 32, 31}));
  }
}

TEST(GameClock, TheMoversClockBlinksEveryOtherSecondBelowTwentySeconds) {
  // The blink phase turns at every tick of any table; a run from 24 s puts
  // the tick at 20 s on the other phase than a run from 23 s.
  bool blinkPhaseAtTwenty = false;
  for (DWORD start : {23000u, 24000u}) {
    auto table = MyTurn(TIME_MODE_ABSOLUTE);
    ASSERT_TRUE(table->Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {start, 60000}}));
    // Records, for each tick, whether my clock was blinking, with the milliseconds left after that
    // tick as the key.
    std::map<DWORD, bool> blinking;
    for (DWORD left = start - 1000; left >= 18000; left -= 1000) {
      table->Advance(1000);
      ASSERT_EQ(table->Engine().GetClocks().GetUserClock(0), left);
      blinking[left] = table->View().IsTwinkle(0);
      EXPECT_FALSE(table->View().IsTwinkle(1)) << "the waiting clock";
    }
    // At 20 s and above the clock stays steady, so 20000 itself belongs to the steady side of the
    // limit.
    for (DWORD left = 20000; left < start; left += 1000) EXPECT_FALSE(blinking[left]) << left;
    EXPECT_NE(blinking[19000], blinking[18000]) << "from " << start;
    // The ticks at 20 s and 18 s lie two apart and so share a phase. Blinking at 18 s therefore
    // shows that the limit, not the phase, kept the clock steady at 20 s.
    blinkPhaseAtTwenty = blinkPhaseAtTwenty || blinking[18000];
  }
  EXPECT_TRUE(blinkPhaseAtTwenty) << "the tick at 20 s fell on the blink phase in one run";
  // Byo-yomi blinks only in its counted periods, not in the main time.
  auto table = MyTurn(TIME_MODE_BYOYOMI);
  ASSERT_TRUE(table->Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {15000, 60000}}));
  // Two ticks in a row cover both phases, at 14 s and 13 s left, so a wrong blink could not hide
  // behind the phase.
  for (int tick = 0; tick < 2; ++tick) {
    table->Advance(1000);
    EXPECT_FALSE(table->View().IsTwinkle(0)) << "main time, tick " << tick;
  }
}

TEST(GameClock, TimeUsedUp) {
  struct Row {
    BYTE timeMode;
    std::vector<WORD> sent;
    BYTE stage;
    DWORD clock;
  };
  // When main time runs out, byo-yomi moves to stage 2 with a fresh 60000 ms and reports the
  // entry. The other two modes stay in stage 1 at 0 and report a time-out.
  const Row rows[] = {
      {TIME_MODE_BYOYOMI, {SUB_C_BYOYOMI_ENTERED}, 2, 60000},
      {TIME_MODE_INCREMENT, {SUB_C_TIME_OUT}, 1, 0},
      {TIME_MODE_ABSOLUTE, {SUB_C_TIME_OUT}, 1, 0},
  };
  for (const Row& r : rows) {
    auto table = MyTurn(r.timeMode);
    table->Advance(500);
    ASSERT_TRUE(table->Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {1000, 60000}}));
    // 1500 ms pass in one tick against 1000 ms left: the clock stops at 0.
    AdvanceVirtualClock(1500);
    // The clock leaps the whole 1500 ms before messages are pumped, so a single tick has to take
    // 1500 from 1000. The result must stop at 0 instead of passing below it.
    PumpPendingMessages();
    EXPECT_EQ(table->SentGameSubs(), r.sent) << int(r.timeMode);
    EXPECT_EQ(table->Engine().GetClocks().GetClockStage(0), r.stage);
    EXPECT_EQ(table->Engine().GetClocks().GetUserClock(0), r.clock);
  }
}

TEST(GameClock, ByoyomiPeriodRunningOutSendsTimeOutEverySecond) {
  auto table = MyTurn(TIME_MODE_BYOYOMI);
  ASSERT_TRUE(table->Game(SUB_S_BYOYOMI_CHECK, CMD_S_ByoYomiCheck{kTable, {0, 60000}, {1, 3}, {2, 1}}));
  table->Advance(3000);
  // With nothing left in the period, each of the three ticks sends its own time-out and the stage
  // stays at 2.
  EXPECT_EQ(table->SentGameSubs(), (std::vector<WORD>{SUB_C_TIME_OUT, SUB_C_TIME_OUT, SUB_C_TIME_OUT}));
  EXPECT_EQ(table->Engine().GetClocks().GetClockStage(0), 2);
}

TEST(GameClock, FourChairTableKeepsChairsTwoAndThreeInTheTwoClockPlaces) {
  TableOptions options;
  options.meChair = 3;
  GameTable table(options);
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_FOUR_PLAYER, 7, TIME_MODE_INCREMENT, 1))));
  // The stone of chair 0 hands the move to chair 3, whose 2000 ms are stored at index 1, while
  // index 0 holds 50000 for the side that waits.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 3, 7, 7, STONE_BLACK, 1, 50000, 2000)));
  EXPECT_EQ(table.Engine().GetCurrentUser(), 3);
  table.Advance(1000);
  EXPECT_EQ(table.Engine().GetClocks().GetUserClock(1), 1000u);
  EXPECT_EQ(table.Engine().GetClocks().GetUserClock(0), 50000u);
  EXPECT_EQ(table.View().GetUserClock(1), 2);  // the second before
  // The second tick brings index 1 to 0. As chair 3 is my own here, the time-out is mine to send.
  table.Advance(1000);
  EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_TIME_OUT});
}

TEST(GameClock, OfflineCountdownRunsWithTheClock) {
  auto table = MyTurn(TIME_MODE_INCREMENT);
  table->Frame().SetUserOffline(1, true);
  table->Advance(5000);
  // The engine and the view must agree on the count, 293 after these five seconds. One second
  // after the player's return the view hides it and stands at 300 again.
  EXPECT_EQ(table->Engine().GetClocks().GetOfflineSeconds(1), 293u);
  EXPECT_TRUE(table->View().IsOfflineShown(1));
  EXPECT_EQ(table->View().GetOfflineSeconds(1), 293);
  EXPECT_FALSE(table->View().IsOfflineShown(0));
  table->Frame().SetUserOffline(1, false);
  table->Advance(1000);
  EXPECT_FALSE(table->View().IsOfflineShown(1));
  EXPECT_EQ(table->View().GetOfflineSeconds(1), 300);
}

TEST(GameClock, SilentLectureSendsItsIdleNoticeAfterTwentyMinutes) {
  GameTable table;
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_LECTURE, 7, TIME_MODE_NONE, 1))));
  // 1200 silent seconds send nothing; the 1201st and the 1202nd each send a notice, so sending one
  // does not restart the count.
  table.Advance(1200000);
  EXPECT_TRUE(table.SentGameSubs().empty());
  table.Advance(2000);
  EXPECT_EQ(table.SentGameSubs(), (std::vector<WORD>{SUB_C_LECTURE_IDLE, SUB_C_LECTURE_IDLE}));
  // The lecturer's stone resets the count: twenty silent minutes again
  // before the next notice.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 0, 7, 7, STONE_BLACK, 1)));
  // Removes the two earlier notices from the record, so the lists below cover just the time since
  // the stone.
  table.channel.sent.clear();
  table.Advance(1200000);
  EXPECT_TRUE(table.SentGameSubs().empty());
  table.Advance(1000);
  EXPECT_EQ(table.SentGameSubs(), (std::vector<WORD>{SUB_C_LECTURE_IDLE}));
  // A lecture has no clocks.
  EXPECT_EQ(table.Engine().GetClocks().GetUserClock(0), 60000u);
}

TEST(GameClock, IdleClockClosesOnlyForMyChairWhilePlaying) {
  struct Row {
    bool lookon;
    std::size_t posts;
  };
  for (const Row& r : {Row{false, 1}, Row{true, 0}}) {
    TableOptions options;
    options.lookon = r.lookon;
    GameTable table(options);
    ASSERT_TRUE(table.FreeScene(MakeRule(6, 0, 2, 10)));
    // A watcher gets no idle clock of its own; one set anyway stops at once.
    if (r.lookon) table.Frame().SetGameClock(0, IDI_IDLE_CLOCK, 180);
    // One second short of the 180 s nothing has been posted to the main window. By 182 s the
    // player's clock has run out with one post, and the watcher's with none.
    table.Advance(179000);
    EXPECT_TRUE(table.mainWindow.received.empty());
    table.Advance(3000);
    EXPECT_EQ(table.mainWindow.received.size(), r.posts) << r.lookon;
  }
}

TEST(GameClock, ClockEntriesOfOtherIdsAreRefused) {
  GameTable table;
  EXPECT_FALSE(table.Engine().OnEventGameClockInfo(0, 10, 102));
  EXPECT_TRUE(table.Engine().OnEventGameClockInfo(0, 10, IDI_IDLE_CLOCK));
  // The same id is refused for chair 1, because the idle clock is accepted for my own chair 0
  // alone.
  EXPECT_FALSE(table.Engine().OnEventGameClockInfo(1, 10, IDI_IDLE_CLOCK));
}

TEST(GameClock, MembersWithoutAStatedValueStartAtZero) {
  GameTable table;
  const CGameClientEngine& engine = table.Engine();
  EXPECT_EQ(engine.GetOpeningRules().GetMovePhase(), 0);
  EXPECT_EQ(engine.GetOpeningRules().GetAlternativeCount(), 0);
  EXPECT_EQ(engine.GetViewStep(), 0);
  EXPECT_EQ(engine.GetClocks().GetUserSteps(0), 0);
  EXPECT_EQ(engine.GetClocks().GetUserSteps(1), 0);
  EXPECT_EQ(engine.GetOpeningMoves(), 0);
  // These last three have starting values other than zero: opening state 3, clock stage 1 and bet
  // status 4.
  EXPECT_EQ(engine.GetOpeningRules().GetOpeningState(0), 3);
  EXPECT_EQ(engine.GetClocks().GetClockStage(1), 1);
  EXPECT_EQ(engine.GetBets().GetBetStatus(), 4);
}

TEST(GameClock, StartInAnotherTimingModeKeepsTheByoyomiMoves) {
  GameTable table;
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(6, 7, TIME_MODE_BYOYOMI, 1))));
  EXPECT_EQ(table.Engine().GetClocks().GetUserSteps(0), 3);
  tagGameRuleInfo increment = MakeRule(6, 7, TIME_MODE_INCREMENT, 1);
  // 9 differs from the 3 moves of the first start, so the last check can tell a kept value from a
  // copied one.
  increment.wPeriodMoves = 9;
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(increment)));
  EXPECT_EQ(table.Engine().GetClocks().GetUserSteps(0), 3);
}

}  // namespace
