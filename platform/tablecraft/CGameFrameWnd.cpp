#include "platform/tablecraft/CGameFrameWnd.h"

#include "platform/tablecraft/CGameFrame.h"

void CGameFrameWnd::OnTimer(UINT_PTR id) {
  if (id == CGameFrame::IDT_GAME_CLOCK) {
    m_pGameFrame->OnGameClockTimer();
    return;
  }
  CWnd::OnTimer(id);
}
