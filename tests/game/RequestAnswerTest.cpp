// The server's requests and refusals (undo, draw, cancel) and what the
// player is shown of them.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Drops what the client sent while the game started, so that the tests see only the answers to the
// request under test.
void Start(GameTable& table, BYTE mode) {
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(mode, 7, TIME_MODE_INCREMENT, 10))));
  table.channel.sent.clear();
}

TEST(RequestAnswer, UndoRequestInALectureIsAgreedAtOnce) {
  GameTable table;
  Start(table, GAME_MODE_LECTURE);
  ASSERT_TRUE(table.Game(SUB_S_UNDO_REQ, CMD_S_UndoReq{kTable, 1, 3}));
  // The payload is the step from the request followed by the answer, so 3, 1 agrees to go back to
  // step 3.
  EXPECT_EQ(table.SentPayload(SUB_C_UNDO_ANSWER), (std::vector<BYTE>{3, 1}));
  EXPECT_FALSE(table.View().GetRequests().IsOpen(CGameClientView::Request::Undo));
}

// Runs the three requests for a player and for an onlooker, six tables in all. Both get the chat
// line, but the window opens for the player alone, and nothing is sent before an answer is given.
TEST(RequestAnswer, RequestsOpenTheirWindowForAPlayerOnly) {
  struct Case {
    WORD sub;
    CGameClientView::Request request;
    const char16_t* text;
  };
  const Case cases[] = {{SUB_S_UNDO_REQ, CGameClientView::Request::Undo, u"乙请求悔棋到第3手."},
                        {SUB_S_DRAW_REQ, CGameClientView::Request::Draw, u"乙提议和棋."},
                        {SUB_S_CANCEL_REQ, CGameClientView::Request::Cancel, u"乙请求取消本局."}};
  for (bool lookon : {false, true}) {
    for (const Case& c : cases) {
      TableOptions options;
      options.lookon = lookon;
      GameTable table(options);
      Start(table, GAME_MODE_PRACTICE);
      const CMD_S_UndoReq record{kTable, 1, 3};
      // One record serves all three requests. The undo request is 5 bytes: table, chair and step.
      // The other two stop after the chair, so 4 bytes are passed and the step is cut off.
      ASSERT_TRUE(table.Game(c.sub, &record, c.sub == SUB_S_UNDO_REQ ? 5 : 4));
      EXPECT_EQ(table.View().GetRequests().IsOpen(c.request), !lookon);
      EXPECT_EQ(table.ChatTexts().back(), CString(c.text));
      EXPECT_TRUE(table.SentGameSubs().empty());
    }
  }
}

// The request windows post the player's answer to the engine, which sends
// it; an unanswered window refuses when its countdown runs out.
TEST(RequestAnswer, TheWindowsAnswerThroughTheEngine) {
  struct Case {
    WORD sub;
    CGameClientView::Request request;
    // With 0 the test presses nothing and moves the clock instead.
    UINT button;  // 0: let the countdown run out
    WORD answerSub;
    // Draw and cancel answers are a single byte, 1 for yes and 0 for no. An undo answer puts the
    // requested step first, so 7, 0 refuses to go back to step 7.
    std::vector<BYTE> answer;
  };
  const Case cases[] = {
      {SUB_S_DRAW_REQ, CGameClientView::Request::Draw, CDlgUserRequest::IDC_APPROVE, SUB_C_DRAW_ANSWER, {1}},
      {SUB_S_CANCEL_REQ, CGameClientView::Request::Cancel, IDCANCEL, SUB_C_CANCEL_ANSWER, {0}},
      {SUB_S_UNDO_REQ, CGameClientView::Request::Undo, CDlgUserRequest::IDC_APPROVE, SUB_C_UNDO_ANSWER, {7, 1}},
      {SUB_S_UNDO_REQ, CGameClientView::Request::Undo, 0, SUB_C_UNDO_ANSWER, {7, 0}},
  };
  for (const Case& c : cases) {
    // The virtual clock is created before the table and, as locals go in reverse order, outlives
    // it. Timers the table sets up thus run on the virtual clock from beginning to end.
    VirtualClockScope clock;
    GameTable table;
    Start(table, GAME_MODE_PRACTICE);
    const CMD_S_UndoReq record{kTable, 1, 7};
    ASSERT_TRUE(table.Game(c.sub, &record, c.sub == SUB_S_UNDO_REQ ? 5 : 4));
    CDlgUserRequest& window = table.View().GetRequests().Window(c.request);
    ASSERT_NE(window.GetSafeHwnd(), nullptr);
    // The step number is the variable part of the prompt, so the text is checked for undo alone.
    if (c.sub == SUB_S_UNDO_REQ) {
      EXPECT_EQ(window.GetPrompt(), CString(u"对手请求 [ 悔棋到第7手 ] 你是否同意？"));
    }
    if (c.button != 0) {
      window.SendMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
      // Clicking only queues the answer for the engine. Without the pump the checks below would
      // run before it was sent.
      PumpPending();
    } else {
      // Moves on one second at a time, 32 at most, and stops once the window is gone. A window
      // that never closes ends the loop too and then fails the IsOpen check.
      for (int second = 0; second <= 31 && window.GetSafeHwnd(); ++second) clock.Advance(1000);
    }
    EXPECT_FALSE(table.View().GetRequests().IsOpen(c.request));
    EXPECT_EQ(table.SentPayload(c.answerSub), c.answer);
  }
}

// Draw and cancel refusals in practice games give the button back, while in a rated game the
// cancel button ends up disabled.
TEST(RequestAnswer, RefusalsEnableTheButtonsAgain) {
  struct Case {
    BYTE mode;
    WORD sub;
    UINT button;
    bool enabled;
    const char16_t* text;
  };
  const Case cases[] = {
      {GAME_MODE_PRACTICE, SUB_S_DRAW_ANSWER, IDC_DRAW, true, u"对手不同意 [ 和棋 ]"},
      {GAME_MODE_PRACTICE, SUB_S_CANCEL_ANSWER, IDC_CANCEL, true, u"对手不同意 [ 取消本局 ]"},
      {GAME_MODE_RATED, SUB_S_CANCEL_ANSWER, IDC_CANCEL, false, u"对手不同意 [ 取消本局 ]"},
  };
  for (const Case& c : cases) {
    GameTable table;
    Start(table, c.mode);
    // The button is first put in the opposite state, so a handler that leaves it alone fails in
    // both directions. In the rated row it starts enabled and has to be switched off.
    table.View().GetButtons().Enable(c.button, !c.enabled);
    // A refusal carries nothing but the table ID, two bytes.
    ASSERT_TRUE(table.Game(c.sub, WORD{kTable}));
    EXPECT_EQ(table.View().GetButtons().IsEnabled(c.button), c.enabled);
    EXPECT_EQ(table.ChatTexts().back(), CString(c.text));
  }
}

// Reasons 1 and 2 each have their own chat line, and reason 3 is accepted without a word.
TEST(RequestAnswer, UndoRefusedByReason) {
  struct Case {
    BYTE reason;
    const char16_t* text;  // null: none
  };
  const Case cases[] = {{1, u"你的 [ 悔棋 ] 请求次数已达上限"}, {2, u"对手不同意你 [ 悔棋 ]"}, {3, nullptr}};
  for (const Case& c : cases) {
    GameTable table;
    Start(table, GAME_MODE_PRACTICE);
    // The undo button depends on the player having a stone on the board, so one black stone is
    // played before the refusal arrives.
    ASSERT_TRUE(table.Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 7, 7, STONE_BLACK, 1)));
    // Counted after the stone was placed, so that only lines added by the refusal itself can
    // change the number.
    const std::size_t lines = table.ChatTexts().size();
    ASSERT_TRUE(table.Game(SUB_S_UNDO_FAILED, CMD_S_UndoFailed{kTable, c.reason}));
    if (c.text == nullptr) {
      EXPECT_EQ(table.ChatTexts().size(), lines);
      continue;
    }
    EXPECT_EQ(table.ChatTexts().back(), CString(c.text));
    if (c.reason == 2) {
      EXPECT_TRUE(table.View().GetButtons().IsEnabled(IDC_UNDO));  // my black stone is there
    }
  }
}

}  // namespace
