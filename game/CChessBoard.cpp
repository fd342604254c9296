#include "game/CChessBoard.h"

#include <algorithm>

#include "game/CGameOption.h"
#include "platform/win32/WinProfile.h"

namespace {

bool OnBoard(BYTE x, BYTE y) { return x < RENJU_BOARD_SIZE && y < RENJU_BOARD_SIZE; }
int Index(BYTE x, BYTE y) { return x * RENJU_BOARD_SIZE + y; }

}  // namespace

bool CChessBoard::SetBoardStyle(int style) {
  ms_nBoardStyle = (style >= 1 && style <= 4) ? style : 1;
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, ms_nBoardStyle);
  return true;
}

bool CChessBoard::SetStoneStyle(int style) {
  ms_nStoneStyle = (style >= 1 && style <= 5) ? style : 5;
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, ms_nStoneStyle);
  return true;
}

void CChessBoard::CleanChess() {
  m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
  std::fill(std::begin(m_GamePosition), std::end(m_GamePosition), tagBoardInfo{});
  m_Alterations.RemoveAll();
  m_bShowAlterations = true;
  m_cbViewStep = 0;
  ++m_nRepaintCount;
}

void CChessBoard::SetChess(BYTE x, BYTE y, BYTE kind, BYTE number, bool analyse) {
  if (!OnBoard(x, y)) return;
  // The analysis position arrives with the board window; only the game
  // position is kept here.
  if (analyse) return;
  m_GamePosition[Index(x, y)] = tagBoardInfo{kind, number};
  m_cbViewStep = number;
  ++m_nRepaintCount;
}

void CChessBoard::SetChessBoard(const BYTE kinds[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE],
                                const BYTE numbers[RENJU_BOARD_SIZE][RENJU_BOARD_SIZE]) {
  m_cbFocusX = m_cbFocusY = BOARD_NO_POINT;
  std::fill(std::begin(m_GamePosition), std::end(m_GamePosition), tagBoardInfo{});
  for (BYTE x = 0; x < RENJU_BOARD_SIZE; ++x) {
    for (BYTE y = 0; y < RENJU_BOARD_SIZE; ++y) {
      if (kinds[x][y] != 0) m_GamePosition[Index(x, y)] = tagBoardInfo{kinds[x][y], numbers[x][y]};
    }
  }
  ++m_nRepaintCount;
}

void CChessBoard::SetAlterations(const CDArray<tagAlterationInfo>& alterations) {
  if (&alterations == &m_Alterations) return;
  m_Alterations.RemoveAll();
  m_Alterations.Append(alterations);
}

void CChessBoard::ShowAlterations(bool show) {
  m_bShowAlterations = show;
  ++m_nRepaintCount;
}

void CChessBoard::SetChessFocus(BYTE x, BYTE y) {
  m_cbFocusX = x;
  m_cbFocusY = y;
  ++m_nRepaintCount;
}

void CChessBoard::ShowFiveLine(bool show, BYTE x1, BYTE y1, BYTE x2, BYTE y2) {
  if (!OnBoard(x1, y1) || !OnBoard(x2, y2)) return;
  m_bShowFiveLine = show;
  m_cbFiveLine[0] = x1;
  m_cbFiveLine[1] = y1;
  m_cbFiveLine[2] = x2;
  m_cbFiveLine[3] = y2;
  ++m_nRepaintCount;
}

void CChessBoard::ShowForbidden(bool show, BYTE x, BYTE y) {
  if (!OnBoard(x, y)) return;
  m_bShowForbidden = show;
  m_cbForbiddenX = x;
  m_cbForbiddenY = y;
  ++m_nRepaintCount;
}

void CChessBoard::SetViewStep(BYTE step) {
  if (step == m_cbViewStep) return;
  m_cbViewStep = step;
  ++m_nRepaintCount;
}

void CChessBoard::SetAnalyseMode(bool on) {
  if (on == m_bAnalyseMode) return;
  m_bAnalyseMode = on;
  ++m_nRepaintCount;
}

void CChessBoard::ShowCoordinate(bool show) {
  if (show == m_bShowCoordinate) return;
  m_bShowCoordinate = show;
  ++m_nRepaintCount;
}

void CChessBoard::ShowChessID(bool show) {
  if (show == m_bShowChessID) return;
  m_bShowChessID = show;
  ++m_nRepaintCount;
}

void CChessBoard::ShowFocus(bool show) {
  if (show == m_bShowFocus) return;
  m_bShowFocus = show;
  ++m_nRepaintCount;
}

tagBoardInfo CChessBoard::GetChess(BYTE x, BYTE y) const {
  return OnBoard(x, y) ? m_GamePosition[Index(x, y)] : tagBoardInfo{};
}
