// A whole game played through the engine and the real frame window: the
// table chat pane shows the prompts and the result, the result window opens
// over the board, and a click on it asks for the next rated game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameTable.h"
#include "platform/tablecraft/CGameFrameWnd.h"
#include "platform/tablecraft/CTableChatPane.h"
#include "platform/win32/ControlTheme.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/SurfacePng.h"

namespace {

constexpr int kFrameWidth = 1180;
constexpr int kFrameHeight = 860;

// The rows of the pane, each line's rows joined again by "\n".
std::vector<CString> PaneLines(const CTableChatPane& pane) {
  std::vector<CString> lines;
  for (int i = 0; i < pane.GetRowCount(); ++i) lines.push_back(pane.GetRow(i).text);
  return lines;
}

// Whether rows in a row, in that colour, read as the text (one line of the
// log is wrapped to the pane's width).
bool PaneShows(const CTableChatPane& pane, const CString& text, COLORREF color) {
  for (int first = 0; first < pane.GetRowCount(); ++first) {
    CString joined;
    for (int i = first; i < pane.GetRowCount() && joined.GetLength() < text.GetLength(); ++i) {
      if (pane.GetRow(i).textColor != color) break;
      joined += pane.GetRow(i).text;
    }
    if (joined == text) return true;
  }
  return false;
}

// Pixels of the window whose colour passes the test.
template <class Test>
int CountPixels(HWND hwnd, const CRect& area, Test test) {
  HDC dc = ::GetDC(hwnd);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += test(::GetPixel(dc, x, y)) ? 1 : 0;
  }
  ::ReleaseDC(hwnd, dc);
  return count;
}

CString Numbered(const char16_t* text, int n) {
  CString line;
  line.Format(u"%s %d", text, n);
  return line;
}

void ShowFrame(GameTable& table) {
  ::SetWindowPos(table.Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, kFrameHeight,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  PumpPendingMessages();
}

TEST(GameWindow, ScriptedGameShowsPromptsResultAndResultWindow) {
  GameTable table;
  ShowFrame(table);
  CTableChatPane& pane = *table.Frame().GetChatPane();
  CGameResultWnd& result = table.View().m_GameResultWnd;
  EXPECT_FALSE(result.IsVisible());

  // The centre opening: I am Black and place the first stone.
  const tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 2, TIME_MODE_ABSOLUTE, 10);
  ASSERT_TRUE(table.FreeScene(rule));
  table.Frame().KillGameClock(IDI_IDLE_CLOCK);
  table.View().m_DlgRuleOption.DestroyDialog();
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
  EXPECT_TRUE(PaneShows(pane, u"(0) 请在棋盘天元摆放第一颗棋子,对方有权交换.", CTableChatLog::NOTICE_TEXT_COLOR));
  PlayToFive(table);
  ASSERT_TRUE(table.Game(SUB_S_GAME_END, FiveEnd()));
  PumpPendingMessages();

  // The result text, broken at its "\n", in the system colour; the silver
  // line in its own colours; the pane follows the newest line.
  EXPECT_TRUE(PaneShows(pane, u"连五胜,对局结束.", CTableChatLog::SYSTEM_TEXT_COLOR));
  EXPECT_TRUE(PaneShows(pane, u"[黑]甲 - [白]乙  1 : 0", CTableChatLog::SYSTEM_TEXT_COLOR));
  EXPECT_TRUE(PaneShows(pane, u"甲的银两 +80", RGB(0xFF, 0x80, 0x00)));
  EXPECT_TRUE(pane.IsAtBottom());
  EXPECT_EQ(pane.GetRowCount(), static_cast<int>(PaneLines(pane).size()));

  // The win picture stands centred over the board.
  ASSERT_TRUE(result.IsVisible());
  EXPECT_EQ(result.GetGameResult(), 0);
  CRect board;
  CRect shown;
  table.Board().GetWindowRect(&board);
  result.GetWindowRect(&shown);
  EXPECT_EQ(shown.Size(), CSize(300, 166));
  EXPECT_LE(std::abs(shown.CenterPoint().x - board.CenterPoint().x), 1);
  EXPECT_LE(std::abs(shown.CenterPoint().y - board.CenterPoint().y), 1);
  const HWND frame = table.Frame().GetGameFrameWnd();
  const auto red = [](COLORREF c) { return GetRValue(c) > 100 && GetGValue(c) < 70 && GetBValue(c) < 70; };
  CRect client = shown;
  ::ScreenToClient(frame, reinterpret_cast<POINT*>(&client.left));
  ::ScreenToClient(frame, reinterpret_cast<POINT*>(&client.right));
  EXPECT_GT(CountPixels(frame, client, red), 300 * 166 / 2);
  // The pane draws its text: system red and notice blue ink on white.
  CRect chat;
  pane.GetClientRect(&chat);
  EXPECT_GT(CountPixels(pane.GetSafeHwnd(), chat, [](COLORREF c) { return GetRValue(c) > 120 && GetGValue(c) < 60; }),
            20);
  EXPECT_GT(CountPixels(pane.GetSafeHwnd(), chat, [](COLORREF c) { return GetBValue(c) > 120 && GetRValue(c) < 60; }),
            20);
  EXPECT_TRUE(WriteWindowPng(frame, std::string(GAME_OUTPUT_DIR) + "/game_window_result.png"));

  // A click hides it; not a rated game, so nothing is asked for.
  const std::size_t sent = table.channel.sent.size();
  InjectClick(result.GetSafeHwnd(), POINT{150, 80});
  PumpPendingMessages();
  EXPECT_FALSE(result.IsVisible());
  EXPECT_EQ(table.channel.sent.size(), sent);
  EXPECT_TRUE(WriteWindowPng(frame, std::string(GAME_OUTPUT_DIR) + "/game_window_review.png"));
}

TEST(GameWindow, ClickOnTheResultOfARatedGameAsksForTheNextOne) {
  struct Row {
    WORD winner;
    BYTE shown;
  };
  for (const Row r : {Row{0, 0}, Row{1, 1}, Row{0xFFFF, 2}}) {
    GameTable table;
    ShowFrame(table);
    ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(MakeRule(GAME_MODE_RATED, 7, TIME_MODE_ABSOLUTE, 10))));
    CMD_S_GameEnd end = FiveEnd();
    end.wWinUser = r.winner;
    end.cbEndReason = r.winner == 0xFFFF ? 2 : 6;
    ASSERT_TRUE(table.Game(SUB_S_GAME_END, end));
    CGameResultWnd& result = table.View().m_GameResultWnd;
    ASSERT_TRUE(result.IsVisible());
    EXPECT_EQ(result.GetGameResult(), r.shown);
    // Enter and Escape leave it open.
    ::SendMessage(result.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    ::SendMessage(result.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(result.IsVisible());
    table.channel.sent.clear();
    InjectClick(result.GetSafeHwnd(), POINT{20, 20});
    PumpPendingMessages();
    EXPECT_FALSE(result.IsVisible());
    ASSERT_EQ(table.channel.sent.size(), 1u);
    EXPECT_EQ(table.channel.sent[0].main, MDM_GR_ROOM);
    EXPECT_EQ(table.channel.sent[0].sub, SUB_GR_APPLY_RATED_GAME);
  }
}

TEST(GameWindow, ChatPaneKeepsABoundedHistoryAndScrolls) {
  GameTable table;
  ShowFrame(table);
  CTableChatPane& pane = *table.Frame().GetChatPane();
  CGameFrame& frame = table.Frame();
  for (int i = 0; i < 80; ++i) frame.InsertSystemText(Numbered(u"line", i));
  ASSERT_GT(pane.GetRowCount(), pane.GetVisibleRowCount());
  EXPECT_TRUE(pane.IsAtBottom());
  // Scrolled back, a new line leaves the reader where he is.
  ::SendMessage(pane.GetSafeHwnd(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(pane.GetTopRow(), 0);
  frame.InsertNoticeText(u"newest");
  EXPECT_EQ(pane.GetTopRow(), 0);
  ::SendMessage(pane.GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(pane.GetTopRow(), 1);
  ::SendMessage(pane.GetSafeHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(pane.IsAtBottom());
  EXPECT_EQ(pane.GetRow(pane.GetRowCount() - 1).text, CString(u"newest"));

  // A long line wraps to the pane's width.
  const CString longLine(u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. 使用'开始'按钮可以新开一局.");
  const int before = pane.GetRowCount();
  frame.InsertColorText(longLine, RGB(0xFF, 0x80, 0x00), RGB(0xFF, 0xFF, 0xFF));
  const int rows = pane.GetRowCount() - before;
  EXPECT_GE(rows, 2);
  CString joined;
  for (int i = before; i < pane.GetRowCount(); ++i) joined += pane.GetRow(i).text;
  EXPECT_EQ(joined, longLine);

  // Only the latest lines are kept, in the log and in the pane.
  for (std::size_t i = 0; i < CTableChatLog::MAX_LINES; ++i) frame.InsertSystemText(Numbered(u"again", int(i)));
  EXPECT_EQ(frame.GetChatLines().size(), CTableChatLog::MAX_LINES);
  EXPECT_EQ(frame.GetChatLines().front().text, CString(u"again 0"));
  EXPECT_EQ(pane.GetRowCount(), static_cast<int>(CTableChatLog::MAX_LINES));
  EXPECT_EQ(pane.GetRow(0).text, CString(u"again 0"));
  EXPECT_TRUE(pane.IsAtBottom());
}

// The pane's own vertical bar, or null before it has one.
HWND PaneBar(const CTableChatPane& pane) {
  for (HWND child = ::GetWindow(pane.GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    TCHAR name[16] = {};
    ::GetClassName(child, name, 16);
    if (std::u16string_view(name) == WC_SCROLLBAR) return child;
  }
  return nullptr;
}

TEST(GameWindow, ChatPaneBarShowsOnlyWhileTheLinesOverflowAndTheTextTakesItsPlace) {
  GameTable table;
  ::SetWindowPos(table.Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
  PumpPendingMessages();
  CTableChatPane& pane = *table.Frame().GetChatPane();
  CGameFrame& frame = table.Frame();
  const auto barShown = [&] { return PaneBar(pane) != nullptr && ::IsWindowVisible(PaneBar(pane)); };
  const auto clientWidth = [&] {
    CRect client;
    pane.GetClientRect(&client);
    return client.Width();
  };
  CRect outer;
  pane.GetWindowRect(&outer);
  // The rightmost pixels of the pane, where a shown bar lies.
  const auto barPixels = [&] {
    return CountPixels(pane.GetSafeHwnd(), CRect(outer.Width() - 8, 40, outer.Width() - 4, 60),
                       [](COLORREF c) { return c == RGB(232, 232, 232); });
  };
  frame.InsertSystemText(u"first");
  PumpPendingMessages();
  ASSERT_LE(pane.GetRowCount(), pane.GetVisibleRowCount());
  EXPECT_FALSE(barShown());
  EXPECT_EQ(clientWidth(), outer.Width());
  EXPECT_EQ(barPixels(), 0);

  // More lines than the pane shows: the bar comes, the text is narrower.
  const CString longLine(u"[复盘状态] 对局者可以自由摆放棋子,鼠标右键和'回退'按钮均可回退. 使用'开始'按钮可以新开一局.");
  for (int i = 0; i < 30; ++i) frame.InsertSystemText(i % 5 == 0 ? longLine : Numbered(u"line", i));
  PumpPendingMessages();
  ASSERT_GT(pane.GetRowCount(), pane.GetVisibleRowCount());
  EXPECT_TRUE(barShown());
  EXPECT_EQ(clientWidth(), outer.Width() - ControlTheme::kScrollBarSize);
  EXPECT_GT(barPixels(), 0);
  EXPECT_TRUE(WriteWindowPng(table.Frame().GetGameFrameWnd(), std::string(GAME_OUTPUT_DIR) + "/game_window_chat_bar.png"));
  // The first row of the long line, as wide as the text may be.
  const auto longLineRow = [&] {
    for (int i = 0; i < pane.GetRowCount(); ++i)
      if (pane.GetRow(i).text.GetLength() > 0 && pane.GetRow(i).text[0] == u'[') return pane.GetRow(i).text.GetLength();
    return 0;
  };
  const int narrowRow = longLineRow();
  // The wheel over the text and the bar's upper arrow scroll back.
  EXPECT_TRUE(pane.IsAtBottom());
  const int bottom = pane.GetTopRow();
  POINT over{20, 40};
  pane.ClientToScreen(&over);
  InjectMouseMove(over);
  InjectMouseWheel(WHEEL_DELTA, over);
  PumpPendingMessages();
  EXPECT_EQ(pane.GetTopRow(), bottom - 3);
  InjectClick(PaneBar(pane), POINT{8, 8});
  PumpPendingMessages();
  EXPECT_EQ(pane.GetTopRow(), bottom - 4);

  // A pane tall enough for every line hides the bar and the text gets
  // its width back: the long lines' rows hold more.
  ShowFrame(table);
  ASSERT_LE(pane.GetRowCount(), pane.GetVisibleRowCount());
  EXPECT_FALSE(barShown());
  pane.GetWindowRect(&outer);
  EXPECT_EQ(clientWidth(), outer.Width());
  EXPECT_GT(longLineRow(), narrowRow);
  EXPECT_EQ(barPixels(), 0);
  EXPECT_TRUE(WriteWindowPng(table.Frame().GetGameFrameWnd(), std::string(GAME_OUTPUT_DIR) + "/game_window_chat.png"));
}

}  // namespace
