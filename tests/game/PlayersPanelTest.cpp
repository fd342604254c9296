// The players panel: names, the versus picture, clocks, the chair mark,
// flags and the score, checked by sampling its pixels; and a picture of a
// whole game window in mid-game, written for inspection.

#include "platform/win32/WinResource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GameTable.h"
#include "game/CGameUserView.h"
#include "platform/win32/MessageLoop.h"
#include "platform/facelore/IFaceItemControl.h"
#include "platform/rosterly/CClientUserItem.h"
#include "platform/rosterly/IPlazaRosterly.h"
#include "platform/tablecraft/CGameFrameWnd.h"
#include "platform/tablecraft/UserFace.h"
#include "platform/win32/SurfacePng.h"
#include "tests/ReferencePicture.h"

namespace {

// Right-hand areas in the tests are measured back from this width, so they match the panel only
// while it is exactly this wide: a flag at width - 60 stands at x 800.
constexpr int kPanelWidth = 860;
constexpr int kPanelHeight = 180;
// The frame's width that leaves the panel kPanelWidth beside the chat pane.
constexpr int kFrameWidth = kPanelWidth + CGameFrameWnd::CHAT_PANE_WIDTH;
// Compared for equality, so blended edge pixels of a digit do not count. Its blue of 110 fails
// both the Yellow test (below 80) and the White test (above 150), which keeps clock digits out of
// those counts.
constexpr COLORREF kGlyphInk = RGB(255, 226, 110);

class PlayersPanel : public ::testing::Test {
protected:
  void SetUp() override { Open(); }
  // The resize takes effect on the panel's layout and picture through window messages, so they are
  // pumped here before a test asks for positions or pixels.
  void Open() {
    table = std::make_unique<GameTable>();
    ::SetWindowPos(table->Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, kPanelHeight + 600,
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    PumpPendingMessages();
  }
  CGameUserView& Panel() { return *table->Engine().GetGameUserView(); }
  // Invalidate merely marks the window as stale; the drawing happens while the messages are
  // pumped. A test that changes state and samples without this call would read the previous
  // picture.
  void Repaint() {
    Panel().Invalidate(TRUE);
    PumpPendingMessages();
  }
  // Coordinates are relative to the panel's client area, the same ones its position getters
  // return, so a getter's result can be sampled directly.
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(Panel().GetSafeHwnd());
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(Panel().GetSafeHwnd(), dc);
    return color;
  }
  // Right and bottom are excluded, as usual for a CRect: (70, 15, 250, 28) covers 180 by 13
  // pixels. One device context serves the whole scan and is released after it.
  template <class Test>
  int Count(const CRect& area, Test test) {
    HDC dc = ::GetDC(Panel().GetSafeHwnd());
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += test(::GetPixel(dc, x, y)) ? 1 : 0;
    ::ReleaseDC(Panel().GetSafeHwnd(), dc);
    return n;
  }
  // Light text pixels, anti-aliased edges included.
  static bool White(COLORREF c) {
    // CLR_INVALID has all bits set, so each channel would read 255 and a point outside the window
    // would count as white without the first condition.
    return c != CLR_INVALID && GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) > 150;
  }
  static bool Yellow(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 80; }
  static bool Glyph(COLORREF c) { return c == kGlyphInk; }
  // A failed ASSERT leaves this helper but not the test that called it, and the repaint is then
  // skipped. A test that depends on the game running has to check the status itself.
  void StartGame(BYTE mode) {
    ASSERT_TRUE(table->Game(SUB_S_GAME_START, MakeStart(MakeRule(mode, 0, 1, 10))));
    Repaint();
  }

  std::unique_ptr<GameTable> table;
};

// The left-hand chairs (0 and 2) are checked by distances from the left edge, the right-hand ones
// (1 and 3) by distances from the right. The score is centred: at width 860 it spans x 380 to 480.
TEST_F(PlayersPanel, LayoutPositions) {
  const int cx = kPanelWidth;
  EXPECT_EQ(Panel().GetFlagPosition(0), CPoint(27, 120));
  EXPECT_EQ(Panel().GetFlagPosition(1), CPoint(cx - 60, 120));
  EXPECT_EQ(Panel().GetClockPosition(1), CPoint(cx - 70, 130));
  EXPECT_EQ(Panel().GetNamePosition(3), CPoint(cx - 70, 65));
  EXPECT_EQ(Panel().GetLevelPosition(2), CPoint(70, 90));
  EXPECT_EQ(Panel().GetChairMarkPosition(1), CPoint(cx - 13, 10));
  EXPECT_EQ(Panel().GetFacePosition(3), CPoint(cx - 63, 60));
  EXPECT_EQ(Panel().GetScoreRect(), CRect(cx / 2 - 50, 6, cx / 2 + 50, 20));
}

TEST_F(PlayersPanel, ShowsBothPlayersWithTheVersusPicture) {
  Repaint();
  // The two areas mirror each other, x 70 to 250 and 610 to 790. The bound is low because the
  // question is whether a name is there, not how its glyphs are shaped.
  EXPECT_GT(Count(CRect(70, 15, 250, 28), White), 3);
  EXPECT_GT(Count(CRect(kPanelWidth - 250, 15, kPanelWidth - 70, 28), White), 3);
  // The versus disc in the middle is orange.
  const COLORREF versus = Pixel(kPanelWidth / 2, 90);
  EXPECT_GT(GetRValue(versus), 190);
  EXPECT_LT(GetBValue(versus), 120);
  // Chair 1 leaves: no versus picture, no name on the right.
  table->Frame().SetTableUserItem(1, nullptr);
  Repaint();
  EXPECT_EQ(Count(CRect(kPanelWidth - 250, 15, kPanelWidth - 70, 28), White), 0);
  // The same point that had to exceed 190 in red must now fall below it, so the check fails if the
  // disc is left standing after the player has gone.
  EXPECT_LT(GetRValue(Pixel(kPanelWidth / 2, 90)), 190);
}

TEST_F(PlayersPanel, ClocksChairMarkAndScoreWhilePlaying) {
  // Room for six glyphs: the left clock is measured rightwards from x 70, the right one ends at
  // 790.
  const CRect leftClock(70, 130, 70 + 6 * CLOCK_GLYPH_PITCH, 146);
  const CRect rightClock(kPanelWidth - 70 - 6 * CLOCK_GLYPH_PITCH, 130, kPanelWidth - 70, 146);
  Repaint();
  // The empty count before the start shows that the ink found later comes from the running game
  // and not from the background.
  EXPECT_EQ(Count(leftClock, Glyph), 0);
  StartGame(GAME_MODE_PRACTICE);
  ASSERT_EQ(table->Engine().GetGameStatus(), GS_PLAYING);
  EXPECT_GT(Count(leftClock, Glyph), 20);
  EXPECT_GT(Count(rightClock, Glyph), 20);
  EXPECT_GT(Count(Panel().GetScoreRect(), Yellow), 10);
  const WORD mover = table->Engine().GetCurrentUser();
  // The chair is used as an index into the layout next, so a value that names neither player has
  // to stop the test here.
  ASSERT_LT(mover, 2);
  const CPoint mark = Panel().GetChairMarkPosition(mover);
  const COLORREF markPixel = Pixel(mark.x + 2, mark.y + 20);
  EXPECT_GT(GetRValue(markPixel), 200);
  EXPECT_GT(GetGValue(markPixel), 100);
  EXPECT_LT(GetBValue(markPixel), 100);

  // An offline countdown below the clock.
  table->View().SetUserOfflineClock(0, true, 95);
  Repaint();
  // The countdown starts 12 pixels further in than the clock and 30 lower, and is four glyphs wide
  // instead of six.
  EXPECT_GT(Count(CRect(82, 160, 82 + 4 * CLOCK_GLYPH_PITCH, 176), Glyph), 20);
}

TEST_F(PlayersPanel, LectureShowsNoClocksNorScore) {
  StartGame(GAME_MODE_LECTURE);
  table->View().UpdateTwinkle(0, true);
  Repaint();
  // The strip runs the full width, so a clock on either side would be caught wherever in these
  // rows its digits began.
  EXPECT_EQ(Count(CRect(0, 130, kPanelWidth, 146), Glyph), 0);
  EXPECT_EQ(Count(Panel().GetScoreRect(), Yellow), 0);
  // Lectures never blink.
  EXPECT_FALSE(table->View().IsTwinkle(0));
}

// The room's level parser: a level name for each level value.
class TestLevelParser : public IGameLevelParser {
public:
  // The parser is a local of the test, so releasing it must not delete it.
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  // Nobody reads as score 0 here and would get a name. The empty text expected for a null user
  // below therefore has to come from the view itself.
  LPCTSTR GetLevelDescribe(const IClientUserItem* user) override {
    return GetLevelName(user ? user->GetUserInfo().Score.cbScoreByte : 0);
  }
  LPCTSTR GetLevelName(BYTE grade) override { return grade >= 5 ? u"九段" : u"初段"; }
};

// Level texts come from the room's level parser: for any user item,
// and with the names of a table the scene describes.
TEST(PlayersPanelLevels, LevelTextsOfTheRoomsParser) {
  // Declared before the table that is given its address, so it is destroyed after it.
  TestLevelParser parser;
  TableOptions options;
  options.levelParser = &parser;
  auto table = std::make_unique<GameTable>(options);
  ::SetWindowPos(table->Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, kPanelHeight + 600,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  CClientUserItem master;
  tagUserInfo info{};
  info.dwUserID = 7001;
  // Three units are two characters and the terminator. Copying bytes to the field's offset works
  // whatever the alignment of the field within the record.
  std::memcpy(reinterpret_cast<BYTE*>(&info) + offsetof(tagUserInfo, szNickName), u"高手", 3 * sizeof(WCHAR));
  info.Score.cbScoreByte = 6;
  master.SetUserInfo(info, nullptr);
  table->Frame().SetTableUserItem(0, &master);
  CGameClientView& view = table->View();
  EXPECT_EQ(view.GetUserLevelText(&master), CString(u"九段"));
  // Any user item is read through its score byte; no user has no level text.
  EXPECT_EQ(view.GetUserLevelText(&table->players[1]), CString(u"初段"));
  EXPECT_EQ(view.GetUserLevelText(nullptr), CString());
  EXPECT_EQ(view.GetLevelText(1), CString(u"初段"));

  CGameUserView& panel = *table->Engine().GetGameUserView();
  panel.Invalidate(TRUE);
  PumpPendingMessages();
  HDC dc = ::GetDC(panel.GetSafeHwnd());
  // Counted by hand because this test stands outside the fixture that owns Count; the colour
  // limits are the same as in Yellow.
  int yellow = 0;
  const CPoint at = panel.GetLevelPosition(0);
  for (int y = at.y; y < at.y + 20; ++y) {
    for (int x = at.x; x < at.x + 60; ++x) {
      const COLORREF c = ::GetPixel(dc, x, y);
      yellow += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 80;
    }
  }
  ::ReleaseDC(panel.GetSafeHwnd(), dc);
  EXPECT_GT(yellow, 10);
  // The user item was declared after the table and is destroyed first, so the chair has to give it
  // up before the scope ends.
  table->Frame().SetTableUserItem(0, nullptr);
}

// The program's face component, recording what it is asked to draw.
class TestFaces : public IFaceItemControl {
public:
  void Release() override {}
  void* QueryInterface(REFGUID, DWORD) override { return nullptr; }
  WORD GetFaceCount() override { return 10; }
  SIZE GetFaceItemSize() override { return SIZE{48, 48}; }
  bool DrawFaceOffLine(CDC*, int x, int y, WORD faceID) override {
    drawn.push_back({x, y, faceID, 0, true});
    return true;
  }
  // Frames are accepted but not recorded, which keeps the list to faces and lets a test demand
  // exactly one entry.
  bool DrawFaceItemFrame(CDC*, int, int, BYTE) override { return true; }
  bool DrawFaceOffLine(CDC*, int x, int y, const DWORD* customFace) override {
    drawn.push_back({x, y, 0xFFFF, customFace[0], true});
    return true;
  }
  bool DrawFaceNormal(CDC*, int, int, int, int, WORD) override { return true; }
  bool DrawFaceNormal(CDC*, int x, int y, const DWORD* customFace) override {
    drawn.push_back({x, y, 0xFFFF, customFace[0], false});
    return true;
  }
  bool DrawFaceNormal(CDC*, int x, int y, WORD faceID) override {
    drawn.push_back({x, y, faceID, 0, false});
    return true;
  }
  struct Drawn {
    int x;
    int y;
    WORD faceID;  // 0xFFFF: a custom face, its first pixel below
    DWORD firstPixel;
    bool offline;
  };
  // Entries pile up over repaints and are not cleared. A search from the front finds the earliest
  // face drawn at a point.
  std::vector<Drawn> drawn;
};

// A custom face shows for a member of order 2 and above whose item holds
// one; everybody else shows his system face. Offline, either is greyed.
TEST(ClientUserFace, TheCustomFaceNeedsItsDataAndASeniorMemberOrder) {
  struct Case {
    const char* name;
    BYTE memberOrder;
    DWORD customFaceID;
    bool withData;
    bool offline;
    bool customShown;
  };
  const Case cases[] = {
      {"senior member with a custom face", 2, 9, true, false, true},
      {"higher order, offline", 4, 9, true, true, true},
      {"member of order 1", 1, 9, true, false, false},
      {"no member", 0, 9, true, true, false},
      {"no custom face id", 3, 0, true, false, false},
      {"custom face id without data", 3, 9, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagUserInfo info{};
    info.wFaceID = 6;
    info.dwCustomFaceID = c.customFaceID;
    info.cbOrders[4] = c.memberOrder;
    // Byte 0 tells whether the record holds a face and the pixels start at byte 4. With the other
    // bytes zero, 0x33 there reads as the pixel value 0x33 on a little-endian machine.
    std::vector<BYTE> face(CUSTOM_FACE_SIZE, 0);
    // A record is passed in each case; "without data" means that this byte is 0, not that the
    // pointer is null.
    face[0] = c.withData ? 1 : 0;
    face[4] = 0x33;
    CClientUserItem user;
    user.SetUserInfo(info, face.data());
    TestFaces faces;
    // The null device context is fine because the recording component does not touch it.
    ASSERT_TRUE(DrawClientUserFace(faces, nullptr, 3, 4, user, c.offline));
    ASSERT_EQ(faces.drawn.size(), 1u);
    const TestFaces::Drawn& drawn = faces.drawn[0];
    EXPECT_EQ(drawn.x, 3);
    EXPECT_EQ(drawn.y, 4);
    EXPECT_EQ(drawn.faceID, c.customShown ? 0xFFFF : 6);
    EXPECT_EQ(drawn.firstPixel, c.customShown ? 0x33u : 0u);
    EXPECT_EQ(drawn.offline, c.offline);
  }
}

// Faces come from the user items through the program's face component: a
// custom face where the room keeps one for a senior member, else the system
// face.
TEST(PlayersPanelFaces, FacesOfTheUserItems) {
  TestFaces faces;
  TableOptions options;
  options.faces = &faces;
  GameTable table(options);
  ::SetWindowPos(table.Frame().GetGameFrameWnd(), nullptr, 0, 0, kFrameWidth, kPanelHeight + 600,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
  CClientUserItem custom;
  tagUserInfo info{};
  info.dwUserID = 7002;
  info.dwCustomFaceID = 9;
  info.cbOrders[4] = CUSTOM_FACE_MEMBER_ORDER;
  std::vector<BYTE> face(CUSTOM_FACE_SIZE, 0);
  face[0] = 1;                 // the record holds a face
  face[4] = 0x33;              // its first pixel
  custom.SetUserInfo(info, face.data());
  table.Frame().SetTableUserItem(0, &custom);
  CGameUserView& panel = *table.Engine().GetGameUserView();
  panel.Invalidate(TRUE);
  PumpPendingMessages();
  ASSERT_GE(faces.drawn.size(), 2u);
  const CPoint left = panel.GetFacePosition(0);
  const CPoint right = panel.GetFacePosition(1);
  // Gives the end iterator when nothing was drawn at the point, so each result is asserted before
  // it is dereferenced.
  const auto at = [&](CPoint point) {
    return std::find_if(faces.drawn.begin(), faces.drawn.end(),
                        [&](const TestFaces::Drawn& d) { return d.x == point.x && d.y == point.y; });
  };
  ASSERT_NE(at(left), faces.drawn.end());
  EXPECT_EQ(at(left)->faceID, 0xFFFF);
  EXPECT_EQ(at(left)->firstPixel, 0x33u);
  ASSERT_NE(at(right), faces.drawn.end());
  EXPECT_EQ(at(right)->faceID, table.players[1].GetFaceID());
  table.Frame().SetTableUserItem(0, nullptr);
}

TEST_F(PlayersPanel, TableWithoutUsersShowsTheGivenNamesAndFlags) {
  // With the chairs emptied, the names that appear can come only from the SetUserInfo call below.
  for (WORD chair = 0; chair < 4; ++chair) table->Frame().SetTableUserItem(chair, nullptr);
  WCHAR names[4][11] = {u"黑方棋手", u"白方棋手", u"", u""};
  const BYTE levels[4] = {3, 4, 0, 0};
  Panel().SetUserInfo(names, levels, 1, 0);
  Repaint();
  EXPECT_GT(Count(CRect(70, 15, 240, 28), White), 5);
  EXPECT_GT(Count(CRect(kPanelWidth - 240, 15, kPanelWidth - 70, 28), White), 5);
  // The panel's Black chair is 1: chair 0 takes the white row.
  const auto cloth = [&](WORD chair) {
    const CPoint at = Panel().GetFlagPosition(chair);
    return Pixel(at.x + 18, at.y + 11);
  };
  EXPECT_GT(GetRValue(cloth(0)), 200);
  EXPECT_LT(GetRValue(cloth(1)), 60);

  // A flag status of 4 shows face 0; 2 another face.
  const auto plate = [&](WORD chair) {
    const CPoint at = Panel().GetFlagPosition(chair);
    return Pixel(at.x + 6, at.y + 24);
  };
  // Taken before a status is set, this pixel is the reference: status 4 must leave it unchanged
  // and status 2 must alter it.
  const COLORREF idle = plate(0);
  table->View().SetFlagStatus(0, 4);
  Repaint();
  EXPECT_EQ(plate(0), idle);
  table->View().SetFlagStatus(0, 2);
  Repaint();
  EXPECT_NE(plate(0), idle);
}

TEST_F(PlayersPanel, BlinkingFlagIsLeftOutWhenFlagsFollowBlack) {
  StartGame(GAME_MODE_PRACTICE);
  table->View().SetBlackUser(0);
  Panel().SetUserInfo(0, 4);
  const CPoint at = Panel().GetFlagPosition(1);
  table->View().UpdateTwinkle(1, false);
  Repaint();
  const COLORREF shown = Pixel(at.x + 18, at.y + 11);
  EXPECT_GT(GetRValue(shown), 200);  // chair 1 plays White
  table->View().UpdateTwinkle(1, true);
  Repaint();
  // What lies behind the flag is not fixed here; it is enough that the cloth's colour is gone from
  // the point.
  EXPECT_NE(Pixel(at.x + 18, at.y + 11), shown);
}

TEST(GameWindowPicture, MidGameHeadless) {
  GameTable table;
  const HWND frame = table.Frame().GetGameFrameWnd();
  ::SetWindowPos(frame, nullptr, 0, 0, kFrameWidth, 860, SWP_NOZORDER | SWP_SHOWWINDOW);
  CGameClientView& view = table.View();

  tagGameRuleInfo rule = MakeRule(GAME_MODE_PRACTICE, 0, 1, 30);
  rule.wPeriodMinutes = 5;
  rule.wPeriodMoves = 10;
  const char16_t description[] = u"周末练习赛 欢迎观战";
  // The array's end includes the terminator, so 11 units are copied for the 10 characters.
  std::copy(std::begin(description), std::end(description), rule.szDescription);
  ASSERT_TRUE(table.Game(SUB_S_GAME_START, MakeStart(rule)));
  // No side gets five in a row: Black's diagonal (7, 7), (8, 8), (9, 9) is closed by White at (6,
  // 6) and (10, 10). The point (7, 8) stays empty for the forbidden mark.
  const BYTE moves[][2] = {{7, 7}, {8, 6}, {8, 8}, {6, 6}, {9, 9}, {6, 8}, {7, 9}, {10, 10}, {6, 10}, {5, 11}};
  BYTE number = 1;
  for (const auto& move : moves) {
    // Odd numbers are Black's from chair 0, even ones White's from chair 1; 1 - placer then names
    // the other chair. At move 10 the last two values have come down to 1430000 and 1330000.
    const WORD placer = (number % 2 == 1) ? 0 : 1;
    table.Game(SUB_S_PLACE_STONE,
               MakeStone(placer, static_cast<WORD>(1 - placer), move[0], move[1], number % 2 ? STONE_BLACK : STONE_WHITE,
                         number, 1500000 - number * 7000, 1380000 - number * 5000));
    ++number;
  }
  CChessBoard& board = view.m_ChessBoard;
  board.ShowChessID(true);
  board.ShowCoordinate(true);
  board.ShowForbidden(true, 7, 8);
  view.SetUserClock(1, 25, 2);
  view.SetUserSteps(1, 3);
  table.Advance(1000);
  view.RefreshGameView();
  PumpPendingMessages();

  // Black's forbidden cross stands on its point.
  const int c = board.GetGeometry().CellSize();
  HDC dc = ::GetDC(board.GetSafeHwnd());
  const float scale = board.GetGeometry().Scale();
  const COLORREF cross = ::GetPixel(dc, static_cast<int>(board.GetGeometry().CellLeft(7) + 30 * scale + 1),
                                    static_cast<int>(board.GetGeometry().CellTop(8) + 30 * scale + 1));
  // A fifth of a cell right of and below the middle is still on the stone, but away from its
  // centre, as move numbers are switched on.
  const COLORREF stone = ::GetPixel(dc, board.GetGeometry().CellLeft(7) + c / 2 + c / 5, board.GetGeometry().CellTop(7) + c / 2 + c / 5);
  ::ReleaseDC(board.GetSafeHwnd(), dc);
  EXPECT_EQ(cross, RGB(255, 0, 0));
  EXPECT_LT(GetRValue(stone) + GetGValue(stone) + GetBValue(stone), 200);
  EXPECT_EQ(board.GetChess(5, 11).cbNumber, 10);

  // Written before the comparisons with the references, so the picture is there to look at when
  // one of them fails.
  ASSERT_TRUE(WriteWindowPng(frame, "stonewick_game_window.png"));
  std::printf("screenshot: stonewick_game_window.png\n");
  // The board (stones, numbers, coordinates, the forbidden cross) and the
  // players' panel (faces, names, clocks, steps), pixel for pixel.
  EXPECT_TRUE(MatchesReference(board.GetSafeHwnd(), "game_board"));
  EXPECT_TRUE(MatchesReference(table.Engine().GetGameUserView()->GetSafeHwnd(), "players_panel"));
}

}  // namespace
