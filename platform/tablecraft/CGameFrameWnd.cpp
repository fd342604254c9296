#include "platform/tablecraft/CGameFrameWnd.h"

#include <algorithm>

#include "platform/tablecraft/CGameFrame.h"
#include "platform/tablecraft/CGameFrameUserView.h"
#include "platform/tablecraft/CGameFrameViewGDI.h"

void CGameFrameWnd::OnTimer(UINT_PTR id) {
  if (id == CGameFrame::IDT_GAME_CLOCK) {
    m_pGameFrame->OnGameClockTimer();
    return;
  }
  CWnd::OnTimer(id);
}

void CGameFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  const int panel = std::min(USER_VIEW_HEIGHT, std::max(cy, 0));
  CGameFrameUserView* userView = m_pGameFrame->GetGameFrameUserView();
  if (userView != nullptr && ::IsWindow(userView->GetSafeHwnd())) userView->MoveWindow(0, 0, cx, panel);
  CGameFrameViewGDI* view = m_pGameFrame->GetGameFrameView();
  if (view != nullptr && ::IsWindow(view->GetSafeHwnd())) view->MoveWindow(0, panel, cx, cy - panel);
}
