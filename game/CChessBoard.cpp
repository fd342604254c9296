/*
 * Draws a board and turns mouse input into messages to its parent or, in analysis mode, into moves
 * on a private position. The setters change the game position, the view step or a display flag and
 * invalidate the window; OnPaint later redraws from that state in layers. Clicks do not change the
 * game position here: the parent gets the point and answers through the setters. The hover
 * selection kept by OnSetCursor links mouse movement, the drawn mark and the double click. Board
 * and stone images are shared by all boards, while the selection mark belongs to one.
 */
#include "game/CChessBoard.h"

#include <algorithm>

#include "game/CGameClientEngine.h"
#include "game/CGameOption.h"
#include "platform/frameloom/CSkinResourceManager.h"
#include "platform/mfc/AfxResource.h"
#include "platform/mfc/CPaintPartBuffer.h"
#include "platform/win32/ControlProbe.h"
#include "platform/win32/WinProfile.h"
#include "platform/win32/WinResource.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The stone sheet is a row of cells this wide: 0 black, 1 white, 2 and 3 the same with the focus,
// 4 a proposed point.
constexpr int kStoneCell = 60;
constexpr int kProposalCell = 4;

// A font of the board's family at a pixel height.
void MakeBoardFont(CFont& font, int height) {
  // A positive height asks GDI for the full cell height, so 24 * scale bounds the whole text line.
  font.CreateFont(height, 0, 0, 0, 600, 0, 0, 0, 134, 3, 2, 4, 2, u"Arial");
}

}  // namespace

// Besides returning the module, this switches the resource handle MFC uses for later lookups.
// GetModuleHandleW takes no reference, so the handle must not be freed.
HINSTANCE UseStonewickResources() {
  const HINSTANCE module = GetModuleHandleW(u"Stonewick");
  AfxSetResourceHandle(module);
  return module;
}

// A function-local static is built on first use and then shared, so a style change made through
// one board shows on the others at their next paint.
CBitImage& CChessBoard::BoardImage() {
  static CBitImage image;
  return image;
}

CBitImage& CChessBoard::AnalyseImage() {
  static CBitImage image;
  return image;
}

CPngImage& CChessBoard::StoneImage() {
  static CPngImage image;
  return image;
}

CChessBoard::CChessBoard() {
  const HINSTANCE module = UseStonewickResources();
  m_SelectionMark.LoadFromResource(module, IDB_SELECTION_MARK);
  // This test has to come before SetBoardStyle, which fills BoardImage: after it the condition
  // would be false and the analysis background would never load. A later board finds the images
  // present and skips the load.
  if (BoardImage().IsNull() && AnalyseImage().IsNull()) AnalyseImage().LoadFromResource(module, IDB_ANALYSE_BOARD);
  // With nothing stored the profile gives 0, which is out of range, so the board style becomes 1
  // and the stone style 5; both are written back.
  SetBoardStyle(static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, 0)));
  SetStoneStyle(static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, 0)));
  // The tile size can be read only once SetBoardStyle has loaded the image.
  m_BoardSize = CSize(BoardImage().GetWidth(), BoardImage().GetHeight());
}

CChessBoard::~CChessBoard() {
  // Only this board's own mark is released; the shared images have to outlive it for other boards.
  m_SelectionMark.Destroy();
  m_Alterations.RemoveAll();
}

// An unknown style falls back to 1. The old image is destroyed before the shared object loads the
// new one. Nothing is invalidated here, so the change appears with the next paint.
bool CChessBoard::SetBoardStyle(int style) {
  ms_nBoardStyle = (style >= 1 && style <= 4) ? style : 1;
  CBitImage& image = BoardImage();
  image.Destroy();
  image.LoadFromResource(UseStonewickResources(), IDB_BOARD_BASE + static_cast<UINT>(ms_nBoardStyle));
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, ms_nBoardStyle);
  return true;
}

bool CChessBoard::SetStoneStyle(int style) {
  ms_nStoneStyle = (style >= 1 && style <= 5) ? style : 5;
  CPngImage& image = StoneImage();
  image.DestroyImage();
  // Style 3 gives the resource name PNG_CHESS3. Adding to '0' works for one digit only, so the
  // styles must stay below 10.
  const CString name = CString(u"PNG_CHESS") + CString(static_cast<char16_t>(u'0' + ms_nStoneStyle));
  image.LoadImageW(UseStonewickResources(), name.GetString());
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, ms_nStoneStyle);
  return true;
}

// The count rises even without a window. The background is not erased, which avoids flicker
// because OnPaint covers the area itself.
void CChessBoard::Repaint() {
  ++m_nRepaintCount;
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CChessBoard::RepaintPoint(BYTE x, BYTE y) {
  ++m_nRepaintCount;
  if (!GetSafeHwnd()) return;
  const float scale = m_Geometry.Scale();
  // The area starts one pixel outside the cell and is 63 units wide: at scale 1 point 0 spans 29
  // to 92, while its cell spans 30 to 90. The margin takes in what is drawn on the cell's edge.
  const int left = m_Geometry.CellLeft(x) - 1;
  const int top = m_Geometry.CellTop(y) - 1;
  const CRect area(left, top, static_cast<int>(left + 60 * scale + 3 * scale),
                   static_cast<int>(top + 60 * scale + 3 * scale));
  InvalidateRect(&area, TRUE);
}

// Posting lets the mouse handler return before the parent reacts, so the parent may change the
// board freely. Without a parent the message is dropped.
void CChessBoard::PostToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND parent = ::GetParent(GetSafeHwnd());
  if (parent) ::PostMessage(parent, message, wParam, lParam);
}

// Starts an empty game at step 0. The select mode, the analysis position and the winning-line and
// forbidden marks are left as they are.
void CChessBoard::CleanChess() {
  m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
  EmptyPosition(m_GamePosition);
  m_Alterations.RemoveAll();
  m_bShowAlterations = true;
  m_cbViewStep = 0;
  Repaint();
}

void CChessBoard::SetChess(BYTE x, BYTE y, BYTE kind, BYTE number) {
  if (!OnBoard(x, y)) return;
  m_GamePosition[BoardIndex(x, y)] = tagBoardInfo{kind, number};
  // DrawStones hides numbers above the view step, so the step has to follow the new stone for it
  // to appear.
  m_cbViewStep = number;
  RepaintPoint(x, y);
}

// The view step is not touched: stones numbered above it stay hidden until SetViewStep raises it.
void CChessBoard::SetChessBoard(const BYTE kinds[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE],
                                const BYTE numbers[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE]) {
  m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
  EmptyPosition(m_GamePosition);
  for (int x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (int y = 0; y < RENJU_BOARD_SIZE; ++y) {
      if (kinds[x][y] != 0) m_GamePosition[BoardIndex(x, y)] = tagBoardInfo{kinds[x][y], numbers[x][y]};
    }
  }
  Repaint();
}

// Rebuilds the position from two move lists, x in the low byte and y in the high byte of each
// entry. A null list adds no stones, and the view step stays as it was.
void CChessBoard::SetChessBoard(const WORD* blackMoves, BYTE blackCount, const WORD* whiteMoves, BYTE whiteCount) {
  m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
  EmptyPosition(m_GamePosition);
  const auto place = [this](const WORD* moves, BYTE count, BYTE kind, int first) {
    for (int i = 0; moves && i < count; ++i) {
      const BYTE x = LOBYTE(moves[i]);
      const BYTE y = HIBYTE(moves[i]);
      // The lists interleave: index 2 is move 5 for Black and move 6 for White. An entry off the
      // board lays no stone but still uses up its number, so later moves keep theirs.
      if (OnBoard(x, y)) m_GamePosition[BoardIndex(x, y)] = tagBoardInfo{kind, static_cast<BYTE>(2 * i + first)};
    }
  };
  place(blackMoves, blackCount, STONE_BLACK, 1);
  place(whiteMoves, whiteCount, STONE_WHITE, 2);
  Repaint();
}

void CChessBoard::SetAlterations(const CDArray<tagAlterationInfo>& alterations) {
  // Given its own list, RemoveAll would empty the source before the copy, and Append throws on
  // itself.
  if (&alterations == &m_Alterations) return;
  m_Alterations.RemoveAll();
  m_Alterations.Append(alterations);
}

void CChessBoard::ShowAlterations(bool show) {
  m_bShowAlterations = show;
  Repaint();
}

// BOARD_NO_POINT clears the focus. Both the old and the new point are invalidated, because the old
// stone has to lose its focus picture as the new one gains it.
void CChessBoard::SetChessFocus(BYTE x, BYTE y) {
  const BYTE oldX = m_cbFocusX;
  const BYTE oldY = m_cbFocusY;
  m_cbFocusX = x;
  m_cbFocusY = y;
  if (oldX < BOARD_NO_POINT && oldY < BOARD_NO_POINT) RepaintPoint(oldX, oldY);
  if (x < BOARD_NO_POINT && y < BOARD_NO_POINT) RepaintPoint(x, y);
}

void CChessBoard::ShowFiveLine(bool show, BYTE x1, BYTE y1, BYTE x2, BYTE y2) {
  // Both ends are checked even when show is false, so hiding the line also takes points on the
  // board.
  if (!OnBoard(x1, y1) || !OnBoard(x2, y2)) return;
  m_bShowFiveLine = show;
  m_cbFiveLine[0] = x1;
  m_cbFiveLine[1] = y1;
  m_cbFiveLine[2] = x2;
  m_cbFiveLine[3] = y2;
  Repaint();
}

void CChessBoard::ShowForbidden(bool show, BYTE x, BYTE y) {
  // As with the five line, hiding the mark needs a point on the board too.
  if (!OnBoard(x, y)) return;
  m_bShowForbidden = show;
  m_cbForbiddenX = x;
  m_cbForbiddenY = y;
  Repaint();
}

void CChessBoard::SetViewStep(BYTE step) {
  if (step == m_cbViewStep) return;
  m_cbViewStep = step;
  Repaint();
}

void CChessBoard::SetAnalyseMode(bool on) {
  // A second call with the same value must do nothing: switching on twice would save SELECT_EMPTY
  // over the game's select mode and restart the analysis.
  if (on == m_bAnalyseMode) return;
  m_bAnalyseMode = on;
  if (on) {
    m_cbSavedSelectMode = m_cbSelectMode;
    // Set directly, not through SetSelectMode, since the new mode is not 0 and there is no
    // selection to clear.
    m_cbSelectMode = SELECT_EMPTY;
    m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
    m_Analysis.Begin(m_GamePosition, m_cbViewStep);
  } else {
    // Going through SetSelectMode matters when the saved mode is 0: it then also drops the hover
    // selection and resets the cursor.
    SetSelectMode(m_cbSavedSelectMode);
  }
  Repaint();
}

void CChessBoard::ShowCoordinate(bool show) {
  if (show == m_bShowCoordinate) return;
  m_bShowCoordinate = show;
  Repaint();
}

void CChessBoard::ShowChessID(bool show) {
  if (show == m_bShowChessID) return;
  m_bShowChessID = show;
  Repaint();
}

void CChessBoard::ShowFocus(bool show) {
  if (show == m_bShowFocus) return;
  m_bShowFocus = show;
  Repaint();
}

void CChessBoard::SetSelectMode(BYTE mode) {
  if (mode == m_cbSelectMode) return;
  m_cbSelectMode = mode;
  // Other modes keep the current selection until the mouse moves. Mode 0 has to clear it here,
  // because OnSetCursor no longer tracks the mouse then.
  if (mode != 0) return;
  const BYTE oldX = m_cbSelectX;
  const BYTE oldY = m_cbSelectY;
  m_cbSelectX = m_cbSelectY = BOARD_NO_POINT;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  if (oldX < BOARD_NO_POINT && oldY < BOARD_NO_POINT) RepaintPoint(oldX, oldY);
}

// Answers a probe by appending rows that describe the board. lParam is used as a plain pointer, so
// the sender must be in this process and keep the rows alive until the call returns.
LRESULT CChessBoard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CWnd::WindowProc(message, wParam, lParam);
  ProbeRows& rows = *reinterpret_cast<ProbeRows*>(lParam);
  // The centres of the two corner points, in screen coordinates, let the receiver work out where
  // the points between them lie.
  CPoint first = m_Geometry.CellCentre(0, 0);
  CPoint last = m_Geometry.CellCentre(RENJU_BOARD_SIZE - 1, RENJU_BOARD_SIZE - 1);
  ClientToScreen(&first);
  ClientToScreen(&last);
  rows.push_back({u"points", ProbeRect(RECT{first.x, first.y, last.x, last.y})});
  for (BYTE x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (BYTE y = 0; y < RENJU_BOARD_SIZE; ++y) {
      // GetChess reads the game position, so the rows show the game even in analysis mode. Letters
      // are listed as well, and so are stones beyond the view step; the step row tells which are
      // hidden.
      const tagBoardInfo point = GetChess(x, y);
      if (point.cbKind != 0) {
        rows.push_back({u"stone", ProbeNumber(x), ProbeNumber(y), ProbeNumber(point.cbKind), ProbeNumber(point.cbNumber)});
      }
    }
  }
  rows.push_back({u"step", ProbeNumber(m_cbViewStep)});
  // Whether a click places (0: it does not).
  rows.push_back({u"select", ProbeNumber(m_cbSelectMode)});
  if (m_bShowAlterations) {
    for (int i = 0; i < m_Alterations.m_nElementCount; ++i) {
      const tagAlterationInfo& point = m_Alterations.ElementAt(i);
      rows.push_back({u"alternative", ProbeNumber(point.x), ProbeNumber(point.y)});
    }
  }
  return TRUE;
}

tagBoardInfo CChessBoard::GetChess(BYTE x, BYTE y) const {
  return OnBoard(x, y) ? m_GamePosition[BoardIndex(x, y)] : tagBoardInfo{};
}

// The select mode is a set of bits, and one matching bit is enough. For SELECT_EMPTY a letter
// counts as free in the game, but in analysis mode only a point of kind 0 does.
bool CChessBoard::EfficacySelect(BYTE x, BYTE y) const {
  if (m_cbSelectMode == 0 || !OnBoard(x, y)) return false;
  const BYTE kind = m_GamePosition[BoardIndex(x, y)].cbKind;
  if (m_cbSelectMode & SELECT_EMPTY) {
    if (m_bAnalyseMode ? m_Analysis.At(x, y).cbKind == 0 : (kind == 0 || IsBoardLetter(kind))) return true;
  }
  if ((m_cbSelectMode & SELECT_BLACK) && kind == STONE_BLACK) return true;
  return (m_cbSelectMode & SELECT_WHITE) && kind == STONE_WHITE;
}

int CChessBoard::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  // A window created without width keeps the scale of 1 until OnSize brings a real one.
  if (client.Width() > 0) m_Geometry.SetWidth(client.Width());
  return 0;
}

void CChessBoard::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A width of 0 makes the scale 0; MapPoint then has equal bounds and reports no point, so it
  // never divides by it.
  m_Geometry.SetWidth(cx);
  Repaint();
}

BOOL CChessBoard::OnEraseBkgnd(CDC*) {
  // The board paints every pixel; no brush ever erases it.
  return TRUE;
}

// Checks the selection again at the moment of the click, since the point may have been taken or
// the mode changed after the mouse came to rest there.
void CChessBoard::HitSelected() {
  if (!OnBoard(m_cbSelectX, m_cbSelectY) || !EfficacySelect(m_cbSelectX, m_cbSelectY)) return;
  PostToParent(WM_LHIT_CHESSBOARD, m_cbSelectX, m_cbSelectY);
}

void CChessBoard::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  // m_bDoubleMouse decides which of the two handlers acts: when it is set, single clicks do
  // nothing here and OnLButtonDblClk does the work.
  if (m_bDoubleMouse) return;
  BYTE x = 0;
  BYTE y = 0;
  if (m_bAnalyseMode) {
    // Stones beyond the step are invisible, so they must go before the point is tested, or one
    // could block the click. Clicking at step 4 of 9 drops stones 5 to 9 and lays a new black 5.
    // This happens even when the click misses the grid.
    m_Analysis.ClearBeyondStep();
    m_Geometry.MapPoint(point, x, y);
    if (!OnBoard(x, y)) return;
    const BYTE kind = m_Analysis.At(x, y).cbKind;
    if (kind != 0 && !IsBoardLetter(kind)) return;
    m_Analysis.PlaceNext(x, y);
    return;
  }
  if (m_cbSelectMode == 0) {
    // Tells the parent that the board was clicked while no point can be chosen.
    PostToParent(WM_LHIT_CHESSBOARD, BOARD_NO_POINT, BOARD_NO_POINT);
    return;
  }
  m_Geometry.MapPoint(point, x, y);
  m_cbSelectX = x;
  m_cbSelectY = y;
  // A click outside the grid leaves BOARD_NO_POINT in the selection, and HitSelected rejects it.
  HitSelected();
}

void CChessBoard::OnLButtonDblClk(UINT flags, CPoint point) {
  CWnd::OnLButtonDblClk(flags, point);
  if (!m_bDoubleMouse) return;
  if (m_bAnalyseMode) {
    BYTE x = 0;
    BYTE y = 0;
    m_Geometry.MapPoint(point, x, y);
    if (OnBoard(x, y) && m_Analysis.At(x, y).cbKind == 0) m_Analysis.PlaceNext(x, y);
    return;
  }
  if (m_cbSelectMode == 0) {
    PostToParent(WM_LHIT_CHESSBOARD, BOARD_NO_POINT, BOARD_NO_POINT);
    return;
  }
  // In this mode the single click returns before mapping, so the point is the one OnSetCursor last
  // selected.
  HitSelected();
}

// Windows sends the first press of a double click here as well, so a right double click undoes two
// steps in analysis, and otherwise posts both the single and the double message.
void CChessBoard::OnRButtonDown(UINT flags, CPoint point) {
  CWnd::OnRButtonDown(flags, point);
  if (m_bAnalyseMode) {
    m_Analysis.Undo();
  } else {
    PostToParent(WM_RHIT_CHESSBOARD, 0, 0);
  }
}

void CChessBoard::OnRButtonDblClk(UINT flags, CPoint point) {
  CWnd::OnRButtonDblClk(flags, point);
  if (m_bAnalyseMode) {
    m_Analysis.Undo();
  } else {
    PostToParent(WM_RDOUBLEHIT_CHESSBOARD, 0, 0);
  }
}

BOOL CChessBoard::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbSelectMode == 0) return CWnd::OnSetCursor(wnd, hitTest, message);
  // Takes the keyboard focus only if no window of this thread has it, so that moving over the
  // board does not pull it out of an input field.
  if (::GetFocus() == nullptr) SetFocus();
  if (m_bAnalyseMode) return CWnd::OnSetCursor(wnd, hitTest, message);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  BYTE x = 0;
  BYTE y = 0;
  m_Geometry.MapPoint(cursor, x, y);
  if (x != m_cbSelectX || y != m_cbSelectY) {
    // The old point is invalidated while its coordinates are still known; otherwise its mark would
    // stay on the screen.
    if (m_cbSelectX < BOARD_NO_POINT && m_cbSelectY < BOARD_NO_POINT) RepaintPoint(m_cbSelectX, m_cbSelectY);
    // MapPoint can give 15 at the far edge, which the clamp turns into the last point. It would do
    // the same to BOARD_NO_POINT, so the test below looks at the unclamped x and y.
    const BYTE cx = std::min<BYTE>(x, RENJU_BOARD_SIZE - 1);
    const BYTE cy = std::min<BYTE>(y, RENJU_BOARD_SIZE - 1);
    if (x != BOARD_NO_POINT && y < BOARD_NO_POINT && EfficacySelect(cx, cy)) {
      m_cbSelectX = cx;
      m_cbSelectY = cy;
      RepaintPoint(cx, cy);
    } else {
      m_cbSelectX = m_cbSelectY = BOARD_NO_POINT;
    }
  }
  // Testing x is enough, because both coordinates are set to BOARD_NO_POINT together.
  const bool onPoint = m_cbSelectX < BOARD_NO_POINT;
  ::SetCursor(::LoadCursor(GetModuleHandleW(u"Stonewick"), MAKEINTRESOURCE(onPoint ? IDC_BOARD_POINT : IDC_BOARD_ARROW)));
  return TRUE;
}

bool CChessBoard::ProposalsDrawn() const {
  // Proposals stand in for move 5, so they are drawn only while the view stops exactly there.
  return !m_bAnalyseMode && m_bShowAlterations && m_cbViewStep == 5 && m_Alterations.m_nElementCount > 0;
}

void CChessBoard::OnPaint() {
  // Created before the early return because BeginPaint validates the window; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC paint(this);
  if (BoardImage().IsNull() || StoneImage().IsNull()) return;
  CRect client;
  GetClientRect(&client);
  // Only the part to paint is composed (a point under the mouse, a stone
  // just played); the board is drawn in client coordinates all the same.
  CPaintPartBuffer buffer(paint, client);
  if (buffer.IsEmpty()) return;
  CDC& dc = buffer.DC();
  dc.SetBkMode(TRANSPARENT);
  const CSkinResourceManager* skin = CSkinResourceManager::GetInstance();
  if (skin && skin->GetDefaultFont()) dc.SelectObject(CFont::FromHandle(skin->GetDefaultFont()));
  // The scale is taken again from the actual client width, so drawing and hit testing agree on it.
  m_Geometry.SetWidth(client.Width());
  const float scale = m_Geometry.Scale();

  // Each layer covers the ones before: board, stones, coordinates, letters, then the lines on top.
  DrawBoard(dc);
  CFont fontA;
  MakeBoardFont(fontA, static_cast<int>(24 * scale));
  CFont* oldFont = dc.SelectObject(&fontA);
  DrawStones(dc);
  DrawCoordinates(dc, client.Width());
  CFont fontB;
  MakeBoardFont(fontB, static_cast<int>(36 * scale));
  dc.SelectObject(&fontB);
  DrawLetters(dc);
  DrawLines(dc);

  buffer.Present();
  // The local fonts are deleted at the end of the method and must not be selected in the DC by
  // then.
  dc.SelectObject(oldFont);
}

void CChessBoard::DrawBoard(CDC& dc) {
  CBitImage& tile = m_bAnalyseMode ? AnalyseImage() : BoardImage();
  const int w = m_BoardSize.cx;
  const int h = m_BoardSize.cy;
  // An image that failed to load has size 0, and the division below needs a height.
  if (w > 0 && h > 0) {
    // Running up to and including n covers the rest at the edge: at scale 1 a tile of 100 gives n
    // = 9, and ten tiles reach 1000 of the 960 pixels.
    const int n = static_cast<int>(m_Geometry.Scale() * 960) / h;
    for (int r = 0; r <= n; ++r) {
      for (int k = 0; k <= n; ++k) tile.BitBlt(dc, k * w, r * h, w, h, 0, 0, SRCCOPY);
    }
  }
  const int c = m_Geometry.CellSize();
  const int last = c * 15;
  CPen thick(PS_SOLID, 3, RGB(0, 0, 0));
  CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&thin);
  for (int i = 0; i < 15; ++i) {
    dc.SelectObject((i == 0 || i == 14) ? &thick : &thin);
    // Line i runs through the centres of the cells with that index: at scale 1 cell 0 spans 30 to
    // 90 and its line is at 60.
    dc.MoveTo(c * (i + 1), c);
    dc.LineTo(c * (i + 1), last);
  }
  for (int i = 0; i < 15; ++i) {
    dc.SelectObject((i == 0 || i == 14) ? &thick : &thin);
    dc.MoveTo(c, c * (i + 1));
    dc.LineTo(last, c * (i + 1));
  }
  CBrush black(RGB(0, 0, 0));
  CBrush* oldBrush = dc.SelectObject(&black);
  dc.SelectObject(&thin);
  const int r = static_cast<int>(6 * m_Geometry.Scale());
  // The factors count lines from 1, so 4 * c is index 3 and 8 * c is the middle, index 7.
  const POINT stars[] = {{4 * c, 4 * c}, {12 * c, 4 * c}, {8 * c, 8 * c}, {4 * c, 12 * c}, {12 * c, 12 * c}};
  for (const POINT& star : stars) dc.Ellipse(star.x - r, star.y - r, star.x + r, star.y + r);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CChessBoard::DrawStones(CDC& dc) {
  const int c = m_Geometry.CellSize();
  CPngImage& sheet = StoneImage();
  const bool proposals = ProposalsDrawn();
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (proposals) {
    for (int i = 0; i < m_Alterations.m_nElementCount; ++i) {
      const tagAlterationInfo& point = m_Alterations.GetAt(i);
      if (!OnBoard(point.x, point.y)) continue;
      CRect cell = m_Geometry.CellRect(point.x, point.y);
      sheet.DrawImage(&dc, cell.left, cell.top, c, c, kProposalCell * kStoneCell, 0, kStoneCell, kStoneCell);
      CString label;
      // The labels follow the list order, starting at A1.
      label.Format(u"A%d", i + 1);
      dc.SetTextColor(RGB(0, 0, 0));
      dc.DrawText(label, &cell, kCentred);
    }
  }
  const BoardPosition& position = m_bAnalyseMode ? m_Analysis.Points() : m_GamePosition;
  // Each mode has its own step, so position and limit have to be chosen together.
  const BYTE limit = m_bAnalyseMode ? m_Analysis.Step() : m_cbViewStep;
  for (int x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (int y = 0; y < RENJU_BOARD_SIZE; ++y) {
      const tagBoardInfo& point = position[BoardIndex(x, y)];
      CRect cell = m_Geometry.CellRect(x, y);
      if (IsBoardStone(point.cbKind)) {
        // Skipping the point also leaves out the selection mark below.
        if (point.cbNumber > limit) continue;
        // The proposals are shown instead of the fifth stone, including at its own point.
        if (proposals && point.cbNumber == 5) continue;
        int sheetCell = point.cbKind - 1;
        // Black is kind 1 and White 2, so the plain cells are 0 and 1 and the focused ones 2 and
        // 3. The focus belongs to the game and is ignored in analysis.
        if (!m_bAnalyseMode && x == m_cbFocusX && y == m_cbFocusY) sheetCell = point.cbKind + 1;
        sheet.DrawImage(&dc, cell.left, cell.top, c, c, sheetCell * kStoneCell, 0, kStoneCell, kStoneCell);
        if (m_bShowChessID) {
          CString number;
          number.Format(u"%d", point.cbNumber);
          dc.SetTextColor(point.cbKind == STONE_WHITE ? RGB(0, 0, 0) : RGB(255, 255, 255));
          dc.DrawText(number, &cell, kCentred);
        }
      }
      // Drawn after the stone so that it lies over it; the magenta pixels of the mark stay
      // transparent.
      if (m_bShowFocus && x == m_cbSelectX && y == m_cbSelectY && !m_SelectionMark.IsNull()) {
        m_SelectionMark.TransDrawImage(&dc, cell.left, cell.top, c, c, 0, 0, m_SelectionMark.GetWidth(),
                                       m_SelectionMark.GetHeight(), kMagenta);
      }
    }
  }
}

void CChessBoard::DrawCoordinates(CDC& dc, int width) {
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  dc.SetTextColor(RGB(0, 0, 0));
  if (m_bShowCoordinate) {
    const int c = m_Geometry.CellSize();
    const int side = static_cast<int>(30 * m_Geometry.Scale());
    for (int i = 0; i < 15; ++i) {
      CString number;
      number.Format(u"%d", 15 - i);
      // Centres a box of 30 units on the line: at scale 1 row 0 spans 45 to 75 around 60. Rows and
      // columns share their spacing, so the same value also places the column letters.
      const int rowTop = static_cast<int>((i + 1) * c - 15 * m_Geometry.Scale());
      const int left = static_cast<int>(2 * m_Geometry.Scale());
      CRect rowRect(left, rowTop, left + side, rowTop + side);
      dc.DrawText(number, &rowRect, kCentred);
      const CString letter(static_cast<char16_t>(u'A' + i));
      const int columnTop = static_cast<int>(16 * c - 32 * m_Geometry.Scale());
      CRect columnRect(rowTop, columnTop, rowTop + side, columnTop + side);
      dc.DrawText(letter, &columnRect, kCentred);
    }
  }
  if (m_bAnalyseMode) {
    // The title's box is a fixed 120 pixels wide and does not follow the scale.
    CRect title(width / 2 - 60, 2, width / 2 + 60, 26);
    dc.DrawText(CString(u"分析模式"), &title, kCentred);
  }
}

void CChessBoard::DrawLetters(CDC& dc) {
  const BoardPosition& position = m_bAnalyseMode ? m_Analysis.Points() : m_GamePosition;
  dc.SetTextColor(RGB(255, 0, 0));
  for (int x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (int y = 0; y < RENJU_BOARD_SIZE; ++y) {
      // The kind is itself the character to draw. Letters have no step test, so they show at every
      // view step.
      const BYTE kind = position[BoardIndex(x, y)].cbKind;
      if (!IsBoardLetter(kind)) continue;
      CRect cell = m_Geometry.CellRect(x, y);
      dc.DrawText(CString(static_cast<char16_t>(kind)), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
}

void CChessBoard::DrawLines(CDC& dc) {
  // Both marks describe the game, not the analysis position.
  if (m_bAnalyseMode) return;
  if (m_bShowFiveLine) {
    CPen green(PS_SOLID, 5, RGB(0, 255, 0));
    CPen* oldPen = dc.SelectObject(&green);
    dc.MoveTo(m_Geometry.CellCentre(m_cbFiveLine[0], m_cbFiveLine[1]));
    dc.LineTo(m_Geometry.CellCentre(m_cbFiveLine[2], m_cbFiveLine[3]));
    dc.SelectObject(oldPen);
  }
  if (m_bShowForbidden) {
    CPen red(PS_SOLID, 5, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    // The cross is centred on the point: at scale 1 index 7 gives 450 + 30 + 1 = 481, with arms
    // from 472 to 490.
    const float cx = static_cast<int>(m_Geometry.CellLeft(m_cbForbiddenX) + 30 * m_Geometry.Scale() + 1);
    const float cy = static_cast<int>(m_Geometry.CellTop(m_cbForbiddenY) + 30 * m_Geometry.Scale() + 1);
    const float d = 9 * m_Geometry.Scale();
    dc.MoveTo(static_cast<int>(cx - d), static_cast<int>(cy - d));
    dc.LineTo(static_cast<int>(cx + d), static_cast<int>(cy + d));
    dc.MoveTo(static_cast<int>(cx - d), static_cast<int>(cy + d));
    dc.LineTo(static_cast<int>(cx + d), static_cast<int>(cy - d));
    dc.SelectObject(oldPen);
  }
}
