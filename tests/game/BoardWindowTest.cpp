// The board window hosted headless: mapping clicks to points, the messages
// it posts to its parent, the analysis position, and what it paints,
// checked by sampling pixels at positions computed from the board geometry.

#include "platform/win32/WinResource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/PictureCursor.h"

#include <vector>

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "game/CGameOption.h"
#include "platform/win32/Clock.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/WinProfile.h"

namespace {

// Parent window that records the hit messages the board sends it and then passes every message on
// to CWnd, so normal window handling still runs.
class Host : public CWnd {
public:
  // Hits in order of arrival. They pile up until a test or Click clears them, so a size check
  // holds only for what came after the last clear.
  std::vector<MSG> received;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Both ends are included. The check relies on the hit messages having ids between these two,
    // with the left hit lowest and the right double hit highest.
    if (message >= WM_LHIT_CHESSBOARD && message <= WM_RDOUBLEHIT_CHESSBOARD) {
      received.push_back(MSG{GetSafeHwnd(), message, wParam, lParam, 0, {}});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The bounds are strict: RGB(201, 59, 59) counts as red, RGB(200, 0, 0) does not.
bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }
bool IsGreen(COLORREF c) { return GetGValue(c) > 200 && GetRValue(c) < 60 && GetBValue(c) < 60; }
// Plain integer mean of the channels, not a perceived brightness: pure red gives 255 / 3 = 85, so
// a red mark is neither dark nor bright by the limits used in these tests.
int Brightness(COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

// Opens a fresh 960 pixel host and board for each test, which makes the scale 1, so pixel offsets
// in the tests equal board units. The helpers pump messages themselves before they sample or
// report.
class BoardWindow : public ::testing::Test {
protected:
  // The ASSERTs leave only this function, but since SetUp calls it, a fatal failure here also
  // keeps googletest from running the test body.
  void Open(int side) {
    // Set before the windows exist, so that the time between injected clicks depends on
    // AdvanceVirtualClock and not on how fast the test runs.
    SetVirtualClock(true);
    // A popup style without border or caption leaves the client area the full side, so the child
    // board of the same size fills it exactly.
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, side, side), nullptr, 0));
    ASSERT_TRUE(board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, side, side), &host, 11));
    PumpPendingMessages();
  }
  void SetUp() override { Open(960); }
  void TearDown() override {
    // Child before parent, then a last pump so that messages left in the queue do not reach the
    // next test.
    board.DestroyWindow();
    host.DestroyWindow();
    PumpPendingMessages();
  }

  // Takes client coordinates of the board. Pumping first lets a pending paint finish; without it
  // the sample could show the state before the last change.
  COLORREF Pixel(int x, int y) {
    PumpPendingMessages();
    HDC dc = ::GetDC(board.GetSafeHwnd());
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(board.GetSafeHwnd(), dc);
    return color;
  }
  // A cell is 60 units wide, so its middle is 30 units in. At scale 1 column 7 covers pixels 450
  // to 509, and the centre is 450 + 30 = 480.
  CPoint Centre(int x, int y) const {
    return CPoint(static_cast<int>(board.GetGeometry().CellLeft(x) + 30 * board.GetGeometry().Scale()),
                  static_cast<int>(board.GetGeometry().CellTop(y) + 30 * board.GetGeometry().Scale()));
  }
  // Pixels of the cell of (x, y) for which the test holds.
  template <class Test>
  int CountInCell(int x, int y, Test test) {
    // One pump before the loop is enough, as nothing changes the board while the pixels are read.
    // The device context is likewise fetched once for the whole cell.
    PumpPendingMessages();
    HDC dc = ::GetDC(board.GetSafeHwnd());
    int count = 0;
    const int c = board.GetGeometry().CellSize();
    // The ranges are half open, so neighbouring cells share no pixels. A 60 pixel cell gives 60 *
    // 60 = 3600 samples, the scale against which the counts in the paint tests are to be read.
    for (int py = board.GetGeometry().CellTop(y); py < board.GetGeometry().CellTop(y) + c; ++py) {
      for (int px = board.GetGeometry().CellLeft(x); px < board.GetGeometry().CellLeft(x) + c; ++px) count += test(::GetPixel(dc, px, py)) ? 1 : 0;
    }
    ::ReleaseDC(board.GetSafeHwnd(), dc);
    return count;
  }
  // A click well after the last one, so that it is no double click.
  std::vector<MSG> Click(CPoint at, UINT button = VK_LBUTTON) {
    AdvanceVirtualClock(2000);
    // Cleared before the click, so the result holds this click's messages alone. It is returned as
    // a copy, which a later Click does not change.
    host.received.clear();
    InjectClick(board.GetSafeHwnd(), at, button);
    PumpPendingMessages();
    return host.received;
  }

  Host host;
  CChessBoard board;
};

// Asks the geometry directly, without any input messages. A point outside the grid gives 255 for
// both coordinates, even if only one of them is out: (30, 500) fails on x alone.
TEST_F(BoardWindow, MapsPixelsToPoints) {
  struct Row {
    int px, py;
    BYTE x, y;
  };
  // Scale 1: the grid spans 30 to 930 units, strict at both ends.
  const Row rows[] = {
      {30, 500, 255, 255},  {500, 30, 255, 255}, {930, 500, 255, 255}, {500, 930, 255, 255}, {10, 10, 255, 255},
      {950, 950, 255, 255}, {31, 31, 0, 0},      {89, 89, 0, 0},       {90, 90, 1, 1},       {480, 480, 7, 7},
      {929, 31, 14, 0},     {31, 929, 0, 14},    {509, 869, 7, 13},
  };
  for (const Row& r : rows) {
    // Starting from 0 means that a 255 read afterwards was written by MapPoint. For the last row,
    // (509 - 30) / 60 gives 7 and (869 - 30) / 60 gives 13, fractions dropped.
    BYTE x = 0;
    BYTE y = 0;
    board.GetGeometry().MapPoint(CPoint(r.px, r.py), x, y);
    EXPECT_EQ(x, r.x) << r.px << "," << r.py;
    EXPECT_EQ(y, r.y) << r.px << "," << r.py;
  }
}

// The select mode decides which points a left click may report: empty ones, black stones or white
// stones. A hit carries x in wParam and y in lParam; a refused click posts nothing at all.
TEST_F(BoardWindow, ClicksPostThePointTheSelectModeAdmits) {
  board.SetChess(3, 3, STONE_BLACK, 1);
  board.SetChess(4, 4, STONE_WHITE, 2);
  // A letter is a mark and not a stone, so its point still counts as empty, as the letter row
  // below expects.
  board.SetChess(5, 5, 'A', 255);
  struct Row {
    const char* what;
    BYTE mode;
    CPoint at;
    bool posted;
    WPARAM x;
    LPARAM y;
  };
  const Row rows[] = {
      {"empty point", SELECT_EMPTY, Centre(7, 8), true, 7, 8},
      {"top left point", SELECT_EMPTY, CPoint(31, 31), true, 0, 0},
      {"on the outer line", SELECT_EMPTY, CPoint(30, 500), false, 0, 0},
      {"in the margin", SELECT_EMPTY, CPoint(940, 500), false, 0, 0},
      {"black stone, empty mode", SELECT_EMPTY, Centre(3, 3), false, 0, 0},
      {"black stone, black mode", SELECT_BLACK, Centre(3, 3), true, 3, 3},
      {"white stone, black mode", SELECT_BLACK, Centre(4, 4), false, 0, 0},
      {"white stone, white mode", SELECT_WHITE, Centre(4, 4), true, 4, 4},
      {"letter, empty mode", SELECT_EMPTY, Centre(5, 5), true, 5, 5},
      {"mode 0 anywhere", 0, Centre(7, 7), true, 255, 255},
      {"mode 0 in the margin", 0, CPoint(5, 5), true, 255, 255},
  };
  for (const Row& r : rows) {
    // The mode is set for each row, while the three points placed above stay as they are, because
    // these clicks only post messages and place nothing.
    board.SetSelectMode(r.mode);
    const std::vector<MSG> posted = Click(r.at);
    if (!r.posted) {
      EXPECT_TRUE(posted.empty()) << r.what;
      continue;
    }
    // Must be an ASSERT: with an empty vector the reads of posted[0] below would be out of bounds.
    ASSERT_EQ(posted.size(), 1u) << r.what;
    EXPECT_EQ(posted[0].message, WM_LHIT_CHESSBOARD) << r.what;
    EXPECT_EQ(posted[0].wParam, r.x) << r.what;
    EXPECT_EQ(posted[0].lParam, r.y) << r.what;
  }
}

TEST_F(BoardWindow, RightButtonAndDoubleClickMode) {
  board.SetSelectMode(SELECT_EMPTY);
  // The right button reports no point: the click is on (2, 2), yet both parameters are 0.
  std::vector<MSG> posted = Click(Centre(2, 2), VK_RBUTTON);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].message, WM_RHIT_CHESSBOARD);
  EXPECT_EQ(posted[0].wParam, 0u);
  EXPECT_EQ(posted[0].lParam, 0);

  // With double clicks placing, one click selects nothing; a double click
  // uses the point the cursor tracking selected.
  board.SetDoubleMouse(true);
  EXPECT_TRUE(Click(Centre(6, 9)).empty());
  host.received.clear();
  // The move is what selects (6, 9); the double click below then posts that tracked point.
  InjectMouseMoveTo(board.GetSafeHwnd(), Centre(6, 9));
  PumpPendingMessages();
  EXPECT_EQ(board.GetSelectX(), 6);
  EXPECT_EQ(board.GetSelectY(), 9);
  // Only Click advances the virtual clock, so these presses come close enough together to make a
  // double click. Together they give one message, not one per press.
  InjectClick(board.GetSafeHwnd(), Centre(6, 9));
  InjectClick(board.GetSafeHwnd(), Centre(6, 9));
  PumpPendingMessages();
  ASSERT_EQ(host.received.size(), 1u);
  EXPECT_EQ(host.received[0].message, WM_LHIT_CHESSBOARD);
  EXPECT_EQ(host.received[0].wParam, 6u);
  EXPECT_EQ(host.received[0].lParam, 9);
}

TEST_F(BoardWindow, CursorTrackingSelectsAdmittedPoints) {
  board.SetChess(3, 3, STONE_BLACK, 1);
  board.SetSelectMode(SELECT_EMPTY);
  struct Row {
    CPoint at;
    BYTE x, y;
  };
  // Refused points stand between admitted ones: (3, 3) holds a stone and (10, 10) lies in the
  // margin. The 255 there shows that the earlier selection was dropped, and the last row that
  // tracking picks up again.
  const Row rows[] = {{Centre(2, 12), 2, 12}, {Centre(3, 3), 255, 255}, {CPoint(10, 10), 255, 255},
                      {Centre(14, 0), 14, 0}};
  for (const Row& r : rows) {
    InjectMouseMoveTo(board.GetSafeHwnd(), r.at);
    PumpPendingMessages();
    EXPECT_EQ(board.GetSelectX(), r.x) << r.at.x << "," << r.at.y;
    EXPECT_EQ(board.GetSelectY(), r.y) << r.at.x << "," << r.at.y;
    // The library's picture cursors: 151 over a point, 150 elsewhere.
    const HINSTANCE library = GetModuleHandleW(u"Stonewick");
    // Handles can be compared because LoadCursor returns the same shared handle each time for the
    // same resource.
    EXPECT_EQ(::GetCursor(), ::LoadCursor(library, MAKEINTRESOURCE(r.x < 255 ? 151 : 150))) << r.at.x << "," << r.at.y;
  }
  const HCURSOR point = ::LoadCursor(GetModuleHandleW(u"Stonewick"), MAKEINTRESOURCE(151));
  // Without this, the comparisons in the loop could also hold with null on both sides, if neither
  // cursor were found.
  ASSERT_NE(point, nullptr);
  EXPECT_NE(point, ::LoadCursor(GetModuleHandleW(u"Stonewick"), MAKEINTRESOURCE(150)));
  std::vector<DWORD> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(PictureCursorPixels(point, pixels, width, height));
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  // Pixels are stored row by row with alpha in the top byte. The index is row 16, column 11, five
  // pixels left of the middle.
  EXPECT_EQ(pixels[16 * 32 + 16 - 5] >> 24, 255u);  // the cross, opaque
  EXPECT_EQ(pixels[0] >> 24, 0u);                  // the corner, clear
  // A system cursor is not a picture cursor, so the call reports false.
  EXPECT_FALSE(PictureCursorPixels(::LoadCursor(nullptr, IDC_ARROW), pixels, width, height));
  // Select mode 0 forgets the selected point.
  InjectMouseMoveTo(board.GetSafeHwnd(), Centre(1, 1));
  // The move has to be handled first, so that there is a selected point for mode 0 to forget.
  PumpPendingMessages();
  board.SetSelectMode(0);
  EXPECT_EQ(board.GetSelectX(), 255);
}

// Uses no fixture, as that would open the board at 960 pixels and this case needs half units. It
// therefore sets the clock and destroys its windows itself.
TEST(BoardWindowEdge, LastHalfUnitBeforeTheEdgeSelectsNothingButTracksRow14) {
  SetVirtualClock(true);
  Host host;
  CChessBoard board;
  // Scale 2: pixel 1859 is 929.5 units, which maps to 15.
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1920, 1920), nullptr, 0));
  ASSERT_TRUE(board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1920, 1920), &host, 11));
  PumpPendingMessages();
  ASSERT_FLOAT_EQ(board.GetGeometry().Scale(), 2.0f);
  BYTE x = 0;
  BYTE y = 0;
  // 15 is one past the last column and differs from the 255 given outside the grid, so code that
  // uses the result must check the upper bound as well.
  board.GetGeometry().MapPoint(CPoint(1859, 1000), x, y);
  EXPECT_EQ(x, 15);
  board.SetSelectMode(SELECT_EMPTY);
  InjectClick(board.GetSafeHwnd(), CPoint(1859, 1000));
  PumpPendingMessages();
  EXPECT_TRUE(host.received.empty());
  // The same half unit, now on the y axis: tracking brings the row back to 14, where the click
  // found no point.
  InjectMouseMoveTo(board.GetSafeHwnd(), CPoint(1000, 1859));
  PumpPendingMessages();
  EXPECT_EQ(board.GetSelectY(), 14);
  board.DestroyWindow();
  host.DestroyWindow();
  PumpPendingMessages();
}

// In analysis mode clicks change a separate position and post nothing to the host. The test
// follows its step through placing, stepping back and taking back, then checks that the game
// position is untouched.
TEST_F(BoardWindow, AnalysisClicksPlaceAlternatingStones) {
  board.SetChess(7, 7, STONE_BLACK, 1);
  board.SetChess(8, 8, STONE_WHITE, 2);
  board.SetChess(9, 9, 'B', 255);
  // Limits the copy to move 1, so the white stone numbered 2 stays out of the analysis. It must be
  // set before the mode is switched on.
  board.SetViewStep(1);
  board.SetSelectMode(SELECT_BLACK);
  // Entering replaces the select mode with SELECT_EMPTY; the earlier SELECT_BLACK comes back when
  // the mode ends.
  board.SetAnalyseMode(true);
  EXPECT_EQ(board.GetSelectMode(), SELECT_EMPTY);
  // Copied: the letter and the stone within the view step.
  EXPECT_EQ(board.GetAnalysis().At(7, 7).cbKind, STONE_BLACK);
  EXPECT_EQ(board.GetAnalysis().At(8, 8).cbKind, 0);
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbKind, 'B');
  EXPECT_EQ(board.GetAnalysis().Step(), 1);

  // The step was 1, so this is move 2. Odd numbers are black and even ones white, which makes the
  // stone white.
  EXPECT_TRUE(Click(Centre(2, 2)).empty());
  EXPECT_EQ(board.GetAnalysis().At(2, 2).cbKind, STONE_WHITE);
  EXPECT_EQ(board.GetAnalysis().At(2, 2).cbNumber, 2);
  Click(Centre(9, 9));  // a letter gives way to the stone
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbKind, STONE_BLACK);
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbNumber, 3);
  Click(Centre(7, 7));  // occupied
  EXPECT_EQ(board.GetAnalysis().TotalSteps(), 3);

  // Back two moves, then a click: the stones beyond the step go first.
  board.GetAnalysis().Previous();
  // The step is now 1 with moves 2 and 3 still stored. The next click becomes move 2 and removes
  // both. The letter that stood on (9, 9) does not return: the point ends up empty.
  board.GetAnalysis().Previous();
  Click(Centre(0, 14));
  EXPECT_EQ(board.GetAnalysis().At(0, 14).cbNumber, 2);
  EXPECT_EQ(board.GetAnalysis().At(0, 14).cbKind, STONE_WHITE);
  EXPECT_EQ(board.GetAnalysis().At(2, 2).cbKind, 0);
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbKind, 0);
  EXPECT_EQ(board.GetAnalysis().TotalSteps(), 2);

  // The right button takes the last one back; the game position never
  // changed.
  Click(Centre(5, 5), VK_RBUTTON);
  // From step 2 back to 1. The place of the right click does not matter: (5, 5) was empty, and the
  // stone on (0, 14) went.
  EXPECT_EQ(board.GetAnalysis().Step(), 1);
  EXPECT_EQ(board.GetAnalysis().At(0, 14).cbKind, 0);
  board.SetAnalyseMode(false);
  EXPECT_EQ(board.GetSelectMode(), SELECT_BLACK);
  EXPECT_EQ(board.GetChess(8, 8).cbKind, STONE_WHITE);
  EXPECT_EQ(board.GetChess(0, 14).cbKind, 0);
}

// A pass numbers a move but lays no stone: analysis steps are move numbers,
// so the last stone stays in reach.
TEST_F(BoardWindow, AnalysisStepsAreMoveNumbersAcrossAPass) {
  board.SetChess(7, 7, STONE_BLACK, 1);
  board.SetChess(8, 8, STONE_BLACK, 3);  // White passed as move 2
  board.SetAnalyseMode(true);
  // The step comes from the highest move number, 3, and not from the count of stones, which is 2.
  EXPECT_EQ(board.GetAnalysis().Step(), 3);
  EXPECT_EQ(board.GetAnalysis().TotalSteps(), 3);
  board.GetAnalysis().First();
  board.GetAnalysis().Last();
  // Last has to reach number 3 although no stone carries number 2; stopping at the gap would hide
  // the stone on (8, 8).
  EXPECT_EQ(board.GetAnalysis().Step(), 3);
  // The next stone is White's move 4.
  Click(Centre(2, 2));
  EXPECT_EQ(board.GetAnalysis().At(2, 2).cbNumber, 4);
  EXPECT_EQ(board.GetAnalysis().At(2, 2).cbKind, STONE_WHITE);
  board.SetAnalyseMode(false);
}

// Placing by double click follows different rules from the single click: it does not clear moves
// beyond the step, and a letter keeps its point.
TEST_F(BoardWindow, DoubleClickAnalysisKeepsLaterStonesAndLettersBlock) {
  board.SetChess(9, 9, 'C', 255);
  board.SetDoubleMouse(true);
  board.SetAnalyseMode(true);
  // The clock stands still between the two presses, so they pair up. The points used lie at least
  // a cell apart, too far for a press to pair with one on the previous point.
  const auto doubleClick = [this](CPoint at) {
    InjectClick(board.GetSafeHwnd(), at);
    InjectClick(board.GetSafeHwnd(), at);
    PumpPendingMessages();
  };
  doubleClick(Centre(1, 1));
  doubleClick(Centre(2, 2));
  doubleClick(Centre(3, 3));
  EXPECT_EQ(board.GetAnalysis().TotalSteps(), 3);
  board.GetAnalysis().Previous();
  board.GetAnalysis().Previous();
  doubleClick(Centre(4, 4));
  // Two steps back from 3 leave step 1, so the new stone is number 2. The old move 3 on (3, 3)
  // stays, where a single click would have removed it.
  EXPECT_EQ(board.GetAnalysis().At(4, 4).cbNumber, 2);
  EXPECT_EQ(board.GetAnalysis().At(3, 3).cbKind, STONE_BLACK);
  doubleClick(Centre(9, 9));
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbKind, 'C');
}

// Checks the step moves on a position of eight stones. Single moves change the step by 1 and fast
// ones by 5, held within 0 and 8: 7 goes to 2, 3 to 0, 1 to 6 and 5 to 8.
TEST_F(BoardWindow, AnalysisStepMoves) {
  board.SetAnalyseMode(true);
  // Fills row 0 with moves 1 to 8. An even i gives an odd number, hence black.
  for (BYTE i = 0; i < 8; ++i) board.GetAnalysis().Set(i, 0, i % 2 ? STONE_WHITE : STONE_BLACK, i + 1);
  struct Row {
    const char* what;
    void (CAnalysePosition::*move)();
    BYTE from, to;
  };
  const Row rows[] = {
      {"first", &CAnalysePosition::First, 6, 0},          {"last", &CAnalysePosition::Last, 2, 8},
      {"previous", &CAnalysePosition::Previous, 0, 0},    {"previous", &CAnalysePosition::Previous, 4, 3},
      {"previous fast", &CAnalysePosition::PreviousFast, 3, 0}, {"previous fast", &CAnalysePosition::PreviousFast, 7, 2},
      {"next", &CAnalysePosition::Next, 8, 8},            {"next fast", &CAnalysePosition::NextFast, 5, 8},
      {"next fast", &CAnalysePosition::NextFast, 1, 6},
  };
  for (const Row& r : rows) {
    board.GetAnalysis().First();
    // There is no direct way to any start step here, as Goto goes only backwards, so each row
    // rewinds and walks forward.
    for (BYTE k = 0; k < r.from; ++k) board.GetAnalysis().Next();
    (board.GetAnalysis().*r.move)();
    EXPECT_EQ(board.GetAnalysis().Step(), r.to) << r.what << " from " << int(r.from);
  }
  board.GetAnalysis().Last();
  board.GetAnalysis().Goto(3);
  EXPECT_EQ(board.GetAnalysis().Step(), 3);
  // Goto ignores a target beyond the current step: from 8 it goes to 3, but from 3 it does not go
  // to 6, although that move exists.
  board.GetAnalysis().Goto(6);
  EXPECT_EQ(board.GetAnalysis().Step(), 3);
}

TEST_F(BoardWindow, PositionOperations) {
  board.SetChess(1, 1, STONE_BLACK, 1);
  // SetChess moves the view step to the number it is given. A letter with number 255 therefore
  // raises it to 255, which shows every move.
  EXPECT_EQ(board.GetViewStep(), 1);
  board.SetChess(2, 2, 'A', 255);
  EXPECT_EQ(board.GetViewStep(), 255);

  board.CleanChess();
  EXPECT_EQ(board.GetViewStep(), 0);
  // The low byte is x and the high byte y, so MAKEWORD(7, 8) is the point (7, 8).
  const WORD black[] = {MAKEWORD(7, 7), MAKEWORD(8, 8)};
  const WORD white[] = {MAKEWORD(7, 8)};
  // The two lists are interleaved with black first: black 1, white 2, black 3. Unlike SetChess,
  // this leaves the view step at 0.
  board.SetChessBoard(black, 2, white, 1);
  EXPECT_EQ(board.GetViewStep(), 0);
  EXPECT_EQ(board.GetChess(7, 7).cbNumber, 1);
  EXPECT_EQ(board.GetChess(7, 8).cbNumber, 2);
  EXPECT_EQ(board.GetChess(8, 8).cbNumber, 3);
  EXPECT_EQ(board.GetChess(8, 8).cbKind, STONE_BLACK);
  EXPECT_EQ(board.GetChess(7, 8).cbKind, STONE_WHITE);

  // Hiding the line or the cross needs valid points.
  board.ShowFiveLine(true, 0, 0, 4, 4);
  // 255 is off the board, so the whole call is ignored and the line stays shown, despite the
  // false. The cross below behaves the same with 15, one past the last column.
  board.ShowFiveLine(false, 255, 255, 255, 255);
  EXPECT_TRUE(board.IsFiveLineShown());
  board.ShowForbidden(true, 3, 4);
  board.ShowForbidden(false, 15, 4);
  EXPECT_TRUE(board.IsForbiddenShown());

  // Entering analysis mode at view step 0 copies only the letters.
  board.SetChess(9, 9, 'D', 0);
  board.SetViewStep(0);
  board.SetAnalyseMode(true);
  // The three stones are still on the game board, but their numbers 1 to 3 are above view step 0.
  EXPECT_EQ(board.GetAnalysis().TotalSteps(), 0);
  EXPECT_EQ(board.GetAnalysis().At(9, 9).cbKind, 'D');
  // CleanChess keeps the analysis position.
  board.GetAnalysis().Set(0, 0, STONE_BLACK, 1);
  board.CleanChess();
  EXPECT_EQ(board.GetAnalysis().At(0, 0).cbKind, STONE_BLACK);
}

// Samples lie 10 pixels right of and below a stone's centre where the stone itself is meant, and
// on the centre where the last move mark is.
TEST_F(BoardWindow, PaintsStonesNumbersAndTheLastMove) {
  // Numbers are turned off at first, since their digits could cover the sampled pixels.
  board.ShowChessID(false);
  board.SetChess(4, 4, STONE_BLACK, 1);
  board.SetChess(10, 4, STONE_WHITE, 2);
  const CPoint black = Centre(4, 4);
  const CPoint white = Centre(10, 4);
  EXPECT_LT(Brightness(Pixel(black.x + 10, black.y + 10)), 60);
  EXPECT_GT(Brightness(Pixel(white.x + 10, white.y + 10)), 180);
  // An empty point shows the board tile, not a stone.
  const CPoint empty = Centre(7, 10);
  EXPECT_GT(Brightness(Pixel(empty.x + 10, empty.y + 10)), 90);
  EXPECT_LT(Brightness(Pixel(empty.x + 10, empty.y + 10)), 230);

  // The last move is the sheet's marked cell: red at its centre.
  EXPECT_FALSE(IsRed(Pixel(white.x, white.y)));
  board.SetChessFocus(10, 4);
  EXPECT_TRUE(IsRed(Pixel(white.x, white.y)));
  // There is one last move at a time: marking (4, 4) also takes the mark off (10, 4).
  board.SetChessFocus(4, 4);
  EXPECT_TRUE(IsRed(Pixel(black.x, black.y)));
  EXPECT_FALSE(IsRed(Pixel(white.x, white.y)));

  // Numbers: white on black stones, black on white ones.
  board.SetChessFocus(255, 255);
  const auto bright = [](COLORREF c) { return Brightness(c) > 200; };
  const auto dark = [](COLORREF c) { return Brightness(c) < 30; };
  // The counts are taken before the numbers appear because a stone's own shading may already have
  // such pixels. Only the increase shows that digits were drawn.
  const int brightBefore = CountInCell(4, 4, bright);
  const int darkBefore = CountInCell(10, 4, dark);
  board.ShowChessID(true);
  EXPECT_GT(CountInCell(4, 4, bright), brightBefore + 10);
  EXPECT_GT(CountInCell(10, 4, dark), darkBefore + 10);

  // A stone above the view step is hidden.
  board.SetViewStep(1);
  // The white stone is move 2, so at view step 1 its place must again show the middle brightness
  // of the bare board.
  EXPECT_GT(Brightness(Pixel(white.x + 10, white.y + 10)), 90);
  EXPECT_LT(Brightness(Pixel(white.x + 10, white.y + 10)), 230);
}

// The cross is probed on its arms, between them and beyond their ends; the line along its length
// and beside it.
TEST_F(BoardWindow, PaintsTheForbiddenCrossAndTheFiveLine) {
  board.ShowForbidden(true, 6, 6);
  const float scale = board.GetGeometry().Scale();
  const int cx = static_cast<int>(board.GetGeometry().CellLeft(6) + 30 * scale + 1);
  const int cy = static_cast<int>(board.GetGeometry().CellTop(6) + 30 * scale + 1);
  EXPECT_TRUE(IsRed(Pixel(cx, cy)));
  EXPECT_TRUE(IsRed(Pixel(cx - 6, cy - 6)));
  EXPECT_TRUE(IsRed(Pixel(cx + 6, cy - 6)));
  // Level with the centre, this pixel falls between the diagonal arms, so a filled red shape would
  // fail here. The next one lies past the end of an arm.
  EXPECT_FALSE(IsRed(Pixel(cx + 6, cy)));
  EXPECT_FALSE(IsRed(Pixel(cx - 15, cy - 15)));

  // Black moves 1, 3, 5, 7 and 9 on columns 2 to 6 of row 12.
  for (BYTE i = 0; i < 5; ++i) board.SetChess(i + 2, 12, STONE_BLACK, 2 * i + 1);
  board.ShowFiveLine(true, 2, 12, 6, 12);
  const CPoint middle = Centre(4, 12);
  EXPECT_TRUE(IsGreen(Pixel(middle.x + 15, middle.y)));
  EXPECT_TRUE(IsGreen(Pixel(Centre(2, 12).x, middle.y + 2)));
  // Eight pixels below the centre is already off the line, which bounds its thickness.
  EXPECT_FALSE(IsGreen(Pixel(middle.x, middle.y + 8)));

  // Analysis mode draws neither.
  board.SetAnalyseMode(true);
  EXPECT_FALSE(IsRed(Pixel(cx, cy)));
  EXPECT_FALSE(IsGreen(Pixel(middle.x + 15, middle.y)));
}

TEST_F(BoardWindow, ProposalsReplaceTheFifthStoneOnlyAtStepFive) {
  const BYTE moves[5][2] = {{7, 7}, {7, 8}, {8, 7}, {8, 8}, {3, 3}};
  // Black and white alternate, so the fifth stone is black on (3, 3), which is also one of the
  // proposals.
  for (BYTE i = 0; i < 5; ++i) board.SetChess(moves[i][0], moves[i][1], i % 2 ? STONE_WHITE : STONE_BLACK, i + 1);
  // The proposal cell's orange ring; the wood has more blue in it.
  const auto yellow = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 150 && GetBValue(c) < 60; };
  CDArray<tagAlterationInfo> proposals;
  proposals.Add(tagAlterationInfo{3, 3});
  proposals.Add(tagAlterationInfo{11, 11});
  board.SetAlterations(proposals);
  // Handing the proposals over repaints nothing by itself.
  EXPECT_EQ(CountInCell(11, 11, yellow), 0);
  board.UpdateBoard();
  const auto black = [](COLORREF c) { return Brightness(c) < 40; };
  EXPECT_GT(CountInCell(11, 11, yellow), 60);
  EXPECT_GT(CountInCell(3, 3, yellow), 60);
  // A full black stone gives more than 1000 dark pixels, as checked below, so fewer than 400 means
  // that the proposal is drawn in its place.
  EXPECT_LT(CountInCell(3, 3, black), 400);

  board.ShowAlterations(false);
  EXPECT_EQ(CountInCell(11, 11, yellow), 0);
  EXPECT_GT(CountInCell(3, 3, black), 1000);
  board.ShowAlterations(true);
  // At step 4 the fifth stone is not in view, and the proposals go with it even though they are
  // switched on.
  board.SetViewStep(4);
  EXPECT_EQ(CountInCell(11, 11, yellow), 0);
}

TEST_F(BoardWindow, PaintsLettersSelectionMarkAndCoordinates) {
  board.SetChess(12, 2, 'A', 255);
  EXPECT_GT(CountInCell(12, 2, IsRed), 40);

  board.SetSelectMode(SELECT_EMPTY);
  InjectMouseMoveTo(board.GetSafeHwnd(), Centre(5, 9));
  PumpPendingMessages();
  const int left = board.GetGeometry().CellLeft(5);
  const int top = board.GetGeometry().CellTop(9);
  // The selection mark sits in the corner of the cell, so it is sampled just inside the top left
  // and not at the centre.
  EXPECT_TRUE(IsRed(Pixel(left + 2, top + 1)));
  EXPECT_TRUE(IsRed(Pixel(left + 1, top + 2)));
  board.ShowFocus(false);
  EXPECT_FALSE(IsRed(Pixel(left + 2, top + 1)));

  // The row number 15 stands left of row 0; the letters below row 14.
  const auto ink = [](COLORREF c) { return Brightness(c) < 40; };
  // Counts dark pixels in any rectangle, since the coordinates stand in the margin where
  // CountInCell does not reach. Right and bottom edges are excluded.
  const auto countIn = [&](const CRect& r) {
    PumpPendingMessages();
    HDC dc = ::GetDC(board.GetSafeHwnd());
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += ink(::GetPixel(dc, x, y)) ? 1 : 0;
    ::ReleaseDC(board.GetSafeHwnd(), dc);
    return n;
  };
  // Row 0 and column 0 are centred on pixel 60, so 45 to 75 frames the label on that axis. On the
  // other axis the rectangles keep to the margin, up to 28 and from 928.
  const CRect number(2, 45, 28, 75);
  const CRect letter(45, 928, 75, 958);
  EXPECT_GT(countIn(number), 10);
  EXPECT_GT(countIn(letter), 10);
  board.ShowCoordinate(false);
  EXPECT_EQ(countIn(number), 0);
  EXPECT_EQ(countIn(letter), 0);
}

// The styles are static and shared by all boards, so they can be set without a window. A number
// out of range is replaced by the default, 1 for the board and 5 for the stones.
TEST(BoardStyles, FallBackAndAreKeptInTheProfile) {
  struct Row {
    bool board;
    int given, kept;
  };
  const Row rows[] = {{true, 0, 1}, {true, 9, 1}, {true, 3, 3}, {false, 0, 5}, {false, 6, 5}, {false, 2, 2}};
  for (const Row& r : rows) {
    // The result is true even when the given number was refused and the default taken.
    EXPECT_TRUE(r.board ? CChessBoard::SetBoardStyle(r.given) : CChessBoard::SetStoneStyle(r.given));
    EXPECT_EQ(r.board ? CChessBoard::GetBoardStyle() : CChessBoard::GetStoneStyle(), r.kept);
    // The default of -1 tells a missing entry from a stored style. GetProfileInt returns an
    // unsigned value, hence the cast.
    EXPECT_EQ(static_cast<int>(GetProfileInt(GAME_OPTION_SECTION,
                                             r.board ? GAME_OPTION_BOARD_STYLE : GAME_OPTION_STONE_STYLE, -1)),
              r.kept);
  }
  // A board built on an empty profile writes the defaults back.
  WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr);
  // The loop left styles 3 and 2 behind, so the 1 and 5 read next come from the constructor going
  // by the emptied profile.
  CChessBoard board;
  EXPECT_EQ(static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, -1)), 1);
  EXPECT_EQ(static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, -1)), 5);
  EXPECT_EQ(board.GetChessBoardSize(), CSize(250, 250));
  // A null entry deletes the whole section, so later tests do not find the styles written here.
  WriteProfileString(GAME_OPTION_SECTION, nullptr, nullptr);
}

}  // namespace
