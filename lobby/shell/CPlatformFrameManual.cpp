// The main window's game-record browser: made hidden on first use and
// shown for a match's records, a bracket game or another player's records.

#include "lobby/room/RoomWindowIds.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgMatch.h"
#include "lobby/shell/CPlatformFrame.h"

bool CPlatformFrame::OnManualMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_SHOW_MATCH_MANUALS && message != WM_SHOW_USER_MANUALS) return false;
  result = 0;
  if (wParam == 0) return true;
  if (!m_pDlgManualAnalyse) m_pDlgManualAnalyse = std::make_unique<CDlgManualAnalyse>();
  CDlgManualAnalyse& browser = *m_pDlgManualAnalyse;
  if (browser.m_hWnd == nullptr && !browser.Create(CDlgManualAnalyse::IDD_MANUAL_ANALYSE, nullptr)) return true;
  browser.ResetManualView();
  if (message == WM_SHOW_MATCH_MANUALS) {
    const DWORD matchID = *reinterpret_cast<const DWORD*>(wParam);
    if (lParam == 0) browser.QueryMatchManuals(matchID);
    else browser.QueryMatchGameManuals(matchID, *reinterpret_cast<const DWORD*>(lParam));
  } else {
    browser.SetQueryNickName(reinterpret_cast<const WCHAR*>(wParam));
  }
  browser.ShowWindow(SW_SHOW);
  return true;
}
