// The game window after a sequence of game events shows what a fresh full
// repaint of all its windows shows, pixel for pixel.

#include <gtest/gtest.h>

#include <string>

#include "GameTable.h"
#include "platform/sharedrift/CGlobalUserInfo.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/RepaintCheck.h"

namespace {

// The outer size of the frame in pixels. The resize test works from it, going down to 763 by 639
// and back up again.
constexpr int kWidth = 860;
constexpr int kHeight = 680;

class GameRepaint : public ::testing::Test {
protected:
  void SetUp() override {
    // Cleared here and again in TearDown, so that an answer scripted for a modal dialog in one
    // test can't be taken by a dialog in the next.
    ClearModalAnswers();
    table = std::make_unique<GameTable>();
    frame = table->Frame().GetGameFrameWnd();
    ::SetWindowPos(frame, nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    // Showing and sizing the frame queues messages. They are handled here so that each test starts
    // from a settled window.
    PumpPendingMessages();
  }
  void TearDown() override {
    table.reset();
    ClearModalAnswers();
  }

  // Handles what the step left in the queue, painting included, then counts the pixels that differ
  // from a full repaint. Without the pump a repaint still waiting would be counted as a
  // difference. The step text names the failing point in a test that checks many.
  void ExpectLikeFullRepaint(const std::string& step) {
    PumpPendingMessages();
    const RepaintDifference difference = DifferenceFromFullRepaint(frame);
    EXPECT_EQ(difference.pixels, 0) << step << ": first at (" << difference.first.x << ", " << difference.first.y << ")";
  }

  // Resets the table with a free scene, starts a game and plays one black and one white stone, so
  // it also works on a table that has already seen a game. A failed ASSERT leaves only this
  // helper, and the calling test runs on.
  void StartGame() {
    const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10);
    ASSERT_TRUE(table->FreeScene(rule));
    ASSERT_TRUE(table->Game(SUB_S_GAME_START, MakeStart(rule)));
    ASSERT_TRUE(table->Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 7, 7, STONE_BLACK, 1)));
    ASSERT_TRUE(table->Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 8, 8, STONE_WHITE, 2)));
  }

  CMD_S_GameEnd End(BYTE reason, WORD winner) {
    CMD_S_GameEnd end{};
    end.wTableID = kTable;
    end.wWinUser = winner;
    end.cbEndReason = reason;
    return end;
  }

  // Declared before the table, so it exists when SetUp builds the table and is destroyed after it.
  CGlobalUserInfo info;
  std::unique_ptr<GameTable> table;
  HWND frame = nullptr;
};

TEST_F(GameRepaint, TheRuleDialogAcceptedOverTheBoard) {
  ASSERT_TRUE(table->FreeScene(MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10)));
  table->Command(IDM_START);
  CDlgRuleOption& dialog = table->View().m_DlgRuleOption;
  ASSERT_TRUE(dialog.IsVisible());
  ExpectLikeFullRepaint("the rule dialog open");
  // SendMessage returns after the click has been handled, so the next check looks at the board
  // area the dialog had covered.
  dialog.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
  ExpectLikeFullRepaint("the rule dialog accepted");
}

TEST_F(GameRepaint, ToolbarButtonsAfterStatesMovesAndHovers) {
  StartGame();
  ExpectLikeFullRepaint("the game started");
  ::SetWindowPos(frame, nullptr, 0, 0, kWidth - 97, kHeight - 41, SWP_NOZORDER | SWP_NOMOVE);
  ExpectLikeFullRepaint("the window made smaller");
  // The button is measured after the window was made smaller, because a layout change may have
  // moved it.
  CWnd* resign = table->View().GetButtons().Get(IDC_RESIGN);
  CRect rect;
  resign->GetWindowRect(&rect);
  InjectMouseMove(rect.CenterPoint());
  ExpectLikeFullRepaint("the pointer over a button");
  // 200 pixels left of the button's edge, so the hover look has to be taken back.
  InjectMouseMove(CPoint(rect.left - 200, rect.top));
  ExpectLikeFullRepaint("the pointer gone again");
  ::SetWindowPos(frame, nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOMOVE);
  ExpectLikeFullRepaint("the window made larger");
}

TEST_F(GameRepaint, TheBoardAndTheClocksAfterThePointerCrossesAndStonesArePlayed) {
  StartGame();
  CRect board;
  table->Board().GetWindowRect(&board);
  // Two points well apart, so that the second move must also clean up whatever the first one drew
  // under the pointer.
  for (const CPoint at : {CPoint(board.left + board.Width() / 3, board.top + board.Height() / 4),
                          CPoint(board.left + board.Width() * 2 / 3, board.top + board.Height() / 2)}) {
    InjectMouseMove(at);
    ExpectLikeFullRepaint("the pointer over the board at " + std::to_string(at.x) + "," + std::to_string(at.y));
  }
  ASSERT_TRUE(table->Game(SUB_S_PLACE_STONE, MakeStone(0, 1, 3, 11, STONE_BLACK, 3)));
  ExpectLikeFullRepaint("a stone near the edge");
  ASSERT_TRUE(table->Game(SUB_S_PLACE_STONE, MakeStone(1, 0, 12, 2, STONE_WHITE, 4)));
  ExpectLikeFullRepaint("a stone on the other side");
  table->Advance(3000);
  ExpectLikeFullRepaint("the clock three seconds on");
  // Nothing draws over the freed rectangle now, so the view itself has to fill it with its
  // background.
  table->View().GetButtons().Get(IDC_RESIGN)->ShowWindow(SW_HIDE);
  ExpectLikeFullRepaint("a button hidden over the view's background");
}

TEST_F(GameRepaint, TheBoardAfterAResignAndAfterTheOpponentLeaves) {
  // Both rounds share one table. The second game therefore starts on a board that has already been
  // through an end and a free scene.
  for (BYTE reason : {BYTE{6}, BYTE{1}}) {
    StartGame();
    ASSERT_TRUE(table->Game(SUB_S_GAME_END, End(reason, 1)));
    ExpectLikeFullRepaint("the game ended, reason " + std::to_string(reason));
    table->Advance(5000);
    ExpectLikeFullRepaint("a while after the end, reason " + std::to_string(reason));
    ASSERT_TRUE(table->FreeScene(MakeRule(GAME_MODE_PRACTICE, 0, TIME_MODE_INCREMENT, 10)));
    ExpectLikeFullRepaint("the table free again, reason " + std::to_string(reason));
  }
}

}  // namespace
