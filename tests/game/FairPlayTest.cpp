// The fair-play window check under the virtual clock: which windows count,
// the warning, the grace of 30 seconds and the forfeit.

#include <gtest/gtest.h>

#include "GameTable.h"
#include "game/CFairPlayCheck.h"
#include "platform/win32/ModalScript.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinUser.h"

namespace {

// One top-level window of another program, as far as this process can
// show one: a title and a class name.
class ForeignWindow {
public:
  // The result of RegisterClass is not checked, so a class name that an earlier window has already
  // registered is simply used again. Callers that depend on the window check Handle() for null.
  ForeignWindow(const char16_t* title, const char16_t* className = u"ForeignFrame") {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    m_hWnd = CreateWindowEx(0, className, title, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~ForeignWindow() { Close(); }
  // Clears the handle after destroying the window, so the destructor does nothing more when a test
  // has already closed the window in the middle of its run.
  void Close() {
    if (m_hWnd) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  HWND Handle() const { return m_hWnd; }

private:
  HWND m_hWnd = nullptr;
};

// Tells whether sub was sent at least once, whatever came before or after it. Where the number of
// messages matters, the tests compare the whole list instead.
bool Sent(const GameTable& table, WORD sub) {
  const std::vector<WORD> subs = table.SentGameSubs();
  return std::find(subs.begin(), subs.end(), sub) != subs.end();
}

class FairPlay : public ::testing::Test {
protected:
  void SetUp() override { ClearModalAnswers(); }
  // An answer left in the script means that a box the test expected never opened, so a leftover
  // fails the test.
  void TearDown() override { EXPECT_EQ(PendingModalAnswers(), 0u); }
  // Starts a game whose rule flags are exactly the given ones. A failed ASSERT here ends this
  // helper alone, not the test that called it.
  static void Start(GameTable& table, BYTE mode, DWORD flags) {
    tagGameRuleInfo rule = MakeRule(mode, 7, TIME_MODE_INCREMENT, 30);
    rule.dwRuleFlags = flags;
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
  }
};

TEST_F(FairPlay, WhichWindowsCount) {
  struct Case {
    const char16_t* title;
    const char16_t* className;
    bool found;
  };
  // The title and the class both decide: "Yixin 2018" counts in an ordinary frame but not as
  // CabinetWClass, the class of Explorer's folder windows. The bare title "RenLib" does not count,
  // while "RenLibRenLib" does.
  const Case cases[] = {
      {u"RenLib", u"ForeignFrame", false},          {u"RenLibRenLib", u"ForeignFrame", true},
      {u"my.lib - RenLib", u"ForeignFrame", true},  {u"Yixin 2018", u"CabinetWClass", false},
      {u"Yixin 2018", u"ForeignFrame", true},       {u"五子棋 弈心", u"ForeignFrame", true},
      {u"黑石", u"ForeignFrame", true},             {u"RenArtist", u"ForeignFrame", true},
      {u"Notepad", u"ForeignFrame", false},         {u"zfive", u"ForeignFrame", false},
  };
  for (const Case& c : cases) {
    ForeignWindow window(c.title, c.className);
    ASSERT_NE(window.Handle(), nullptr);
    // FindRenLib answers FALSE for a window that counts, so the comparison turns its result round
    // before it meets the expected value.
    EXPECT_EQ(CFairPlayCheck::FindRenLib(window.Handle(), 0) == FALSE, c.found);
  }
}

TEST_F(FairPlay, WarnedProgramStillOpenAfterTheGraceResigns) {
  GameTable table;
  Start(table, GAME_MODE_PRACTICE, RULE_FLAG_NO_ASSISTANT);
  ForeignWindow window(u"Yixin Board");
  // The answer has to be scripted before time moves, because the box opens and is answered inside
  // Advance.
  PushModalAnswer(IDOK);  // the warning box
  table.Advance(3000);
  EXPECT_TRUE(table.Engine().GetFairPlay().IsAnalyserWarned());
  EXPECT_EQ(PendingModalAnswers(), 0u);
  // The warning has come by 3 s, so at 30 s in all the grace is still running. The next 3 s bring
  // the total to 33 s and end it.
  table.Advance(27000);
  EXPECT_FALSE(Sent(table, SUB_C_RESIGN));
  table.Advance(3000);
  // Comparing the whole list also proves that the resign went out once and that nothing else was
  // sent.
  EXPECT_EQ(table.SentGameSubs(), std::vector<WORD>{SUB_C_RESIGN});
  EXPECT_EQ(table.Board().GetSelectMode(), 0);
}

TEST_F(FairPlay, ProgramClosedWithinTheGraceIsForgiven) {
  GameTable table;
  Start(table, GAME_MODE_MATCH, RULE_FLAG_NO_ASSISTANT);
  ForeignWindow window(u"RenjuSolver");
  PushModalAnswer(IDOK);
  table.Advance(3000);
  ASSERT_TRUE(table.Engine().GetFairPlay().IsAnalyserWarned());
  // The program goes away while the warning stands; 30 s later the warning must be withdrawn and
  // no resign sent.
  window.Close();
  table.Advance(30000);
  EXPECT_FALSE(table.Engine().GetFairPlay().IsAnalyserWarned());
  EXPECT_FALSE(Sent(table, SUB_C_RESIGN));
  // Opened again: warned again.
  ForeignWindow again(u"RenjuSolver");
  PushModalAnswer(IDOK);
  table.Advance(3000);
  EXPECT_TRUE(table.Engine().GetFairPlay().IsAnalyserWarned());
  PushModalAnswer(IDOK);  // not needed when the grace ends in the resign
  table.Advance(30000);
  EXPECT_TRUE(Sent(table, SUB_C_RESIGN));
  // Drops the spare answer if it is still there, since TearDown would count it as a box that never
  // opened.
  ClearModalAnswers();
}

TEST_F(FairPlay, ExactTitleOutsideTheCompetitiveModesWarnsOnce) {
  GameTable table;
  Start(table, GAME_MODE_BROADCAST, RULE_FLAG_NO_ASSISTANT);
  ForeignWindow window(u"连珠终结者");
  PushModalAnswer(IDOK);
  // In broadcast mode the warning still comes within 3 s, but the following 60 s, twice the grace,
  // must bring no resign.
  table.Advance(3000);
  ASSERT_TRUE(table.Engine().GetFairPlay().IsAnalyserWarned());
  table.Advance(60000);  // no further box is asked for
  EXPECT_TRUE(table.Engine().GetFairPlay().IsAnalyserWarned());
  EXPECT_FALSE(Sent(table, SUB_C_RESIGN));
}

TEST_F(FairPlay, NoCheckWithoutTheFlagWhileWatchingOrAfterTheEnd) {
  {
    GameTable table;
    Start(table, GAME_MODE_PRACTICE, 0);
    ForeignWindow window(u"Yixin");
    // 40 s is longer than the 33 s in which a checked game would warn and resign. No answer is
    // scripted in these three blocks, as no box may open.
    table.Advance(40000);
    EXPECT_FALSE(table.Engine().GetFairPlay().IsAnalyserWarned());
  }
  {
    TableOptions options;
    options.lookon = true;
    GameTable table(options);
    Start(table, GAME_MODE_PRACTICE, RULE_FLAG_NO_ASSISTANT);
    ForeignWindow window(u"Yixin");
    table.Advance(40000);
    EXPECT_FALSE(table.Engine().GetFairPlay().IsAnalyserWarned());
    EXPECT_TRUE(table.SentGameSubs().empty());
  }
  {
    GameTable table;
    Start(table, GAME_MODE_PRACTICE, RULE_FLAG_NO_ASSISTANT);
    CMD_S_GameEnd end{};
    end.wTableID = kTable;
    // The game ends without a winner before the window appears, so a check that kept running would
    // find it.
    end.wWinUser = NO_CHAIR;
    ASSERT_TRUE(table.Game(SUB_S_GAME_END, end));
    ForeignWindow window(u"Yixin");
    table.Advance(40000);
    EXPECT_FALSE(table.Engine().GetFairPlay().IsAnalyserWarned());
  }
}

}  // namespace
