#pragma once
// The board of a game window: the game position shown up to a view step,
// the marks on it, and the select mode that tells what a click may select.
// Holds what the engine gives it; painting and input arrive with the board
// window itself.

#include "platform/win32/WinTypes.h"
#include "rules/CDArray.h"
#include "rules/RenjuTypes.h"

// One point of a position: kind 0 empty, 1 black, 2 white, 'A'..'Z' a
// letter; the move number of a stone.
struct tagBoardInfo {
  BYTE cbKind;
  BYTE cbNumber;
};

constexpr BYTE BOARD_NO_POINT = 255;

class CChessBoard {
public:
  CChessBoard() = default;
  CChessBoard(const CChessBoard&) = delete;
  CChessBoard& operator=(const CChessBoard&) = delete;

  void CleanChess();
  // Points at 15 or more are ignored.
  void SetChess(BYTE x, BYTE y, BYTE kind, BYTE number, bool analyse);
  void SetChessBoard(const BYTE kinds[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE],
                     const BYTE numbers[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE]);
  void SetAlterations(const CDArray<tagAlterationInfo>& alterations);
  void ShowAlterations(bool show);
  void SetChessFocus(BYTE x, BYTE y);
  void ShowFiveLine(bool show, BYTE x1, BYTE y1, BYTE x2, BYTE y2);
  void ShowForbidden(bool show, BYTE x, BYTE y);
  void UpdateBoard() { ++m_nRepaintCount; }
  void SetViewStep(BYTE step);
  void SetAnalyseMode(bool on);
  void SetSelectMode(BYTE mode) { m_cbSelectMode = mode; }
  void ShowCoordinate(bool show);
  void ShowChessID(bool show);
  void ShowFocus(bool show);
  void SetDoubleMouse(bool on) { m_bDoubleMouse = on; }

  // The board and stone pictures of every board: a board style outside 1 to
  // 4 becomes 1, a stone style outside 1 to 5 becomes 5; the style is kept
  // in the profile ("GameOption"). No board is repainted.
  static bool SetBoardStyle(int style);
  static bool SetStoneStyle(int style);
  static int GetBoardStyle() { return ms_nBoardStyle; }
  static int GetStoneStyle() { return ms_nStoneStyle; }

  bool IsAnalyseMode() const { return m_bAnalyseMode; }
  bool IsShowChessID() const { return m_bShowChessID; }
  bool IsShowCoordinate() const { return m_bShowCoordinate; }
  bool IsShowFocus() const { return m_bShowFocus; }
  bool IsDoubleMouse() const { return m_bDoubleMouse; }
  BYTE GetSelectMode() const { return m_cbSelectMode; }

  // What the board shows, for its owner and for tests.
  tagBoardInfo GetChess(BYTE x, BYTE y) const;
  BYTE GetViewStep() const { return m_cbViewStep; }
  BYTE GetFocusX() const { return m_cbFocusX; }
  BYTE GetFocusY() const { return m_cbFocusY; }
  const CDArray<tagAlterationInfo>& GetAlterations() const { return m_Alterations; }
  bool IsShowAlterations() const { return m_bShowAlterations; }
  bool IsFiveLineShown() const { return m_bShowFiveLine; }
  bool IsForbiddenShown() const { return m_bShowForbidden; }
  unsigned GetRepaintCount() const { return m_nRepaintCount; }

private:
  static inline int ms_nBoardStyle = 1;
  static inline int ms_nStoneStyle = 5;

  bool m_bShowCoordinate = true;
  bool m_bShowChessID = false;
  bool m_bShowFocus = true;
  bool m_bDoubleMouse = false;
  BYTE m_cbSelectMode = 0;
  bool m_bAnalyseMode = false;
  BYTE m_cbFocusX = BOARD_NO_POINT;
  BYTE m_cbFocusY = BOARD_NO_POINT;
  tagBoardInfo m_GamePosition[RENJU_BOARD_SIZE * RENJU_BOARD_SIZE] = {};
  CDArray<tagAlterationInfo> m_Alterations;
  bool m_bShowAlterations = true;
  BYTE m_cbViewStep = 0;
  bool m_bShowFiveLine = false;
  BYTE m_cbFiveLine[4] = {BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT, BOARD_NO_POINT};
  bool m_bShowForbidden = false;
  BYTE m_cbForbiddenX = BOARD_NO_POINT;
  BYTE m_cbForbiddenY = BOARD_NO_POINT;
  unsigned m_nRepaintCount = 0;
};
