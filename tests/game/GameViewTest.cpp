// The game view of a table: the layout of its board and buttons, the
// buttons' states and tooltips, the rule and clock texts in the digit strip
// (read back glyph by glyph), the bet scale, and its setters.

#include "platform/win32/WinResource.h"

#include <gtest/gtest.h>

#include <string>

#include "GameTable.h"
#include "game/CGameUserView.h"
#include "platform/atl/CImage.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"

namespace {

constexpr int kViewWidth = 860;
constexpr int kViewHeight = 680;
constexpr COLORREF kPaper = RGB(0, 0, 0);
// The order is that of the pictures in the strip: index g selects both the character here and the
// strip column at g * CLOCK_GLYPH_WIDTH. The 15 characters must match the loop bound in ReadSlot.
constexpr char kGlyphs[] = "0123456789:-+s/";

// A picture to draw on, and a reader of digit-strip glyphs drawn on it.
class GlyphReader {
public:
  GlyphReader() {
    strip.LoadFromResource(GetModuleHandleW(u"Stonewick"), IDB_CLOCK_DIGITS);
    // At 32 bits a pixel the colours read back exactly as drawn, which the exact comparison in
    // IsInk needs.
    picture.Create(600, 40, 32);
    CDC* dc = Dc();
    dc->FillSolidRect(0, 0, 600, 40, kPaper);
  }
  ~GlyphReader() {
    // The members are destroyed after this body, so the context is given back while the picture
    // still exists.
    if (m_dc) picture.ReleaseDC();
  }
  CDC* Dc() {
    // The context is fetched once and kept until the destructor. The constructor already calls
    // this, so IsInk can use m_dc directly. FromHandle may return a temporary wrapper, so it is
    // looked up anew and not stored.
    if (!m_dc) m_dc = picture.GetDC();
    return CDC::FromHandle(m_dc);
  }
  // The glyphs in `slots` slots from x, ' ' for an empty slot, '?' for
  // glyph ink that is no glyph. Only the strip's ink colour counts, so
  // titles drawn over the slots do not.
  std::string Read(int x, int y, int slots) {
    std::string text;
    for (int k = 0; k < slots; ++k) text += ReadSlot(x + k * CLOCK_GLYPH_PITCH, y);
    return text;
  }
  // Ink anywhere in the row outside [from, to).
  bool InkOutside(int y, int from, int to) {
    for (int x = 0; x < 600; ++x) {
      if (x >= from && x < to) continue;
      for (int dy = 0; dy < CLOCK_GLYPH_HEIGHT; ++dy)
        if (IsInk(x, y + dy)) return true;
    }
    return false;
  }

  CImage strip;
  CImage picture;

private:
  bool IsInk(int x, int y) { return ::GetPixel(m_dc, x, y) == RGB(255, 226, 110); }
  char ReadSlot(int x, int y) {
    bool any = false;
    for (int dy = 0; dy < CLOCK_GLYPH_HEIGHT; ++dy)
      for (int dx = 0; dx < CLOCK_GLYPH_WIDTH; ++dx) any = any || IsInk(x + dx, y + dy);
    // An empty slot must be settled before the comparison, where it would match no glyph and come
    // out as '?'.
    if (!any) return ' ';
    for (int g = 0; g < 15; ++g) {
      bool same = true;
      for (int dy = 0; same && dy < CLOCK_GLYPH_HEIGHT; ++dy) {
        for (int dx = 0; same && dx < CLOCK_GLYPH_WIDTH; ++dx) {
          const bool ink = IsInk(x + dx, y + dy);
          // Magenta is the strip's background. Whatever else is in the strip counts as glyph, and
          // the drawn slot must have ink at exactly those pixels: one missing or extra pixel rules
          // the glyph out.
          const bool glyphInk = strip.GetPixel(g * CLOCK_GLYPH_WIDTH + dx, dy) != RGB(255, 0, 255);
          same = ink == glyphInk;
        }
      }
      if (same) return kGlyphs[g];
    }
    return '?';
  }
  HDC m_dc = nullptr;
};

class GameView : public ::testing::Test {
protected:
  void SetUp() override {
    table = std::make_unique<GameTable>();
    ::SetWindowPos(table->Frame().GetGameFrameWnd(), nullptr, 0, 0, kViewWidth, kViewHeight,
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    // The view is sized by itself after the frame, so the expected coordinates follow from
    // kViewWidth and kViewHeight, whatever room the frame's own layout leaves it.
    View().MoveWindow(0, 0, kViewWidth, kViewHeight);
    PumpPendingMessages();
  }
  void TearDown() override { table.reset(); }
  CGameClientView& View() { return table->View(); }
  CRect ButtonRect(UINT id) {
    CRect rect;
    // GetWindowRect gives screen coordinates; the layout is checked in those of the view.
    View().GetButtons().Get(id)->GetWindowRect(&rect);
    View().ScreenToClient(&rect);
    return rect;
  }

  std::unique_ptr<GameTable> table;
};

TEST_F(GameView, LaysOutBoardAndButtons) {
  const CRect start = ButtonRect(IDC_START);
  const int W = start.Width();
  const int H = start.Height();
  const int w = ButtonRect(IDC_VIEW_FIRST).Width();
  // The formulas below are built on these sizes, so a wrong size ends the test here instead of
  // failing row after row.
  ASSERT_EQ(W, 84);
  ASSERT_EQ(H, 24);
  ASSERT_EQ(w, 27);

  CRect board;
  View().m_ChessBoard.GetWindowRect(&board);
  View().ScreenToClient(&board);
  // The board is the largest square that fits left of the button column and below the top 35
  // pixels: min(860 - 2 - 84, 680 - 35) = 645. It is centred in that space, so left is 387 - 322.5
  // = 64.5, cut to 64, and top is 35.
  const int S = std::min(kViewWidth - 2 - W, kViewHeight - 35);
  const int left = static_cast<int>((kViewWidth - 2 - W) / 2.0 - S / 2.0);
  const int top = static_cast<int>((kViewHeight - 35) / 2.0 + 35 - S / 2.0);
  EXPECT_EQ(board, CRect(left, top, left + S, top + S));

  const int x = kViewWidth - W - 1;
  // Rows are counted from the bottom, 26 pixels apart: Y(0) is 680 - 3 - 24 = 653 and Y(16) is 653
  // - 416 = 237.
  const auto Y = [&](int k) { return kViewHeight - 3 - H - k * (H + 2); };
  struct Row {
    UINT id;
    int x, y;
  };
  // Undo and back share row 9, since one takes the other's place. The small buttons stand three to
  // a row, 28 pixels apart, at x 775, 803 and 831. The two manager buttons are placed from the top
  // instead, at y 10 and 36.
  const Row rows[] = {
      {IDC_START, x, Y(16)},  {IDC_CANCEL, x, Y(15)}, {IDC_SWAP, x, Y(14)},  {IDC_SUBMIT, x, Y(13)},
      {IDC_PASS, x, Y(12)},   {IDC_DRAW, x, Y(11)},   {IDC_RESIGN, x, Y(10)}, {IDC_UNDO, x, Y(9)},
      {IDC_BACK, x, Y(9)},    {IDC_ADD_TIME, x, Y(8)}, {IDC_GAME_BET, x, Y(7)}, {IDC_SETTING, x, Y(6)},
      {IDC_ANALYSE, x, Y(5)}, {IDC_SAVE_MANUAL, x, Y(4)},
      {IDC_VIEW_FIRST, x, Y(3)}, {IDC_VIEW_PREVIOUS_FAST, x + w + 1, Y(3)}, {IDC_VIEW_PREVIOUS, x + 2 * (w + 1), Y(3)},
      {IDC_VIEW_NEXT, x, Y(2)},  {IDC_VIEW_NEXT_FAST, x + w + 1, Y(2)},     {IDC_VIEW_LAST, x + 2 * (w + 1), Y(2)},
      {IDC_BLACK_WHITE_MODE, x, Y(1)}, {IDC_BLACK_MODE, x + w + 1, Y(1)},  {IDC_WHITE_MODE, x + 2 * (w + 1), Y(1)},
      {IDC_FLAG_MODE, x, Y(0)},  {IDC_CLEAR_ALL, x + w + 1, Y(0)},         {IDC_OPEN_MANUAL, x + 2 * (w + 1), Y(0)},
      {IDC_MANAGER_EDIT, x, 10}, {IDC_MANAGER_OPERATION, x, 10 + H + 2},
  };
  for (const Row& r : rows) {
    const CRect rect = ButtonRect(r.id);
    EXPECT_EQ(rect.TopLeft(), CPoint(r.x, r.y)) << r.id;
  }
  // The rule text starts 160 pixels left of the middle of the space beside the buttons: 774 / 2 -
  // 160 = 227.
  EXPECT_EQ(View().GetRulePosition(), CPoint((kViewWidth - W - 2) / 2 - 160, 19));
  EXPECT_EQ(View().GetDescriptionRect(), CRect(board.left, 2, board.right, 18));
  EXPECT_EQ(View().GetFlagPosition(0), CPoint(115, kViewHeight / 2 + 10));
  EXPECT_EQ(View().GetFlagPosition(1), CPoint(115, kViewHeight / 2 + 282));
}

TEST_F(GameView, ButtonsHaveTheirTipsAndStates) {
  struct Row {
    UINT id;
    const char16_t* tip;
  };
  const Row rows[] = {{IDC_START, u"新开棋局"},        {IDC_CANCEL, u"请求取消本局"},   {IDC_BACK, u"回退多步"},
                      {IDC_SETTING, u"显示和习惯设置"}, {IDC_VIEW_PREVIOUS_FAST, u"观看向前五手"},
                      {IDC_FLAG_MODE, u"标记模式"},     {IDC_GAME_BET, u"对局胜负竞猜"}, {IDC_MANAGER_EDIT, u""}};
  for (const Row& r : rows) EXPECT_EQ(View().GetButtons().Tip(r.id), CString(r.tip)) << r.id;

  // Sets the starting state by hand, so the checks do not depend on what opening the table did to
  // the buttons.
  View().SetButtonDefault();
  for (UINT id : {IDC_START, IDC_SETTING, IDC_ANALYSE, IDC_SAVE_MANUAL, IDC_VIEW_FIRST, IDC_VIEW_NEXT_FAST, IDC_GAME_BET})
    EXPECT_TRUE(View().GetButtons().IsEnabled(id)) << id;
  for (UINT id : {IDC_CANCEL, IDC_RESIGN, IDC_UNDO, IDC_ADD_TIME, IDC_BLACK_MODE, IDC_OPEN_MANUAL})
    EXPECT_FALSE(View().GetButtons().IsEnabled(id)) << id;
  EXPECT_FALSE(View().GetButtons().IsVisible(IDC_BACK));
  EXPECT_TRUE(View().GetButtons().IsPressed(IDC_BLACK_WHITE_MODE));

  // Watching hides the player buttons; playing shows them but not "back".
  View().SetObserveMode(true);
  // The loop relies on the player buttons having consecutive ids from IDC_START to IDC_ADD_TIME,
  // with IDC_BACK among them.
  for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) EXPECT_FALSE(View().GetButtons().IsVisible(id)) << id;
  View().SetObserveMode(false);
  for (UINT id = IDC_START; id <= IDC_ADD_TIME; ++id) EXPECT_EQ(View().GetButtons().IsVisible(id), id != IDC_BACK) << id;
  View().ShowUndoButton(true);
  EXPECT_TRUE(View().GetButtons().IsVisible(IDC_BACK));
  EXPECT_FALSE(View().GetButtons().IsVisible(IDC_UNDO));
}

TEST_F(GameView, EditModeButtonsActAsOneGroup) {
  View().SetObserveMode(false);
  // The default state leaves some of these disabled, as the test above shows for IDC_BLACK_MODE,
  // so they are enabled first.
  for (UINT id : {IDC_BLACK_MODE, IDC_WHITE_MODE, IDC_BLACK_WHITE_MODE, IDC_FLAG_MODE}) View().GetButtons().Enable(id, true);
  for (UINT clicked : {IDC_FLAG_MODE, IDC_WHITE_MODE, IDC_BLACK_MODE}) {
    // Sends the notification that a button's parent receives on a click, with the id and code in
    // wParam and the button's handle in lParam. It is handled before SendMessage returns, so no
    // messages need pumping.
    View().SendMessage(WM_COMMAND, MAKEWPARAM(clicked, BN_CLICKED),
                       reinterpret_cast<LPARAM>(View().GetButtons().Get(clicked)->GetSafeHwnd()));
    // Checking the whole group after each click also proves that the button pressed before was
    // released.
    for (UINT id : {IDC_BLACK_MODE, IDC_WHITE_MODE, IDC_BLACK_WHITE_MODE, IDC_FLAG_MODE})
      EXPECT_EQ(View().GetButtons().IsPressed(id), id == clicked) << clicked << " " << id;
  }
}

TEST_F(GameView, ClockTextsInTheDigitStrip) {
  struct Row {
    const char* what;
    BYTE timeMode;
    WORD periodMoves;
    WORD seconds, moves;
    BYTE state;
    const char* text;
  };
  // The move count appears when the time mode is 1, the clock state is 2 and the moves do not
  // exceed the period: 25 seconds with 3 of 10 moves give "0:25 3/10", while 11 of 10 leave just
  // "0:25". Minutes are not padded, so 605 seconds read "10:05" and 6000 read "100:00".
  const Row rows[] = {
      {"under a minute", 2, 10, 25, 0, 1, "0:25"},
      {"ten minutes", 2, 10, 605, 0, 1, "10:05"},
      {"three-digit minutes", 2, 10, 6000, 0, 1, "100:00"},
      {"byo-yomi", 1, 10, 25, 3, 2, "0:25 3/10"},
      {"byo-yomi, two-digit moves", 1, 12, 59, 11, 2, "0:59 11/12"},
      {"byo-yomi, main time", 1, 10, 25, 3, 1, "0:25"},
      {"byo-yomi, moves above the period", 1, 10, 25, 11, 2, "0:25"},
      {"increment ignores the period", 2, 10, 25, 3, 2, "0:25"},
  };
  for (const Row& r : rows) {
    tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 0, r.timeMode, 30);
    rule.wPeriodMoves = r.periodMoves;
    View().SetGameRuleInfo(rule);
    const std::string expected = r.text;
    // The blank between time and moves takes a slot too, so "0:25 3/10" spans nine.
    const int slots = static_cast<int>(expected.size());
    {
      GlyphReader left;
      // With true as the last argument x is the left edge of the text. With false, further down,
      // it is the right edge, so the reading starts the text's whole width before 400.
      EXPECT_TRUE(View().GetClockFaces().DrawUserClock(left.Dc(), 10, 10, r.seconds, r.moves, r.state, true)) << r.what;
      EXPECT_EQ(left.Read(10, 10, slots), expected) << r.what;
      EXPECT_FALSE(left.InkOutside(10, 10, 10 + slots * CLOCK_GLYPH_PITCH)) << r.what;
    }
    GlyphReader right;
    EXPECT_TRUE(View().GetClockFaces().DrawUserClock(right.Dc(), 400, 10, r.seconds, r.moves, r.state, false)) << r.what;
    EXPECT_EQ(right.Read(400 - slots * CLOCK_GLYPH_PITCH, 10, slots), expected) << r.what;
  }
}

TEST_F(GameView, OfflineCountdownStopsAtTenMinutes) {
  struct Row {
    WORD seconds;
    const char* text;
  };
  // 599 seconds is the last value shown. From 600 on the slots stay blank, yet the call still
  // returns true.
  const Row rows[] = {{59, "0:59"}, {300, "5:00"}, {599, "9:59"}, {600, "    "}, {4000, "    "}};
  for (const Row& r : rows) {
    GlyphReader reader;
    EXPECT_TRUE(View().GetClockFaces().DrawOfflineTiming(reader.Dc(), 20, 10, r.seconds));
    EXPECT_EQ(reader.Read(20, 10, 4), r.text) << r.seconds;
  }
}

TEST_F(GameView, RuleTimingInTheDigitStrip) {
  struct Row {
    const char* what;
    BYTE mode, ruleType, timeMode;
    WORD base, periodMinutes, periodMoves, addSeconds;
    const char* text;  // from x + 160
  };
  // The minutes are right-aligned in three places, which keeps the colon in the fourth slot:
  // "120:00", " 30:00", "  5:00". Added seconds have at least two digits, so 5 reads "+05s" and
  // 120 reads "+120s", which fills the twelfth slot. The last three rows leave the strip blank
  // because of their mode or rule type, though they carry a full byo-yomi timing.
  const Row rows[] = {
      {"byo-yomi", GAME_MODE_PRACTICE, 0, 1, 30, 5, 10, 30, " 30:00/5-10 "},
      {"byo-yomi, long periods", GAME_MODE_MATCH, 1, 1, 120, 15, 12, 30, "120:00/15-12"},
      {"increment", GAME_MODE_PRACTICE, 2, 2, 30, 5, 10, 30, " 30:00/+30s "},
      {"increment, hundreds", GAME_MODE_RATED, 2, 2, 5, 5, 10, 120, "  5:00/+120s"},
      {"increment, one digit", GAME_MODE_PRACTICE, 2, 2, 10, 5, 10, 5, " 10:00/+05s "},
      {"absolute", GAME_MODE_PRACTICE, 6, 0, 45, 5, 10, 30, " 45:00      "},
      {"live broadcast", GAME_MODE_BROADCAST, 0, 1, 30, 5, 10, 30, "            "},
      {"rule not set", GAME_MODE_PRACTICE, RULE_TYPE_NOT_SET, 1, 30, 5, 10, 30, "            "},
      {"lecture", GAME_MODE_LECTURE, 0, 1, 30, 5, 10, 30, "            "},
  };
  for (const Row& r : rows) {
    tagGameRuleInfo rule = MakeRule(r.mode, r.ruleType, r.timeMode, r.base);
    // MakeRule fixes the period, so the row's own values must be written over it.
    rule.wPeriodMinutes = r.periodMinutes;
    rule.wPeriodMoves = r.periodMoves;
    rule.wAddSeconds = r.addSeconds;
    View().SetGameRuleInfo(rule);
    GlyphReader reader;
    EXPECT_TRUE(View().GetClockFaces().DrawRuleTiming(reader.Dc(), 20, 10)) << r.what;
    // Drawing starts at x 20 and the digits 160 pixels further on, at 180.
    EXPECT_EQ(reader.Read(180, 10, 12), r.text) << r.what;
  }
}

TEST_F(GameView, RuleNameIsShiftedForBroadcasts) {
  // The title is white text in (x - 14, y) to (x + 166, y + 16), moved 84
  // pixels right for modes 0, 2 and 4.
  const auto inkColumns = [](GlyphReader& reader, int y) {
    // Finds the leftmost column with a pixel that is not paper, or -1 on a blank picture. The
    // break leaves just the inner loop; the outer one stops because first is no longer negative.
    int first = -1;
    for (int x = 0; x < 600 && first < 0; ++x)
      for (int dy = 0; dy < 16; ++dy)
        if (::GetPixel(reader.Dc()->GetSafeHdc(), x, y + dy) != kPaper) {
          first = x;
          break;
        }
    return first;
  };
  // Both titles are drawn at the same x on fresh pictures, so the difference between their first
  // ink columns is the shift, whatever margin the first character has.
  GlyphReader practice;
  View().SetGameRuleInfo(MakeRule(GAME_MODE_PRACTICE, 0, 3, 30));
  View().GetClockFaces().DrawRuleTiming(practice.Dc(), 100, 10);
  GlyphReader broadcast;
  View().SetGameRuleInfo(MakeRule(GAME_MODE_BROADCAST, 0, 3, 30));
  View().GetClockFaces().DrawRuleTiming(broadcast.Dc(), 100, 10);
  const int plain = inkColumns(practice, 10);
  const int shifted = inkColumns(broadcast, 10);
  // The title may begin at 100 - 14 = 86 at the earliest. This also stops the test when nothing
  // was drawn and plain is -1.
  ASSERT_GE(plain, 86);
  EXPECT_EQ(shifted - plain, 84);
}

TEST_F(GameView, BetScaleShowsEqualBarsForEmptyPools) {
  // The scale lies in the column of the player buttons, which watching hides.
  View().SetObserveMode(true);
  CImage picture;
  picture.Create(kViewWidth, kViewHeight, 32);
  HDC hdc = picture.GetDC();
  CDC* dc = CDC::FromHandle(hdc);
  const CRect start = ButtonRect(IDC_START);
  const int x0 = kViewWidth - start.Width() - 1;
  // The scale's top is 680 - 8 * 26 - 169 - 3 = 300, above the eight lowest button rows, and the
  // bars stand on y 466.
  const int y0 = kViewHeight - 8 * (start.Height() + 2) - 169 - 3;
  const int base = y0 + 169 - 3;
  // Counts upwards from the foot of a bar until the pixel equals the one at x0 + 24 in the same
  // row, which lies between the first two bars. Comparing within a row keeps this right where the
  // background changes with height, and the limit of 169 ends the walk in any case.
  const auto barHeight = [&](int x) {
    int h = 0;
    while (h < 169 && ::GetPixel(hdc, x, base - 1 - h) != ::GetPixel(hdc, x0 + 24, base - 1 - h)) ++h;
    return h;
  };
  struct Row {
    INT64 win, lose, draw;
    int red, yellowGreen, blue;
  };
  // The bars share 120 pixels in proportion to the pools. Red is win, yellow-green is draw and
  // blue is lose, so the bar order differs from the argument order: 100, 100, 200 give 120 * 100 /
  // 400 = 30 for win and lose and 60 for draw. With empty pools there is nothing to divide by and
  // each bar gets a third, 40.
  const Row rows[] = {{0, 0, 0, 40, 40, 40}, {100, 100, 200, 30, 60, 30}, {300, 100, 0, 90, 0, 30}};
  for (const Row& r : rows) {
    View().SetSumBets(r.win, r.lose, r.draw);
    // The same picture is drawn over again, so a bar that shrinks, such as yellow-green from 60 to
    // 0, also needs its old pixels painted out.
    View().DrawGameView(dc, kViewWidth, kViewHeight);
    EXPECT_EQ(barHeight(x0 + 12), r.red) << r.win;
    EXPECT_EQ(barHeight(x0 + 37), r.yellowGreen) << r.win;
    EXPECT_EQ(barHeight(x0 + 62), r.blue) << r.win;
  }
  // Negative pools are refused and the shares stay.
  View().SetSumBets(-1, 0, 0);
  // 300 is the win pool of the last row above.
  EXPECT_EQ(View().GetSumBet(0), 300);
  picture.ReleaseDC();
}

TEST_F(GameView, SettersKeepTheirRanges) {
  // Chair 3 lands on chair 1, and chair 2 in the clock call below on chair 0. A status out of
  // range, such as 5, is ignored and the old one stays.
  View().SetFlagStatus(3, 2);
  EXPECT_EQ(View().GetFlagStatus(1), 2);
  View().SetFlagStatus(1, 5);
  EXPECT_EQ(View().GetFlagStatus(1), 2);
  View().SetBetStatus(4);
  // 4 is still accepted as a bet status; 5 is refused and leaves it in place.
  View().SetBetStatus(5);
  EXPECT_EQ(View().GetBetStatus(), 4);
  View().SetUserClock(2, 90, 2);
  EXPECT_EQ(View().GetUserClock(0), 90);
  EXPECT_EQ(View().GetClockState(0), 2);
  View().UpdateTwinkle(1, true);
  EXPECT_TRUE(View().IsTwinkle(1));

  // The undo request changes only its move when it is already open.
  View().GetRequests().ShowUndo(7);
  View().GetRequests().ShowUndo(4);
  EXPECT_TRUE(View().GetRequests().IsOpen(CGameClientView::Request::Undo));
  EXPECT_EQ(View().GetRequests().UndoStep(), 4);
  // A reset also closes a request that is still open. Afterwards 0xFFFF stands for no black
  // player.
  View().ResetGameView();
  EXPECT_FALSE(View().GetRequests().IsOpen(CGameClientView::Request::Undo));
  EXPECT_EQ(View().GetBlackUser(), 0xFFFF);
  EXPECT_EQ(View().m_ChessBoard.GetSelectMode(), 0);
}

}  // namespace
