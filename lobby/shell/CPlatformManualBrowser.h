#pragma once
// The main window's game-record browser: made hidden on first use and
// shown by the records button, for a match's records, a bracket game or
// another player's records.

#include <memory>

#include "platform/win32/WinTypes.h"

class CDlgManualAnalyse;

class CPlatformManualBrowser {
public:
  CPlatformManualBrowser();
  ~CPlatformManualBrowser();

  // Null until first used.
  CDlgManualAnalyse* Browser() const { return m_pBrowser.get(); }
  void Show();
  // The browser's messages (WM_SHOW_MATCH_MANUALS, WM_SHOW_USER_MANUALS);
  // false for any other message.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
  // The browser's window, made when missing; null when it cannot be.
  CDlgManualAnalyse* Made();

  std::unique_ptr<CDlgManualAnalyse> m_pBrowser;
};
