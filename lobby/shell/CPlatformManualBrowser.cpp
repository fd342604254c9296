/*
 * Keeps one game-record dialog and opens it on request. The dialog object and its window are made
 * separately, so the button and the messages both go through Made() before they touch it. A
 * message clears the old view, starts its query and only then shows the window.
 */
#include "lobby/shell/CPlatformManualBrowser.h"

#include "lobby/room/RoomWindowIds.h"
#include "lobby/services/CDlgManualAnalyse.h"
#include "lobby/services/CDlgMatch.h"

CDlgManualAnalyse* CPlatformManualBrowser::Made() {
  if (!m_pBrowser) m_pBrowser = std::make_unique<CDlgManualAnalyse>();
  // The object is kept when Create fails, and the next call tries again.
  if (m_pBrowser->m_hWnd == nullptr && !m_pBrowser->Create(CDlgManualAnalyse::IDD_MANUAL_ANALYSE, nullptr)) return nullptr;
  return m_pBrowser.get();
}

void CPlatformManualBrowser::Show() {
  if (CDlgManualAnalyse* browser = Made()) browser->ShowWindow(SW_SHOW);
}

bool CPlatformManualBrowser::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (message != WM_SHOW_MATCH_MANUALS && message != WM_SHOW_USER_MANUALS) return false;
  result = 0;
  // Claimed even without a wParam, since both cases below use it as a pointer.
  if (wParam == 0) return true;
  CDlgManualAnalyse* made = Made();
  if (made == nullptr) return true;
  CDlgManualAnalyse& browser = *made;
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

CPlatformManualBrowser::CPlatformManualBrowser() = default;
CPlatformManualBrowser::~CPlatformManualBrowser() = default;
