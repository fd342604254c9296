#pragma once
// The game options dialog's data: what the engine hands it and copies back
// on OK. The dialog's window (template 168) arrives with its own issue; until
// then DoModal answers through a responder that the program or a test sets.

#include <functional>

#include "platform/win32/WinTypes.h"

// The profile section of the options and its keys (integers, default 0).
inline constexpr TCHAR GAME_OPTION_SECTION[] = u"GameOption";
inline constexpr TCHAR GAME_OPTION_DOUBLE_MOUSE[] = u"DoubleMouse";
inline constexpr TCHAR GAME_OPTION_SHOW_COORDINATE[] = u"ShowCoordinate";
inline constexpr TCHAR GAME_OPTION_SHOW_CHESS_ID[] = u"ShowChessID";
inline constexpr TCHAR GAME_OPTION_SHOW_FOCUS[] = u"ShowFocus";
inline constexpr TCHAR GAME_OPTION_DISABLE_BYOYOMI[] = u"DisableByoyomi";
inline constexpr TCHAR GAME_OPTION_BOARD_STYLE[] = u"BoardStyle";
inline constexpr TCHAR GAME_OPTION_STONE_STYLE[] = u"StoneStyle";

class CGameOption {
public:
  // Edits the options in place and returns the dialog's result.
  using Responder = std::function<INT_PTR(CGameOption& option)>;

  // IDOK or IDCANCEL; IDCANCEL without a responder.
  INT_PTR DoModal();
  // An empty responder removes it.
  static void SetResponder(Responder responder);

  bool m_bAllowSound = true;
  bool m_bDoubleMouse = false;
  bool m_bShowCoordinate = false;
  bool m_bShowChessID = false;
  bool m_bShowFocus = false;
  bool m_bDisableByoyomi = false;
  int m_nBoardStyle = 1;
  int m_nStoneStyle = 1;
};
