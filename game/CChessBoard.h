#pragma once
// The board window: a 15x15 board drawn on a virtual square of 960 units
// scaled to the client width. It shows the game position up to a view step,
// or an analysis position the user edits freely, with stones, numbers,
// letters, fifth-move proposals, the last-move and selection marks, the
// winning line and Black's forbidden cross. Clicks are posted to the parent
// as WM_LHIT_CHESSBOARD / WM_RHIT_CHESSBOARD (defined with the engine's
// messages); it never talks to a server. The analysis position is its
// CAnalysePosition, the pixel geometry its CBoardGeometry.

#include "containers/CDArray.h"
#include "game/CAnalysePosition.h"
#include "game/CBoardGeometry.h"
#include "image/CBitImage.h"
#include "image/CPngImage.h"
#include "platform/mfc/CSize.h"
#include "platform/mfc/CWnd.h"

class CDC;

// Select mode bits: what a click may select.
constexpr BYTE SELECT_EMPTY = 1;
constexpr BYTE SELECT_BLACK = 2;
constexpr BYTE SELECT_WHITE = 4;

// Resources of the board.
constexpr UINT IDB_BOARD_BASE = 140;
constexpr UINT IDB_ANALYSE_BOARD = 145;
constexpr UINT IDB_SELECTION_MARK = 152;
constexpr UINT IDC_BOARD_ARROW = 150;
constexpr UINT IDC_BOARD_POINT = 151;

// Makes the game library the current resource module and returns it.
HINSTANCE UseStonewickResources();

class CChessBoard : public CWnd {
public:
  CChessBoard();
  ~CChessBoard() override;

  // Styles of every board: a board style outside 1 to 4 becomes 1, a stone
  // style outside 1 to 5 becomes 5; the style is kept in "GameOption". No
  // board is repainted.
  static bool SetBoardStyle(int style);
  static bool SetStoneStyle(int style);
  static int GetBoardStyle() { return ms_nBoardStyle; }
  static int GetStoneStyle() { return ms_nStoneStyle; }

  // Positions and marks.
  void CleanChess();
  // A point of the game position; the view step becomes its number.
  void SetChess(BYTE x, BYTE y, BYTE kind, BYTE number);
  void SetChessBoard(const BYTE kinds[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE],
                     const BYTE numbers[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE]);
  // Moves as WORDs, low byte x, high byte y; black moves are odd numbers.
  void SetChessBoard(const WORD* blackMoves, BYTE blackCount, const WORD* whiteMoves, BYTE whiteCount);
  void SetAlterations(const CDArray<tagAlterationInfo>& alterations);
  void ShowAlterations(bool show);
  void SetChessFocus(BYTE x, BYTE y);
  // Points at 15 or more leave everything as it is, also when hiding.
  void ShowFiveLine(bool show, BYTE x1, BYTE y1, BYTE x2, BYTE y2);
  void ShowForbidden(bool show, BYTE x, BYTE y);
  void UpdateBoard() { Repaint(); }
  void SetViewStep(BYTE step);

  // Analysis mode starts from the game position up to the view step; a
  // click then places the next stone and only empty points are selected.
  void SetAnalyseMode(bool on);
  CAnalysePosition& GetAnalysis() { return m_Analysis; }
  const CAnalysePosition& GetAnalysis() const { return m_Analysis; }

  // Display options.
  void ShowCoordinate(bool show);
  void ShowChessID(bool show);
  void ShowFocus(bool show);
  void SetDoubleMouse(bool on) { m_bDoubleMouse = on; }
  void SetSelectMode(BYTE mode);

  bool IsAnalyseMode() const { return m_bAnalyseMode; }
  bool IsShowChessID() const { return m_bShowChessID; }
  bool IsDoubleMouse() const { return m_bDoubleMouse; }
  BYTE GetSelectMode() const { return m_cbSelectMode; }
  const CSize& GetChessBoardSize() const { return m_BoardSize; }

  // What the board holds, for its owner and for tests.
  bool IsShowCoordinate() const { return m_bShowCoordinate; }
  bool IsShowFocus() const { return m_bShowFocus; }
  tagBoardInfo GetChess(BYTE x, BYTE y) const;
  BYTE GetViewStep() const { return m_cbViewStep; }
  BYTE GetSelectX() const { return m_cbSelectX; }
  BYTE GetSelectY() const { return m_cbSelectY; }
  const CDArray<tagAlterationInfo>& GetAlterations() const { return m_Alterations; }
  bool IsShowAlterations() const { return m_bShowAlterations; }
  bool IsFiveLineShown() const { return m_bShowFiveLine; }
  bool IsForbiddenShown() const { return m_bShowForbidden; }
  // Repaints asked for (whole board or one point).
  unsigned GetRepaintCount() const { return m_nRepaintCount; }

  const CBoardGeometry& GetGeometry() const { return m_Geometry; }
  // Whether the select mode admits the point.
  bool EfficacySelect(BYTE x, BYTE y) const;

protected:
  // Tells the test probe where the points lie, the stones and the fifth-move
  // alternatives shown.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonDblClk(UINT flags, CPoint point) override;

private:
  static inline int ms_nBoardStyle = 1;
  static inline int ms_nStoneStyle = 5;
  // Shared by every board of the process.
  static CBitImage& BoardImage();
  static CBitImage& AnalyseImage();
  static CPngImage& StoneImage();

  void Repaint();
  void RepaintPoint(BYTE x, BYTE y);
  void PostToParent(UINT message, WPARAM wParam, LPARAM lParam);
  // Outside analysis mode, click or double click on the selected point.
  void HitSelected();
  bool ProposalsDrawn() const;

  void DrawBoard(CDC& dc);
  void DrawStones(CDC& dc);
  void DrawCoordinates(CDC& dc, int width);
  void DrawLetters(CDC& dc);
  void DrawLines(CDC& dc);

  bool m_bShowCoordinate = true;
  bool m_bShowChessID = false;
  bool m_bShowFocus = true;
  bool m_bDoubleMouse = false;
  BYTE m_cbSelectMode = 0;
  BYTE m_cbSavedSelectMode = 0;
  BYTE m_cbSelectX = BOARD_NO_POINT;
  BYTE m_cbSelectY = BOARD_NO_POINT;
  bool m_bAnalyseMode = false;
  BYTE m_cbFocusX = BOARD_NO_POINT;
  BYTE m_cbFocusY = BOARD_NO_POINT;
  BoardPosition m_GamePosition = {};
  CAnalysePosition m_Analysis{[this]() { Repaint(); }, [this](BYTE x, BYTE y) { RepaintPoint(x, y); }};
  CDArray<tagAlterationInfo> m_Alterations;
  bool m_bShowAlterations = true;
  BYTE m_cbViewStep = 0;
  bool m_bShowFiveLine = false;
  BYTE m_cbFiveLine[4] = {BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT};
  bool m_bShowForbidden = false;
  BYTE m_cbForbiddenX = BOARD_NO_POINT;
  BYTE m_cbForbiddenY = BOARD_NO_POINT;
  CSize m_BoardSize;
  CBitImage m_SelectionMark;
  CBoardGeometry m_Geometry;
  unsigned m_nRepaintCount = 0;
};
