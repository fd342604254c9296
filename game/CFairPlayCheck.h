#pragma once
// The fair-play window check: while a game that forbids analysis programs
// runs, the player's top-level windows are looked at every three seconds; a
// forbidden program still open 30 seconds after the warning resigns the game.

#include "containers/CDArray.h"
#include "game/CGameEngineHandler.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinHandles.h"

class CFairPlayCheck : private CGameEngineHandler {
public:
  CFairPlayCheck(IGameTableHost& host, CGameTableState& table);

  bool IsAnalyserWarned() const { return m_bAnalyserWarned != 0; }
  // A game starts or is entered: the check runs, no warning stands.
  void StartWatching();
  // The game is over: no check, no warning.
  void StopWatching();
  void OnTimerFairPlayCheck();
  void OnTimerFairPlayGrace();

  // The window scan: 0 stops the enumeration at a forbidden analysis
  // program's window.
  static BOOL FindRenLib(HWND window, LPARAM param);

private:
  bool FairPlayCheckApplies() const;
  bool EnumerateForbiddenWindows() const;
  void Forfeit();

  CDArray<CString> m_AnalyserTitles;
  BYTE m_bAnalyserWarned = 0;
};
