// A whole game driven through the channel from a script of server
// sub-commands, checked step by step under the virtual clock.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "game/CGameClocks.h"
#include "game/CGameOpeningRules.h"

namespace {

// Looks at the whole record of sounds, for cases where other sounds may follow the one of
// interest.
bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The steps build on each other: clocks, move numbers, sounds and sent messages carry over from
// one to the next, so a step that is moved or changed alters the numbers expected later on.
TEST(GameScript, FreeTableToReviewToIdleClose) {
  GameTable table;
  CGameClientEngine& engine = table.Engine();
  // The last argument gives one minute, which is why both clocks start at 60000 ms.
  const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_BYOYOMI, 1);
  WORD clockChair = 0;
  UINT clockID = 0, clockSeconds = 0;

  // Free table: the proposal opens the rule dialog and the idle clock runs.
  ASSERT_TRUE(table.FreeScene(rule));
  EXPECT_EQ(engine.GetGameStatus(), GS_FREE);
  EXPECT_EQ(+engine.GetGameRuleInfo().cbRuleType, 7);
  EXPECT_TRUE(table.View().m_DlgRuleOption.IsVisible());
  EXPECT_EQ(table.sounds, std::vector<int>{11});
  EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_START));
  table.Advance(5000);
  ASSERT_TRUE(table.Frame().GetGameClock(clockChair, clockID, clockSeconds));
  EXPECT_EQ(clockChair, 0);
  EXPECT_EQ(clockID, IDI_IDLE_CLOCK);
  // 5 s have gone by, so the idle clock of this scene began at 180 s.
  EXPECT_EQ(clockSeconds, 175u);

  // The opponent proposes the rule again; the dialog shows it.
  tagGameRuleInfo proposal = rule;
  // A changed value marks the second proposal, so the checks can't pass on what the first one left
  // behind.
  proposal.wAddSeconds = 17;
  ASSERT_TRUE(table.Game(SUB_S_RULE_REQUEST, tagGameFreeScene{kTable, proposal}));
  EXPECT_EQ(+engine.GetGameRuleInfo().wAddSeconds, 17);
  EXPECT_EQ(+table.View().m_DlgRuleOption.GetRuleInfo().wAddSeconds, 17);
  EXPECT_EQ(table.sounds, (std::vector<int>{11, 11}));

  // The agreed rule's ready message stops the idle clock.
  table.Frame().KillGameClock(IDI_IDLE_CLOCK);
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
  EXPECT_EQ(engine.GetGameStatus(), GS_PLAYING);
  EXPECT_FALSE(table.View().m_DlgRuleOption.IsCreated()) << "the start closes the rule dialog";
  EXPECT_EQ(engine.GetBlackUser(), 0);
  EXPECT_EQ(engine.GetCurrentUser(), 0);
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 60000u);
  EXPECT_EQ(engine.GetClocks().GetUserClock(1), 60000u);
  EXPECT_EQ(engine.GetClocks().GetUserSteps(0), 3);
  EXPECT_EQ(engine.GetGameScore()[0], 2);
  EXPECT_FALSE(engine.IsForbiddenRule());
  EXPECT_EQ(table.sounds.back(), 13);
  // The engine counts in milliseconds and the view shows whole seconds, so 60000 appears as 60.
  EXPECT_EQ(table.View().GetUserClock(0), 60);
  EXPECT_FALSE(table.View().GetButtons().IsEnabled(IDC_START));
  EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_RESIGN));
  EXPECT_EQ(table.Board().GetSelectMode(), 1);  // Black moves first

  // My stone comes back, then the opponent's.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 7, 7, STONE_BLACK, 1, 58000, 60000)));
  EXPECT_EQ(table.Board().GetChess(7, 7).cbKind, STONE_BLACK);
  EXPECT_EQ(table.Board().GetChess(7, 7).cbNumber, 1);
  EXPECT_EQ(engine.GetViewStep(), 1);
  EXPECT_EQ(engine.GetCurrentUser(), 1);
  // The clocks carried by the stone message replace the local ones; no virtual time has passed
  // here.
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 58000u);
  EXPECT_EQ(table.View().GetUserClock(0), 58);
  EXPECT_EQ(table.sounds.back(), 16);
  // The window is brought to the front when the opponent's move hands the turn to this player, so
  // the count is taken just before that move.
  const UINT activations = table.Frame().GetActivateCount();
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 8, 8, STONE_WHITE, 2, 58000, 59000)));
  EXPECT_EQ(table.Board().GetChess(8, 8).cbKind, STONE_WHITE);
  EXPECT_EQ(engine.GetCurrentUser(), 0);
  EXPECT_EQ(table.Frame().GetActivateCount(), activations + 1);
  EXPECT_EQ(engine.GetGameLogic().GetTotalStepCount(), 2);

  // A stone out of step is not applied; the list is asked for.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 9, 9, STONE_WHITE, 5)));
  // Two moves have been played, so the next must carry number 3. Number 5 shows that moves were
  // lost, and drawing it would leave a gap in the record.
  EXPECT_EQ(table.Board().GetChess(9, 9).cbKind, 0);
  EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_REQUEST_MANUAL});

  // My main time runs out: the byo-yomi period begins and 16 goes out.
  table.Advance(57000);
  // Chair 0 had 58000 ms after the last accepted move, and 57000 have passed. The other clock
  // stays at 59000, because it is not that chair's turn.
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 1000u);
  EXPECT_EQ(engine.GetClocks().GetUserClock(1), 59000u);
  EXPECT_EQ(engine.GetClocks().GetClockStage(0), 1);
  EXPECT_FALSE(Contains(table.sounds, 34));  // no countdown in main time of byo-yomi
  // The last second of main time. At zero the stage goes from 1 to 2 and the clock is filled again
  // with 60000 ms instead of ending the game.
  table.Advance(1000);
  EXPECT_EQ(engine.GetClocks().GetClockStage(0), 2);
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 60000u);
  EXPECT_EQ(engine.GetClocks().GetUserSteps(0), 3);
  EXPECT_EQ(table.View().GetUserClock(0), 60);
  EXPECT_EQ(table.View().GetClockState(0), 2);
  // The sent list is never cleared in this test, so it also proves that entering the period was
  // reported once.
  EXPECT_EQ(table.SentGameSubs(), (std::vector<WORD>{SUB_C_REQUEST_MANUAL, SUB_C_BYOYOMI_ENTERED}));
  // Brings the period clock from 60 s down to 20 s, and the countdown sound is heard on the way.
  table.Advance(40000);
  EXPECT_TRUE(Contains(table.sounds, 34));

  // The server's clocks replace the local ones.
  CMD_S_ByoYomiCheck check{kTable, {30000, 59000}, {2, 3}, {2, 1}};
  ASSERT_TRUE(table.Game(SUB_S_BYOYOMI_CHECK, check));
  EXPECT_EQ(table.sounds.back(), 21);
  // The local clock stood at 20000 ms, so 30000 can only come from the message.
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 30000u);
  EXPECT_EQ(engine.GetClocks().GetUserSteps(0), 2);
  // This message carries clocks alone and leaves steps and stages as they are.
  CMD_S_GameTimeCheck resync{kTable, {25000, 58000}};
  ASSERT_TRUE(table.Game(SUB_S_GAME_TIME_CHECK, resync));
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 25000u);
  EXPECT_EQ(table.View().GetUserClock(1), 58);

  // The opponent resigns.
  CMD_S_GameEnd end{};
  end.wTableID = kTable;
  end.wWinUser = 0;
  end.dwUserClock[0] = 24000;
  end.dwUserClock[1] = 58000;
  end.lSilverChange[0] = 120;
  end.lSilverChange[1] = -120;
  // The reason picks the chat text: 6 gives the line about a resignation checked below.
  end.cbEndReason = 6;
  end.wGameScore[0] = 4;
  end.wGameScore[1] = 1;
  ASSERT_TRUE(table.Game(SUB_S_GAME_END, end));
  EXPECT_EQ(engine.GetGameStatus(), GS_REVIEW);
  EXPECT_EQ(engine.GetCurrentUser(), NO_CHAIR);
  EXPECT_EQ(engine.GetGameScore()[0], 4);
  EXPECT_EQ(table.sounds.back(), 14);
  // The winner's flag is 2 and the loser's is 3.
  EXPECT_EQ(table.View().GetFlagStatus(0), 2);
  EXPECT_EQ(table.View().GetFlagStatus(1), 3);
  EXPECT_TRUE(table.View().m_GameResultWnd.IsVisible());
  EXPECT_EQ(table.View().m_GameResultWnd.GetGameResult(), 0);
  EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_START));
  EXPECT_TRUE(table.View().GetButtons().IsVisible(IDC_BACK));
  const std::vector<CString> chat = table.ChatTexts();
  // Takes the last three lines, since earlier steps may have written to the chat as well. The
  // silver line names chair 0 alone, with a plus sign added to the 120.
  const std::vector<CString> tail(chat.end() - 3, chat.end());
  EXPECT_EQ(tail, (std::vector<CString>{
                      CString(u"选手认输,对局结束.\n[黑]甲 - [白]乙  1 : 0"), CString(u"甲的银两 +120"),
                      CString(u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. \n使用'开始'按钮可以新开一局.")}));
  // The clocks stand still after the end.
  table.Advance(3000);
  EXPECT_EQ(engine.GetClocks().GetUserClock(0), 24000u);

  // Review: stones are laid freely.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 9, 9, STONE_BLACK, 3)));
  // Chair 1 played White during the game but may lay a black stone now, as colours are no longer
  // tied to chairs.
  EXPECT_EQ(table.Board().GetChess(9, 9).cbKind, STONE_BLACK);
  EXPECT_EQ(engine.GetCurrentUser(), 0);

  // Nobody starts a new game: the idle clock closes the window, once.
  table.Advance(896000);
  // The idle time counts from the end of the game: 3 s and 896 s make 899 s, one short of the 900
  // s limit. The next 2 s cross it.
  EXPECT_TRUE(table.mainWindow.received.empty());
  table.Advance(2000);
  ASSERT_EQ(table.mainWindow.received.size(), 1u);
  EXPECT_EQ(table.mainWindow.received[0].message, WM_CLOSE_GAME_FRAME);
  // The cast to CGameFrame matters: the receiver gets a bare number, and the address of the base
  // part need not equal that of the derived object.
  EXPECT_EQ(table.mainWindow.received[0].wParam, reinterpret_cast<WPARAM>(static_cast<CGameFrame*>(&table.Frame())));
  EXPECT_EQ(table.mainWindow.received[0].lParam, 0);
  // More time after the limit must not post the message a second time.
  table.Advance(5000);
  EXPECT_EQ(table.mainWindow.received.size(), 1u);
  EXPECT_EQ(table.SentGameSubs(), (std::vector<WORD>{SUB_C_REQUEST_MANUAL, SUB_C_BYOYOMI_ENTERED}));
}

// A spectator's view step moves along with a stone that continues the list it has, and doing so
// sends nothing to the server.
TEST(GameScript, SpectatorFollowsOnlyFromTheLatestMove) {
  TableOptions options;
  options.lookon = true;
  GameTable table(options);
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(6, 7, 2, 10))));
  // The body starts with two bytes for the table id, followed by three bytes for each stone: x, y
  // and kind.
  std::vector<BYTE> list{kTable, 0};
  // Spreads 20 stones over distinct points, 15 in the first row and 5 in the second, with kinds 1
  // and 2 in turn. For i = 16 this gives x 1, y 1, kind 1.
  for (BYTE i = 0; i < 20; ++i) list.insert(list.end(), {BYTE(i % 15), BYTE(i / 15), BYTE(i % 2 + 1)});
  ASSERT_TRUE(table.Game(SUB_S_CHESS_MANUAL, list.data(), list.size()));
  EXPECT_EQ(table.Engine().GetViewStep(), 20);
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 10, 10, STONE_BLACK, 21)));
  EXPECT_EQ(table.Engine().GetViewStep(), 21);
  // Looking back at move 12 (as the view buttons will), the next move keeps it there.
  std::vector<BYTE> again(list);
  // Keeps the two leading bytes and the first 12 stones, 38 bytes in all. The shorter list
  // replaces the longer one, so the next stone has to be number 13.
  again.resize(2 + 12 * 3);
  ASSERT_TRUE(table.Game(SUB_S_CHESS_MANUAL, again.data(), again.size()));
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 11, 11, STONE_WHITE, 13)));
  EXPECT_EQ(table.Engine().GetViewStep(), 13);
  EXPECT_TRUE(table.SentGameSubs().empty());
}

TEST(GameScript, GameCancelFreesTheTableAndStartsTheIdleClock) {
  GameTable table;
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(6, 7, 2, 10))));
  ASSERT_TRUE(table.Game(SUB_S_GAME_CANCEL, CMD_S_GameCancel{kTable, 0}));
  EXPECT_EQ(table.Engine().GetGameStatus(), GS_FREE);
  EXPECT_EQ(table.sounds.back(), 15);
  EXPECT_EQ(table.ChatTexts().back(), CString(u"对局已取消."));
  WORD chair = 0;
  UINT id = 0, seconds = 0;
  ASSERT_TRUE(table.Frame().GetGameClock(chair, id, seconds));
  EXPECT_EQ(id, IDI_IDLE_CLOCK);
  // No virtual time has passed, so this is the full span: 900 s after a cancelled game, against
  // 180 s in the free scene of the first test.
  EXPECT_EQ(seconds, 900u);
}

TEST(GameScript, OffBoardPointsFromTheServerAreIgnored) {
  TableOptions options;
  GameTable table(options);
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_LECTURE, 7, 3, 10))));
  // Taken after the start, which may repaint the board itself.
  const unsigned repaints = table.Board().GetRepaintCount();
  // Valid coordinates run from 0 to 14, so x = 15 is the first value off the board. The messages
  // are still reported as handled; just their points are dropped.
  ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 15, 3, STONE_BLACK, 1)));
  ASSERT_TRUE(table.Game(SUB_S_SET_BOARD_FLAG, CMD_S_SetBoardFlag{kTable, 3, 200, 'B'}));
  // Two entries behind the table id: a stone at 255, 255 and a letter at 0, 20. The second has a
  // valid x, so y has to be checked on its own.
  const BYTE list[] = {kTable, 0, 255, 255, STONE_BLACK, 0, 20, 'C'};
  ASSERT_TRUE(table.Game(SUB_S_CHESS_MANUAL, list, sizeof(list)));
  EXPECT_EQ(table.Engine().GetGameLogic().GetTotalStepCount(), 0);
  for (BYTE x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (BYTE y = 0; y < RENJU_BOARD_SIZE; ++y) EXPECT_EQ(table.Board().GetChess(x, y).cbKind, 0);
  }
  EXPECT_GE(table.Board().GetRepaintCount(), repaints);
  // An on-board letter in a lecture is shown.
  ASSERT_TRUE(table.Game(SUB_S_SET_BOARD_FLAG, CMD_S_SetBoardFlag{kTable, 3, 4, 'B'}));
  // A letter is kept in the same field as a stone's colour, with its character code as the kind.
  EXPECT_EQ(table.Board().GetChess(3, 4).cbKind, 'B');
}

TEST(GameScript, FreeSceneOfAFourChairRoomAndOfAMatchRoom) {
  struct Row {
    BYTE roomCode;
    BYTE matchRoom;
    BYTE roomMode;
    BYTE expectMode;
    BYTE expectCode;
  };
  // The proposal has mode 6 and code 9 in every row. A four-player room forces mode 7 and turns
  // code 1 into 0, a match room gives mode 3 and its own code 2, and the plain room in the last
  // row lets the proposal through unchanged.
  for (const Row& r : {Row{7, 0, 7, 7, 7}, Row{1, 0, 7, 7, 0}, Row{2, 1, 0, 3, 2}, Row{5, 0, 0, 6, 9}}) {
    TableOptions options;
    options.roomRule.cbRuleType = r.roomCode;
    options.matchRoom = r.matchRoom;
    options.roomGameMode = r.roomMode;
    GameTable table(options);
    ASSERT_TRUE(table.FreeScene(MakeRule(6, 9, 2, 10)));
    EXPECT_EQ(+table.Engine().GetGameRuleInfo().cbGameMode, r.expectMode);
    EXPECT_EQ(+table.Engine().GetGameRuleInfo().cbRuleType, r.expectCode);
  }
}

TEST(GameScript, FreeSceneWithoutProposalOrWhileReady) {
  {
    // Without a proposed rule there is nothing to show, so neither dialog nor sound appears, but
    // the idle clock runs all the same.
    GameTable table;
    ASSERT_TRUE(table.FreeScene(MakeRule(6, RULE_TYPE_NOT_SET, 2, 10)));
    EXPECT_FALSE(table.View().m_DlgRuleOption.IsVisible());
    EXPECT_TRUE(table.sounds.empty());
    WORD chair = 0;
    UINT id = 0, seconds = 0;
    EXPECT_TRUE(table.Frame().GetGameClock(chair, id, seconds));
  }
  {
    GameTable table;
    // The status must be set before the scene arrives, because the scene decides whether the idle
    // clock starts. A ready player has nothing to be hurried for, yet still sees the proposed
    // rule.
    table.players[0].status = US_READY;
    ASSERT_TRUE(table.FreeScene(MakeRule(6, 0, 2, 10)));
    WORD chair = 0;
    UINT id = 0, seconds = 0;
    EXPECT_FALSE(table.Frame().GetGameClock(chair, id, seconds));
    EXPECT_TRUE(table.View().m_DlgRuleOption.IsVisible());
  }
}

TEST(GameScript, RuleTwoFourthMoveAsksForSevenAlternatives) {
  // 6 and 7 are the Win32 results for Yes and No.
  for (int answer : {6, 7}) {
    GameTable table;
    // Set before the moves are sent, since the question is asked while the fourth one is being
    // handled.
    table.boxAnswer = answer;
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(6, 2, 2, 10))));
    const BYTE moves[][3] = {{7, 7, 1}, {7, 8, 2}, {8, 8, 1}, {6, 6, 2}};
    for (BYTE i = 0; i < 4; ++i) {
      // Chairs 0 and 1 take turns, starting with chair 0, and the move number is i + 1 because a
      // gap would be refused as out of step.
      const WORD placer = i % 2;
      ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE,
                             MakeStone(placer, WORD(1 - placer), moves[i][0], moves[i][1], moves[i][2], BYTE(i + 1))));
    }
    // An ASSERT, because the next line reads the first box. Exactly one also means that the first
    // three moves asked nothing.
    ASSERT_EQ(table.boxes.size(), 1u);
    EXPECT_EQ(table.boxes[0], CString(u"你希望提供7个不同的第5子吗？"));
    // Yes moves the opening state to 4 and No leaves it at 3, while the number of alternatives is
    // 7 after both answers.
    EXPECT_EQ(table.Engine().GetOpeningRules().GetOpeningState(0), answer == 6 ? 4 : 3);
    EXPECT_EQ(table.Engine().GetOpeningRules().GetAlternativeCount(), 7);
  }
}

}  // namespace
