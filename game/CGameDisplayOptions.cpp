/*
 * Loads the game options from the profile, sets the board from them and lets the player change
 * them in a modal dialog. The fields start at zero, and both ApplyTo and RunDialog work from the
 * fields, so Read has to run first if stored values are to count. After an OK the dialog's values
 * go to the fields, then the switches go to the profile, and last the board is set from the fields
 * and redrawn.
 */
#include "game/CGameDisplayOptions.h"

#include "game/CChessBoard.h"
#include "game/CGameOption.h"
#include "platform/tablecraft/CGameFrame.h"
#include "platform/win32/WinDialog.h"
#include "platform/win32/WinProfile.h"

void CGameDisplayOptions::Read() {
  // A missing key reads as 0, which is off; a stored 7 becomes 1, so the fields hold 0 or 1.
  const auto flag = [](LPCTSTR key) -> BYTE { return GetProfileInt(GAME_OPTION_SECTION, key, 0) != 0 ? 1 : 0; };
  m_bDoubleMouse = flag(GAME_OPTION_DOUBLE_MOUSE);
  m_bShowCoordinate = flag(GAME_OPTION_SHOW_COORDINATE);
  m_bShowChessID = flag(GAME_OPTION_SHOW_CHESS_ID);
  m_bShowFocus = flag(GAME_OPTION_SHOW_FOCUS);
  m_bDisableByoyomi = flag(GAME_OPTION_DISABLE_BYOYOMI);
  m_nBoardStyle = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_BOARD_STYLE, 0));
  m_nStoneStyle = static_cast<int>(GetProfileInt(GAME_OPTION_SECTION, GAME_OPTION_STONE_STYLE, 0));
}

void CGameDisplayOptions::ApplyTo(CChessBoard& board) const {
  board.ShowCoordinate(m_bShowCoordinate != 0);
  board.ShowChessID(m_bShowChessID != 0);
  board.ShowFocus(m_bShowFocus != 0);
  board.SetDoubleMouse(m_bDoubleMouse != 0);
}

void CGameDisplayOptions::RunDialog(CGameFrame& frame, CChessBoard& board) {
  CGameOption option;
  option.m_bAllowSound = frame.GetSoundSwitch() != 0;
  option.m_bDoubleMouse = m_bDoubleMouse != 0;
  option.m_bShowCoordinate = m_bShowCoordinate != 0;
  option.m_bShowChessID = m_bShowChessID != 0;
  option.m_bShowFocus = m_bShowFocus != 0;
  option.m_bDisableByoyomi = m_bDisableByoyomi != 0;
  option.m_nBoardStyle = m_nBoardStyle;
  option.m_nStoneStyle = m_nStoneStyle;
  // Up to here just the dialog object has been filled, so any ending other than OK keeps the
  // fields and skips the profile writes and the board update.
  if (option.DoModal() != IDOK) return;
  m_bDoubleMouse = option.m_bDoubleMouse ? 1 : 0;
  m_bShowCoordinate = option.m_bShowCoordinate ? 1 : 0;
  m_bShowChessID = option.m_bShowChessID ? 1 : 0;
  m_bShowFocus = option.m_bShowFocus ? 1 : 0;
  m_bDisableByoyomi = option.m_bDisableByoyomi ? 1 : 0;
  m_nBoardStyle = option.m_nBoardStyle;
  m_nStoneStyle = option.m_nStoneStyle;
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_COORDINATE, m_bShowCoordinate);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_CHESS_ID, m_bShowChessID);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_SHOW_FOCUS, m_bShowFocus);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_DOUBLE_MOUSE, m_bDoubleMouse);
  WriteProfileInt(GAME_OPTION_SECTION, GAME_OPTION_DISABLE_BYOYOMI, m_bDisableByoyomi);
  ApplyTo(board);
  // The styles are set on the class, not on this board object; UpdateBoard follows so that one
  // redraw shows switches and styles together.
  CChessBoard::SetBoardStyle(m_nBoardStyle);
  CChessBoard::SetStoneStyle(m_nStoneStyle);
  board.UpdateBoard();
}
