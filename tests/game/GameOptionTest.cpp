// The "GameOption" profile section as the engine reads it at its start and
// writes it after the options dialog, and the board styles it keeps.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "game/CGameDisplayOptions.h"
#include "game/CGameOption.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinProfile.h"

namespace {

// Each test works on a profile section that is emptied before and after it, so options stored by
// one test can't leak into the next. Dialog answers are queued in advance, because the modal
// dialog runs inside the call under test and leaves no chance to press anything meanwhile.
class GameOption : public ::testing::Test {
protected:
  // A null key removes the whole section, not just one entry.
  void SetUp() override { WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr); }
  void TearDown() override {
    // An answer left in the queue means that a dialog did not open or closed earlier than the test
    // expected. The queue is then cleared, so that a leftover fails this test but can't answer a
    // dialog in the next one.
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ClearModalAnswers();
    WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr);
  }
  // The ids are queued in the order given, so the button that closes the dialog has to come last.
  static void Press(std::initializer_list<int> ids) {
    for (int id : ids) PushModalAnswer(id);
  }
  // A failed ASSERT in this helper returns from the helper alone; the calling test records the
  // failure and goes on.
  static void Set(LPCTSTR key, const char16_t* value) { ASSERT_TRUE(WriteProfileString(GAME_OPTION_SECTION, key, value)); }
  // The default of -1 tells a key that was never written from one stored as 0. The cast is needed
  // because GetProfileInt returns an unsigned value.
  static int Get(LPCTSTR key) { return static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, key, -1)); }
};

TEST_F(GameOption, EngineStartReadsTheOptionsAndHandsThemToTheBoard) {
  struct Row {
    const char* what;
    const char16_t* value;  // every flag key gets it; null leaves them out
    bool on;
  };
  // A flag counts as set for a non-zero number, so "7" is on. Text that doesn't start with a
  // number reads as 0, so "yes" is off.
  const Row rows[] = {{"empty profile", nullptr, false}, {"zero", u"0", false}, {"one", u"1", true},
                      {"any non-zero", u"7", true},     {"not a number", u"yes", false}};
  for (const Row& r : rows) {
    // The previous row's keys must go first, or the row with the null value would read them
    // instead of an empty section.
    WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr);
    if (r.value) {
      for (LPCTSTR key : {GAME_OPTION_DOUBLE_MOUSE, GAME_OPTION_SHOW_COORDINATE, GAME_OPTION_SHOW_CHESS_ID,
                          GAME_OPTION_SHOW_FOCUS, GAME_OPTION_DISABLE_BYOYOMI}) {
        Set(key, r.value);
      }
    }
    // The table is built after the profile is filled, because the engine reads the options when it
    // starts.
    GameTable table;
    const CGameClientEngine& engine = table.Engine();
    EXPECT_EQ(engine.GetOptions().IsDoubleMouse(), r.on) << r.what;
    EXPECT_EQ(engine.GetOptions().IsShowCoordinate(), r.on) << r.what;
    EXPECT_EQ(engine.GetOptions().IsShowChessID(), r.on) << r.what;
    EXPECT_EQ(engine.GetOptions().IsShowFocus(), r.on) << r.what;
    EXPECT_EQ(engine.GetOptions().IsByoyomiDisabled(), r.on) << r.what;
    // The board holds its own copy of four of the flags, so a flag that reaches the engine's
    // options but isn't passed on fails here.
    EXPECT_EQ(table.Board().IsDoubleMouse(), r.on) << r.what;
    EXPECT_EQ(table.Board().IsShowCoordinate(), r.on) << r.what;
    EXPECT_EQ(table.Board().IsShowChessID(), r.on) << r.what;
    EXPECT_EQ(table.Board().IsShowFocus(), r.on) << r.what;
  }
}

TEST_F(GameOption, EngineStartReadsTheStyles) {
  // With nothing stored, the board writes its defaults back before the
  // engine reads them.
  GameTable plain;
  EXPECT_EQ(plain.Engine().GetOptions().GetBoardStyle(), 1);
  EXPECT_EQ(plain.Engine().GetOptions().GetStoneStyle(), 5);
  // The styles are stored after the first table was built, so the defaults it wrote back are
  // overwritten, and the second table has to read 3 and 2.
  Set(GAME_OPTION_BOARD_STYLE, u"3");
  Set(GAME_OPTION_STONE_STYLE, u"2");
  GameTable styled;
  EXPECT_EQ(styled.Engine().GetOptions().GetBoardStyle(), 3);
  EXPECT_EQ(styled.Engine().GetOptions().GetStoneStyle(), 2);
}

TEST_F(GameOption, OkCopiesTheOptionsBackWritesThemAndRepaints) {
  Set(GAME_OPTION_SHOW_FOCUS, u"1");
  Set(GAME_OPTION_BOARD_STYLE, u"2");
  Set(GAME_OPTION_STONE_STYLE, u"4");
  GameTable table;
  table.Frame().SetSoundSwitch(0);
  // Each box is toggled: the one shown checked (the selection mark) ends
  // unchecked, the others checked.
  using O = CGameOption;
  // The styles are picked by offset from the first button: IDC_BOARD_STYLE1 + 3 is board style 4
  // and IDC_STONE_STYLE1 itself is stone style 1. Both differ from the stored 2 and 4.
  Press({O::IDC_DOUBLE_MOUSE, O::IDC_SHOW_COORDINATE, O::IDC_SHOW_CHESS_ID, O::IDC_SHOW_FOCUS,
         O::IDC_DISABLE_BYOYOMI, O::IDC_BOARD_STYLE1 + 3, O::IDC_STONE_STYLE1, IDOK});
  // Counted after the table is built, so repaints made at its start don't enter the sum below.
  const unsigned repaints = table.Board().GetRepaintCount();
  EXPECT_TRUE(table.Engine().OnGameOptionSet());

  struct Row {
    LPCTSTR key;
    int value;
    const char* name;
  };
  const Row written[] = {{GAME_OPTION_DOUBLE_MOUSE, 1, "DoubleMouse"},
                         {GAME_OPTION_SHOW_COORDINATE, 1, "ShowCoordinate"},
                         {GAME_OPTION_SHOW_CHESS_ID, 1, "ShowChessID"},
                         {GAME_OPTION_SHOW_FOCUS, 0, "ShowFocus"},
                         {GAME_OPTION_DISABLE_BYOYOMI, 1, "DisableByoyomi"},
                         {GAME_OPTION_BOARD_STYLE, 4, "BoardStyle"},
                         {GAME_OPTION_STONE_STYLE, 1, "StoneStyle"}};
  for (const Row& r : written) EXPECT_EQ(Get(r.key), r.value) << r.name;
  EXPECT_TRUE(table.Engine().GetOptions().IsByoyomiDisabled());
  EXPECT_TRUE(table.Board().IsDoubleMouse());
  EXPECT_TRUE(table.Board().IsShowCoordinate());
  EXPECT_TRUE(table.Board().IsShowChessID());
  EXPECT_FALSE(table.Board().IsShowFocus());
  EXPECT_EQ(CChessBoard::GetBoardStyle(), 4);
  EXPECT_EQ(CChessBoard::GetStoneStyle(), 1);
  // Three flags changed, and the board is repainted once more at the end.
  EXPECT_EQ(table.Board().GetRepaintCount(), repaints + 4);
}

// Choices made before Cancel must reach neither the engine's options, the profile nor the board.
TEST_F(GameOption, CancelChangesAndWritesNothing) {
  GameTable table;
  Press({CGameOption::IDC_SHOW_COORDINATE, CGameOption::IDC_BOARD_STYLE1 + 2, IDCANCEL});
  const unsigned repaints = table.Board().GetRepaintCount();
  const int boardStyle = table.Engine().GetOptions().GetBoardStyle();
  // The start of a table can already have stored a board style, so the value is compared with this
  // one and not with -1.
  const int storedBoardStyle = Get(GAME_OPTION_BOARD_STYLE);
  EXPECT_TRUE(table.Engine().OnGameOptionSet());
  EXPECT_FALSE(table.Engine().GetOptions().IsShowCoordinate());
  EXPECT_EQ(table.Engine().GetOptions().GetBoardStyle(), boardStyle);
  // Still -1, so the key was not even written with its old value.
  EXPECT_EQ(Get(GAME_OPTION_SHOW_COORDINATE), -1);
  EXPECT_EQ(Get(GAME_OPTION_BOARD_STYLE), storedBoardStyle);
  EXPECT_EQ(table.Board().GetRepaintCount(), repaints);
  // The skin's close button and Escape cancel as well.
  PushModalAnswer(IDCANCEL);
  EXPECT_EQ(CGameOption().DoModal(), IDCANCEL);
}

TEST_F(GameOption, BoardStylesOutOfRangeFallBackAndAreKept) {
  struct Row {
    int asked;
    int board;  // board styles 1 to 4, else 1
    int stone;  // stone styles 1 to 5, else 5
  };
  // The same number is given to both setters. 5 tells the ranges apart: it is too high for a board
  // and falls back to 1, but is a valid stone style.
  const Row rows[] = {{0, 1, 5}, {1, 1, 1}, {3, 3, 3}, {4, 4, 4}, {5, 1, 5}, {9, 1, 5}, {-1, 1, 5}};
  for (const Row& r : rows) {
    // The setters report success for a number out of range too; the fallback shows in the getters.
    EXPECT_TRUE(CChessBoard::SetBoardStyle(r.asked));
    EXPECT_TRUE(CChessBoard::SetStoneStyle(r.asked));
    EXPECT_EQ(CChessBoard::GetBoardStyle(), r.board) << r.asked;
    EXPECT_EQ(CChessBoard::GetStoneStyle(), r.stone) << r.asked;
    // The profile gets the corrected style, not the one asked for: after 9 it holds 1 for the
    // board and 5 for the stones.
    EXPECT_EQ(Get(GAME_OPTION_BOARD_STYLE), r.board) << r.asked;
    EXPECT_EQ(Get(GAME_OPTION_STONE_STYLE), r.stone) << r.asked;
  }
}

TEST_F(GameOption, ByoyomiSoundsOffFromTheProfileSilenceTheCountdown) {
  for (const char16_t* value : {u"0", u"1"}) {
    Set(GAME_OPTION_DISABLE_BYOYOMI, value);
    GameTable table;
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_PRACTICE, 7, TIME_MODE_INCREMENT, 1))));
    // Sets the clock of chair 0 to 11 s. The 3 s that follow take it down to 8 s, a stretch in
    // which the countdown is heard unless it is disabled.
    ASSERT_TRUE(table.Game(SUB_S_GAME_TIME_CHECK, CMD_S_GameTimeCheck{kTable, {11000, 60000}}));
    // Drops the sounds made by the start of the game, so that whatever is recorded afterwards
    // comes from the countdown.
    table.sounds.clear();
    table.Advance(3000);
    EXPECT_EQ(table.sounds.empty(), value[0] == u'1') << (value[0] == u'1' ? "off" : "on");
  }
}

}  // namespace
