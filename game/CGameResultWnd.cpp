/*
 * Shows the picture of how a game ended over the board until it is clicked. SetGameResult stores
 * the code, loads the matching picture and raises the window, and OnPaint draws what was loaded.
 */
#include "game/CGameResultWnd.h"

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/ControlProbe.h"

BOOL CGameResultWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  // The window takes the size of the pictures (all three alike); the one
  // shown is loaded when a result comes.
  CBitImageEx sizing;
  sizing.LoadFromResource(this, UseStonewickResources(), IDB_RESULT_WIN);
  // If the picture cannot be loaded, the window keeps the size it was created with.
  if (!sizing.IsNull()) {
    SetWindowPos(nullptr, 0, 0, sizing.GetWidth(), sizing.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

void CGameResultWnd::SetGameResult(BYTE result) {
  m_cbResult = result;
  if (GetSafeHwnd() == nullptr) return;
  // Any code above 1 loads the draw picture, but OnPaint draws nothing for a code above 2.
  const UINT picture = result == 0 ? IDB_RESULT_WIN : result == 1 ? IDB_RESULT_LOSS : IDB_RESULT_DRAW;
  m_ImageResult.LoadFromResource(this, UseStonewickResources(), picture);
  Invalidate(FALSE);
  // Above the board, whatever order the view's children were made in.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CGameResultWnd::HideWindow() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// Reads only this window's own style bit, so it can be true while a parent is hidden.
bool CGameResultWnd::IsVisible() const { return GetSafeHwnd() && (GetStyle() & WS_VISIBLE) != 0; }

LRESULT CGameResultWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CDialog::WindowProc(message, wParam, lParam);
  // 0 won, 1 lost, 2 drawn.
  reinterpret_cast<ProbeRows*>(lParam)->push_back({u"result", ProbeNumber(m_cbResult)});
  return TRUE;
}

void CGameResultWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_cbResult <= 2 && !m_ImageResult.IsNull()) m_ImageResult.BitBlt(dc.GetSafeHdc(), 0, 0);
}

void CGameResultWnd::OnLButtonDown(UINT flags, CPoint point) {
  // Hidden before the engine is told, since SendMessage returns only after the engine has handled
  // the call.
  HideWindow();
  if (m_pGameClientEngine && m_pGameClientEngine->GetGameRuleInfo().cbGameMode == GAME_MODE_RATED) {
    ::SendMessage(m_pGameClientEngine->GetSafeHwnd(), WM_APPLY_RATED_GAME, 0, 0);
    return;
  }
  CDialog::OnLButtonDown(flags, point);
}
