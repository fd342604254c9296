#pragma once
// The game window's display and habit options: read from the profile,
// changed in the option dialog, applied to the board.

#include "platform/win32/WinTypes.h"

class CChessBoard;
class CGameFrame;

class CGameDisplayOptions {
public:
  // From section "GameOption" of the profile.
  void Read();
  void ApplyTo(CChessBoard& board) const;
  // The option dialog; on OK the options are written and the board takes
  // them and the styles.
  void RunDialog(CGameFrame& frame, CChessBoard& board);

  bool IsDoubleMouse() const { return m_bDoubleMouse != 0; }
  bool IsShowCoordinate() const { return m_bShowCoordinate != 0; }
  bool IsShowChessID() const { return m_bShowChessID != 0; }
  bool IsShowFocus() const { return m_bShowFocus != 0; }
  bool IsByoyomiDisabled() const { return m_bDisableByoyomi != 0; }
  int GetBoardStyle() const { return m_nBoardStyle; }
  int GetStoneStyle() const { return m_nStoneStyle; }

private:
  BYTE m_bDoubleMouse = 0;
  BYTE m_bShowChessID = 0;
  BYTE m_bShowCoordinate = 0;
  BYTE m_bShowFocus = 0;
  BYTE m_bDisableByoyomi = 0;
  int m_nBoardStyle = 0;
  int m_nStoneStyle = 0;
};
