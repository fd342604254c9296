#pragma once
// The board window: a 15x15 board drawn on a virtual square of 960 units
// scaled to the client width. It shows the game position up to a view step,
// or an analysis position the user edits freely, with stones, numbers,
// letters, fifth-move proposals, the last-move and selection marks, the
// winning line and Black's forbidden cross. Clicks are posted to the parent
// as WM_LHIT_CHESSBOARD / WM_RHIT_CHESSBOARD (defined with the engine's
// messages); it never talks to a server.

#include "containers/CDArray.h"
#include "image/CBitImage.h"
#include "image/CPngImage.h"
#include "platform/mfc/CSize.h"
#include "platform/mfc/CWnd.h"
#include "rules/RenjuTypes.h"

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

// One point of a position: kind 0 empty, 1 black, 2 white, 'A'..'Z' a
// letter; the move number of a stone.
struct tagBoardInfo {
  BYTE cbKind;
  BYTE cbNumber;
};

constexpr BYTE BOARD_NO_POINT = 255;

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
  void SetChess(BYTE x, BYTE y, BYTE kind, BYTE number, bool analyse);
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

  // The analysis position.
  void SetAnalyseMode(bool on);
  // The highest move number among the analysis stones.
  BYTE GetAnalyseTotalSteps() const;
  void AnalyseUndo();
  void AnalyseFirst();
  void AnalyseLast();
  void AnalysePrevious();
  void AnalysePreviousFast();
  void AnalyseNext();
  void AnalyseNextFast();
  // Only ever moves back.
  void AnalyseGoto(BYTE step);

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
  tagBoardInfo GetAnalyseChess(BYTE x, BYTE y) const;
  BYTE GetViewStep() const { return m_cbViewStep; }
  BYTE GetAnalyseStep() const { return m_cbAnalyseStep; }
  BYTE GetSelectX() const { return m_cbSelectX; }
  BYTE GetSelectY() const { return m_cbSelectY; }
  const CDArray<tagAlterationInfo>& GetAlterations() const { return m_Alterations; }
  bool IsShowAlterations() const { return m_bShowAlterations; }
  bool IsFiveLineShown() const { return m_bShowFiveLine; }
  bool IsForbiddenShown() const { return m_bShowForbidden; }
  float GetScale() const { return m_fScale; }
  // Repaints asked for (whole board or one point).
  unsigned GetRepaintCount() const { return m_nRepaintCount; }

  // Pixel geometry at the current scale.
  int CellSize() const { return static_cast<int>(60 * m_fScale); }
  int CellLeft(int x) const { return static_cast<int>(CellSize() * x + 30 * m_fScale); }
  int CellTop(int y) const { return CellLeft(y); }
  // A client point as board coordinates 0 to 15, or 255 outside the grid.
  void MapPoint(CPoint point, BYTE& x, BYTE& y) const;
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
  void PlaceAnalyseStone(BYTE x, BYTE y);
  void ClearAnalyseBeyondStep();
  void SetAnalyseStep(int step);
  bool ProposalsDrawn() const;

  void DrawBoard(CDC& dc);
  void DrawStones(CDC& dc);
  void DrawCoordinates(CDC& dc, int width);
  void DrawLetters(CDC& dc);
  void DrawLines(CDC& dc);
  CRect CellRect(int x, int y) const;
  CPoint CellCentre(int x, int y) const;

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
  tagBoardInfo m_GamePosition[RENJU_BOARD_SIZE * RENJU_BOARD_SIZE] = {};
  tagBoardInfo m_AnalysePosition[RENJU_BOARD_SIZE * RENJU_BOARD_SIZE] = {};
  CDArray<tagAlterationInfo> m_Alterations;
  bool m_bShowAlterations = true;
  BYTE m_cbViewStep = 0;
  BYTE m_cbAnalyseStep = 0;
  bool m_bShowFiveLine = false;
  BYTE m_cbFiveLine[4] = {BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT};
  bool m_bShowForbidden = false;
  BYTE m_cbForbiddenX = BOARD_NO_POINT;
  BYTE m_cbForbiddenY = BOARD_NO_POINT;
  CSize m_BoardSize;
  CBitImage m_SelectionMark;
  float m_fScale = 1.0f;
  unsigned m_nRepaintCount = 0;
};
