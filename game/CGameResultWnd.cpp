#include "game/CGameResultWnd.h"

#include "game/CChessBoard.h"
#include "game/CGameClientEngine.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/ControlProbe.h"

BOOL CGameResultWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE module = UseStonewickResources();
  m_ImageWin.LoadFromResource(this, module, IDB_RESULT_WIN);
  m_ImageDraw.LoadFromResource(this, module, IDB_RESULT_DRAW);
  m_ImageLoss.LoadFromResource(this, module, IDB_RESULT_LOSS);
  if (!m_ImageWin.IsNull()) {
    SetWindowPos(nullptr, 0, 0, m_ImageWin.GetWidth(), m_ImageWin.GetHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

void CGameResultWnd::SetGameResult(BYTE result) {
  m_cbResult = result;
  if (GetSafeHwnd() == nullptr) return;
  Invalidate(FALSE);
  // Above the board, whatever order the view's children were made in.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CGameResultWnd::HideWindow() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

bool CGameResultWnd::IsVisible() const { return GetSafeHwnd() && (GetStyle() & WS_VISIBLE) != 0; }

LRESULT CGameResultWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PROBE_CONTENT) return CDialog::WindowProc(message, wParam, lParam);
  // 0 won, 1 lost, 2 drawn.
  reinterpret_cast<ProbeRows*>(lParam)->push_back({u"result", ProbeNumber(m_cbResult)});
  return TRUE;
}

void CGameResultWnd::OnPaint() {
  CPaintDC dc(this);
  CBitImageEx* picture = m_cbResult == 0   ? &m_ImageWin
                         : m_cbResult == 1 ? &m_ImageLoss
                         : m_cbResult == 2 ? &m_ImageDraw
                                           : nullptr;
  if (picture && !picture->IsNull()) picture->BitBlt(dc.GetSafeHdc(), 0, 0);
}

void CGameResultWnd::OnLButtonDown(UINT flags, CPoint point) {
  HideWindow();
  if (m_pGameClientEngine && m_pGameClientEngine->GetGameRuleInfo().cbGameMode == GAME_MODE_RATED) {
    ::SendMessage(m_pGameClientEngine->GetSafeHwnd(), WM_APPLY_RATED_GAME, 0, 0);
    return;
  }
  CDialog::OnLButtonDown(flags, point);
}
